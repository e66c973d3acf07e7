/*
 * Place grows the vector only up to the highest byte written and fills any gap with 0xFF. ByteAt
 * and ImageBlock treat every address past the vector as erased. Calls of Place may overlap, and
 * later bytes overwrite earlier ones.
 */
#include "firmware/FirmwareImage.h"

#include <algorithm>
#include <string_view>

#include "common/HexText.h"

namespace quorin::firmware {

bool FirmwareImage::Place(std::uint64_t address, std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return true;  // defines nothing, so it must not stretch the image either
    // Checked without computing address + size: e.g. address 19,999,999 with 2 bytes leaves room
    // for 1 and is refused.
    if (address >= kImageCapacity || bytes.size() > kImageCapacity - address)
        return false;
    const auto end = static_cast<std::size_t>(address + bytes.size());
    if (end > bytes_.size())
        bytes_.resize(end, kErasedByte);
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(address));
    return true;
}

std::uint8_t FirmwareImage::ByteAt(std::uint64_t address) const {
    return address < bytes_.size() ? bytes_[static_cast<std::size_t>(address)] : kErasedByte;
}

// For Size 10, address 8 and count 4, two stored bytes give four hex characters and "FFFF"
// follows. An address at or past Size yields only 'F's, and a count of 0 yields an empty string.
std::string FirmwareImage::ImageBlock(std::uint64_t address, std::size_t count) const {
    std::size_t defined = 0;
    std::string hex;
    if (address < bytes_.size()) {
        const auto from = static_cast<std::size_t>(address);
        defined = std::min(count, bytes_.size() - from);
        hex = BytesToHex(
            std::string_view(reinterpret_cast<const char*>(bytes_.data() + from), defined));
    }
    hex.append(2 * (count - defined), 'F');
    return hex;
}

}  // namespace quorin::firmware
