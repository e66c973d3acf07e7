/*
 * Converts between characters and digit pairs: each character becomes "0" followed by itself
 * upper-cased, and decoding keeps only the second character of each pair.
 */
#include "config/records/DigitPairs.h"

namespace quorin::config {

std::string ToDigitPairs(std::string_view chars) {
    std::string hex;
    hex.reserve(chars.size() * 2);
    for (char c : chars) {
        hex.push_back('0');
        hex.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return hex;
}

std::string FromDigitPairs(std::string_view hex) {
    std::string chars;
    chars.reserve(hex.size() / 2);
    // Stepping by two while i + 1 is still in range drops a final odd digit, so "0A0" gives "A".
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        chars.push_back(hex[i + 1]);
    return chars;
}

}  // namespace quorin::config
