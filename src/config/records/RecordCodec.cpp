/*
 * Implements the record reader and writer and the small helpers that the typed codecs' decode,
 * check and describe functions share. RecordReader reads fields from a record's hex text and
 * reports into the caller's problem list. It also marks every character a field consumed, so that
 * Finish, called last, can report a stray non-hex character that no field covers. RecordWriter
 * starts from all-zero text and overwrites bytes, bits and digit texts in place, so any field left
 * unset stays "00".
 */
#include "config/records/RecordCodec.h"

#include "common/HexText.h"

#include <algorithm>

namespace quorin::config {

// read_ covers only the characters that exist, at most the expected length, so characters past the
// expected length are never marked or checked by Finish. A wrong length is reported once, for the
// whole record, before any field is read.
RecordReader::RecordReader(std::string_view hex, int bytes, std::vector<RecordProblem>& problems)
    : hex_(hex),
      length_(static_cast<std::size_t>(bytes) * 2),
      read_(std::min(hex.size(), length_), false),
      problems_(problems) {
    if (hex.size() != length_)
        problems_.push_back({ProblemKind::WrongLength, {}, 0});
}

void RecordReader::MarkRead(std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count && i < read_.size(); ++i)
        read_[i] = true;
}

std::uint8_t RecordReader::Byte(int index, std::string_view field) {
    // pos is the 1-based position of the byte's first digit. Byte 3 gives pos 7, which is
    // characters 7-8, or 0-based 6 and 7 in read_.
    const auto pos = static_cast<std::size_t>(index) * 2 + 1;
    // The byte is marked before the length test, and MarkRead stops at read_'s end, so a missing
    // byte never marks past the text.
    MarkRead(pos - 1, 2);
    if (pos + 1 > hex_.size())
        return 0;  // already reported as a wrong length
    if (const auto value = ParseHexByte(hex_, pos))
        return *value;
    problems_.push_back({ProblemKind::NotHex, field, static_cast<int>(pos)});
    return 0;
}

std::string RecordReader::Chars(int pos, int count, std::string_view field) {
    const std::string_view chars = Mid(hex_, pos, count);
    // The guard keeps pos - 1 from wrapping for a position before the record's start.
    if (pos >= 1 && count > 0)
        MarkRead(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
    if (!IsHexText(chars))
        problems_.push_back({ProblemKind::NotHex, field, pos});
    return std::string(chars);
}

void RecordReader::Finish() {
    for (std::size_t i = 0; i < read_.size(); ++i) {
        // Only the first unread non-hex character is reported, at its 1-based position.
        if (!read_[i] && HexDigitValue(hex_[i]) < 0) {
            problems_.push_back({ProblemKind::NotHex, {}, static_cast<int>(i + 1)});
            return;
        }
    }
}

void RecordWriter::Byte(int index, std::uint8_t value) {
    const std::string digits = HexByte(value);
    // at is 0-based here, unlike the 1-based positions that Bit and Chars use.
    const auto at = static_cast<std::size_t>(index) * 2;
    hex_[at] = digits[0];
    hex_[at + 1] = digits[1];
}

void RecordWriter::Bit(int index, int bit, bool set) {
    // A clear bit needs no write, since the text starts all zero. Set bits of one byte accumulate:
    // bit 0 and then bit 2 give "05".
    if (!set)
        return;
    const auto at = static_cast<std::size_t>(index) * 2 + 1;
    const auto old = ParseHexByte(hex_, at).value_or(0);
    Byte(index, static_cast<std::uint8_t>(old | (1u << bit)));
}

void RecordWriter::Chars(int pos, std::string_view text, int width) {
    if (pos < 1)
        return;
    auto at = static_cast<std::size_t>(pos - 1);
    for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(width); ++i, ++at) {
        if (at >= hex_.size())
            return;
        const char c = text[i];
        // Only ASCII a-z is upper-cased; any other character is copied as it is.
        hex_[at] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
}

void CheckTyped(std::string_view text, int width, int pos, std::string_view field,
                std::vector<RecordProblem>& problems) {
    // Both problems can be reported for one text.
    if (!IsHexText(text))
        problems.push_back({ProblemKind::NotHex, field, pos});
    if (text.size() > static_cast<std::size_t>(width))
        problems.push_back({ProblemKind::TooLong, field, pos});
}

void AddListProblems(std::vector<RecordProblem>& problems,
                     const std::vector<RecordProblem>& checked) {
    for (const RecordProblem& problem : checked) {
        if (problem.kind == ProblemKind::NotInList)
            problems.push_back(problem);
    }
}

int ShownNumber(std::uint8_t stored, int index) {
    // A stored 0 at index 4 shows 5; a stored 7 shows 7 at any index.
    return stored == 0 ? index + 1 : stored;
}

std::string MaskText(std::uint64_t mask, int bits) {
    std::string text;
    // Bit i is shown as number i + 1, and bits at or above `bits` are ignored, so mask 0b101 gives
    // "1, 3".
    for (int i = 0; i < bits; ++i) {
        if ((mask >> i) & 1u) {
            if (!text.empty())
                text += ", ";
            text += std::to_string(i + 1);
        }
    }
    return text;
}

bool Bit(std::uint8_t byte, int bit) {
    return ((byte >> bit) & 1u) != 0;
}

std::string FlagText(bool set) {
    return set ? "1" : "0";
}

}  // namespace quorin::config
