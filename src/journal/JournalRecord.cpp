/*
 * Decodes one journal record from its 32 hex digits into the grid's text fields.
 * DecodeJournalRecord checks the length and the digits, then copies digits by byte position with
 * no numeric conversion, so the fields keep the digits as read. IsJournalEnd tells an end marker
 * from a record.
 */
#include "journal/JournalRecord.h"

#include <algorithm>

#include "common/HexText.h"

namespace quorin {

namespace {

// Characters of byte b (from 0) and the count after it, in the record's hex text.
std::string_view Digits(std::string_view hex, std::size_t byte, std::size_t count) {
    // Byte b starts at character 2b and count is in characters, so a count of 3 covers one and a
    // half bytes.
    return hex.substr(2 * byte, count);
}

}  // namespace

bool IsJournalEnd(std::string_view recordHex) {
    // A text of the wrong length is never an end marker, whatever it holds.
    if (recordHex.size() != kJournalRecordHexLength)
        return false;
    const auto all = [recordHex](char c) {
        return std::all_of(recordHex.begin(), recordHex.end(), [c](char x) { return x == c; });
    };
    // Only upper-case 'F' counts; a run of 'f' is not an end marker.
    return all('0') || all('F');
}

std::optional<JournalRecord> DecodeJournalRecord(std::string_view recordHex, std::string* error) {
    if (recordHex.size() != kJournalRecordHexLength) {
        if (error) {
            *error = "journal record of " + std::to_string(recordHex.size()) +
                     " characters, 32 hex digits expected";
        }
        return std::nullopt;
    }
    if (!IsHexText(recordHex)) {
        if (error)
            *error = "journal record holds a character that is not a hex digit";
        return std::nullopt;
    }

    JournalRecord record;
    // Twelve digits, two dots, two spaces and two colons make 18 characters.
    record.dateTime.reserve(18);
    // Record digits "050325140731" give "05.03.25  14:07:31".
    record.dateTime.append(Digits(recordHex, 0, 2)).append(".");
    record.dateTime.append(Digits(recordHex, 1, 2)).append(".");
    record.dateTime.append(Digits(recordHex, 2, 2)).append("  ");
    record.dateTime.append(Digits(recordHex, 3, 2)).append(":");
    record.dateTime.append(Digits(recordHex, 4, 2)).append(":");
    record.dateTime.append(Digits(recordHex, 5, 2));

    // Characters 14-15; "00" is dropped so a four-digit object stays four digits.
    const std::string_view high = Digits(recordHex, 7, 2);
    if (high != "00")
        record.object = high;
    // Byte 7 "01" and bytes 8-9 "2345" give "012345"; byte 7 "00" gives "2345".
    record.object.append(Digits(recordHex, 8, 4));

    record.code = Digits(recordHex, 10, 4);
    record.group = Digits(recordHex, 12, 2);
    // Characters 26-28: byte 13 and the high half of byte 14.
    record.zone = Digits(recordHex, 13, 3);
    return record;
}

}  // namespace quorin
