/*
 * Fits typed text into a fixed number of hex characters, and trims zero bytes from stored text
 * before it is shown.
 */
#include "config/records/DigitText.h"

#include "config/records/RecordCodec.h"

namespace quorin::config {

std::string DigitTextField(std::string_view typed, int width) {
    // (width + 1) / 2 bytes always hold at least width hex characters: width 3 gives 2 bytes and 4
    // characters, and the substr cuts the result back to 3.
    RecordWriter field((width + 1) / 2);
    field.Chars(1, typed, width);
    return field.Text().substr(0, static_cast<std::size_t>(width));
}

std::string WithoutTrailingZeroPairs(std::string_view text) {
    // Pairs come off the end only, so "1200340000" becomes "120034" and the inner "00" stays.
    while (text.size() >= 2 && text.substr(text.size() - 2) == "00")
        text.remove_suffix(2);
    return std::string(text);
}

}  // namespace quorin::config
