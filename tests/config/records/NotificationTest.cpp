/*
 * Tests the notification number record and the record choosing which events notify. A number is
 * stored one character per byte as a "0X" pair, closed by "0F" if under 16 characters, then
 * zero-filled to 32 characters; decoding stops at the end pair or at the record's end. Decode
 * results hold the fields and a list of RecordProblem, and Check validates an edit, naming the
 * control and the character position. The other record holds a type, group and arming bytes, a
 * service byte and a 64-bit zone mask in bytes 5-12.
 */
#include "config/records/NotificationNumber.h"
#include "config/records/NotificationRecord.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorin::config {
namespace {

// Example: "a38" gives 0A 03 08 upper-cased, then 0F, then zeros to 32 characters; a 16-character
// number fills all 16 bytes, so no end pair fits.
TEST(NotificationNumber, DigitPairsClosedByZeroF) {
    struct Case {
        std::string_view typed;
        std::string_view stored;
        std::string_view shown;
    };
    const Case cases[] = {
        // 13 characters: pairs, "0F", zeros.
        {"A380501234567", "0A0308000500010203040506070F0000", "A380501234567"},
        // 16 characters fill the record: no "0F".
        {"0671234567890123", "00060701020304050607080900010203", "0671234567890123"},
        {"0671234", "000607010203040F0000000000000000", "0671234"},
        {"a38", "0A03080F000000000000000000000000", "A38"},
        {"", "0F000000000000000000000000000000", ""},
        // Longer than 16: cut.
        {"06712345678901234", "00060701020304050607080900010203", "0671234567890123"},
    };
    for (const Case& c : cases) {
        const std::string stored = Encode(NotificationNumber{std::string(c.typed)});
        EXPECT_EQ(stored, c.stored) << c.typed;
        const auto back = DecodeNotificationNumber(stored);
        EXPECT_TRUE(back.ok()) << c.typed;
        EXPECT_EQ(DisplayText(back.fields), c.shown) << c.typed;
    }
}

// A number starting with four zero digits shows as empty: "0000" and sixteen zeros show "", while
// "00012" shows itself.
TEST(NotificationNumber, NumberStartingWithFourZerosShowsEmpty) {
    struct Case {
        std::string_view stored;
        std::string_view digits;
        std::string_view shown;
    };
    const Case cases[] = {
        {"00000000000000000000000000000000", "0000000000000000", ""},
        {"000000000F0000000000000000000000", "0000", ""},
        {"00000001020F00000000000000000000", "00012", "00012"},
        {"0A030F08000000000000000000000000", "A3", "A3"},  // nothing after "0F" counts
        {"0A030f08000000000000000000000000", "A3", "A3"},  // a lower-case end pair too
        {"0A0308", "A38", "A38"},                          // short: up to the end
    };
    for (const Case& c : cases) {
        const auto number = DecodeNotificationNumber(c.stored);
        EXPECT_EQ(number.fields.digits, c.digits) << c.stored;
        EXPECT_EQ(DisplayText(number.fields), c.shown) << c.stored;
    }
}

TEST(NotificationNumber, DamageAfterTheEndPairIsStillReported) {
    // The number reads as "A3", but the record would fail when it is sent.
    const auto number = DecodeNotificationNumber("0A030F" + std::string(26, ' '));
    EXPECT_EQ(number.fields.digits, "A3");
    // Position 7 counts from 1, the first space after the six characters "0A030F".
    EXPECT_EQ(number.problems, (std::vector<RecordProblem>{{ProblemKind::NotHex, {}, 7}}));
}

TEST(NotificationNumber, CheckNamesTheEdit) {
    EXPECT_TRUE(Check(NotificationNumber{"A380501234567"}).empty());
    // Both the "+" and the 17th digit are reported on the control "AdvEdit_PU" at position 1.
    EXPECT_EQ(Check(NotificationNumber{"+380"}),
              (std::vector<RecordProblem>{{ProblemKind::NotHex, "AdvEdit_PU", 1}}));
    EXPECT_EQ(Check(NotificationNumber{"06712345678901234"}),
              (std::vector<RecordProblem>{{ProblemKind::TooLong, "AdvEdit_PU", 1}}));
}

// Zone n is bit n-1 of zoneAlarms, little-endian: zone 1 is 01 in byte 5, zone 8 is 80 in byte 5,
// zone 9 is 01 in byte 6, and zone 64 is 80 in byte 12.
TEST(NotificationRecord, ZoneMaskSpansBytesFiveToTwelve) {
    struct Case {
        int zone;
        std::string_view stored;
    };
    const Case cases[] = {
        {1, "00000000000100000000000000000000"},
        {8, "00000000008000000000000000000000"},
        {9, "00000000000001000000000000000000"},
        {64, "00000000000000000000000080000000"},
    };
    for (const Case& c : cases) {
        NotificationRecord record;
        record.zoneAlarms = std::uint64_t{1} << (c.zone - 1);
        EXPECT_EQ(Encode(record), c.stored) << c.zone;
        EXPECT_EQ(DecodeNotification(c.stored).fields, record) << c.zone;
    }
}

TEST(NotificationRecord, FieldsAndUnsetBytes) {
    // Traced by byte: type 02, an FF with no field, groupAlarms 01, armingLeft 02, armingRight 03,
    // eight zero mask bytes, serviceEvents FF, then EEDD with no field.
    const auto record = DecodeNotification("02FF0102030000000000000000FFEEDD");
    EXPECT_TRUE(record.ok());
    EXPECT_EQ(record.fields.type, 2);
    EXPECT_EQ(record.fields.groupAlarms, 1);
    EXPECT_EQ(record.fields.armingLeft, 2);
    EXPECT_EQ(record.fields.armingRight, 3);
    EXPECT_EQ(record.fields.serviceEvents, 0xFF);
    // Bytes without a field are written as zeros, so the two unset places become 00.
    EXPECT_EQ(Encode(record.fields), "02000102030000000000000000FF0000");
    const auto fields = Describe(record.fields, 0, Language::English);
    EXPECT_EQ(fields[0].text, "2 - voice");
    // Item 5 is serviceEvents; 0xFF sets all eight bits, shown as "1" to "8".
    EXPECT_EQ(fields[5], (FieldText{"sCheckBox_SPP_1..8", "1, 2, 3, 4, 5, 6, 7, 8"}));
    EXPECT_EQ(Describe(record.fields, 0, Language::Ukrainian)[0].text, "2 - голос");
}

}  // namespace
}  // namespace quorin::config
