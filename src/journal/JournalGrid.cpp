/*
 * Keeps the journal grid's cells as a vector of rows for grid rows 1..R-1. Row 0 is not stored:
 * its headings come from kColumns in the language asked for, and RowCount adds one for it. Cell
 * and SetCell check bounds, so reads outside the grid give a shared empty string and writes there
 * are dropped. AddEvent fills the bottom row and appends a new empty one, which keeps an empty row
 * at the bottom. DescribeEventsIn rewrites event cells a read produced.
 */
#include "journal/JournalGrid.h"

#include <algorithm>
#include <utility>

#include "journal/EventDescriptions.h"

namespace quorin {

namespace {

// Indexed by column number 0..6; the order must match JournalRecordRow and the JSON keys.
constexpr JournalColumn kColumns[kJournalColumnCount] = {
    {"№", "№", 40},
    {"Дата/Час", "Date/Time", 120},
    {"Об`єкт", "Object", 75},
    {"Подія", "Event", 310},
    {"Група", "Group", 48},
    {"Зон/Кор", "Zone/User", 60},
    {"Коментар", "Comment", 500},
};

// Out-of-range reads return a reference to this, so it must outlive every caller.
const std::string kNoCell;

}  // namespace

std::span<const JournalColumn> JournalColumns() {
    return kColumns;
}

std::string_view JournalHeading(int column, Language lang) {
    if (column < 0 || column >= kJournalColumnCount)
        return {};
    const JournalColumn& c = kColumns[column];
    return Pick(lang, c.ukrainian, c.english);
}

JournalRow JournalRecordRow(int number, const JournalRecord& record, Language lang) {
    // The comment cell, column 6, starts empty.
    return {std::to_string(number),
            record.dateTime,
            record.object,
            EventCellText(record.code, lang),
            record.group,
            record.zone,
            {}};
}

// kJournalMinRowCount - 1 is one stored row, the empty bottom row, so RowCount is 2.
JournalGrid::JournalGrid() : rows_(kJournalMinRowCount - 1) {}

void JournalGrid::SetRowCount(int rowCount) {
    // SetRowCount(0) keeps max(0, 2) - 1 = 1 stored row, and SetRowCount(5) gives 4 stored rows
    // for rows 1..4.
    rows_.resize(static_cast<std::size_t>(std::max(rowCount, kJournalMinRowCount) - 1));
}

void JournalGrid::Clear() {
    rows_.assign(kJournalMinRowCount - 1, JournalRow{});
}

const std::string& JournalGrid::Cell(int column, int row) const {
    // Row R would be index R-1, one past the vector's end, so it is refused with row 0 and
    // negative rows.
    if (column < 0 || column >= kJournalColumnCount || row < 1 || row >= RowCount())
        return kNoCell;
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)];
}

void JournalGrid::SetCell(int column, int row, std::string text) {
    if (column < 0 || column >= kJournalColumnCount || row < 1 || row >= RowCount())
        return;
    rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] = std::move(text);
}

void JournalGrid::AddEvent(JournalRow cells) {
    // rows_ always has at least one row after the constructor, SetRowCount and Clear, so back() is
    // valid: a fresh grid of R=2 gets the event in row 1 and becomes R=3 with row 2 empty.
    rows_.back() = std::move(cells);
    rows_.emplace_back();
}

void JournalGrid::DescribeEventsIn(Language lang) {
    constexpr std::size_t kEvent = 3;
    constexpr std::size_t kCodeLength = 4;
    for (JournalRow& row : rows_) {
        std::string& cell = row[kEvent];
        // Cells shorter than a code are left alone, the empty bottom row among them.
        if (cell.size() < kCodeLength)
            continue;
        const std::string_view code = std::string_view(cell).substr(0, kCodeLength);
        // A cell is rewritten only when it equals the bare code or the text EventCellText gives
        // for that code in either language, so edited or file-supplied texts stay.
        if (cell == code || cell == EventCellText(code, Language::Ukrainian) ||
            cell == EventCellText(code, Language::English))
            cell = EventCellText(code, lang);
    }
}

}  // namespace quorin
