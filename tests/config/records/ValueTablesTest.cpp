/*
 * Tests the fixed value lists behind the combo boxes, in Ukrainian and English, and the table of
 * zone algorithms. Every list item's value equals its index and both its texts start with "value -
 * "; ItemText returns nullopt outside a list while ValueText falls back to the bare number. Zone
 * algorithms are found by position and by byte code, and both lookups must return the same table
 * entry, so their codes must stay distinct.
 */
#include "config/records/ValueTables.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace quorin::config {
namespace {

TEST(ValueTables, ListsHaveTheirItemCountsAndAreNumberedByValue) {
    struct Case {
        ValueList list;
        std::size_t items;
        // Tested by whether the first item's two texts differ; every list here has English texts
        // of its own.
        bool english;  // has English texts of its own
    };
    const Case cases[] = {
        {ValueList::CircuitType, 5, true},       {ValueList::OutputType, 44, true},
        {ValueList::UserType, 9, true},          {ValueList::UserAction, 15, true},
        {ValueList::NotificationType, 5, true},  {ValueList::ExpanderType, 4, true},
        {ValueList::WirelessSystem, 5, true},    {ValueList::XrxDetectorType, 10, true},
        {ValueList::AjaxDetectorType, 23, true},
    };
    for (const Case& c : cases) {
        const auto items = Items(c.list);
        // ASSERT stops before the loop would index past a list shorter than expected.
        ASSERT_EQ(items.size(), c.items) << static_cast<int>(c.list);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string prefix = std::to_string(i) + " - ";
            EXPECT_EQ(items[i].value, static_cast<int>(i));
            EXPECT_TRUE(items[i].uk.starts_with(prefix)) << items[i].uk;
            EXPECT_TRUE(items[i].en.starts_with(prefix)) << items[i].en;
        }
        EXPECT_EQ(items[0].uk != items[0].en, c.english) << static_cast<int>(c.list);
    }
}

TEST(ValueTables, ItemTextsInBothLanguages) {
    struct Case {
        ValueList list;
        int value;
        std::string_view uk;
        std::string_view en;
    };
    const Case cases[] = {
        {ValueList::CircuitType, 4, "4 - EOLT (Кінц. Резист.+Тампер)",
         "4 - EOLT (Resistor+Tamper)"},
        {ValueList::OutputType, 0, "0 - Не використовується", "0 - Not used"},
        {ValueList::OutputType, 1, "1 - Тривога групи 1", "1 - Alarm group 1"},
        {ValueList::OutputType, 8, "8 - Тривога групи 8", "8 - Alarm group 8"},
        {ValueList::OutputType, 11, "11 - Світлодіод групи 1", "11 - LED group 1"},
        {ValueList::OutputType, 18, "18 - Світлодіод групи 8", "18 - LED group 8"},
        {ValueList::OutputType, 21, "21 - Світлодіод тип2 групи 1", "21 - LED type2 group 1"},
        {ValueList::OutputType, 28, "28 - Світлодіод тип2 групи 8", "28 - LED type2 group 8"},
        {ValueList::OutputType, 31, "31 - Готовий, Група 1", "31 - Ready, group 1"},
        {ValueList::OutputType, 38, "38 - Готовий, Група 8", "38 - Ready, group 8"},
        {ValueList::OutputType, 19, "19 - На охороні всі групи", "19 - Armed all groupes"},
        {ValueList::OutputType, 43, "43 - Тривога в зонах по AND", "43 - Alarm in zones by AND"},
        {ValueList::UserType, 5, "5 - телефон/ПЦС", "5 - telephone/CMS"},
        {ValueList::UserAction, 13, "13 - другий рівень доступу", "13 - level of Access 2"},
        {ValueList::NotificationType, 0, "0 - не викор.", "0 - not used"},
        {ValueList::NotificationType, 2, "2 - голос", "2 - voice"},
        {ValueList::ExpanderType, 3, "3 - XRF-6", "3 - XRF-6"},
        {ValueList::AjaxDetectorType, 13, "13 - ", "13 - "},
        {ValueList::AjaxDetectorType, 19, "19 - ", "19 - "},
        {ValueList::AjaxDetectorType, 20, "20 - Звуковой извещатель — сирена",
         "20 - Sounder — siren"},
        {ValueList::XrxDetectorType, 1, "1 - Магнітоконтакт", "1 - Magnetic contact"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemText(c.list, c.value, Language::Ukrainian), c.uk);
        EXPECT_EQ(ItemText(c.list, c.value, Language::English), c.en);
    }
    // Value 44 is one past the last output type, and -1 is before the first.
    EXPECT_EQ(ItemText(ValueList::OutputType, 44, Language::Ukrainian), std::nullopt);
    EXPECT_EQ(ItemText(ValueList::CircuitType, -1, Language::Ukrainian), std::nullopt);
    // 200 is in no user type item, so only the number is shown.
    EXPECT_EQ(ValueText(ValueList::UserType, 200, Language::English), "200");
}

TEST(ValueTables, ZoneAlgorithmsHaveDistinctCodesAndTheirDefaultCodes) {
    // The pointer comparisons below need this to be a view of the same table the lookups search,
    // not a copy.
    const auto algorithms = ZoneAlgorithms();
    ASSERT_EQ(algorithms.size(), 14u);
    std::set<int> codes;
    for (std::size_t i = 0; i < algorithms.size(); ++i) {
        EXPECT_EQ(algorithms[i].position, static_cast<int>(i));
        // insert returns false in second for a code already seen, so a duplicate fails here.
        EXPECT_TRUE(codes.insert(algorithms[i].code).second) << algorithms[i].uk;
        EXPECT_EQ(AlgorithmByCode(algorithms[i].code), &algorithms[i]);
        EXPECT_EQ(AlgorithmAtPosition(static_cast<int>(i)), &algorithms[i]);
    }
    struct Case {
        int position;
        std::uint8_t code;
        std::string_view en;
        std::string_view alarm;
        std::string_view restore;
    };
    // Position 5 has "0000" for both its alarm and restore codes.
    const Case cases[] = {
        {1, 0x90, "1 - Corridor", "1132", "3132"},
        {2, 0x0F, "2 - Alarm button", "1122", "3122"},
        {5, 0x23, "5 - Impulse control", "0000", "0000"},
        {10, 0x54, "10 - Pull Station", "1115", "3115"},
        {12, 0x94, "12 - Fire KVT-8 RL", "1110", "3110"},
        {13, 0x21, "13 - Arming", "1409", "3409"},
    };
    for (const Case& c : cases) {
        const ZoneAlgorithm* algorithm = AlgorithmAtPosition(c.position);
        ASSERT_NE(algorithm, nullptr);
        EXPECT_EQ(algorithm->code, c.code);
        EXPECT_EQ(algorithm->en, c.en);
        EXPECT_EQ(algorithm->alarmCode, c.alarm);
        EXPECT_EQ(algorithm->restoreCode, c.restore);
    }
    // 14 is one past the last of the 14 positions.
    EXPECT_EQ(AlgorithmAtPosition(14), nullptr);
    EXPECT_EQ(AlgorithmAtPosition(-1), nullptr);
    // 0x41 is the code of no algorithm, so the lookup returns nullptr.
    EXPECT_EQ(AlgorithmByCode(0x41), nullptr);
}

}  // namespace
}  // namespace quorin::config
