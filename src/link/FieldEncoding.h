#pragma once
// Encodings of the fields carried inside payloads and answers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// Each character's code as two hex digits, closed by "00". The text is raw bytes
// (Windows-1251 already applied by the caller).
std::string EncodeText(std::string_view bytes);

// Packed BCD: the decimal digits written as hex digits, an odd length completed with "0".
// nullopt when the text holds anything but decimal digits.
std::optional<std::string> EncodeDigitString(std::string_view digits);

// Login password: each character sent as "0" followed by the character.
std::string EncodeLoginPassword(std::string_view password);

struct DateTime {
    int year = 2000;  // four digits; only the last two travel
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Day, month, two-digit year, hours, minutes, seconds; each byte's two hex digits are the two
// decimal digits ("25" for 25).
std::string EncodeDateTime(const DateTime& dt);

// The stamp a write leaves on the panel, given the one it found there: its own, unless the
// panel's is the same or up to a few seconds (clock skew) ahead, then one second past the
// panel's. A stamp tells one write from another, so a base taken between two writes within one
// second would otherwise pass for the panel's state. A panel stamped further ahead (a computer
// with a wrong clock) keeps ours: the two differ anyway.
DateTime StampToLeave(const std::optional<DateTime>& found, const DateTime& ours);

// Inverse of EncodeDateTime over 12 characters; nullopt when a field is not two decimal digits.
std::optional<DateTime> DecodeDateTime(std::string_view hex12);

// Characters of hex-coded bytes up to the first "00" byte (or stop byte) or maxChars.
std::string DecodeTextBytes(std::string_view hex, std::size_t maxChars,
                            std::uint8_t stopByte = 0x00);

}  // namespace quorin
