#pragma once
// The journal grid (`StringGrid` of the journal page) as data: 7 columns, row 0 the headings of
// the current language, then the rows of cell texts. A read fills rows from 1 and always leaves
// one empty row at the bottom, so a grid of R rows holds R-2 events. Cell texts are UTF-8.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "journal/JournalRecord.h"

namespace quorin {

inline constexpr int kJournalColumnCount = 7;
// The heading row and one empty row: the least a grid has.
inline constexpr int kJournalMinRowCount = 2;

struct JournalColumn {
    std::string_view ukrainian;  // heading
    std::string_view english;
    int width;  // pixels
};

// Columns 0..6: number, date and time, object, event, group, zone or user, comment.
std::span<const JournalColumn> JournalColumns();
std::string_view JournalHeading(int column, Language lang);

using JournalRow = std::array<std::string, kJournalColumnCount>;

// The cells of a decoded record: column 0 the number n, the event cell with the description of
// the language; the comment empty.
JournalRow JournalRecordRow(int number, const JournalRecord& record, Language lang);

class JournalGrid {
public:
    // The heading row and one empty row.
    JournalGrid();

    // R: the heading row included.
    int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
    // Below kJournalMinRowCount counts as kJournalMinRowCount; added rows are empty, removed
    // rows are gone.
    void SetRowCount(int rowCount);
    // Back to the heading row and one empty row, as a read starts.
    void Clear();

    // Rows 1..R-1; anything else reads as an empty cell and is not written.
    const std::string& Cell(int column, int row) const;
    void SetCell(int column, int row, std::string text);

    // Fills the last row with the cells and adds a new empty row below it.
    void AddEvent(JournalRow cells);

    // The event cells a read wrote (the code alone, or with a description of either language)
    // described again in lang; any other text, a file's own, stays as it is.
    void DescribeEventsIn(Language lang);

    // Rows 1..R-1 (Rows()[0] is grid row 1).
    std::span<const JournalRow> Rows() const { return rows_; }

    bool operator==(const JournalGrid&) const = default;

private:
    std::vector<JournalRow> rows_;
};

}  // namespace quorin
