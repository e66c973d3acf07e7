#include "journal/JournalExport.h"

#include "common/JsonText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorin {

namespace {

// Rows 1..R-1 without the empty ones at the bottom.
std::span<const JournalRow> RowsToExport(const JournalGrid& grid) {
    std::span<const JournalRow> rows = grid.Rows();
    while (!rows.empty() && std::all_of(rows.back().begin(), rows.back().end(),
                                        [](const std::string& cell) { return cell.empty(); })) {
        rows = rows.first(rows.size() - 1);
    }
    return rows;
}

void AppendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

template <typename Cells>
void AppendCsvRecord(std::string& out, const Cells& cells) {
    bool first = true;
    for (const auto& cell : cells) {
        if (!first)
            out += ',';
        first = false;
        AppendCsvField(out, cell);
    }
    out += "\r\n";
}

}  // namespace

std::string JournalToCsv(const JournalGrid& grid, Language lang, bool byteOrderMark) {
    std::string out;
    if (byteOrderMark)
        out += "\xEF\xBB\xBF";
    std::array<std::string_view, kJournalColumnCount> headings;
    for (int c = 0; c < kJournalColumnCount; ++c)
        headings[static_cast<std::size_t>(c)] = JournalHeading(c, lang);
    AppendCsvRecord(out, headings);
    for (const JournalRow& row : RowsToExport(grid))
        AppendCsvRecord(out, row);
    return out;
}

std::string JournalToJson(const JournalGrid& grid) {
    const std::span<const JournalRow> rows = RowsToExport(grid);
    if (rows.empty())
        return "[]\n";
    std::string out = "[\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += "  {";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (c > 0)
                out += ", ";
            AppendJsonString(out, kJournalJsonKeys[c]);
            out += ": ";
            AppendJsonString(out, rows[r][c]);
        }
        out += r + 1 < rows.size() ? "},\n" : "}\n";
    }
    out += "]\n";
    return out;
}

}  // namespace quorin
