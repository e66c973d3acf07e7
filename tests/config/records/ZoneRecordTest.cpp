/*
 * Tests the zone record, a 16-byte block held as 32 hex digits. DecodeZone turns the text into a
 * ZoneRecord and a list of problems, and still fills every field it can read when others fail.
 * Encode writes back a full 32-digit record built only from those fields. AsShownOnPage,
 * WithAlgorithm and Describe follow what the editor page shows and does, and ToggleZoneInGroup
 * edits one group bit directly in the hex text.
 */
#include "config/records/ZoneRecord.h"

#include "common/HexText.h"
#include "config/RecordArrays.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace quorin::config {
namespace {

using namespace std::string_literals;

TEST(ZoneRecord, FreshZoneShowsItsOwnNumberAndDelayAlgorithm) {
    const int index = 4;  // "Зона 5"
    // DefaultEntry gives the record a new panel holds at this position, and it decodes with no
    // problem.
    const auto zone = DecodeZone(DefaultEntry(ArrayId::RAM_ZONES, index));
    EXPECT_TRUE(zone.ok());
    const std::vector<FieldText> expected = {
        {"sComboBox_TY_SH", "0 - не використовується"},
        {"sComboBox_PLACE_ZN", "5"},
        {"sComboBox_AlgoritmZone", "0 - Із затримкою (Вхід\\Вихід)"},
        {"sCheckBox_GR_1..8", ""},
        {"sEdit_CID_TREVOGA", "1130"},
        {"sEdit_CID_RESTORE", "3130"},
        {"sComboBox_KNS_M", "0"},
        {"sComboBox_KNS_S", "0"},
        {"LblChAdc", "ADC norm: 0"},
    };
    EXPECT_EQ(Describe(zone.fields, index, Language::Ukrainian), expected);
    EXPECT_EQ(Describe(zone.fields, index, Language::English)[0].text, "0 - is not used");
    EXPECT_EQ(Describe(zone.fields, index, Language::English)[2].text,
              "0 - With delay (Input/Output)");
}

// AlgorithmPosition maps a stored code to its row in the page's list, for example 0x90 to row 1
// and 0x21 to row 13. AlgorithmText names the code in the chosen language and falls back to the
// code's two hex digits when no row holds it.
TEST(ZoneRecord, AlgorithmCodesMapToListPositions) {
    struct Case {
        std::uint8_t code;
        std::optional<int> position;
        std::string_view uk;
    };
    const Case cases[] = {
        {0x00, 0, "0 - Із затримкою (Вхід\\Вихід)"},
        {0x90, 1, "1 - Коридор"},
        {0x0F, 2, "2 - Тривожна кнопка"},
        {0x03, 4, "4 - Миттєва"},
        {0x40, 7, "7 - Зона КНС"},
        {0x50, 8, "8 - Зона КНС (часткова)"},
        {0xD4, 11, "11 - Пожежна Артон RL"},
        {0x21, 13, "13 - Постановочна"},
        // Codes in no row: the page says so and keeps its list as it was.
        {0x41, std::nullopt, "Algorithm = 41"},
        {0x01, std::nullopt, "Algorithm = 01"},
        {0xFF, std::nullopt, "Algorithm = FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlgorithmPosition(c.code), c.position) << int{c.code};
        EXPECT_EQ(AlgorithmText(c.code, Language::Ukrainian), c.uk) << int{c.code};
        // In this table only rows 7 and 8, codes 0x40 and 0x50, use the guard tour.
        EXPECT_EQ(UsesGuardTour(c.code), c.position == 7 || c.position == 8) << int{c.code};
    }
}

// The unknown code 0x41 is reported as NotInList at digit 5, where the algorithm field starts, yet
// it is kept as read, so re-encoding returns the same text.
TEST(ZoneRecord, CodeWithoutPositionIsReportedAndKept) {
    const std::string hex = "01004101001130313000000000000000";
    const auto zone = DecodeZone(hex);
    ASSERT_EQ(zone.problems.size(), 1u);
    EXPECT_EQ(zone.problems[0],
              (RecordProblem{ProblemKind::NotInList, "sComboBox_AlgoritmZone", 5}));
    EXPECT_EQ(zone.fields.algorithmCode, 0x41);
    EXPECT_EQ(Encode(zone.fields), hex);
}

TEST(ZoneRecord, EventCodesAreDigitText) {
    ZoneRecord zone;
    zone.alarmCode = "1130";
    zone.restoreCode = "3130";
    const std::string hex = Encode(zone);
    // Mid counts from 1, so digits 11 to 18 are bytes 5 to 8: the alarm code followed by the
    // restore code.
    EXPECT_EQ(Mid(hex, 11, 8), "11303130");
    // On the panel "1130" is the two bytes 0x11 0x30.
    EXPECT_EQ(HexToBytes(Mid(hex, 11, 4)), "\x11\x30"s);

    zone.alarmCode = "11";  // short: the rest of the field stays 0, the restore code is untouched
    zone.restoreCode = "3a3";
    // Codes are padded on the right with '0' and upper-cased, so "11" becomes 1100 and "3a3"
    // becomes 3A30.
    EXPECT_EQ(Mid(Encode(zone), 11, 8), "11003A30");
}

TEST(ZoneRecord, EditRebuildsTheRecordAndClearsUnsetBytes) {
    // Bytes 4 and 11-14 hold foreign values and byte 15 the panel's ADC reading.
    const std::string panel = "0102030455113031300A0BCCDDEEFF77";
    struct Case {
        std::string_view what;
        std::function<void(ZoneRecord&)> edit;
        std::string_view stored;
    };
    // Each edit changes only its own digits: group 8 is bit 7 of byte 3, turning 04 into 84, and
    // 255 tour minutes become FF in byte 9.
    const Case cases[] = {
        {"nothing", [](ZoneRecord&) {}, "0102030400113031300A0B0000000000"},
        {"circuit type", [](ZoneRecord& z) { z.circuitType = 3; },
         "0302030400113031300A0B0000000000"},
        {"group 8", [](ZoneRecord& z) { z.groups |= 0x80; }, "0102038400113031300A0B0000000000"},
        {"alarm code", [](ZoneRecord& z) { z.alarmCode = "1132"; },
         "0102030400113231300A0B0000000000"},
        {"guard tour minutes", [](ZoneRecord& z) { z.tourCheckInMinutes = 255; },
         "010203040011303130FF0B0000000000"},
    };
    for (const Case& c : cases) {
        auto zone = DecodeZone(panel).fields;
        EXPECT_EQ(zone.adcNorm, 0x77);
        c.edit(zone);
        EXPECT_EQ(Encode(zone), c.stored) << c.what;
    }
}

// At index 2 the page shows channel 3, and position 2 writes code 0F with its default codes 1122
// and 3122. Position 5 writes 23 and clears both codes, and position 14, beyond the list, leaves
// the record unchanged.
TEST(ZoneRecord, PickingAnAlgorithmWritesItsDefaultCodes) {
    const auto zone = DecodeZone(DefaultEntry(ArrayId::RAM_ZONES, 2)).fields;
    const std::string stored = Encode(WithAlgorithm(AsShownOnPage(zone, 2), 2));
    EXPECT_EQ(stored, "00030F00001122312200000000000000");
    EXPECT_EQ(WithAlgorithm(zone, 14), zone);  // no such position
    EXPECT_EQ(Encode(WithAlgorithm(zone, 5)), "00002300000000000000000000000000");
}

// A stored channel 0 is shown as the zone's own number, its index plus one, so index 63 shows 64;
// any other channel is shown unchanged.
TEST(ZoneRecord, ChannelZeroIsStoredAsTheShownOwnNumber) {
    struct Case {
        std::uint8_t channel;
        int index;
        std::uint8_t stored;
    };
    const Case cases[] = {{0, 0, 1}, {0, 63, 64}, {9, 0, 9}, {255, 5, 255}};
    for (const Case& c : cases) {
        ZoneRecord zone;
        zone.channel = c.channel;
        EXPECT_EQ(AsShownOnPage(zone, c.index).channel, c.stored);
        EXPECT_EQ(Describe(zone, c.index, Language::English)[1].text, std::to_string(c.stored));
    }
}

// ToggleZoneInGroup flips bit n of byte 3 and copies the other digits: for n = 3, 05 XOR 08 gives
// 0D, and a second call brings back 05. A missing or non-hex byte 3, or an n above 7, yields
// nullopt.
TEST(ZoneRecord, GroupPanelClickFlipsOneBitAndKeepsTheRest) {
    const std::string zone = "01020305551130313000000000000077";
    const auto once = ToggleZoneInGroup(zone, 3);
    ASSERT_TRUE(once);
    EXPECT_EQ(*once,
              "010203"
              "0D"
              "551130313000000000000077");
    EXPECT_EQ(ToggleZoneInGroup(*once, 3), zone);
    EXPECT_EQ(ToggleZoneInGroup("010203", 0), std::nullopt);  // byte 3 missing
    EXPECT_EQ(ToggleZoneInGroup("010203XX", 0), std::nullopt);
    EXPECT_EQ(ToggleZoneInGroup(zone, 8), std::nullopt);
}

// A bad digit costs only its own field, which becomes 0 for a number or is kept as typed for an
// event code. A short or overlong text gives a single WrongLength with no field name, and an
// overlong text still reads its first 16 bytes, as the ADC value 5 shows.
TEST(ZoneRecord, DamagedRecordDecodesWhatItCan) {
    struct Case {
        std::string_view hex;
        std::vector<RecordProblem> problems;
        ZoneRecord fields;
    };
    const auto zone = [](std::uint8_t type, std::uint8_t channel, std::string alarm,
                         std::string restore, std::uint8_t adc) {
        ZoneRecord z;
        z.circuitType = type;
        z.channel = channel;
        z.alarmCode = std::move(alarm);
        z.restoreCode = std::move(restore);
        z.adcNorm = adc;
        return z;
    };
    const Case cases[] = {
        {"ZZ020000001130313000000000000000",
         {{ProblemKind::NotHex, "sComboBox_TY_SH", 1}},
         zone(0, 2, "1130", "3130", 0)},
        {"0102000000113031300000000000004G",
         {{ProblemKind::NotHex, "LblChAdc", 31}},
         zone(1, 2, "1130", "3130", 0)},
        {"01020000001X30313000000000000000",
         {{ProblemKind::NotHex, "sEdit_CID_TREVOGA", 11}},
         zone(1, 2, "1X30", "3130", 0)},
        {"0102", {{ProblemKind::WrongLength, {}, 0}}, zone(1, 2, "", "", 0)},
        {"0102000000113", {{ProblemKind::WrongLength, {}, 0}}, zone(1, 2, "113", "", 0)},
        {"", {{ProblemKind::WrongLength, {}, 0}}, zone(0, 0, "", "", 0)},
        {"0102000000113031300000000000000500",
         {{ProblemKind::WrongLength, {}, 0}},
         zone(1, 2, "1130", "3130", 5)},
    };
    for (const Case& c : cases) {
        const auto decoded = DecodeZone(c.hex);
        EXPECT_EQ(decoded.problems, c.problems) << c.hex;
        EXPECT_EQ(decoded.fields, c.fields) << c.hex;
        // Whatever the input, Encode produces a full 32-digit record.
        EXPECT_EQ(Encode(decoded.fields).size(), 32u) << c.hex;
    }
}

// Check reports, in field order, each value Encode could not store as given: circuit type 5 is not
// in the list, a space is not hex, and five digits do not fit a four-digit code. Each problem is
// placed at the field's first digit, 1, 11 and 15.
TEST(ZoneRecord, CheckNamesFieldsThatCannotBeEncoded) {
    ZoneRecord zone;
    EXPECT_TRUE(Check(zone).empty());
    zone.circuitType = 5;
    zone.alarmCode = "11 0";
    zone.restoreCode = "31300";
    const std::vector<RecordProblem> expected = {
        {ProblemKind::NotInList, "sComboBox_TY_SH", 1},
        {ProblemKind::NotHex, "sEdit_CID_TREVOGA", 11},
        {ProblemKind::TooLong, "sEdit_CID_RESTORE", 15},
    };
    EXPECT_EQ(Check(zone), expected);
}

}  // namespace
}  // namespace quorin::config
