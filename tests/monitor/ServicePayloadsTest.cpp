// The service commands' payloads and the lists whose positions they carry.

#include <gtest/gtest.h>

#include "monitor/ServicePayloads.h"

namespace quorin {
namespace {

// The payload is 004F, then day, month, two-digit year, hour, minute and second written as decimal
// digits, then a weekday byte with one bit per day: Monday 01, doubling up to Saturday 20 and
// Sunday 40.
TEST(ClockPayload, DateTimeAndTheWeekdayBit) {
    struct Case {
        DateTime at;
        const char* payload;
    };
    const Case cases[] = {
        {{2025, 3, 2, 14, 7, 31}, "004F02032514073140"},   // Sunday
        {{2025, 3, 3, 0, 0, 0}, "004F03032500000001"},     // Monday
        {{2025, 3, 4, 23, 59, 59}, "004F04032523595902"},  // Tuesday
        {{2025, 3, 5, 9, 5, 1}, "004F05032509050104"},     // Wednesday
        {{2025, 3, 6, 12, 0, 0}, "004F06032512000008"},    // Thursday
        {{2025, 3, 7, 12, 0, 0}, "004F07032512000010"},    // Friday
        {{2025, 3, 8, 12, 0, 0}, "004F08032512000020"},    // Saturday
        {{2000, 1, 1, 0, 0, 0}, "004F01010000000020"},     // Saturday
        {{2099, 12, 31, 23, 59, 59}, "004F31129923595908"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockPayload(c.at), c.payload) << c.payload;
}

TEST(ClockPayload, LeapDay) {
    // 29 February 2024 was a Thursday.
    EXPECT_EQ(ClockPayload({2024, 2, 29, 8, 30, 0}), "004F29022408300008");
    // WeekdayByte works from the date alone; Thursday is 08.
    EXPECT_EQ(WeekdayByte(2024, 2, 29), "08");
}

// Each case breaks one field (29 February in a non-leap year, month 0 or 13, 31 April, day 0, hour
// 24 or -1, minute or second 60), and the result is nullopt.
TEST(ClockPayload, ADateOrTimeThatDoesNotExistIsRefused) {
    const DateTime cases[] = {
        {2025, 2, 29, 12, 0, 0}, {2025, 13, 1, 12, 0, 0}, {2025, 0, 1, 12, 0, 0},
        {2025, 4, 31, 12, 0, 0}, {2025, 1, 0, 12, 0, 0},  {2025, 1, 1, 24, 0, 0},
        {2025, 1, 1, 12, 60, 0}, {2025, 1, 1, 12, 0, 60}, {2025, 1, 1, -1, 0, 0},
    };
    for (const DateTime& at : cases) {
        EXPECT_FALSE(ClockPayload(at).has_value())
            << at.year << "-" << at.month << "-" << at.day << " " << at.hour << ":" << at.minute
            << ":" << at.second;
    }
}

// The payload is 003E, then the zone as a hex byte (12 gives 0C, 64 gives 40), then a code for the
// value: 0 gives 00, 1 gives 31, and so on up to 7, which gives 6D.
TEST(ZoneResistance, ZoneByteAndValueCode) {
    struct Case {
        int zone;
        int value;
        const char* payload;
    };
    const Case cases[] = {
        {0, 0, "003E0000"},  {12, 7, "003E0C6D"}, {1, 1, "003E0131"}, {2, 2, "003E0249"},
        {3, 3, "003E034C"},  {4, 4, "003E0458"},  {5, 5, "003E055B"}, {6, 6, "003E066A"},
        {64, 0, "003E4000"}, {16, 3, "003E104C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoneResistancePayload(c.zone, c.value), c.payload) << c.payload;
    // Zones outside 0-64 and values outside 0-7 produce no payload.
    for (const auto& [zone, value] : {std::pair{65, 0}, {-1, 0}, {0, 8}, {0, -1}})
        EXPECT_FALSE(ZoneResistancePayload(zone, value).has_value()) << zone << "/" << value;
}

TEST(ZoneResistance, ListItems) {
    // Item 0 is the all-zones entry, 1-64 show their number, and anything past 64 is empty.
    EXPECT_EQ(ZoneListItem(0, Language::Ukrainian), "ВСІ зони");
    EXPECT_EQ(ZoneListItem(0, Language::English), "All zones");
    EXPECT_EQ(ZoneListItem(1, Language::English), "1");
    EXPECT_EQ(ZoneListItem(64, Language::Ukrainian), "64");
    EXPECT_EQ(ZoneListItem(65, Language::Ukrainian), "");
    const auto values = ResistanceValues();
    // Eight entries, one for each value 0-7 that ZoneResistancePayload accepts.
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values[0].ukrainian, "Поміряне");
    EXPECT_EQ(values[0].english, "Actual");
    EXPECT_EQ(values[3].ukrainian, "2,2 kOm");
    EXPECT_EQ(values[7].ukrainian, "5.6 kOm");
}

// Only a leading 0000 is refused; the same digits later in the ID are accepted.
TEST(Detectors, IdBeginningWith0000IsRefused) {
    struct Case {
        const char* id;
        bool refused;
    };
    const Case cases[] = {
        {"00007A3C91E5", true},  {"000000000000", true},  {"0000", true},
        {"00017A3C91E5", false}, {"7A3C91E50000", false}, {"4F2A19000001", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectorIdRefused(c.id), c.refused) << c.id;
    // The delete payload is 004E02 followed by the ID.
    EXPECT_EQ(DeleteDetectorPayload("4F2A19000001"), "004E024F2A19000001");
    EXPECT_TRUE(DetectorIdRefused(kEmptyDetectorId));
}

// For Combi the sensitivity (0-11) is sent as a code byte (4 gives 05, 10 gives 14, 11 gives 18),
// while the other types send it as given; mode24 is sent as given, with Combi taking 0-7 and Door
// refusing 2.
TEST(Detectors, ParametersPayloadByType) {
    struct Case {
        DetectorType type;
        int sensitivity;
        int mode24;
        std::optional<std::string> payload;
    };
    const Case cases[] = {
        {DetectorType::Combi, 10, 0, "004E044F2A191400"},
        {DetectorType::Combi, 0, 7, "004E044F2A190007"},
        {DetectorType::Combi, 11, 3, "004E044F2A191803"},
        {DetectorType::Combi, 4, 1, "004E044F2A190501"},
        {DetectorType::Motion, 2, 1, "004E044F2A190201"},
        {DetectorType::Door, 0, 0, "004E044F2A190000"},
        {DetectorType::Glass, 1, 1, "004E044F2A190101"},
        {DetectorType::Motion, 3, 0, std::nullopt},
        {DetectorType::Door, 0, 2, std::nullopt},
        {DetectorType::Combi, 12, 0, std::nullopt},
        {DetectorType::Combi, 0, 8, std::nullopt},
        {DetectorType::Glass, -1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const DetectorParameters p{"4F2A19", c.type, c.sensitivity, c.mode24};
        EXPECT_EQ(DetectorParametersPayload(p), c.payload)
            << static_cast<int>(c.type) << " " << c.sensitivity << " " << c.mode24;
    }
    // The ID goes as typed, whatever its length.
    EXPECT_EQ(DetectorParametersPayload({"AB", DetectorType::Motion, 1, 0}), "004E04AB0100");
}

// Each combined code is the motion level (low 0, normal 1, high 2, off 0x10) plus four times the
// glass level (low or min 0, normal 1, high or max 2), as the item's own words say.
TEST(Detectors, CombinedSensitivityCodesFollowTheirItems) {
    // Reads the word after the key and maps it through the table; an unknown word records a
    // failure and returns -1, so the sum check fails as well.
    const auto level = [](std::string_view item, std::string_view key) {
        const auto at = item.find(key);
        EXPECT_NE(at, std::string_view::npos) << item;
        const std::string_view value = item.substr(at + key.size());
        for (const auto& [word, n] : {std::pair<std::string_view, int>{"off", 0x10},
                                      {"low", 0},
                                      {"min", 0},
                                      {"nornal", 1},
                                      {"normal", 1},
                                      {"high", 2},
                                      {"max", 2}}) {
            if (value.substr(0, word.size()) == word)
                return n;
        }
        ADD_FAILURE() << item;
        return -1;
    };
    const auto codes = CombiSensitivities();
    // Twelve codes, matching the Combi sensitivities 0-11 that the payload accepts.
    ASSERT_EQ(codes.size(), 12u);
    for (const CombiSensitivity& c : codes) {
        const int motion = level(c.item, "Motion=");
        const int glass = level(c.item, "Glass=");
        // For example, an item reading Motion=off with Glass=normal must carry 0x10 + 4 = 0x14.
        EXPECT_EQ(c.code, motion + 4 * glass) << c.item;
    }
    // Eight items, matching the Combi mode24 values 0-7.
    EXPECT_EQ(CombiMode24Items().size(), 8u);
    EXPECT_EQ(CombiMode24Items().front(), "24 Motion=off, Glass=off, 24 Glass=off");
    EXPECT_EQ(CombiMode24Items().back(), "24 Motion=on, Glass=on, 24 Glass=on");
    EXPECT_EQ(DetectorTypes()[3].item, "Сombi Protect");
}

TEST(ServicePage, PayloadsAsTypedAndTheDataOfTheAnswer) {
    EXPECT_EQ(ServiceReadPayload("02", "0001"), "000A020001");
    EXPECT_EQ(ServiceWritePayload("0100", "0100"), "000B01000100");
    // The data is what lies between the seven-character header and the two characters before the
    // final ';'.
    EXPECT_EQ(ServiceReadData("p00000A3F6047;"), "3F60");
    // With nothing in between, or with an answer too short or empty, the result is an empty
    // string, not a failure.
    EXPECT_EQ(ServiceReadData("p00000A47;"), "");
    EXPECT_EQ(ServiceReadData("p0;"), "");
    EXPECT_EQ(ServiceReadData(""), "");
}

}  // namespace
}  // namespace quorin
