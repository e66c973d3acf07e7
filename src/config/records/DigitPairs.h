#pragma once
// Digit pairs: passwords and notification numbers keep one character per byte, written as the
// digit "0" followed by the character, so the digit 7 is the byte 0x07 and "A" is 0x0A.

#include <string>
#include <string_view>

namespace quorin::config {

// "380" -> "030800"; lower-case letters are written upper-case.
std::string ToDigitPairs(std::string_view chars);

// The second character of each pair ("0A0308" -> "A38"); a trailing single digit is ignored.
std::string FromDigitPairs(std::string_view hex);

}  // namespace quorin::config
