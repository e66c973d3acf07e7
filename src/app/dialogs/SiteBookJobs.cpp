/*
 * Builds the site book's queue page for one panel: buttons that add read, journal or write jobs,
 * and a table of that panel's jobs. setPanel stores the panel id and refresh rebuilds the table
 * from the book's JobQueue. queue() refuses a second waiting job of the same kind; for writes it
 * seals the chosen bytes with SealWriteJob before adding the job. Every outcome is reported
 * through the said signal. The book comes from the recorder on every call and may be null; when it
 * is null, or no panel is set, the table is empty and the queue buttons are disabled.
 */
#include "SiteBookJobs.h"

#include <algorithm>

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/shell/SiteBookRecorder.h"
#include "book/BookEntries.h"
#include "book/JobQueue.h"
#include "server/WriteJobPayload.h"

namespace quorin::app {

namespace {

// A control is named by its visible label.
void Name(QWidget* w, const QString& label) {
    // Strips accelerator ampersands and colons, so "&Пошук:" becomes the name "Пошук".
    w->setAccessibleName(
        QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
}

// Zero or negative times give an empty cell, so a job with no not-before time shows nothing in
// that column.
QString Time(qint64 ms) {
    return ms <= 0
               ? QString()
               : QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

}  // namespace

SiteBookJobs::SiteBookJobs(SiteBookRecorder& recorder, Sources sources, QWidget* parent)
    : QWidget(parent), recorder_(recorder), sources_(std::move(sources)) {
    setObjectName(QStringLiteral("SiteBook_JobsPage"));
    queueLabel_ = new QLabel(this);
    read_ = new QPushButton(this);
    read_->setObjectName(QStringLiteral("SiteBook_QueueRead"));
    journal_ = new QPushButton(this);
    journal_->setObjectName(QStringLiteral("SiteBook_QueueJournal"));
    writeSnapshot_ = new QPushButton(this);
    writeSnapshot_->setObjectName(QStringLiteral("SiteBook_QueueWriteSnapshot"));
    writeOpen_ = new QPushButton(this);
    writeOpen_->setObjectName(QStringLiteral("SiteBook_QueueWriteOpen"));
    jobs_ = new QTableWidget(this);
    jobs_->setObjectName(QStringLiteral("SiteBook_Jobs"));
    jobs_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    jobs_->setSelectionBehavior(QAbstractItemView::SelectRows);
    jobs_->setSelectionMode(QAbstractItemView::SingleSelection);
    jobs_->verticalHeader()->hide();
    jobs_->horizontalHeader()->setStretchLastSection(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("SiteBook_CancelJob"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(queueLabel_);
    for (QPushButton* b : {read_, journal_, writeSnapshot_, writeOpen_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cancel_);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(jobs_, 1);
    layout->addLayout(bottom);

    connect(read_, &QPushButton::clicked, this, [this] { queue(Queued::Read); });
    connect(journal_, &QPushButton::clicked, this, [this] { queue(Queued::Journal); });
    connect(writeSnapshot_, &QPushButton::clicked, this, [this] { queue(Queued::WriteSnapshot); });
    connect(writeOpen_, &QPushButton::clicked, this, [this] { queue(Queued::WriteOpen); });
    connect(cancel_, &QPushButton::clicked, this, &SiteBookJobs::cancelChosen);
    connect(jobs_, &QTableWidget::itemSelectionChanged, this, [this] {
        // Cancel is enabled only when the selected row carries the "still queued" flag set in
        // refresh, so running or finished jobs cannot be cancelled from here.
        const auto rows = jobs_->selectionModel()->selectedRows();
        cancel_->setEnabled(!rows.isEmpty() &&
                            jobs_->item(rows.front().row(), 0)->data(Qt::UserRole + 1).toBool());
    });
    retranslate();
}

void SiteBookJobs::retranslate() {
    queueLabel_->setText(tr("До наступного виклику:"));
    read_->setText(tr("Прочитати конфігурацію"));
    journal_->setText(tr("Прочитати журнал"));
    writeSnapshot_->setText(tr("Записати вибрану конфігурацію"));
    writeOpen_->setText(tr("Записати відкриту конфігурацію"));
    cancel_->setText(tr("Скасувати завдання"));
    // The label says what the buttons do; each button is named by its own text with it.
    for (QPushButton* b : {read_, journal_, writeSnapshot_, writeOpen_, cancel_})
        Name(b, b->text());
    // The column count comes from this list, so the number of cells refresh writes per row must
    // match it.
    const QStringList headings{QStringLiteral("№"), tr("Завдання"),  tr("Стан"),
                               tr("Спроби"),        tr("Не раніше"), tr("Хто"),
                               tr("Поставлено"),    tr("Результат")};
    jobs_->setColumnCount(static_cast<int>(headings.size()));
    jobs_->setHorizontalHeaderLabels(headings);
    Name(jobs_, tr("Завдання приладу"));
    // The table is rebuilt so that the kind and state words in existing rows also switch language.
    refresh();
}

void SiteBookJobs::setPanel(qint64 panelId) {
    panelId_ = panelId;
    refresh();
}

void SiteBookJobs::refresh() {
    // Both arrays are indexed by the numeric value of JobKind and JobState, so their order must
    // follow the order of those enums.
    const QString kinds[] = {tr("читання"), tr("журнал"), tr("запис"), tr("годинник"),
                             tr("прошивка")};
    const QString states[] = {tr("у черзі"), tr("виконується"), tr("виконано"), tr("не вдалося"),
                              tr("скасовано")};
    book::SiteBook* b = recorder_.book();
    std::vector<book::JobRow> rows;
    // When there is no book or no panel, rows stay empty and the table is cleared.
    if (b != nullptr && panelId_ > 0) {
        book::JobQueue queue(*b);
        if (auto listed = queue.List(panelId_, std::nullopt))
            rows = std::move(*listed);
        else
            emit said(queue.lastError());
    }
    // Newest first: what was just queued is at the top.
    std::reverse(rows.begin(), rows.end());
    jobs_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const book::JobRow& j = rows[static_cast<std::size_t>(r)];
        // Outcome and detail are joined with ": " only when both are present; for example "failed"
        // with detail "timeout" gives "failed: timeout", and an empty outcome shows only the
        // detail.
        QString outcome = j.outcome;
        if (!j.detail.isEmpty())
            outcome += (outcome.isEmpty() ? QString() : QStringLiteral(": ")) + j.detail;
        const QStringList cells{QString::number(j.id),
                                kinds[static_cast<int>(j.kind)],
                                states[static_cast<int>(j.state)],
                                QStringLiteral("%1/%2").arg(j.attempts).arg(j.maxAttempts),
                                Time(j.notBeforeMs),
                                j.queuedBy,
                                Time(j.queuedAtMs),
                                outcome};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Every cell carries the job id and the queued flag, so whichever item column 0
            // returns for the selected row has both.
            item->setData(Qt::UserRole, j.id);
            item->setData(Qt::UserRole + 1, j.state == book::JobState::Queued);
            jobs_->setItem(r, c, item);
        }
    }
    jobs_->resizeColumnsToContents();
    const bool panel = b != nullptr && panelId_ > 0;
    for (QPushButton* button : {read_, journal_, writeSnapshot_, writeOpen_})
        button->setEnabled(panel);
    // The rebuilt table needs a new selection before cancel is allowed again.
    cancel_->setEnabled(false);
}

qint64 SiteBookJobs::chosenJob() const {
    const auto rows = jobs_->selectionModel()->selectedRows();
    // 0 means no selection; cancelChosen treats 0 as nothing to cancel.
    return rows.isEmpty() ? 0 : jobs_->item(rows.front().row(), 0)->data(Qt::UserRole).toLongLong();
}

void SiteBookJobs::queue(Queued what) {
    book::SiteBook* b = recorder_.book();
    // The recorder's reason explains why no book is open; with panel 0 there is no panel to queue
    // for.
    if (b == nullptr || panelId_ == 0) {
        emit said(recorder_.reason());
        return;
    }
    book::JobQueue queue(*b);
    book::JobRequest request;
    request.panelId = panelId_;
    const book::Actor actor = book::CurrentActor();
    // Recorded as user@computer of whoever is running the program.
    request.queuedBy = actor.user + QLatin1Char('@') + actor.computer;
    // Both write variants map to the single Write kind, so they count as the same kind in the
    // duplicate check below.
    request.kind = what == Queued::Read      ? book::JobKind::Read
                   : what == Queued::Journal ? book::JobKind::Journal
                                             : book::JobKind::Write;
    // The queue holds one waiting job of a kind per panel: said here in the window's language.
    if (const auto listed = queue.List(panelId_, std::nullopt)) {
        for (const book::JobRow& j : *listed) {
            if (j.kind == request.kind &&
                (j.state == book::JobState::Queued || j.state == book::JobState::Running)) {
                emit said(tr("Таке завдання вже чекає виклику: №%1.").arg(j.id));
                return;
            }
        }
    }
    if (request.kind == book::JobKind::Write) {
        // The bytes come from the window's callbacks; nullopt means no snapshot is chosen or no
        // configuration is open.
        const auto zor = what == Queued::WriteSnapshot ? sources_.chosenSnapshot()
                                                       : sources_.openConfiguration();
        if (!zor) {
            emit said(what == Queued::WriteSnapshot
                          ? tr("Виберіть у історії конфігурацію для запису.")
                          : tr("У редакторі немає відкритої конфігурації."));
            return;
        }
        // Sealing both validates and protects the configuration; each failure below reports why
        // and adds nothing to the queue.
        server::SealedWrite sealed = server::SealWriteJob(queue, *zor);
        switch (sealed.failure) {
            case server::SealFailure::None:
                break;
            case server::SealFailure::Faults:
                emit said(tr("Конфігурацію не можна записати: %1 помилок. Відкрийте її в "
                             "редакторі й спробуйте записати, щоб побачити їх.")
                              .arg(sealed.faults.size()));
                return;
            case server::SealFailure::NoServerKey:
                emit said(
                    tr("Жоден quorin-server ще не відкривав цю книгу, тож немає ключа, "
                       "яким захистити конфігурацію: запустіть сервер хоч раз."));
                return;
            case server::SealFailure::BookFailed:
                emit said(sealed.detail);
                return;
            case server::SealFailure::NotSealed:
                emit said(tr("Конфігурацію не вдалося захистити ключем сервера."));
                return;
        }
        // Only write jobs carry a payload; read and journal jobs are queued with the panel, actor
        // and kind alone.
        request.payload = std::move(sealed.payload);
    }
    const auto id = queue.Add(request);
    if (!id) {
        emit said(queue.lastError());
        return;
    }
    // The new id is reported before the table is rebuilt, so the message and the new top row show
    // the same number.
    emit said(tr("Завдання №%1 чекає наступного виклику приладу.").arg(*id));
    refresh();
}

void SiteBookJobs::cancelChosen() {
    book::SiteBook* b = recorder_.book();
    const qint64 id = chosenJob();
    // Silently does nothing when there is no book or no job is selected.
    if (b == nullptr || id == 0)
        return;
    book::JobQueue queue(*b);
    if (queue.Cancel(id))
        emit said(tr("Завдання №%1 скасовано.").arg(id));
    else
        emit said(queue.lastError());
    // Refreshing even after a failed cancel shows the job's current state from the book.
    refresh();
}

}  // namespace quorin::app
