#include "JournalPage.h"

#include "app/shell/QtText.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/dialogs/RemoteReadWindow.h"
#include "app/editor/EditorHost.h"
#include "app/pages/JournalTableModel.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/ProgressReport.h"
#include "app/shell/Prompter.h"
#include "app/shell/SiteBookRecorder.h"
#include "app/shell/WindowHost.h"
#include "journal/JournalExport.h"
#include "journal/JournalFile.h"
#include "journal/JournalTexts.h"
#include "journal/ReadJournal.h"

namespace quorin::app {

namespace {

// "QUORIN Journal.zlg|*.zlg" in the form the dialogs take.
const QString kJournalFilter = QStringLiteral("QUORIN Journal.zlg (*.zlg)");
const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

// The panels under the category boxes 1..6: red, pale green, yellow, aqua, lime, silver.
const char* const kCategoryColours[6] = {"#FF0000", "#C0DCC0", "#FFFF00",
                                         "#00FFFF", "#00FF00", "#C0C0C0"};

// Spreadsheets of locales with a decimal comma split CSV lines at semicolons.
CsvSeparator SeparatorOfTheLocale() {
    return QLocale::system().decimalPoint() == QLatin1String(",") ? CsvSeparator::Semicolon
                                                                  : CsvSeparator::Comma;
}

// Room around a cell's or heading's text (the frame, the padding, the sort arrow of a heading).
constexpr int kCellMargin = 12;
constexpr int kHeadingMargin = 24;
// The widest date and time the grid shows.
const QString kWidestDateTime = QStringLiteral("00.00.00  00:00:00");
constexpr int kDateColumn = 1;

// The sortable, searchable view: rows without any text (the grid's bottom row) carry nothing
// to see or find and are left out; the search matches any cell, case-insensitively.
class JournalView final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* model = static_cast<const JournalTableModel*>(sourceModel());
        if (model->rowIsEmpty(row))
            return false;
        return QSortFilterProxyModel::filterAcceptsRow(row, parent);
    }
};

}  // namespace

JournalPage::JournalPage(const PageContext& context, QWidget* page)
    : QWidget(page), context_(context) {
    setObjectName(QStringLiteral("JournalPage"));

    filterBox_ = new QGroupBox(this);
    filterBox_->setObjectName(QStringLiteral("sGroupBox31"));
    auto* filterLayout = new QHBoxLayout(filterBox_);
    const auto categories = JournalCategories();
    for (std::size_t i = 0; i < categories.size() && i < categories_.size(); ++i) {
        auto* panel = new QFrame(filterBox_);
        panel->setObjectName(QStringLiteral("sPanel_JRNV_%1").arg(i + 1));
        // The panel's own sheet: a skin's sheet would otherwise paint over the category colour
        // and give the caption a light text on the yellow and lime panels.
        panel->setStyleSheet(QStringLiteral("QFrame { background-color: %1; } "
                                            "QCheckBox { color: black; background: transparent; }")
                                 .arg(QLatin1String(kCategoryColours[i])));
        auto* box = new QCheckBox(panel);
        box->setObjectName(Utf8(categories[i].control));
        box->setChecked(true);
        auto* panelLayout = new QHBoxLayout(panel);
        panelLayout->setContentsMargins(4, 2, 4, 2);
        panelLayout->addWidget(box);
        filterLayout->addWidget(panel);
        categories_[i] = box;
    }
    filterLayout->addStretch();

    read_ = new QPushButton(this);
    read_->setObjectName(QStringLiteral("Butt_Jurnal_Read"));
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("Butt_Jurnal_Save"));
    open_ = new QPushButton(this);
    open_->setObjectName(QStringLiteral("Butt_Jurnal_Open"));
    export_ = new QPushButton(this);
    export_->setObjectName(QStringLiteral("Butt_Jurnal_ExportCsv"));
    separator_ = new QComboBox(this);
    separator_->setObjectName(QStringLiteral("Combo_Jurnal_CsvSeparator"));
    separator_->addItem(QString(), static_cast<int>(CsvSeparator::Comma));
    separator_->addItem(QString(), static_cast<int>(CsvSeparator::Semicolon));
    separator_->setCurrentIndex(separator_->findData(static_cast<int>(SeparatorOfTheLocale())));
    separatorLabel_ = new QLabel(this);
    separatorLabel_->setObjectName(QStringLiteral("Label_Jurnal_CsvSeparator"));
    separatorLabel_->setBuddy(separator_);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Edit_JurnalSearch"));
    search_->setClearButtonEnabled(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {read_, save_, open_, export_})
        buttons->addWidget(b);
    buttons->addWidget(separatorLabel_);
    buttons->addWidget(separator_);
    buttons->addStretch();
    buttons->addWidget(search_, 1);

    model_ = new JournalTableModel(this);
    model_->setLanguage(context_.host.language());
    proxy_ = new JournalView(this);
    proxy_->setObjectName(QStringLiteral("StringGrid_View"));
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(JournalTableModel::kSortRole);
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("StringGrid"));
    table_->setModel(proxy_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    table_->setSortingEnabled(true);
    // Unsorted until the installer clicks a heading: the read's order, newest first.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    proxy_->sort(-1);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowsAndColumns();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(filterBox_);
    layout->addLayout(buttons);
    layout->addWidget(table_, 1);

    // Into the page under its heading, in place of the stretch below it.
    if (auto* pageLayout = qobject_cast<QVBoxLayout*>(parentWidget()->layout())) {
        if (pageLayout->count() > 1)
            delete pageLayout->takeAt(pageLayout->count() - 1);
        pageLayout->addWidget(this, 1);
    }

    remote_ = new RemoteReadWindow(&context_.window);

    connect(read_, &QPushButton::clicked, this, &JournalPage::readJournal);
    connect(save_, &QPushButton::clicked, this, &JournalPage::saveJournal);
    connect(open_, &QPushButton::clicked, this, &JournalPage::openJournal);
    connect(export_, &QPushButton::clicked, this, &JournalPage::exportCsv);
    connect(search_, &QLineEdit::textChanged, proxy_, &QSortFilterProxyModel::setFilterFixedString);
    connect(remote_, &RemoteReadWindow::stopRequested, this,
            [this] { context_.linkHost.requestStop(); });
    retranslate();
}

void JournalPage::showReadingWindow() {
    remote_->show();
    remote_->raise();
}

const JournalGrid& JournalPage::grid() const {
    return model_->grid();
}

CsvSeparator JournalPage::csvSeparator() const {
    return static_cast<CsvSeparator>(separator_->currentData().toInt());
}

// Rows as high as a line of the table's font, not the style's taller default, so that a screen
// shows as many events as it can. Each column keeps its designed width unless its headings (in
// either language, so that a switch does not cut them) or, for the date, the seconds would not
// fit at this font.
void JournalPage::fitRowsAndColumns() {
    const QFontMetrics cells = table_->fontMetrics();
    table_->verticalHeader()->setMinimumSectionSize(cells.height());
    table_->verticalHeader()->setDefaultSectionSize(cells.height() + 4);
    const QFontMetrics headings = table_->horizontalHeader()->fontMetrics();
    const auto columns = JournalColumns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        int width = columns[static_cast<std::size_t>(c)].width;
        for (Language lang : {Language::Ukrainian, Language::English})
            width = std::max(
                width, headings.horizontalAdvance(Utf8(JournalHeading(c, lang))) + kHeadingMargin);
        if (c == kDateColumn)
            width = std::max(width, cells.horizontalAdvance(kWidestDateTime) + kCellMargin);
        table_->setColumnWidth(c, width);
    }
}

JournalFilter JournalPage::filter() const {
    JournalFilter f;
    for (std::size_t i = 0; i < categories_.size(); ++i)
        f.SetShown(static_cast<int>(i) + 1, categories_[i]->isChecked());
    return f;
}

void JournalPage::readJournal() {
    if (context_.host.operations().busy())
        return;
    SystemBeep(Beep::Information);
    if (!context_.host.ensureLinkReady())
        return;
    const JournalFilter chosen = filter();
    // The link thread tells the reading window and the grid as the read goes on.
    JournalReadEvents events;
    events.opened = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                model_->setGrid(JournalGrid());
                remote_->open();
                context_.progressReport.count(0);
            },
            Qt::QueuedConnection);
    };
    events.counted = [this](int n) {
        QMetaObject::invokeMethod(
            this,
            [this, n] {
                remote_->showCount(n, context_.host.language());
                context_.progressReport.count(n);
            },
            Qt::QueuedConnection);
    };
    events.added = [this](const JournalRow& row) {
        QMetaObject::invokeMethod(
            this, [this, row] { model_->addEvent(row); }, Qt::QueuedConnection);
    };
    context_.progressReport.expect(ProgressOperation::ReadJournal);
    // The site book learns the panel from its header first (and, reading only new events,
    // what it holds of its journal); the panel's identity comes back with the result.
    const SiteBookRecorder& book = context_.siteBook;
    const bool kept = book.enabled();
    const bool newOnly = kept && book.newOnly();
    const book::BookLocation where = book.location();
    auto panel = std::make_shared<std::optional<book::PanelIdentity>>();
    context_.host.operations().run(
        [chosen, events, kept, newOnly, where, panel](LinkSession& session) mutable {
            // Only once there is a journal to read: a declined read sends nothing at all.
            auto archive = std::make_shared<std::function<bool(const JournalRecord&)>>();
            if (kept) {
                events.beforeRecords = [&session, panel, newOnly, where, archive] {
                    *panel = SiteBookRecorder::ReadPanel(session, true);
                    if (newOnly && *panel)
                        *archive = SiteBookRecorder::ArchiveCheck(where, **panel);
                    return panel->has_value();
                };
                events.alreadyKept = [archive](const JournalRecord& record) {
                    return *archive && (*archive)(record);
                };
            }
            return ReadJournal(session, chosen, events);
        },
        [this, panel](JournalReadResult result) {
            context_.siteBook.recordJournal(*panel, result);
            applyRead(static_cast<int>(result.status), std::move(result.grid));
        });
}

void JournalPage::applyRead(int status, JournalGrid grid) {
    switch (static_cast<OperationStatus>(status)) {
        case OperationStatus::PortNotOpen:
            context_.host.promptOpenPort();
            return;
        case OperationStatus::Declined:
            return;
        case OperationStatus::Done:
        case OperationStatus::Stopped:
            model_->setGrid(std::move(grid));
            remote_->hide();
            return;
        default:
            // A failed exchange: the rows read so far stay, and so does the reading window,
            // which the installer closes.
            model_->setGrid(std::move(grid));
            return;
    }
}

void JournalPage::saveJournal() {
    const Language lang = context_.host.language();
    FileDialogRequest request;
    request.title = Utf8(JournalMessage(JournalText::SaveDialogTitle, lang));
    request.folder = QDir::currentPath();
    request.filter = kJournalFilter;
    request.defaultSuffix = QStringLiteral("zlg");
    const QString file = context_.prompter.saveFileName(&context_.window, request);
    if (file.isEmpty())
        return;
    std::string error;
    if (!SaveJournalFile(grid(), ToPath(file), &error)) {
        context_.host.showMessage(MessageKind::Error, Utf8(error));
        return;
    }
    context_.host.showMessage(MessageKind::Information,
                              Utf8(JournalMessage(JournalText::Saved, lang)));
}

void JournalPage::openJournal() {
    const Language lang = context_.host.language();
    FileDialogRequest request;
    request.title = Utf8(JournalMessage(JournalText::OpenDialogTitle, lang));
    request.folder = QCoreApplication::applicationDirPath();
    request.filter = kJournalFilter;
    request.defaultSuffix = QStringLiteral("zlg");
    const QString file = context_.prompter.openFileName(&context_.window, request);
    if (file.isEmpty())
        return;
    openJournalFile(file);
}

void JournalPage::openJournalFile(const QString& file) {
    // The loader takes a missing file for an empty journal; only the dialog makes sure the file
    // exists.
    if (!QFileInfo::exists(file)) {
        context_.host.showMessage(
            MessageKind::Error,
            QStringLiteral("cannot open %1").arg(QDir::toNativeSeparators(file)));
        return;
    }
    const Language lang = context_.host.language();
    std::string error;
    std::optional<JournalGrid> opened = OpenJournalFile(ToPath(file), &error);
    if (!opened) {
        context_.host.showMessage(MessageKind::Error, Utf8(error));
        return;
    }
    model_->setGrid(std::move(*opened));
    context_.host.showMessage(MessageKind::Information,
                              Utf8(JournalMessage(JournalText::Opened, lang)));
}

void JournalPage::exportCsv() {
    FileDialogRequest request;
    request.title = tr("Експорт журналу");
    request.folder = QDir::currentPath();
    request.filter = kCsvFilter;
    request.defaultSuffix = QStringLiteral("csv");
    const QString file = context_.prompter.saveFileName(&context_.window, request);
    if (file.isEmpty())
        return;
    const std::string csv = JournalToCsv(grid(), context_.host.language(), csvSeparator());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()) ||
        !out.commit()) {
        context_.host.showMessage(MessageKind::Error, out.errorString());
        return;
    }
    context_.host.showMessage(MessageKind::Information, tr("Журнал експортовано"));
}

void JournalPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // A skin or font of another size: the rows and columns follow it.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowsAndColumns();
    QWidget::changeEvent(event);
}

void JournalPage::retranslate() {
    filterBox_->setTitle(tr("Фільтр подій"));
    const auto categories = JournalCategories();
    const char* const captions[6] = {QT_TR_NOOP("1-Тривоги"),   QT_TR_NOOP("2-Спостереж."),
                                     QT_TR_NOOP("3-Несправн."), QT_TR_NOOP("4-Знім./Пост."),
                                     QT_TR_NOOP("5-Обходи"),    QT_TR_NOOP("6-Тестові")};
    for (std::size_t i = 0; i < categories.size() && i < categories_.size(); ++i)
        categories_[i]->setText(tr(captions[i]));
    read_->setText(tr("Прочитати"));
    save_->setText(tr("Зберегти"));
    open_->setText(tr("Відкрити"));
    export_->setText(tr("Експорт CSV"));
    separatorLabel_->setText(tr("Роздільник CSV:"));
    separator_->setItemText(0, tr("кома ( , )"));
    separator_->setItemText(1, tr("крапка з комою ( ; )"));
    separator_->setAccessibleName(separatorLabel_->text());
    search_->setPlaceholderText(tr("Пошук у журналі"));
    model_->setLanguage(context_.host.language());
}

}  // namespace quorin::app
