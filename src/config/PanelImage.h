#pragma once
// The bytes a panel answered: its 32 KB configuration memory as far as reads (or acknowledged
// writes) have shown it, every byte either known with its value or not known at all. What a
// configuration read received, what a write of the changes only compares against, what a file
// saved from a read keeps as its provenance. Plain C++.
//
// Bytes are held as std::string of raw byte values (not hex text), like the link's payload
// decoding; addresses are panel addresses 0x0000-0x7FFF. Bytes beyond the end of the memory are
// dropped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::config {

class PanelImage {
public:
    static constexpr std::size_t kSize = 0x8000;

    // A run of consecutive known bytes.
    struct Run {
        std::uint16_t address = 0;
        std::string bytes;
        bool operator==(const Run&) const = default;
    };

    // Nothing known.
    PanelImage();

    // The panel holds these bytes from address on (an answer's data, a write's data).
    void Put(std::uint16_t address, std::string_view bytes);
    // The same from hex text (an answer's data as it arrives); false, nothing stored, when the
    // text is not whole hex bytes.
    bool PutHex(std::uint16_t address, std::string_view hex);
    // What is held there is no longer known.
    void Forget(std::uint16_t address, std::size_t count);

    // Whether every byte of [address, address + count) is known (true for count 0).
    bool Known(std::uint16_t address, std::size_t count) const;
    std::optional<std::uint8_t> At(std::uint16_t address) const;
    // The bytes of [address, address + count) when every one is known.
    std::optional<std::string> Bytes(std::uint16_t address, std::size_t count) const;
    // Whether the panel is known to hold exactly these bytes (hex text) from address on.
    bool HoldsHex(std::uint16_t address, std::string_view hex) const;

    // The known bytes as maximal runs, lowest address first.
    std::vector<Run> Runs() const;
    std::size_t KnownCount() const;
    bool Empty() const { return KnownCount() == 0; }

    // Compact form for files and databases: "QPI1", then per run its address and length (two
    // bytes each, high byte first) and its bytes. Equal images serialise equally.
    std::string Serialize() const;
    // nullopt for anything Serialize did not produce (wrong magic, a run past the end or cut
    // short, runs out of order or overlapping).
    static std::optional<PanelImage> Deserialize(std::string_view data);
    // FNV-1a 64 of the serialised form as 16 upper-case hex digits: tells a damaged or edited
    // copy from the original; not a protection against deliberate forgery.
    std::string Digest() const;

    bool operator==(const PanelImage&) const = default;

private:
    std::string bytes_;
    std::vector<bool> known_;
};

}  // namespace quorin::config
