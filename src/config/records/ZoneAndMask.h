#pragma once
// Zone AND mask (`RAM_ZN_AND`, 8 bytes): bit j of byte k marks zone 8k+j+1 as one of the zones
// whose common alarm forms the AND condition of output type 43 ("Зони в тривозі для створення
// умови AND"). The overview page of "Інше" flips one bit per click and keeps the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kZoneAndMaskBytes = 8;

// Bit z-1 = zone z.
Decoded<std::uint64_t> DecodeZoneAndMask(std::string_view hex);
std::string EncodeZoneAndMask(std::uint64_t zones);

// Flips zone `zoneIndex` (from 0) and keeps every other character; nullopt when its byte is
// missing or not hex, or the index is outside 0-63.
std::optional<std::string> ToggleZoneInAndMask(std::string_view hex, int zoneIndex);

}  // namespace quorin::config
