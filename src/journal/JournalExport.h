#pragma once
// Export of the journal grid for other tools. Both forms carry the grid's rows 1..R-1 without
// the empty rows at the bottom; cells are the texts the grid shows.

#include <string>

#include "common/Language.h"
#include "journal/JournalGrid.h"

namespace quorin {

// CSV as RFC 4180 has it: UTF-8, CR LF after every record, the headings of the language as the
// first record, a field quoted (quotes doubled) only when it holds a comma, a quote, CR or LF.
// byteOrderMark puts EF BB BF in front, which spreadsheet programs need to read UTF-8.
std::string JournalToCsv(const JournalGrid& grid, Language lang, bool byteOrderMark = false);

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
