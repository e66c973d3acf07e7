/*
 * Converts between bytes and upper-case hex text, and reads hex fields out of protocol strings.
 * Every reader rests on HexDigitValue, which accepts either case, and every writer takes its
 * digits from kDigits. ParseHexByte, HexToBytes and HexByteSum all work with the 1-based pair
 * position, and Mid gives a 1-based substring.
 */
#include "HexText.h"

namespace quorin {

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsHexText(std::string_view text) {
    for (char c : text) {
        if (HexDigitValue(c) < 0)
            return false;
    }
    return true;
}

std::string HexByte(std::uint8_t value) {
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::string HexWord(std::uint16_t value) {
    return HexByte(static_cast<std::uint8_t>(value >> 8)) +
           HexByte(static_cast<std::uint8_t>(value & 0xFF));
}

// pos names the high digit, so it must be at least 1 and leave room for the low digit:
// ParseHexByte("0A1F", 3) reads "1F" and gives 31.
std::optional<std::uint8_t> ParseHexByte(std::string_view text, std::size_t pos) {
    if (pos < 1 || pos + 1 > text.size())
        return std::nullopt;
    const int hi = HexDigitValue(text[pos - 1]);
    const int lo = HexDigitValue(text[pos]);
    if (hi < 0 || lo < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(hi * 16 + lo);
}

std::optional<std::uint32_t> ParseHexNumber(std::string_view text) {
    // At most eight digits keeps value*16 within 32 bits, so the loop needs no overflow check.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int d = HexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    return value;
}

std::string BytesToHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

std::optional<std::string> HexToBytes(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // i is 0-based and ParseHexByte is 1-based, hence i + 1.
        const auto b = ParseHexByte(hex, i + 1);
        if (!b)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*b));
    }
    return bytes;
}

// Mid("ABCDEF", 0, 3) gives "ABC"; Mid("ABCDEF", 5, 10) gives "EF", because substr cuts the count
// to what is left.
std::string_view Mid(std::string_view text, long from, long count) {
    if (from < 1)
        from = 1;
    if (count <= 0)
        return {};
    const auto start = static_cast<std::size_t>(from - 1);
    if (start >= text.size())
        return {};
    return text.substr(start, static_cast<std::size_t>(count));
}

std::string HexByteSum(std::string_view hex) {
    unsigned sum = 0;
    // Example: "8090" sums 0x80 + 0x90 = 0x110, and its low byte gives "10".
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        sum += ParseHexByte(hex, i + 1).value_or(0);
    }
    return HexByte(static_cast<std::uint8_t>(sum & 0xFF));
}

}  // namespace quorin
