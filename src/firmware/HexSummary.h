#pragma once
// What `quorin hex-info` prints about a HEX text that loads: its records by type, the span of
// addresses its data records define, and a checksum of the image it lays out.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "firmware/FirmwareImage.h"

namespace quorin::firmware {

struct HexSummary {
    std::size_t lines = 0;           // every line of the text
    std::size_t records = 0;         // lines starting with ":" up to the end-of-file record
    std::size_t dataRecords = 0;     // type digit "0"
    std::size_t endRecords = 0;      // "1" (0 or 1: later lines do not count)
    std::size_t segmentRecords = 0;  // "2"
    std::size_t linearRecords = 0;   // "4"
    std::size_t otherRecords = 0;    // "3" and anything else passed over
    std::size_t dataBytes = 0;       // bytes the data records carry
    // Lowest and one past the highest address a data record defines; both 0 without data.
    std::uint64_t spanBegin = 0;
    std::uint64_t spanEnd = 0;
    std::uint32_t imageCrc32 = 0;  // CRC-32 of the image from address 0 to spanEnd, gaps 0xFF
};

// For a text that LoadHexText accepted (image is its result); records are counted as the layout
// pass sees them.
HexSummary SummarizeHex(std::string_view text, const FirmwareImage& image);

// CRC-32 as zip and PNG compute it (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace quorin::firmware
