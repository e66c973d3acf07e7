/*
 * Turns the journal grid into CSV or JSON text for other tools. Both exports take the grid's rows
 * through RowsToExport, which drops the empty rows at the bottom. The CSV path writes a heading
 * record and then one record per row, splitting each event cell with SplitEventCell.
 * AppendCsvRecord lays out the fields, and AppendCsvField quotes a field only when it needs it.
 * The JSON path writes one object per row, naming each column by kJournalJsonKeys.
 */
#include "journal/JournalExport.h"

#include "common/JsonText.h"
#include "journal/EventDescriptions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorin {

namespace {

// Rows 1..R-1 without the empty ones at the bottom.
std::span<const JournalRow> RowsToExport(const JournalGrid& grid) {
    // Rows()[0] is grid row 1, so the heading row never reaches an export; only rows at the back
    // are trimmed.
    std::span<const JournalRow> rows = grid.Rows();
    // A row is dropped only when all seven cells are empty, so a bottom row with just a comment
    // stays; a grid of empty rows gives an empty span.
    while (!rows.empty() && std::all_of(rows.back().begin(), rows.back().end(),
                                        [](const std::string& cell) { return cell.empty(); })) {
        rows = rows.first(rows.size() - 1);
    }
    return rows;
}

// The event cell gets two fields in a CSV record, so every record, the heading one included, has
// one field more than the grid has columns.
constexpr int kEventColumn = 3;
// Written once, ahead of the heading record.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kCodeLength = 4;

void AppendCsvField(std::string& out, std::string_view field, char separator) {
    // The array ends in '\0', so find_first_of reads it as a C string of four characters:
    // separator, quote, CR, LF; a NUL in the field does not force quoting.
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (field.find_first_of(special) == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    // Each quote is doubled inside the quotes, so the field a"b is written as "a""b".
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// One record: the grid's columns with the event column as two fields.
template <typename Cell>
void AppendCsvRecord(std::string& out, const std::array<Cell, kJournalColumnCount>& cells,
                     std::string_view code, std::string_view description, char separator) {
    // The separator goes before every field but the first, so a record never ends in one.
    for (int c = 0; c < kJournalColumnCount; ++c) {
        if (c > 0)
            out += separator;
        // The code and the description are quoted separately, so a separator inside the
        // description quotes only that field.
        if (c == kEventColumn) {
            AppendCsvField(out, code, separator);
            out += separator;
            AppendCsvField(out, description, separator);
        } else {
            AppendCsvField(out, cells[static_cast<std::size_t>(c)], separator);
        }
    }
    // CR LF follows every record, the last one included.
    out += "\r\n";
}

}  // namespace

char CsvSeparatorChar(CsvSeparator separator) {
    // Any value other than Semicolon gives the comma.
    return separator == CsvSeparator::Semicolon ? ';' : ',';
}

std::optional<CsvSeparator> ParseCsvSeparator(std::string_view text) {
    // The match is exact and case-sensitive: "Comma" or " ," gives nullopt.
    if (text == "comma" || text == ",")
        return CsvSeparator::Comma;
    if (text == "semicolon" || text == ";")
        return CsvSeparator::Semicolon;
    return std::nullopt;
}

EventCellParts SplitEventCell(std::string_view cell) {
    // The separator must start right after the fourth character: a code alone such as "1130" is
    // too short and falls to the last line, giving the code and an empty description.
    if (cell.size() >= kCodeLength + kEventCellSeparator.size() &&
        cell.substr(kCodeLength, kEventCellSeparator.size()) == kEventCellSeparator) {
        return {std::string(cell.substr(0, kCodeLength)),
                std::string(cell.substr(kCodeLength + kEventCellSeparator.size()))};
    }
    return {std::string(cell), {}};
}

std::string JournalToCsv(const JournalGrid& grid, Language lang, CsvSeparator separator) {
    const char sep = CsvSeparatorChar(separator);
    // The output starts with the byte-order mark, before the headings.
    std::string out(kByteOrderMark);
    std::array<std::string_view, kJournalColumnCount> headings;
    for (int c = 0; c < kJournalColumnCount; ++c)
        headings[static_cast<std::size_t>(c)] = JournalHeading(c, lang);
    // The event column's two headings.
    AppendCsvRecord(out, headings, Pick(lang, "Код події", "Event code"),
                    Pick(lang, "Опис", "Description"), sep);
    for (const JournalRow& row : RowsToExport(grid)) {
        // Cells other than the event cell go out as the grid holds them.
        const EventCellParts event = SplitEventCell(row[kEventColumn]);
        AppendCsvRecord(out, row, event.code, event.description, sep);
    }
    return out;
}

std::string JournalToJson(const JournalGrid& grid) {
    const std::span<const JournalRow> rows = RowsToExport(grid);
    // With no rows the array is written on one line instead of the bracket lines of the loop.
    if (rows.empty())
        return "[]\n";
    std::string out = "[\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += "  {";
        // A row has kJournalColumnCount cells, the length of kJournalJsonKeys, so every cell finds
        // its key.
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (c > 0)
                out += ", ";
            AppendJsonString(out, kJournalJsonKeys[c]);
            out += ": ";
            AppendJsonString(out, rows[r][c]);
        }
        // A comma follows every object but the last, as JSON needs.
        out += r + 1 < rows.size() ? "},\n" : "}\n";
    }
    out += "]\n";
    return out;
}

}  // namespace quorin
