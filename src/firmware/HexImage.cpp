#include "firmware/HexImage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/HexText.h"

namespace quorin::firmware {

namespace {

// A record after its ":": LL, AAAA, TT, LL data bytes, CC, each byte two hex digits.
constexpr std::size_t kTypeDigitIndex = 7;  // the second digit of TT, position 9 of the line
constexpr std::size_t kHeadBytes = 4;       // LL AAAA TT
constexpr std::size_t kMaxBytes = kHeadBytes + 255;

// The bytes of a record that passed its check, CC left out.
struct DecodedRecord {
    std::array<std::uint8_t, kMaxBytes> bytes{};
    std::uint8_t type = 0;  // the type digit as written

    std::size_t Count() const { return bytes[0]; }
    std::uint16_t Offset() const { return static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]); }
    std::span<const std::uint8_t> Data() const {
        return std::span(bytes).subspan(kHeadBytes, Count());
    }
};

std::string_view MessageStart(HexFault fault) {
    switch (fault) {
        case HexFault::OddLength:
            return "Порушення парності у строці мікропрограми: ";
        case HexFault::Checksum:
            return "Помилка контрольної суми у строці мікропрограми: ";
        case HexFault::StartLinearAddress:
            return "Знайдено: Start Linear Address Records (MDK-ARM only): ";
        case HexFault::NotHex:
            return "Недопустимий символ у строці мікропрограми: ";
        case HexFault::LengthMismatch:
            return "Невідповідність довжини запису у строці мікропрограми: ";
        case HexFault::BeyondImage:
            return "Адреса за межами пам`яті у строці мікропрограми: ";
    }
    return {};
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 (overlong forms, surrogates and code
// points above U+10FFFF are not well-formed).
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (s.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    }
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// The line as the message shows it: upper-cased, and valid UTF-8 whatever the file held, so
// that a binary file opened by mistake still gives a printable message.
std::string ShownLine(std::string_view line) {
    std::string shown;
    shown.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            shown.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
            ++i;
        } else if (const std::size_t length = Utf8SequenceAt(line, i); length > 0) {
            shown.append(line.substr(i, length));
            i += length;
        } else {
            shown.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return shown;
}

HexLoadFailure MakeFailure(HexFault fault, std::size_t lineNumber, std::string_view line) {
    HexLoadFailure failure;
    failure.fault = fault;
    failure.lineNumber = lineNumber;
    failure.line = ShownLine(line);
    failure.message.append(MessageStart(fault));
    failure.message.append(std::to_string(lineNumber));
    failure.message.append("! (");
    failure.message.append(failure.line);
    failure.message.append(")");
    return failure;
}

// HexDigitValue for every byte value, looked up once per character in the decoding loop (a
// call per character would cost as much as all the rest of a load).
using DigitTable = std::array<std::int8_t, 256>;

const DigitTable& Digits() {
    static const DigitTable table = [] {
        DigitTable t{};
        for (std::size_t c = 0; c < t.size(); ++c)
            t[c] = static_cast<std::int8_t>(HexDigitValue(static_cast<char>(c)));
        return t;
    }();
    return table;
}

// Decodes the pairs of a record (CC left out) and sums them; nullopt when a pair is not hex or
// there are more than any record holds.
std::optional<std::uint8_t> DecodeAndSum(std::string_view hex, const DigitTable& digits,
                                         DecodedRecord& decoded) {
    if (hex.size() > 2 * kMaxBytes)
        return std::nullopt;
    unsigned sum = 0;
    bool allHex = true;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digits[static_cast<unsigned char>(hex[i])];
        const int low = digits[static_cast<unsigned char>(hex[i + 1])];
        allHex &= (high | low) >= 0;
        const auto byte = static_cast<std::uint8_t>(static_cast<unsigned>(high) << 4 |
                                                    static_cast<unsigned>(low));
        decoded.bytes[i / 2] = byte;
        sum += byte;
    }
    if (!allHex)
        return std::nullopt;
    return static_cast<std::uint8_t>(sum);
}

// The check of one record line, the text after its ":".
std::optional<HexFault> CheckRecord(std::string_view record, const DigitTable& digits,
                                    DecodedRecord& decoded) {
    if (record.size() % 2 != 0)
        return HexFault::OddLength;
    if (record.empty())
        return HexFault::Checksum;  // no CC at all never equals the "00" an empty sum asks for
    const auto checksum = ParseHexByte(record, record.size() - 1);
    if (!checksum)
        return HexFault::NotHex;  // nothing to compare the sum with
    const std::string_view summed = record.substr(0, record.size() - 2);

    // Every pair hex: the sum of the decoded bytes is HexByteSum's, got in the same pass that
    // decodes them (a firmware file is thousands of records; this keeps loading ahead of objcopy).
    if (const auto sum = DecodeAndSum(summed, digits, decoded)) {
        if (*checksum != static_cast<std::uint8_t>(0x100 - *sum))
            return HexFault::Checksum;
        if (summed.size() != 2 * (kHeadBytes + decoded.Count()))
            return HexFault::LengthMismatch;
        decoded.type = static_cast<std::uint8_t>(record[kTypeDigitIndex]);
        return std::nullopt;
    }
    // HexByteSum counts a pair that is not hex as 0, so a corrupted record normally fails the sum
    // and keeps the checksum message; one that still sums right is refused for its characters.
    const std::uint8_t sum = ParseHexByte(HexByteSum(summed)).value_or(0);
    if (*checksum != static_cast<std::uint8_t>(0x100 - sum))
        return HexFault::Checksum;
    return IsHexText(summed) ? HexFault::LengthMismatch  // longer than any record
                             : HexFault::NotHex;
}

struct Layout {
    FirmwareImage image;
    std::uint64_t base = 0;
    bool ended = false;  // end-of-file record met, or a layout fault: later records do not count
    std::optional<HexLoadFailure> failure;
};

std::optional<HexFault> LayRecord(const DecodedRecord& record, Layout& layout) {
    switch (record.type) {
        case '0':
            if (!layout.image.Place(layout.base + record.Offset(), record.Data()))
                return HexFault::BeyondImage;
            return std::nullopt;
        case '1':
            layout.ended = true;
            return std::nullopt;
        case '2':
        case '4': {
            if (record.Count() != 2)
                return HexFault::LengthMismatch;
            const std::uint64_t value = record.Data()[0] << 8 | record.Data()[1];
            // Replaces the base (a segment and a linear base never add up); the offset of later
            // data records then runs on past 64 KB without wrapping.
            layout.base = record.type == '2' ? value * 16 : value * 65536;
            return std::nullopt;
        }
        case '5':
            return HexFault::StartLinearAddress;
        default:
            return std::nullopt;  // type 3 (start segment address) and anything else
    }
}

// Lines of a text ended by CR LF, LF or a lone CR. The next LF and the next CR are each searched
// for once and remembered, so a text with only one kind of line end is still read in one sweep.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text) : text_(text) {}

    bool Next(std::string_view& line) {
        if (pos_ >= text_.size())
            return false;
        const std::size_t end = std::min(Next('\n', lf_), Next('\r', cr_));
        line = text_.substr(pos_, end - pos_);
        pos_ = end;
        if (pos_ < text_.size())
            pos_ += text_.compare(pos_, 2, "\r\n") == 0 ? 2 : 1;
        return true;
    }

private:
    static constexpr std::size_t kNotSearched = static_cast<std::size_t>(-1);

    // Index of the next c at or after pos_, or the text's size when there is none.
    std::size_t Next(char c, std::size_t& found) const {
        if (found == kNotSearched || found < pos_) {
            const void* hit = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
            found = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data())
                        : text_.size();
        }
        return found;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t lf_ = kNotSearched;
    std::size_t cr_ = kNotSearched;
};

}  // namespace

HexLoadResult LoadHexText(std::string_view text) {
    const DigitTable& digits = Digits();
    Layout layout;
    DecodedRecord decoded;
    LineSplitter lines(text);
    std::size_t lineNumber = 0;
    std::string_view line;
    while (lines.Next(line)) {
        ++lineNumber;
        if (line.empty() || line.front() != ':')
            continue;
        if (const auto fault = CheckRecord(line.substr(1), digits, decoded))
            return HexLoadResult(MakeFailure(*fault, lineNumber, line));
        if (layout.ended)
            continue;
        // A layout fault waits until every later line has passed its check, since a checking
        // fault anywhere in the text is the one to report.
        if (const auto fault = LayRecord(decoded, layout)) {
            layout.failure = MakeFailure(*fault, lineNumber, line);
            layout.ended = true;
        }
    }
    if (layout.failure)
        return HexLoadResult(std::move(*layout.failure));
    return HexLoadResult(std::move(layout.image));
}

std::optional<HexLoadFailure> LoadHexTextInto(FirmwareImage& image, std::string_view text) {
    HexLoadResult result = LoadHexText(text);
    if (!result.Ok())
        return result.Failure();
    image = std::move(result).Image();
    return std::nullopt;
}

}  // namespace quorin::firmware
