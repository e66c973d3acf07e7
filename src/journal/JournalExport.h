#pragma once
// Export of the journal grid for other tools. Both forms carry the grid's rows 1..R-1 without
// the empty rows at the bottom; cells are the texts the grid shows.

#include <optional>
#include <string>
#include <string_view>

#include "common/Language.h"
#include "journal/JournalGrid.h"

namespace quorin {

// The field separator of a CSV file. Spreadsheets of locales that write decimals with a comma
// (Ukrainian among them) split a line at semicolons and leave a comma-separated file in one
// column.
enum class CsvSeparator { Comma, Semicolon };

char CsvSeparatorChar(CsvSeparator separator);
// "comma" or ",", "semicolon" or ";"; nullopt for anything else.
std::optional<CsvSeparator> ParseCsvSeparator(std::string_view text);

// The event cell split for a spreadsheet: the four-digit code, and the description after its
// " - " (empty when the code has none). A cell of any other form is the code column whole.
struct EventCellParts {
    std::string code;
    std::string description;
};
EventCellParts SplitEventCell(std::string_view cell);

// CSV as RFC 4180 has it, with the separator chosen: UTF-8 behind a byte-order mark (without it
// spreadsheet programs read the Cyrillic texts as their local code page), CR LF after every
// record, the headings of the language as the first record, a field quoted (quotes doubled) only
// when it holds the separator, a quote, CR or LF. The event cell fills two columns, the code and
// the description, so that a spreadsheet sorts and filters by code; the other cells are as the
// grid shows them.
std::string JournalToCsv(const JournalGrid& grid, Language lang,
                         CsvSeparator separator = CsvSeparator::Comma);

// The keys of the JSON objects, one per column; they do not change with the language.
inline constexpr const char* kJournalJsonKeys[kJournalColumnCount] = {
    "number", "dateTime", "object", "event", "group", "zoneUser", "comment"};

// A JSON array with one object per row, every value a string, one object per line:
//   [
//     {"number": "1", "dateTime": "05.03.25  14:07:31", ..., "comment": ""}
//   ]
// Bytes that are not UTF-8 are given as U+FFFD.
std::string JournalToJson(const JournalGrid& grid);

}  // namespace quorin
