#include "config/records/DigitPairs.h"
#include "config/records/DigitText.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quorin::config {
namespace {

TEST(DigitText, FieldIsCutUpperCasedAndFilledWithZeros) {
    struct Case {
        std::string_view typed;
        int width;
        std::string_view field;
    };
    const Case cases[] = {
        {"1130", 4, "1130"},
        {"113", 4, "1130"},  // a short code never pulls foreign characters in
        {"", 4, "0000"},
        {"11302", 4, "1130"},  // the store copies exactly the field's width
        {"0a1b2c", 12, "0A1B2C000000"},
        {"A", 1, "A"},
        {"A05", 3, "A05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DigitTextField(c.typed, c.width), c.field) << c.typed << " in " << c.width;
    }
}

TEST(DigitText, TrailingZeroPairsAreNotShown) {
    struct Case {
        std::string_view stored;
        std::string_view shown;
    };
    const Case cases[] = {
        {"380506459564", "380506459564"},
        {"3805064595000000", "3805064595"},
        {"0A1B2C000000", "0A1B2C"},
        {"000000", ""},
        {"100000", "10"},
        {"010000000000", "01"},      // a leading zero digit stays
        {"123450000000", "123450"},  // pairs are bytes: the last "50" is kept whole
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutTrailingZeroPairs(c.stored), c.shown) << c.stored;
    }
}

TEST(DigitPairs, OneCharacterPerByteAfterAZero) {
    struct Case {
        std::string_view chars;
        std::string_view hex;
        std::string_view back;
    };
    const Case cases[] = {
        {"380", "030800", "380"}, {"7", "07", "7"}, {"A38", "0A0308", "A38"},
        {"a38", "0A0308", "A38"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToDigitPairs(c.chars), c.hex) << c.chars;
        EXPECT_EQ(FromDigitPairs(c.hex), c.back) << c.hex;
    }
    EXPECT_EQ(FromDigitPairs("0A03080"), "A38");  // a lone last digit is no pair
    EXPECT_EQ(FromDigitPairs("1234"), "24");      // the shown character is the second of a pair
}

}  // namespace
}  // namespace quorin::config
