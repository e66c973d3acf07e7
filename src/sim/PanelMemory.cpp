/*
 * Holds the panel's 32 KB memory as a byte vector and moves it between that vector, image files
 * and the identity blocks of a fresh panel. Every access goes through InRange, so an out-of-range
 * read returns an empty string and an out-of-range write stores nothing. Load accepts only a file
 * of exactly kSize bytes. save writes a sibling .tmp file and renames it over the target, removing
 * the temporary on any failure.
 */
#include "PanelMemory.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "common/HexText.h"
#include "link/FieldEncoding.h"

namespace quorin::sim {

namespace {

// Identity blocks of the memory map.
constexpr std::size_t kLastWriteAt = 0x2000;
// DefaultImage writes an identity block at each of these addresses; they are not in address order.
constexpr std::size_t kAuthorAt = 0x2010;
constexpr std::size_t kCommentAt = 0x0880;
constexpr std::size_t kLocationAt = 0x2450;
constexpr std::size_t kImeiAt = 0x2070;
constexpr std::size_t kMacAt = 0x01F0;
constexpr std::size_t kSimAt = 0x2090;

// Text-00 blocks: the characters, then the closing 00 byte.
void PutText(PanelMemory& memory, std::size_t address, std::string_view text) {
    // The appended '\0' is part of the written bytes, so the closing byte is stored even over old
    // data.
    memory.write(address, std::string(text) + '\0');
}

std::string SystemMessage(int code) {
    return std::generic_category().message(code);
}

}  // namespace

PanelMemory::PanelMemory() : bytes_(kSize, 0) {}

PanelMemory PanelMemory::DefaultImage() {
    PanelMemory memory;
    const DateTime lastWrite{2025, 6, 5, 10, 30, 0};
    // HexToBytes turns the encoded date text into bytes; if that fails, value_or gives an empty
    // string, whose write stores nothing and leaves the block zero.
    memory.write(kLastWriteAt, HexToBytes(EncodeDateTime(lastWrite)).value_or(std::string()));
    PutText(memory, kAuthorAt, "DEMO-PC/installer");
    PutText(memory, kCommentAt, "Virtual panel: no real alarm here");
    PutText(memory, kLocationAt, "Kyiv, test bench");
    PutText(memory, kImeiAt, "356938035643809");
    memory.write(kMacAt, "A1B2C3D4E5F6");  // fixed text: no closing byte
    PutText(memory, kSimAt, "+380501234567");
    return memory;
}

std::optional<PanelMemory> PanelMemory::Load(const std::filesystem::path& path,
                                             std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open memory file " + path.string() + ": " + SystemMessage(errno);
        return std::nullopt;
    }
    // Read one byte more than the memory holds so that a longer file is noticed.
    std::string content(kSize + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // bad() reports only an I/O failure; a correct file ends before kSize + 1 bytes, which sets
    // eof and fail, and its size is judged by gcount below.
    if (in.bad()) {
        error = "cannot read memory file " + path.string();
        return std::nullopt;
    }
    const auto got = static_cast<std::size_t>(in.gcount());
    // A 0x8000-byte file passes; a 100-byte one gives "is 100 bytes, not 32768 bytes"; any longer
    // file fills all kSize + 1 bytes and gives "is longer than 32768 bytes".
    if (got != kSize) {
        error = "memory file " + path.string() + " is " +
                (got > kSize ? std::string("longer than") : std::to_string(got) + " bytes, not") +
                " " + std::to_string(kSize) + " bytes";
        return std::nullopt;
    }
    PanelMemory memory;
    std::memcpy(memory.bytes_.data(), content.data(), kSize);
    return memory;
}

bool PanelMemory::save(const std::filesystem::path& path, std::string& error) const {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot create " + temporary.string() + ": " + SystemMessage(errno);
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes_.data()),
                  static_cast<std::streamsize>(bytes_.size()));
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    // If the rename fails, the image at path is left as it was and only the temporary is removed.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool PanelMemory::InRange(std::size_t address, std::size_t count) {
    // Comparing count with kSize - address after checking address avoids overflow in address +
    // count; address kSize with count 0 is in range.
    return address <= kSize && count <= kSize - address;
}

std::string PanelMemory::read(std::size_t address, std::size_t count) const {
    if (!InRange(address, count))
        return {};
    return std::string(reinterpret_cast<const char*>(bytes_.data() + address), count);
}

bool PanelMemory::write(std::size_t address, std::string_view bytes) {
    if (!InRange(address, bytes.size()))
        return false;
    std::memcpy(bytes_.data() + address, bytes.data(), bytes.size());
    return true;
}

}  // namespace quorin::sim
