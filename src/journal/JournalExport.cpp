#include "journal/JournalExport.h"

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

// Length of the well-formed UTF-8 sequence at the start of s, or 0.
std::size_t Utf8SequenceLength(std::string_view s) {
    const auto byte = [&s](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        if (lead == 0xF4)
            high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    while (!text.empty()) {
        const char c = text.front();
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            out += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        if (length > 1) {
            out += text.substr(0, length);
            text.remove_prefix(length);
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[static_cast<unsigned char>(c) >> 4];
                    out += kHex[static_cast<unsigned char>(c) & 0x0F];
                } else {
                    out += c;
                }
        }
        text.remove_prefix(1);
    }
    out += '"';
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
