#pragma once
// Hex text: every byte exchanged with the panel is two upper-case hex digits, high digit first.
// Positions handed to these helpers are 1-based, as the protocol documents count them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// Value of one hex digit in either case, or -1.
int HexDigitValue(char c);

bool IsHexText(std::string_view text);

// Two upper-case hex digits.
std::string HexByte(std::uint8_t value);

// Four upper-case hex digits, high byte first ("0880").
std::string HexWord(std::uint16_t value);

// The pair at 1-based position pos, read as a byte; nullopt when out of range or not hex.
std::optional<std::uint8_t> ParseHexByte(std::string_view text, std::size_t pos = 1);

// Whole text of hex digits as a number (at most 8 digits); nullopt when empty or not hex.
std::optional<std::uint32_t> ParseHexNumber(std::string_view text);

// Bytes -> hex text and back. HexToBytes refuses odd lengths and non-hex characters.
std::string BytesToHex(std::string_view bytes);
std::optional<std::string> HexToBytes(std::string_view hex);

// Characters at 1-based positions [from, from+count) clamped to the text, like the classic
// string extraction that the protocol documents assume: a position before the first character
// counts as 1, a negative count as zero, and a range past the end is cut.
std::string_view Mid(std::string_view text, long from, long count);

// Low byte of the sum of hex byte pairs; a pair that is not hex counts as 0, a trailing
// single digit is ignored.
std::string HexByteSum(std::string_view hex);

}  // namespace quorin
