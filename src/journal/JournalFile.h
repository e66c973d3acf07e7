#pragma once
// The journal file (.zlg): the journal grid kept cell by cell in an INI file, Windows-1251 on
// disk, so that a saved journal opens exactly as it was shown, descriptions included.
//
//   [SG]
//   RowCount=R                     the heading row, the event rows and the empty bottom row
//   Text c,r=<cell>                c = 0..6, r = 1..R; row R lies below the grid and is empty
//
// A new file gets RowCount first, then rows 1..R of column 0, then of column 1, and so on.
// Saving over an existing file updates its keys in place: keys of a longer journal saved there
// before stay in the file below the new RowCount and are never read.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/IniFile.h"
#include "journal/JournalGrid.h"

namespace quorin {

inline constexpr std::string_view kJournalFileSection = "SG";
inline constexpr std::string_view kJournalRowCountKey = "RowCount";
inline constexpr std::string_view kJournalFileExtension = ".zlg";
// A file may ask for more rows than a read can fill (1024 events, the heading and the bottom
// row); a grid opened from it is cut at this many rows.
inline constexpr int kJournalMaxFileRowCount = 4096;

// "Text c,r".
std::string JournalCellKey(int column, int row);

// Writes the grid into the document. Cells are UTF-8 and are stored in Windows-1251; a cell
// that begins or ends with a blank, or is wrapped in a pair of quotes, is stored inside one more
// pair of double quotes so that it reads back unchanged (a read trims values and removes one pair
// of outer quotes). A cell with a character outside Windows-1251 or a line break cannot be stored:
// false, the document unchanged, and error names the cell.
bool StoreJournal(const JournalGrid& grid, IniFile& ini, std::string* error = nullptr);

// The grid kept in a document. RowCount is read with the default 2; a count below 2 gives 2, one
// above kJournalMaxFileRowCount gives that many; a missing cell key is an empty cell. Any
// document gives a grid: without the section it is the empty journal.
JournalGrid LoadJournal(const IniFile& ini);

// Saves the grid into the file, keeping everything else in it; atomic: on failure the old file is
// intact, false and error explains.
bool SaveJournalFile(const JournalGrid& grid, const std::filesystem::path& path,
                     std::string* error = nullptr);

// Opens a journal file. A missing file, or one without the journal's section, opens as the
// empty journal; nullopt only when the file cannot be read (error explains).
std::optional<JournalGrid> OpenJournalFile(const std::filesystem::path& path,
                                           std::string* error = nullptr);

}  // namespace quorin
