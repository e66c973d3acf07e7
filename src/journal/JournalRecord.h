#pragma once
// JournalRecord: one 16-byte event record of the panel's journal ring, as the record read gives
// it: the answer's data bytes 1-16 as 32 hex digits (answer positions 8-39).
//
//   byte 0-5   day, month, year (two digits), hours, minutes, seconds; each byte's two hex
//              digits are two decimal digits and are shown digit for digit
//   byte 6     not shown
//   byte 7     high part of the object number, "00" when the number has four digits
//   byte 8-9   object number
//   byte 10-11 event code: qualifier ("1" new, "3" restore) and three-digit event number
//   byte 12    group number
//   byte 13 and the high half of 14: zone or user number, three digits
//   the rest   not shown

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

inline constexpr std::size_t kJournalRecordBytes = 16;
inline constexpr std::size_t kJournalRecordHexLength = 2 * kJournalRecordBytes;

// The fields as the journal grid shows them; every character is taken as read.
struct JournalRecord {
    std::string dateTime;  // "05.03.25  14:07:31": day.month.year, two spaces, h:m:s
    std::string object;    // byte 7 (unless "00") followed by bytes 8-9
    std::string code;      // four characters
    std::string group;     // two characters
    std::string zone;      // three characters

    // The first digit of the event number: categories 1 to 6 can be filtered.
    char category() const { return code.size() == 4 ? code[1] : '\0'; }

    bool operator==(const JournalRecord&) const = default;
};

// An all-"0" or all-"F" record: there are no more records behind it.
bool IsJournalEnd(std::string_view recordHex);

// Decodes 32 hex digits. A record of any other length, or with a character that is not a hex
// digit, gives nullopt; error (when given) says why.
std::optional<JournalRecord> DecodeJournalRecord(std::string_view recordHex,
                                                 std::string* error = nullptr);

}  // namespace quorin
