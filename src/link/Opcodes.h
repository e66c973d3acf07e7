#pragma once
// Opcodes of the panel's frame protocol: the payload's second byte.

#include <cstdint>

namespace quorin::opcode {

inline constexpr std::uint8_t kModuleReadRegister = 0x01;   // "0001" + "01" + register
inline constexpr std::uint8_t kModuleWriteRegister = 0x02;  // "0002" + register + value
inline constexpr std::uint8_t kApply = 0x08;        // last after a write: the device takes it over
inline constexpr std::uint8_t kMemoryRead = 0x0A;   // "000A" + LL + AAAA
inline constexpr std::uint8_t kMemoryWrite = 0x0B;  // "000B" + AAAA + data
inline constexpr std::uint8_t kMonitor = 0x0E;      // "000E04" snapshot, "000E02" + key
inline constexpr std::uint8_t kWriteOpen = 0x1C;    // "001C1306000000" opens a configuration write
inline constexpr std::uint8_t kLogin = 0x39;        // "0039" + mode + length + password
inline constexpr std::uint8_t kEnterBootloader = 0x3B;
inline constexpr std::uint8_t kEndRemote = 0x3C;  // remote programming ends
inline constexpr std::uint8_t kBootloaderVersion = 0x3D;
inline constexpr std::uint8_t kZoneResistance = 0x3E;     // "003E" + zone + resistance code
inline constexpr std::uint8_t kTouchMemoryReport = 0x47;  // unprompted
inline constexpr std::uint8_t kWirelessReport = 0x48;     // unprompted, "0048" + sub-code
inline constexpr std::uint8_t kWireless = 0x4E;           // "004E" + sub-code + operands
inline constexpr std::uint8_t kSetClock = 0x4F;           // "004F" + date and time

// Largest memory read per request, in bytes.
inline constexpr int kMaxMemoryRead = 0x40;

}  // namespace quorin::opcode
