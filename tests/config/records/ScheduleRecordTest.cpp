#include "config/records/ScheduleRecord.h"

#include "config/RecordArrays.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace quorin::config {
namespace {

TEST(ScheduleRecord, HourAndMinuteEditsTakeExactlyTwoDigits) {
    struct Case {
        std::string_view typed;
        std::optional<std::uint8_t> stored;
    };
    const Case cases[] = {
        {"7", 0},      // one digit leaves the byte 0
        {"07", 0x07},  //
        {"23", 0x17},  // a plain number, not digit text
        {"20", 0x14},
        {"99", 99},  // no range check
        {"00", 0},
        {"", 0},
        {"123", 0},
        {"ab", std::nullopt},  // two characters that are not digits: the record keeps its content
        {"7 ", std::nullopt},
        {"-1", std::nullopt},
        {"ї7", std::nullopt},  // two characters, one of them two bytes in UTF-8
        {"ї", 0},              // one character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeFromEdit(c.typed), c.stored) << c.typed;
    }
}

TEST(ScheduleRecord, HourAndMinuteShowWithAtLeastTwoDigits) {
    struct Case {
        std::uint8_t value;
        std::string_view shown;
        std::uint8_t storedBack;
    };
    const Case cases[] = {
        {0x14, "20", 0x14}, {7, "07", 7},   {0, "00", 0},
        {59, "59", 59},     {99, "99", 99}, {100, "100", 0},  // three digits cannot be stored back
        {255, "255", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeText(c.value), c.shown) << int{c.value};
        ScheduleRecord schedule;
        schedule.hour = c.value;
        schedule.minute = c.value;
        const ScheduleRecord back = AsShownOnPage(schedule);
        EXPECT_EQ(back.hour, c.storedBack) << int{c.value};
        EXPECT_EQ(back.minute, c.storedBack) << int{c.value};
    }
}

TEST(ScheduleRecord, Layout) {
    ScheduleRecord schedule;
    schedule.enabled = true;
    schedule.skipDuringAirRaidAlert = true;
    schedule.days = 0x41;  // Monday and Sunday
    schedule.hour = *TimeFromEdit("23");
    schedule.minute = *TimeFromEdit("07");
    schedule.eventCode = "1412";
    const std::string stored = Encode(schedule);
    EXPECT_EQ(stored, "0341170714120000");
    EXPECT_EQ(DecodeSchedule(stored).fields, schedule);
    const std::vector<FieldText> expected = {
        {"Ss_bit_On", "1"},        {"Ss_bit_Zephyra", "1"},   {"sCheckBox_SHED_0..6", "1, 7"},
        {"AdvEdit_SHE_HOU", "23"}, {"AdvEdit_SHE_MIN", "07"}, {"sEdit_EvShedul", "1412"},
    };
    EXPECT_EQ(Describe(schedule, 0, Language::Ukrainian), expected);
}

TEST(ScheduleRecord, DefaultIsDisabledAtMidnightWithCode1412) {
    const auto schedule = DecodeSchedule(DefaultEntry(ArrayId::RAM_SHEDULS, 23));
    EXPECT_TRUE(schedule.ok());
    EXPECT_EQ(schedule.fields, ScheduleRecord{});
    EXPECT_FALSE(schedule.fields.enabled);
    EXPECT_EQ(schedule.fields.days, 0);
    EXPECT_EQ(TimeText(schedule.fields.hour), "00");
    EXPECT_EQ(schedule.fields.eventCode, "1412");
    // Bits 2-7 of the flags, bit 7 of the days and bytes 6-7 belong to no control.
    EXPECT_EQ(Encode(DecodeSchedule("FFFF0A0B1412FFFF").fields), "037F0A0B14120000");
}

}  // namespace
}  // namespace quorin::config
