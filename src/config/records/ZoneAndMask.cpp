/*
 * Converts the 8-byte AND mask to and from a 64-bit zone set, and flips one zone in place in the
 * hex text.
 */
#include "config/records/ZoneAndMask.h"

#include "common/HexText.h"

namespace quorin::config {

namespace {
constexpr std::string_view kZones = "sPanel_AD_0..63";
}

Decoded<std::uint64_t> DecodeZoneAndMask(std::string_view hex) {
    Decoded<std::uint64_t> result{0, {}};
    RecordReader in(hex, kZoneAndMaskBytes, result.problems);
    // Byte k fills bits 8k to 8k+7; for example, byte 0 = 05 sets bits 0 and 2, which are zones 1
    // and 3.
    for (int k = 0; k < kZoneAndMaskBytes; ++k)
        result.fields |= std::uint64_t{in.Byte(k, kZones)} << (8 * k);
    in.Finish();
    return result;
}

std::string EncodeZoneAndMask(std::uint64_t zones) {
    RecordWriter out(kZoneAndMaskBytes);
    for (int k = 0; k < kZoneAndMaskBytes; ++k)
        out.Byte(k, static_cast<std::uint8_t>(zones >> (8 * k)));
    return out.Text();
}

std::optional<std::string> ToggleZoneInAndMask(std::string_view hex, int zoneIndex) {
    if (zoneIndex < 0 || zoneIndex >= kZoneAndMaskBytes * 8)
        return std::nullopt;
    // One-based position of the zone's byte; for example, zone index 10 lies in byte 1 at
    // characters 3-4, and its bit is 10 % 8 = 2.
    const auto pos = static_cast<std::size_t>(zoneIndex / 8) * 2 + 1;
    const auto byte = ParseHexByte(hex, pos);
    if (!byte)
        return std::nullopt;
    std::string toggled(hex);
    // Only the two characters of that byte are replaced, and replace takes a zero-based offset,
    // hence pos - 1.
    toggled.replace(pos - 1, 2,
                    HexByte(static_cast<std::uint8_t>(*byte ^ (1u << (zoneIndex % 8)))));
    return toggled;
}

}  // namespace quorin::config
