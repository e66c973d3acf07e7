#pragma once
// Digit text: codes and identifiers the installer types are copied into a record character for
// character, each typed character becoming one hex digit. The Contact ID code "1130" is the two
// bytes 0x11 0x30; the identifier 0A1B2C is three bytes.

#include <string>
#include <string_view>

namespace quorin::config {

// The `width` characters a typed text occupies in its record: upper-cased, cut to the width, and
// filled up with "0" when shorter, the way the store's all-zero record leaves it (a short text
// never pulls foreign characters into the record).
std::string DigitTextField(std::string_view typed, int width);

// A stored text with its trailing "00" pairs removed: how key codes, telephone numbers and
// detector identifiers are shown. The stored fields are of even length, so the pairs are bytes.
std::string WithoutTrailingZeroPairs(std::string_view text);

}  // namespace quorin::config
