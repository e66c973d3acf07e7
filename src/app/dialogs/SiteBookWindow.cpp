/*
 * Shows the site book: a searchable list of panels, and tabs for the selected panel's
 * configuration history, journal archive, installer details, activity and queued jobs. The book is
 * fetched from the recorder on every call and may be null, in which case most actions do nothing
 * or show the recorder's reason. refresh rebuilds the panel list and keeps the previous selection;
 * showPanel then fills every tab for currentPanel, which is read from the id stored in the
 * selected row's items. Files can be imported through a dialog or by dropping them, and snapshots
 * can be compared, opened in the editor or queued for writing through the jobs page.
 */
#include "SiteBookWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/dialogs/SiteBookJobs.h"
#include "app/dialogs/SiteBookWords.h"
#include "app/editor/EditorHost.h"
#include "app/shell/SiteBookRecorder.h"
#include "book/BookImport.h"
#include "config/ConfigDescription.h"
#include "config/ConfigFile.h"
#include "journal/JournalFile.h"

namespace quorin::app {

namespace {

// Shared setup for the window's read-only, whole-row-selecting tables.
QTableWidget* Table(QWidget* parent) {
    auto* t = new QTableWidget(parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The id goes into every cell's UserRole, so any selected item yields the record's id; tables that
// never look it up keep the default 0.
void SetRow(QTableWidget* t, int row, const QStringList& cells, qint64 id = 0) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setData(Qt::UserRole, id);
        t->setItem(row, c, item);
    }
}

void SetHeadings(QTableWidget* t, const QStringList& headings) {
    t->setColumnCount(static_cast<int>(headings.size()));
    t->setHorizontalHeaderLabels(headings);
}

// A control is named by its visible label.
void Name(QWidget* w, const QString& label) {
    w->setAccessibleName(
        QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
}

// The panel's stamp of its last write as the book keeps it ("Дата/Час: 17.03.25 10:00:00", in
// the panel's own words): the column's heading says what it is, in either language.
QString WithoutStampCaption(const QString& stamp) {
    // A stamp without this caption is returned unchanged.
    static const QString caption = QString::fromUtf8("Дата/Час:");
    return stamp.startsWith(caption) ? stamp.mid(caption.size()).trimmed() : stamp;
}

// Where a record without IMEI or MAC came from: its key is "unidentified:" and the source.
QString UnidentifiedSource(const QString& key) {
    // For example "unidentified:C:/files/a.zor" gives "C:/files/a.zor"; refresh then shows only
    // "a.zor".
    const QLatin1String prefix("unidentified:");
    return key.startsWith(prefix) ? key.mid(prefix.size()) : key;
}

config::ConfigDocument DocumentOf(const book::SnapshotRow& s) {
    // Only the parsed document is kept from the load result; compareSelected diffs whatever
    // document comes back.
    return config::LoadConfigurationBytes(s.zor.toStdString()).document;
}

}  // namespace

SiteBookWindow::SiteBookWindow(SiteBookRecorder& recorder, EditorHost& host, QMenu* tools,
                               QWidget* parent)
    : QDialog(parent), host_(host), recorder_(&recorder) {
    setObjectName(QStringLiteral("SiteBookWindow"));
    setAcceptDrops(true);
    resize(1100, 680);

    searchLabel_ = new QLabel(this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("SiteBook_Search"));
    searchLabel_->setBuddy(search_);
    import_ = new QPushButton(this);
    record_ = new QCheckBox(this);
    // Both boxes start from the recorder's current settings, and their toggles are sent straight
    // back to it below.
    record_->setChecked(recorder_->enabled());
    newOnly_ = new QCheckBox(this);
    newOnly_->setChecked(recorder_->newOnly());
    where_ = new QLabel(this);
    where_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* top = new QHBoxLayout;
    top->addWidget(searchLabel_);
    top->addWidget(search_, 1);
    top->addWidget(import_);
    top->addWidget(record_);
    top->addWidget(newOnly_);

    panels_ = Table(this);
    panels_->setObjectName(QStringLiteral("SiteBook_Panels"));
    panels_->setSelectionMode(QAbstractItemView::SingleSelection);

    tabs_ = new QTabWidget(this);
    // History: the snapshots, two of them compared.
    auto* historyPage = new QWidget(tabs_);
    history_ = Table(historyPage);
    history_->setObjectName(QStringLiteral("SiteBook_History"));
    compare_ = new QPushButton(historyPage);
    open_ = new QPushButton(historyPage);
    open_->setObjectName(QStringLiteral("SiteBook_Open"));
    diff_ = new QTreeWidget(historyPage);
    diff_->setObjectName(QStringLiteral("SiteBook_Differences"));
    diff_->setColumnCount(3);
    auto* historyButtons = new QHBoxLayout;
    historyButtons->addWidget(compare_);
    historyButtons->addWidget(open_);
    historyButtons->addStretch(1);
    auto* historyLayout = new QVBoxLayout(historyPage);
    historyLayout->addWidget(history_, 2);
    historyLayout->addLayout(historyButtons);
    historyLayout->addWidget(diff_, 3);
    tabs_->addTab(historyPage, QString());
    // Journal archive.
    auto* journalPage = new QWidget(tabs_);
    sinceLabel_ = new QLabel(journalPage);
    since_ = new QLineEdit(journalPage);
    since_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    sinceLabel_->setBuddy(since_);
    exportJournal_ = new QPushButton(journalPage);
    journal_ = Table(journalPage);
    journal_->setObjectName(QStringLiteral("SiteBook_Journal"));
    auto* journalTop = new QHBoxLayout;
    journalTop->addWidget(sinceLabel_);
    journalTop->addWidget(since_);
    journalTop->addWidget(exportJournal_);
    journalTop->addStretch(1);
    auto* journalLayout = new QVBoxLayout(journalPage);
    journalLayout->addLayout(journalTop);
    journalLayout->addWidget(journal_);
    tabs_->addTab(journalPage, QString());
    // The installer's own words about the panel.
    auto* detailsPage = new QWidget(tabs_);
    nameLabel_ = new QLabel(detailsPage);
    name_ = new QLineEdit(detailsPage);
    addressLabel_ = new QLabel(detailsPage);
    address_ = new QLineEdit(detailsPage);
    noteLabel_ = new QLabel(detailsPage);
    note_ = new QPlainTextEdit(detailsPage);
    saveDetails_ = new QPushButton(detailsPage);
    nameLabel_->setBuddy(name_);
    addressLabel_->setBuddy(address_);
    noteLabel_->setBuddy(note_);
    auto* details = new QFormLayout(detailsPage);
    details->addRow(nameLabel_, name_);
    details->addRow(addressLabel_, address_);
    details->addRow(noteLabel_, note_);
    details->addRow(QString(), saveDetails_);
    tabs_->addTab(detailsPage, QString());
    // What was done to it.
    activity_ = Table(tabs_);
    activity_->setObjectName(QStringLiteral("SiteBook_Activity"));
    tabs_->addTab(activity_, QString());
    // Work for its next call-in.
    jobs_ = new SiteBookJobs(
        *recorder_,
        SiteBookJobs::Sources{
            [this]() -> std::optional<QByteArray> {
                // A snapshot is offered for writing only when exactly one history row is selected;
                // zero or two rows give nullopt.
                book::SiteBook* b = recorder_->book();
                const auto rows = history_->selectionModel()->selectedRows();
                if (b == nullptr || rows.size() != 1)
                    return std::nullopt;
                const auto s = b->Snapshot(
                    history_->item(rows.front().row(), 0)->data(Qt::UserRole).toLongLong());
                return s ? std::optional<QByteArray>(s->zor) : std::nullopt;
            },
            [this]() -> std::optional<QByteArray> {
                // Until setOpenConfiguration is called, the callback is empty and writing the open
                // configuration reports that none is open.
                return openConfiguration_ ? openConfiguration_() : std::nullopt;
            }},
        tabs_);
    tabs_->addTab(jobs_, QString());

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(panels_);
    split->addWidget(tabs_);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    result_ = new QLabel(this);
    result_->setWordWrap(true);
    // The jobs page reports into the same result line as the window itself.
    connect(jobs_, &SiteBookJobs::said, result_, &QLabel::setText);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addWidget(result_);
    layout->addWidget(where_);

    // The menu item beside the other tools.
    if (tools != nullptr) {
        menuAction_ = tools->addAction(QString());
        menuAction_->setObjectName(QStringLiteral("SiteBook_Menu"));
        connect(menuAction_, &QAction::triggered, this, [this] {
            // Refreshing before showing brings a hidden window up to date, because the recorded
            // connection below refreshes only while the window is visible.
            refresh();
            show();
            raise();
        });
    }
    connect(search_, &QLineEdit::textChanged, this, &SiteBookWindow::refresh);
    connect(panels_, &QTableWidget::itemSelectionChanged, this, &SiteBookWindow::showPanel);
    connect(import_, &QPushButton::clicked, this, [this] {
        importFiles(QFileDialog::getOpenFileNames(this, import_->text(), QDir::currentPath(),
                                                  QStringLiteral("*.zor *.zlg *.ini")));
    });
    connect(record_, &QCheckBox::toggled, recorder_, &SiteBookRecorder::setEnabled);
    connect(newOnly_, &QCheckBox::toggled, recorder_, &SiteBookRecorder::setNewOnly);
    connect(compare_, &QPushButton::clicked, this, &SiteBookWindow::compareSelected);
    connect(open_, &QPushButton::clicked, this, &SiteBookWindow::openSnapshot);
    connect(since_, &QLineEdit::editingFinished, this, &SiteBookWindow::showJournal);
    connect(exportJournal_, &QPushButton::clicked, this, &SiteBookWindow::exportJournal);
    connect(saveDetails_, &QPushButton::clicked, this, &SiteBookWindow::saveDetails);
    connect(recorder_, &SiteBookRecorder::recorded, this, [this] {
        if (isVisible())
            refresh();
    });
    retranslate();
}

void SiteBookWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void SiteBookWindow::retranslate() {
    setWindowTitle(tr("Книга об`єктів"));
    if (menuAction_ != nullptr)
        menuAction_->setText(tr("Книга об`єктів…"));
    searchLabel_->setText(tr("Пошук:"));
    search_->setPlaceholderText(tr("об`єкт, IMEI, назва, адреса"));
    import_->setText(tr("Імпорт файлів…"));
    record_->setText(tr("Записувати операції в книгу"));
    newOnly_->setText(tr("Журнал: читати лише нові події"));
    compare_->setText(tr("Порівняти дві"));
    open_->setText(tr("Відкрити в редакторі"));
    sinceLabel_->setText(tr("Від дати:"));
    exportJournal_->setText(tr("Експорт .zlg…"));
    nameLabel_->setText(tr("Назва:"));
    addressLabel_->setText(tr("Адреса:"));
    noteLabel_->setText(tr("Примітка:"));
    saveDetails_->setText(tr("Зберегти"));
    tabs_->setTabText(0, tr("Історія конфігурацій"));
    tabs_->setTabText(1, tr("Архів журналу"));
    tabs_->setTabText(2, tr("Об`єкт"));
    tabs_->setTabText(3, tr("Дії"));
    tabs_->setTabText(4, tr("Черга"));
    jobs_->retranslate();
    SetHeadings(panels_,
                {tr("Об`єкт"), QStringLiteral("IMEI"), tr("Назва"), tr("Адреса"), tr("Востаннє")});
    SetHeadings(history_, {QStringLiteral("№"), tr("Коли"), tr("Операція"), tr("Хто"),
                           tr("Розділи"), tr("Запис у приладі")});
    SetHeadings(journal_, {tr("Дата/Час"), tr("Об`єкт"), tr("Подія"), tr("Група"), tr("Зон/Кор")});
    SetHeadings(activity_, {tr("Коли"), tr("Хто"), tr("Операція"), tr("Результат"), tr("Деталі")});
    diff_->setHeaderLabels({tr("Налаштування"), tr("Було"), tr("Стало")});
    // The list is of QWidget pointers, so each control is cast back to a button to read its text;
    // all of them are buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{import_, record_, newOnly_, compare_, open_,
                                                      exportJournal_, saveDetails_}) {
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            Name(b, b->text());
    }
    Name(search_, searchLabel_->text());
    Name(since_, sinceLabel_->text());
    Name(name_, nameLabel_->text());
    Name(address_, addressLabel_->text());
    Name(note_, noteLabel_->text());
    Name(panels_, tr("Прилади"));
    // These accessible names use tab texts, so they must come after setTabText above.
    Name(history_, tabs_->tabText(0));
    Name(diff_, tr("Відмінності"));
    Name(journal_, tabs_->tabText(1));
    Name(activity_, tabs_->tabText(3));
    Name(tabs_, windowTitle());
    // jobs_->retranslate already rebuilt the jobs table; this call rebuilds the panel list and the
    // per-panel tabs in the new language.
    refresh();
}

qint64 SiteBookWindow::currentPanel() const {
    const auto items = panels_->selectedItems();
    return items.isEmpty() ? 0 : items.front()->data(Qt::UserRole).toLongLong();
}

void SiteBookWindow::refresh() {
    book::SiteBook* b = recorder_->book();
    // The book's location is shown even when no book could be opened, next to the reason in the
    // result line.
    where_->setText(tr("Книга: %1").arg(recorder_->location().Describe()));
    if (b == nullptr) {
        result_->setText(recorder_->reason());
        return;
    }
    // Read before the table is rebuilt, so the same panel can be selected again if it survives the
    // search filter.
    const qint64 chosen = currentPanel();
    const auto panels = b->Panels(search_->text());
    // The blocker lasts to the end of the function, so neither the rebuild nor selectRow emits
    // itemSelectionChanged; showPanel is called once explicitly at the end.
    const QSignalBlocker block(panels_);
    panels_->setRowCount(static_cast<int>(panels.size()));
    // The first row is selected by default when the previously chosen panel is no longer in the
    // filtered list; an empty list selects nothing.
    int selectRow = panels.empty() ? -1 : 0;
    for (int r = 0; r < static_cast<int>(panels.size()); ++r) {
        const book::PanelRow& p = panels[static_cast<std::size_t>(r)];
        // A record that names no panel (a file without IMEI or MAC, a standard configuration) is
        // no panel of that object number: it says where it came from.
        const QString imei =
            !p.identity.imei.isEmpty() ? p.identity.imei
            : !p.identity.mac.isEmpty()
                ? p.identity.mac
                : tr("без IMEI і MAC: %1").arg(QFileInfo(UnidentifiedSource(p.key)).fileName());
        // lastSeen is cut to minutes with the T replaced, so "YYYY-MM-DDThh:mm:ss" becomes
        // "YYYY-MM-DD hh:mm".
        SetRow(panels_, r,
               {p.identity.objectNumber, imei, p.name, p.address,
                p.lastSeen.left(16).replace(QLatin1Char('T'), QLatin1Char(' '))},
               p.id);
        if (p.id == chosen)
            selectRow = r;
    }
    panels_->resizeColumnsToContents();
    // The table asks for the room its columns take, so the splitter never cuts the last one.
    int columns = panels_->verticalHeader()->isVisible() ? panels_->verticalHeader()->width() : 0;
    for (int c = 0; c < panels_->columnCount(); ++c)
        columns += panels_->columnWidth(c);
    // The width is capped at half the window. For example, columns of 600 plus a 1-pixel frame on
    // each side and a 15-pixel scroll bar ask for 617, which a 1100-wide window caps at 550.
    panels_->setMinimumWidth(std::min(
        columns + 2 * panels_->frameWidth() + panels_->verticalScrollBar()->sizeHint().width(),
        width() / 2));
    if (selectRow >= 0)
        panels_->selectRow(selectRow);
    showPanel();
}

void SiteBookWindow::showPanel() {
    book::SiteBook* b = recorder_->book();
    const qint64 id = currentPanel();
    // currentPanel returns 0 when nothing is selected; the id > 0 checks below then empty every
    // tab instead of leaving the previous panel's rows.
    if (b == nullptr)
        return;
    const Language lang = host_.language();
    const auto history = id > 0 ? b->History(id) : std::vector<book::SnapshotRow>{};
    history_->setRowCount(static_cast<int>(history.size()));
    for (int r = 0; r < static_cast<int>(history.size()); ++r) {
        const book::SnapshotRow& s = history[static_cast<std::size_t>(r)];
        SetRow(
            history_, r,
            {QString::number(s.id), s.takenAt.left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
             OperationWords(s.operation, lang), s.computer + QLatin1Char('/') + s.user,
             SectionsWords(s.sections, lang),
             s.source.isEmpty() ? WithoutStampCaption(s.writeStamp) + QLatin1Char(' ') + s.author
                                : s.source},
            s.id);
    }
    history_->resizeColumnsToContents();
    // The panel is looked up by "#" followed by its id, for example "#42".
    const auto panel = id > 0 ? b->FindPanel(QStringLiteral("#%1").arg(id)) : std::nullopt;
    name_->setText(panel ? panel->name : QString());
    address_->setText(panel ? panel->address : QString());
    note_->setPlainText(panel ? panel->note : QString());
    // Only the 200 newest activity records are shown.
    const auto activity = id > 0 ? b->Activity(id, 200) : std::vector<book::ActivityRow>{};
    activity_->setRowCount(static_cast<int>(activity.size()));
    for (int r = 0; r < static_cast<int>(activity.size()); ++r) {
        const book::ActivityRow& a = activity[static_cast<std::size_t>(r)];
        SetRow(activity_, r,
               {a.at.left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                a.computer + QLatin1Char('/') + a.user, OperationWords(a.operation, lang),
                OutcomeWords(a.outcome, lang), DetailWords(a.detail, lang)});
    }
    activity_->resizeColumnsToContents();
    jobs_->setPanel(id);
    // An earlier comparison belonged to the previous panel's snapshots, so it is cleared.
    diff_->clear();
    showJournal();
}

void SiteBookWindow::showJournal() {
    book::SiteBook* b = recorder_->book();
    const qint64 id = currentPanel();
    if (b == nullptr)
        return;
    // One page: the window shows the newest thousand; the export takes them all.
    const auto rows =
        id > 0 ? b->Journal(id, since_->text(), 1000) : std::vector<book::JournalEventRow>{};
    const Language lang = host_.language();
    journal_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const book::JournalEvent& e = rows[static_cast<std::size_t>(r)].event;
        // Rows are numbered from 1; cell 0 of the returned row holds that number and is not shown,
        // so only cells 1 to 5 fill the five columns.
        const JournalRow row = JournalRecordRow(
            r + 1,
            JournalRecord{e.dateTime.toStdString(), e.object.toStdString(), e.code.toStdString(),
                          e.group.toStdString(), e.zone.toStdString()},
            lang);
        SetRow(journal_, r,
               {QString::fromStdString(row[1]), QString::fromStdString(row[2]),
                QString::fromStdString(row[3]), QString::fromStdString(row[4]),
                QString::fromStdString(row[5])});
    }
    journal_->resizeColumnsToContents();
}

void SiteBookWindow::compareSelected() {
    book::SiteBook* b = recorder_->book();
    QList<qint64> ids;
    for (const QModelIndex& index : history_->selectionModel()->selectedRows())
        ids << history_->item(index.row(), 0)->data(Qt::UserRole).toLongLong();
    diff_->clear();
    // Two rows must be selected in the history; the message also covers a missing book.
    if (b == nullptr || ids.size() != 2) {
        result_->setText(tr("Виберіть у історії дві конфігурації."));
        return;
    }
    std::sort(ids.begin(), ids.end());  // older first
    const auto before = b->Snapshot(ids[0]);
    const auto after = b->Snapshot(ids[1]);
    // A snapshot that has vanished from the book ends the comparison without a message.
    if (!before || !after)
        return;
    const auto differences =
        config::DiffDocuments(DocumentOf(*before), DocumentOf(*after), host_.language());
    // Grouped by page as the editor names them (a zone, a user, a page of settings), each row
    // by its group box and label; the whole path is the row's tip.
    QTreeWidgetItem* group = nullptr;
    for (const config::Difference& d : differences) {
        // Differences without a page are grouped under their entity instead.
        const QString page = QString::fromStdString(d.place.page.empty() ? d.entity : d.place.page);
        // Only consecutive differences with the same page share a group, so a page that comes back
        // after another page gets a second group.
        if (group == nullptr || group->text(0) != page) {
            group = new QTreeWidgetItem(diff_, {page});
            group->setExpanded(true);
        }
        config::Place within = d.place;
        within.page.clear();
        // The label is the place without its page, because the group row already shows the page;
        // an empty label falls back to the field name.
        const std::string label = config::PlaceText(within);
        auto* row = new QTreeWidgetItem(
            group, {QString::fromStdString(label.empty() ? d.field : label),
                    QString::fromStdString(d.before), QString::fromStdString(d.after)});
        row->setToolTip(0, QString::fromStdString(config::PlaceText(d.place)));
    }
    diff_->resizeColumnToContents(0);
    result_->setText(
        tr("Відмінностей між %1 і %2: %3").arg(ids[0]).arg(ids[1]).arg(differences.size()));
}

void SiteBookWindow::openSnapshot() {
    book::SiteBook* b = recorder_->book();
    const auto rows = history_->selectionModel()->selectedRows();
    if (b == nullptr || rows.isEmpty())
        return;
    const auto s =
        b->Snapshot(history_->item(rows.front().row(), 0)->data(Qt::UserRole).toLongLong());
    if (!s)
        return;
    // Opened as a file is opened, so the editor's own checks and warnings apply.
    QTemporaryDir dir;
    // The file is named after the snapshot id inside a fresh temporary directory, then handed to
    // the editor's normal file opening through openRequested.
    const QString file = dir.filePath(QStringLiteral("snapshot-%1.zor").arg(s->id));
    QFile out(file);
    // A failed open or a short write ends without a message and without asking the editor to open
    // anything.
    if (!out.open(QIODevice::WriteOnly) || out.write(s->zor) != s->zor.size())
        return;
    out.close();
    emit openRequested(file);
}

void SiteBookWindow::exportJournal() {
    const QString file = QFileDialog::getSaveFileName(this, exportJournal_->text(),
                                                      QDir::currentPath(), QStringLiteral("*.zlg"));
    if (!file.isEmpty())
        exportJournalTo(file);
}

QString SiteBookWindow::exportJournalTo(QString file) {
    book::SiteBook* b = recorder_->book();
    const qint64 id = currentPanel();
    // Returns an empty path when there is no book or panel, when reading the journal fails, or
    // when saving fails; otherwise it returns the saved path.
    if (b == nullptr || id == 0)
        return {};
    // A name typed without the extension gets it, as the journal page's own export does.
    if (QFileInfo(file).suffix().compare(QLatin1String("zlg"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".zlg");
    // Row by row as the book delivers them, as `quorin book export --journal` does: the file
    // keeps its cells column by column, so only the grid is whole before it is written.
    JournalGrid grid;
    int n = 0;
    const Language lang = host_.language();
    // Uses the same date filter as the page but without the 1000-row limit. The callback returns
    // true for each row and numbers the rows from 1 in delivery order.
    const bool fetched = b->VisitJournal(id, since_->text(), [&](const book::JournalEventRow& r) {
        const book::JournalEvent& e = r.event;
        grid.AddEvent(JournalRecordRow(
            ++n,
            JournalRecord{e.dateTime.toStdString(), e.object.toStdString(), e.code.toStdString(),
                          e.group.toStdString(), e.zone.toStdString()},
            lang));
        return true;
    });
    if (!fetched) {
        result_->setText(b->lastError());
        return {};
    }
    std::string error;
    if (!SaveJournalFile(grid, file.toStdString(), &error)) {
        result_->setText(QString::fromStdString(error));
        return {};
    }
    result_->setText(file);
    return file;
}

void SiteBookWindow::setOpenConfiguration(std::function<std::optional<QByteArray>()> source) {
    openConfiguration_ = std::move(source);
}

void SiteBookWindow::saveDetails() {
    book::SiteBook* b = recorder_->book();
    const qint64 id = currentPanel();
    if (b == nullptr || id == 0)
        return;
    // The list is refreshed even after a failure so that it shows what the book actually holds,
    // though refresh can then replace the error line.
    if (!b->SetPanelDetails(id, name_->text(), address_->text(), note_->toPlainText()))
        result_->setText(b->lastError());
    refresh();
}

void SiteBookWindow::importFiles(const QStringList& files) {
    book::SiteBook* b = recorder_->book();
    if (b == nullptr) {
        result_->setText(recorder_->reason());
        return;
    }
    QStringList lines;
    for (const QString& file : files) {
        // Each file gets one result line; a failed import does not stop the rest.
        const book::ImportResult r = book::ImportFile(*b, file);
        if (!r.ok)
            lines << r.error;
        else if (r.snapshotId > 0)
            lines << tr("%1: конфігурація %2").arg(QFileInfo(file).fileName()).arg(r.snapshotId);
        else
            lines << tr("%1: нових подій %2 з %3")
                         .arg(QFileInfo(file).fileName())
                         .arg(r.eventsAdded)
                         .arg(r.eventsInFile);
    }
    result_->setText(lines.join(QLatin1Char('\n')));
    // Refreshing shows newly imported panels and snapshots, and the previous selection is kept
    // where it still matches.
    refresh();
}

void SiteBookWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag that carries URLs is accepted; the file types are checked only when each file is
    // imported.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void SiteBookWindow::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Non-local URLs are skipped without a message.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    importFiles(files);
    event->acceptProposedAction();
}

}  // namespace quorin::app
