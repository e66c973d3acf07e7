/*
 * Counts the records of an Intel HEX text as the layout pass of LoadHexText sees them, and
 * fingerprints the image that text produced. SummarizeHex splits lines at CR LF, LF or a lone CR,
 * and stops counting records after the end-of-file record. It tracks the base that type 2 and 4
 * records set and widens the data span from each non-empty data record. The span's end then bounds
 * the CRC-32 taken over the image bytes. Fields are read at fixed positions, and a field that does
 * not parse counts as 0.
 */
#include "firmware/HexSummary.h"

#include <algorithm>
#include <array>

#include "common/HexText.h"

namespace quorin::firmware {

namespace {

// The byte table of the reflected CRC-32, built once: each entry is its index shifted right eight
// times, with the polynomial XORed in whenever a 1 bit falls out.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < t.size(); ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    const auto& table = CrcTable();
    // Starting from all ones and inverting at the end means an empty span (no data, spanEnd 0)
    // gives a CRC of 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes)
        crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

HexSummary SummarizeHex(std::string_view text, const FirmwareImage& image) {
    HexSummary summary;
    std::uint64_t base = 0;
    bool ended = false;
    bool anyData = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end;
        if (start < text.size())
            start += text.compare(start, 2, "\r\n") == 0 ? 2 : 1;
        ++summary.lines;
        // 11 characters is the shortest record, ":LLAAAATTCC"; shorter lines count as lines but
        // not as records.
        if (ended || line.size() < 11 || line.front() != ':')
            continue;
        ++summary.records;
        const auto count = ParseHexByte(line, 2).value_or(0);
        const auto offset = ParseHexNumber(line.substr(3, 4)).value_or(0);
        // The type is told by the second digit of TT alone, the same way LoadHexText tells it.
        switch (line[8]) {
            case '0':
                ++summary.dataRecords;
                summary.dataBytes += count;
                if (count > 0) {
                    const std::uint64_t first = base + offset;
                    summary.spanBegin = anyData ? std::min(summary.spanBegin, first) : first;
                    summary.spanEnd = std::max(summary.spanEnd, first + count);
                    anyData = true;
                }
                break;
            case '1':
                ++summary.endRecords;
                ended = true;
                break;
            case '2':
                ++summary.segmentRecords;
                // The record's first two data bytes replace the base rather than adding to it: a
                // type 2 value of 0x1000 and a type 4 value of 0x0001 both give a base of 0x10000.
                base = std::uint64_t{ParseHexNumber(line.substr(9, 4)).value_or(0)} * 16;
                break;
            case '4':
                ++summary.linearRecords;
                base = std::uint64_t{ParseHexNumber(line.substr(9, 4)).value_or(0)} * 65536;
                break;
            default:
                ++summary.otherRecords;
                break;
        }
    }
    const auto bytes = image.Bytes();
    // The CRC covers at most the whole image, even when spanEnd lies past its size.
    summary.imageCrc32 = Crc32(bytes.first(std::min<std::size_t>(bytes.size(), summary.spanEnd)));
    return summary;
}

}  // namespace quorin::firmware
