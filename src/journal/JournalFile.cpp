#include "journal/JournalFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/Cp1251.h"

namespace quorin {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// What a read of the stored value would give back differs from the value itself.
bool ReadChangesValue(std::string_view v) {
    if (v.empty())
        return false;
    if (IsBlank(v.front()) || IsBlank(v.back()))
        return true;
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

}  // namespace

std::string JournalCellKey(int column, int row) {
    return "Text " + std::to_string(column) + "," + std::to_string(row);
}

bool StoreJournal(const JournalGrid& grid, IniFile& ini, std::string* error) {
    const int rowCount = grid.RowCount();

    // Everything is encoded before the document is touched, so that a cell that cannot be stored
    // leaves it as it was.
    // Every cell is checked before the document changes, so a refused cell leaves it whole.
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(static_cast<std::size_t>(kJournalColumnCount * rowCount + 1));
    entries.emplace_back(std::string(kJournalRowCountKey), std::to_string(rowCount));
    for (int c = 0; c < kJournalColumnCount; ++c) {
        for (int r = 1; r <= rowCount; ++r) {
            const std::string& cell = grid.Cell(c, r);
            if (cell.find_first_of("\r\n") != std::string::npos) {
                SetError(error, "cell " + std::to_string(c) + "," + std::to_string(r) +
                                    " holds a line break, which the journal file cannot keep");
                return false;
            }
            std::optional<std::string> bytes = Utf8ToCp1251(cell);
            if (!bytes) {
                SetError(error, "cell " + std::to_string(c) + "," + std::to_string(r) +
                                    " holds text that cannot be written in Windows-1251");
                return false;
            }
            if (ReadChangesValue(*bytes))
                bytes = '"' + *bytes + '"';
            entries.emplace_back(JournalCellKey(c, r), std::move(*bytes));
        }
    }
    for (const auto& [key, value] : entries)
        ini.Set(kJournalFileSection, key, value);
    return true;
}

JournalGrid LoadJournal(const IniFile& ini) {
    const std::int64_t count =
        ini.GetInt(kJournalFileSection, kJournalRowCountKey, kJournalMinRowCount);
    const int rowCount = static_cast<int>(
        std::clamp<std::int64_t>(count, kJournalMinRowCount, kJournalMaxFileRowCount));

    JournalGrid grid;
    grid.SetRowCount(rowCount);
    // Row R has no place in the grid; its keys are not read.
    for (int c = 0; c < kJournalColumnCount; ++c) {
        for (int r = 1; r < rowCount; ++r) {
            if (const auto value = ini.Find(kJournalFileSection, JournalCellKey(c, r)))
                grid.SetCell(c, r, Cp1251ToUtf8(*value));
        }
    }
    return grid;
}

bool SaveJournalFile(const JournalGrid& grid, const std::filesystem::path& path,
                     std::string* error) {
    std::optional<IniFile> ini = IniFile::Load(path, error);
    if (!ini)
        return false;
    if (!StoreJournal(grid, *ini, error))
        return false;
    return ini->Save(path, error);
}

std::optional<JournalGrid> OpenJournalFile(const std::filesystem::path& path, std::string* error) {
    const std::optional<IniFile> ini = IniFile::Load(path, error);
    if (!ini)
        return std::nullopt;
    return LoadJournal(*ini);
}

}  // namespace quorin
