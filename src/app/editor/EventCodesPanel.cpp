/*
 * Builds the event-code grid and the two preset buttons on the communicator page and keeps them in
 * step with the document. The document is read into the code column by refresh, under filling_, so
 * that filling fires no edit. An edit made in a cell goes through codeEdited into the document and
 * the history. A preset is applied to a copy of the document, shown as a list of changes, and only
 * on agreement replaces the document as one history step.
 */
#include "EventCodesPanel.h"

#include <algorithm>
#include <span>
#include <utility>

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>

#include "app/editor/Bilingual.h"
#include "app/editor/CodeChanges.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/EditorHost.h"
#include "app/editor/EventCodeDelegate.h"
#include "app/editor/Form.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/PageStack.h"
#include "config/ConfigDocument.h"
#include "config/EventCodes.h"
#include "config/MemoryBlocks.h"

namespace quorin::app::editor {

namespace {

const QString kPage = QStringLiteral("sTabSheet_FirstKomm");

enum Column { kNumber = 0, kCode = 1, kName = 2, kColumns = 3 };
constexpr int kColumnWidths[kColumns] = {30, 45, 270};
constexpr int kGridHeight = 320;

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Number and name cells are enabled and selectable but not editable, so only the code column,
// through its delegate, takes input.
QTableWidgetItem* FixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

EventCodesPanel::EventCodesPanel(const EditorContext& context, QObject* parent)
    : QObject(parent), context_(context) {
    setObjectName(QStringLiteral("EventCodesPanel"));
    QWidget* page = context_.pages.content(kPage);
    QGroupBox* box =
        AddBox(page, "sGroupBox_SysEvents", {"Коди системних подій", "System event codes"});

    const auto rows = config::EventRows();
    grid_ = new QTableWidget(static_cast<int>(rows.size()), kColumns, box);
    grid_->setObjectName(QStringLiteral("SG_Events"));
    NameAfterBox(grid_);
    grid_->verticalHeader()->hide();  // the number column says which row it is
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->setItemDelegateForColumn(kCode, new EventCodeDelegate(grid_));
    for (const config::EventRow& row : rows) {
        // Event rows are numbered from 1 while table rows start at 0: event row 5 sits in table
        // row 4.
        const int r = row.row - 1;
        grid_->setItem(r, kNumber, FixedItem(QString::number(row.row)));
        grid_->setItem(r, kCode, new QTableWidgetItem());
        grid_->setItem(r, kName, FixedItem(QString()));
    }
    for (int c = 0; c < kColumns; ++c)
        grid_->setColumnWidth(c, kColumnWidths[c]);
    // The longest event names need more than their column's classic width, in either language:
    // the grid keeps one width, so a language switch moves nothing on the page.
    int nameWidth = kColumnWidths[kName];
    // Each language's names are laid out in turn and the widest result is kept. If the English
    // names need 300 and the Ukrainian 310, the column stays at 310 in both languages. retranslate
    // then shows the current language.
    for (const Language lang : {Language::English, Language::Ukrainian}) {
        showTexts(lang);
        grid_->resizeColumnToContents(kName);
        nameWidth = std::max(nameWidth, grid_->columnWidth(kName));
    }
    grid_->setColumnWidth(kName, nameWidth);
    retranslate();
    grid_->setFixedHeight(kGridHeight);
    // Minimum width is twice the frame, 24 for the scroll bar, and the three columns. With a frame
    // of 1 and a name column of 300, that gives 2 + 24 + 30 + 45 + 300 = 401.
    int width = grid_->frameWidth() * 2 + 24;  // room for the vertical scroll bar
    for (int c = 0; c < kColumns; ++c)
        width += grid_->columnWidth(c);
    grid_->setMinimumWidth(width);
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    grid->addWidget(grid_, NextRow(box), 0, 1, 2, Qt::AlignLeft);

    QWidget* buttons = AddRow(box, "sPanel_ServCod");
    contactId_ =
        AddButton(buttons, "sButton_ServCod",
                  {"Встановити стандартні коди\nContact ID", "Set standard codes\nContact ID"});
    lun9t_ = AddButton(buttons, "sButton_Lun9TServCod",
                       {"Встановити стандартні коди\nЛунь-9Т", "Set standard codes\nLun-9T"});

    connect(grid_, &QTableWidget::itemChanged, this, &EventCodesPanel::codeEdited);
    connect(contactId_, &QPushButton::clicked, this, &EventCodesPanel::applyContactId);
    connect(lun9t_, &QPushButton::clicked, this, &EventCodesPanel::applyLun9T);
    // The window's start loads the standard file without replacing the document through the
    // editor, and operations may change codes: the page always shows the document's codes.
    connect(&context_.tree, &ConfigTree::nodeShown, this, [this](int position) {
        if (position == config::tree::kCommunicator)
            refresh();
    });
    refresh();
}

void EventCodesPanel::refresh() {
    // Setting each cell's text fires itemChanged. filling_ makes codeEdited ignore these changes,
    // so showing the document never writes back into it or records a step.
    filling_ = true;
    const config::ConfigDocument& doc = context_.configuration.document();
    for (int r = 0; r < grid_->rowCount(); ++r)
        grid_->item(r, kCode)->setText(Latin1(doc.EventCode(r + 1)));
    filling_ = false;
}

void EventCodesPanel::retranslate() {
    showTexts(context_.host.language());
}

void EventCodesPanel::showTexts(Language lang) {
    const bool english = lang == Language::English;
    QStringList headings;
    for (std::string_view heading :
         english ? std::span(config::kEventGridHeadingsEn) : std::span(config::kEventGridHeadings))
        headings << Utf8(heading);
    grid_->setHorizontalHeaderLabels(headings);
    // The previous value is restored rather than cleared, so a call made while filling is already
    // set leaves the guard in place.
    const bool wasFilling = std::exchange(filling_, true);
    for (const config::EventRow& row : config::EventRows())
        grid_->item(row.row - 1, kName)->setText(Utf8(config::EventRowName(row, lang)));
    filling_ = wasFilling;
}

void EventCodesPanel::codeEdited(QTableWidgetItem* item) {
    // Skips changes made by refresh or showTexts, and changes to non-code cells.
    if (filling_ || item->column() != kCode)
        return;
    context_.configuration.document().SetEventCode(item->row() + 1,
                                                   item->text().toLatin1().toStdString());
    // The merge key names the row, so successive edits to one row fold into one history step.
    // Editing a different row starts a new step.
    context_.configuration.history().record({}, config::tree::kCommunicator,
                                            QStringLiteral("event code %1").arg(item->row() + 1));
}

void EventCodesPanel::afterPreset(std::string_view done) {
    // The entry code changed in the document: its control shows it again, as does the grid.
    context_.binding.fill();
    refresh();
    context_.host.showMessage(MessageKind::Information, Utf8(done));
}

void EventCodesPanel::applyContactId() {
    applyPreset(config::ApplyContactIdPreset,
                {"Набір кодів Contact ID змінить:", "The Contact ID preset will change:"},
                config::kContactIdPresetDone, CodePresetStep("Contact ID", "Contact ID"));
}

void EventCodesPanel::applyLun9T() {
    applyPreset(config::ApplyLun9TPreset,
                {"Набір кодів Lun-9T змінить:", "The Lun-9T preset will change:"},
                config::kLun9TPresetDone, CodePresetStep("Лунь-9Т", "Lun-9T"));
}

void EventCodesPanel::offerStandardCodes() {
    // Offered only while the table counts as empty. Otherwise the codes from the panel or file
    // stay untouched.
    if (!config::EventTableEmpty(context_.configuration.document()))
        return;
    // A captureless lambda, so it converts to the plain function pointer applyPreset takes.
    applyPreset([](config::ConfigDocument& doc) { config::ApplyStandardCodesWhenEmpty(doc); },
                {"Таблиця кодів подій порожня (0000). Стандартні коди Contact ID змінять:",
                 "The event code table is empty (0000). The standard Contact ID codes would "
                 "change:"},
                config::kContactIdPresetDone, CodePresetStep("Contact ID", "Contact ID"));
}

void EventCodesPanel::applyPreset(void (*preset)(config::ConfigDocument&), Bi heading,
                                  std::string_view done, StepName step) {
    // The codes reach the monitoring station: the installer sees what changes before it does.
    config::ConfigDocument after = context_.configuration.document();
    preset(after);
    const Language lang = context_.host.language();
    const QStringList changes = CodeChanges(context_.configuration.document(), after, lang);
    // With no changes, nothing is asked and the copy is still taken. record then finds no
    // difference and adds no step.
    if (!changes.isEmpty() &&
        !context_.host.askQuestion(CodeChangeQuestion(
            Utf8(lang == Language::English ? heading.en : heading.uk), changes, lang)))
        return;
    // The document is replaced before recording, since record compares the document with its last
    // recorded state.
    context_.configuration.document() = std::move(after);
    context_.configuration.history().record(std::move(step), config::tree::kCommunicator);
    afterPreset(done);
}

std::optional<int> EventCodesPanel::FaultRow(std::string_view field) {
    return config::EventRowOfField(field);
}

void EventCodesPanel::focusRow(int row) {
    // Rows outside 1 to rowCount are ignored, so a fault naming a row the grid lacks moves
    // nothing.
    if (row < 1 || row > grid_->rowCount())
        return;
    grid_->setCurrentCell(row - 1, kCode);
    grid_->scrollToItem(grid_->item(row - 1, kCode));
    // The page's scroll area is moved to the grid first, so the selected cell is on screen when it
    // takes the focus.
    if (auto* scroll = context_.pages.page(kPage))
        scroll->ensureWidgetVisible(grid_);
    grid_->setFocus();
}

}  // namespace quorin::app::editor
