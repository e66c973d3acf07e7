/*
 * Converts panel field values to and from hex text. Text, digit strings and passwords are only
 * encoded, DateTime stamps go both ways as six two-digit decimal pairs, and hex-coded text is
 * decoded back to characters. The decoders read 1-based positions. StampToLeave compares stamps as
 * std::chrono seconds.
 */
#include "FieldEncoding.h"

#include <chrono>

#include "common/HexText.h"

namespace quorin {

namespace {

// Keeps the last two decimal digits and folds negatives into 0-99: 2025 gives "25", and -3 gives
// "97".
std::string TwoDigits(int value) {
    const int v = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// Reads the characters at 1-based positions pos and pos+1 as one decimal number; nullopt when
// either lies outside the text or is not a digit.
std::optional<int> DecimalPair(std::string_view text, std::size_t pos) {
    if (pos < 1 || pos + 1 > text.size())
        return std::nullopt;
    const char hi = text[pos - 1];
    const char lo = text[pos];
    if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
        return std::nullopt;
    return (hi - '0') * 10 + (lo - '0');
}

}  // namespace

std::string EncodeText(std::string_view bytes) {
    return BytesToHex(bytes) + "00";
}

std::optional<std::string> EncodeDigitString(std::string_view digits) {
    std::string out;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        out.push_back(c);
    }
    // An odd count is padded, so "123" becomes "1230"; empty input stays empty.
    if (out.size() % 2 != 0)
        out.push_back('0');
    return out;
}

std::string EncodeLoginPassword(std::string_view password) {
    std::string out;
    out.reserve(password.size() * 2);
    for (char c : password) {
        out.push_back('0');
        out.push_back(c);
    }
    return out;
}

std::string EncodeDateTime(const DateTime& dt) {
    return TwoDigits(dt.day) + TwoDigits(dt.month) + TwoDigits(dt.year) + TwoDigits(dt.hour) +
           TwoDigits(dt.minute) + TwoDigits(dt.second);
}

std::optional<DateTime> DecodeDateTime(std::string_view hex12) {
    if (hex12.size() < 12)
        return std::nullopt;
    int f[6];
    for (int i = 0; i < 6; ++i) {
        // The fields sit at positions 1, 3, 5, 7, 9 and 11; characters past the twelfth are
        // ignored.
        const auto v = DecimalPair(hex12, static_cast<std::size_t>(1 + 2 * i));
        if (!v)
            return std::nullopt;
        f[i] = *v;
    }
    // The order is day, month, year, so f[2] is the two-digit year and 25 becomes 2025.
    return DateTime{2000 + f[2], f[1], f[0], f[3], f[4], f[5]};
}

std::string DecodeTextBytes(std::string_view hex, std::size_t maxChars, std::uint8_t stopByte) {
    std::string out;
    // Stops at an unreadable pair, a 0x00 byte, stopByte or maxChars characters, whichever comes
    // first; a trailing odd character is never read.
    for (std::size_t i = 0; i + 2 <= hex.size() && out.size() < maxChars; i += 2) {
        const auto b = ParseHexByte(hex, i + 1);
        if (!b || *b == 0x00 || *b == stopByte)
            break;
        out.push_back(static_cast<char>(*b));
    }
    return out;
}

namespace {

std::chrono::sys_seconds AsSeconds(const DateTime& t) {
    using namespace std::chrono;
    return sys_days{year{t.year} / t.month / t.day} + hours{t.hour} + minutes{t.minute} +
           seconds{t.second};
}

DateTime FromSeconds(std::chrono::sys_seconds s) {
    using namespace std::chrono;
    const sys_days day = floor<days>(s);
    const year_month_day date{day};
    const hh_mm_ss time{s - day};
    return DateTime{static_cast<int>(date.year()),
                    static_cast<int>(unsigned(date.month())),
                    static_cast<int>(unsigned(date.day())),
                    static_cast<int>(time.hours().count()),
                    static_cast<int>(time.minutes().count()),
                    static_cast<int>(time.seconds().count())};
}

}  // namespace

DateTime StampToLeave(const std::optional<DateTime>& found, const DateTime& ours) {
    constexpr std::chrono::seconds kSkew{5};
    if (!found)
        return ours;
    const auto theirs = AsSeconds(*found);
    const auto ahead = theirs - AsSeconds(ours);
    // Ours at 12:00:00 with the panel's 12:00:03 gives 12:00:04; the panel's 11:59:59 or 12:00:10
    // gives ours.
    if (ahead < std::chrono::seconds{0} || ahead > kSkew)
        return ours;
    return FromSeconds(theirs + std::chrono::seconds{1});
}

}  // namespace quorin
