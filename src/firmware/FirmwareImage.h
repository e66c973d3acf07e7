#pragma once
// The controller's program memory as a HEX text lays it out: addresses 0 to kImageCapacity - 1,
// every byte the text does not define erased (0xFF). Only the bytes up to the highest address a
// record defined are stored; everything above reads as erased, so a small firmware costs a
// small vector, not a 20 MB buffer, and the image is never held as hex text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorin::firmware {

// Large enough for any linear address of a small controller.
inline constexpr std::uint64_t kImageCapacity = 20'000'000;
inline constexpr std::uint8_t kErasedByte = 0xFF;

class FirmwareImage {
public:
    // Nothing defined: every byte reads 0xFF.
    FirmwareImage() = default;

    // Writes bytes from address on, erasing any gap up to them. False, and nothing written, when
    // a byte would fall at or beyond kImageCapacity.
    bool Place(std::uint64_t address, std::span<const std::uint8_t> bytes);

    // One past the highest address defined; 0 when nothing is.
    std::size_t Size() const { return bytes_.size(); }
    bool Empty() const { return bytes_.empty(); }

    // 0xFF above Size().
    std::uint8_t ByteAt(std::uint64_t address) const;

    // The flat image [0, Size()), gaps erased.
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

    // The 2 * count upper-case hex characters of [address, address + count); "FF" for every byte
    // above Size(), so a block may run past the end of the firmware.
    std::string ImageBlock(std::uint64_t address, std::size_t count) const;

    friend bool operator==(const FirmwareImage&, const FirmwareImage&) = default;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace quorin::firmware
