#include "PanelImage.h"

#include <algorithm>

#include "common/HexText.h"

namespace quorin::config {

namespace {

constexpr std::string_view kMagic = "QPI1";

void PutWord(std::string& out, std::size_t value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

std::size_t Word(std::string_view data, std::size_t at) {
    return (static_cast<std::size_t>(static_cast<std::uint8_t>(data[at])) << 8) |
           static_cast<std::uint8_t>(data[at + 1]);
}

}  // namespace

PanelImage::PanelImage() : bytes_(kSize, '\0'), known_(kSize, false) {}

void PanelImage::Put(std::uint16_t address, std::string_view bytes) {
    const std::size_t end = std::min(kSize, std::size_t{address} + bytes.size());
    for (std::size_t a = address; a < end; ++a) {
        bytes_[a] = bytes[a - address];
        known_[a] = true;
    }
}

bool PanelImage::PutHex(std::uint16_t address, std::string_view hex) {
    const auto bytes = HexToBytes(hex);
    if (!bytes)
        return false;
    Put(address, *bytes);
    return true;
}

void PanelImage::Forget(std::uint16_t address, std::size_t count) {
    const std::size_t end = std::min(kSize, std::size_t{address} + count);
    for (std::size_t a = address; a < end; ++a) {
        bytes_[a] = '\0';
        known_[a] = false;
    }
}

bool PanelImage::Known(std::uint16_t address, std::size_t count) const {
    if (std::size_t{address} + count > kSize)
        return false;
    for (std::size_t a = address; a < std::size_t{address} + count; ++a) {
        if (!known_[a])
            return false;
    }
    return true;
}

std::optional<std::uint8_t> PanelImage::At(std::uint16_t address) const {
    if (address >= kSize || !known_[address])
        return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[address]);
}

std::optional<std::string> PanelImage::Bytes(std::uint16_t address, std::size_t count) const {
    if (!Known(address, count))
        return std::nullopt;
    return bytes_.substr(address, count);
}

bool PanelImage::HoldsHex(std::uint16_t address, std::string_view hex) const {
    const auto wanted = HexToBytes(hex);
    if (!wanted)
        return false;
    const auto held = Bytes(address, wanted->size());
    return held && *held == *wanted;
}

std::vector<PanelImage::Run> PanelImage::Runs() const {
    std::vector<Run> runs;
    std::size_t a = 0;
    while (a < kSize) {
        if (!known_[a]) {
            ++a;
            continue;
        }
        const std::size_t start = a;
        while (a < kSize && known_[a])
            ++a;
        runs.push_back({static_cast<std::uint16_t>(start), bytes_.substr(start, a - start)});
    }
    return runs;
}

std::size_t PanelImage::KnownCount() const {
    return static_cast<std::size_t>(std::count(known_.begin(), known_.end(), true));
}

std::string PanelImage::Serialize() const {
    std::string out(kMagic);
    for (const Run& run : Runs()) {
        PutWord(out, run.address);
        PutWord(out, run.bytes.size());
        out += run.bytes;
    }
    return out;
}

std::optional<PanelImage> PanelImage::Deserialize(std::string_view data) {
    if (data.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    PanelImage image;
    std::size_t at = kMagic.size();
    std::size_t lowest = 0;  // runs stand in order, apart, each one byte past the last at least
    while (at < data.size()) {
        if (data.size() - at < 4)
            return std::nullopt;
        const std::size_t address = Word(data, at);
        const std::size_t length = Word(data, at + 2);
        at += 4;
        if (length == 0 || address < lowest || address + length > kSize ||
            data.size() - at < length) {
            return std::nullopt;
        }
        image.Put(static_cast<std::uint16_t>(address), data.substr(at, length));
        at += length;
        lowest = address + length + 1;
    }
    return image;
}

std::string PanelImage::Digest() const {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : Serialize()) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    std::string hex;
    for (int shift = 56; shift >= 0; shift -= 8)
        hex += HexByte(static_cast<std::uint8_t>(hash >> shift));
    return hex;
}

}  // namespace quorin::config
