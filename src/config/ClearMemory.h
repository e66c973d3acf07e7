#pragma once
// Clear all memory: zeroes the panel's whole 32 KB configuration memory, then writes back the
// installer password the editor shows, so the panel can still be logged into.

#include <optional>
#include <string>
#include <string_view>

#include "link/LinkSession.h"

namespace quorin::config {

inline constexpr int kClearBlocks = 1024;
inline constexpr int kClearBlockBytes = 32;

// "000B00F030" + number of digits + the digits (+ "0" to an even length) + "00".
std::string InstallerPasswordBlock(std::string_view password);

// The installer password the panel holds now (block 0x00F0: 30, the number of digits, the
// digits); nullopt when the read failed (reported) or the block holds no password.
std::optional<std::string> ReadInstallerPassword(LinkSession& link);

// Asks twice, then writes the 1024 zero blocks, the password block and "0008".
OperationStatus ClearAllMemory(LinkSession& link, std::string_view installerPassword);

}  // namespace quorin::config
