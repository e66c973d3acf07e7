#pragma once
// The panel's flat 32 KB configuration memory, 0x0000-0x7FFF, and its image file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::sim {

class PanelMemory {
public:
    static constexpr std::size_t kSize = 0x8000;

    // All zeros, as after a memory clear.
    PanelMemory();

    // A panel fresh from the bench: zeros, with plausible identity blocks (date of the last
    // write, author, comment, location, IMEI, MAC, SIM), so a login and a header read show
    // something recognisable.
    static PanelMemory DefaultImage();

    // Reads an image file; a file that is not exactly kSize bytes is refused with a message.
    static std::optional<PanelMemory> Load(const std::filesystem::path& path, std::string& error);

    // Writes the image through a temporary file and a rename, so a crash or a full disk never
    // leaves a half-written image behind.
    bool save(const std::filesystem::path& path, std::string& error) const;

    // Whether [address, address + count) lies inside the memory.
    static bool InRange(std::size_t address, std::size_t count);

    // Bytes of [address, address + count); empty when out of range.
    std::string read(std::size_t address, std::size_t count) const;

    // Stores bytes at address; false (nothing stored) when out of range.
    bool write(std::size_t address, std::string_view bytes);

    std::uint8_t at(std::size_t address) const { return bytes_.at(address); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    friend bool operator==(const PanelMemory&, const PanelMemory&) = default;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace quorin::sim
