#include "common/HexText.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quorin {
namespace {

TEST(HexText, ByteSumIsLowByteOfPairSum) {
    struct Case {
        std::string_view hex;
        std::string_view sum;
    };
    const Case cases[] = {
        {"10000000", "10"}, {"0102030405", "0F"},
        {"FFF1", "F0"},                     // 0xFF + 0xF1 = 0x1F0: only the low byte counts
        {"ff01", "00"},                     // lower-case digits are read too
        {"", "00"},         {"0A0", "0A"},  // a trailing single digit is ignored
        {"0AZZ", "0A"},                     // a pair that is not hex counts as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexByteSum(c.hex), c.sum) << c.hex;
    }
}

TEST(HexText, MidClampsToTheText) {
    struct Case {
        long from;
        long count;
        std::string_view expected;
    };
    const Case cases[] = {
        {1, 2, "AB"},        {3, 2, "CD"},  {0, 2, "AB"},  // before the first character counts as 1
        {-5, 3, "ABC"},      {5, 10, "EF"},                // cut at the end
        {6, 1, "F"},         {7, 1, ""},    {100, 1, ""},  // past the end
        {3, 0, ""},          {3, -1, ""},                  // no or negative count
        {1, 1000, "ABCDEF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mid("ABCDEF", c.from, c.count), c.expected) << c.from << "," << c.count;
    }
    EXPECT_EQ(Mid("", 1, 5), "");
}

TEST(HexText, ParsesAndFormats) {
    EXPECT_EQ(HexByte(0x0A), "0A");
    EXPECT_EQ(HexWord(0x0880), "0880");
    EXPECT_EQ(ParseHexByte("x1F", 2), 0x1F);
    EXPECT_EQ(ParseHexByte("1F", 2), std::nullopt);  // second digit would be past the end
    EXPECT_EQ(ParseHexByte("1F", 0), std::nullopt);
    EXPECT_EQ(ParseHexNumber("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseHexNumber("100000000"), std::nullopt);
    EXPECT_EQ(ParseHexNumber(""), std::nullopt);
    EXPECT_EQ(HexToBytes("00FF7f"), std::string("\x00\xFF\x7F", 3));
    EXPECT_EQ(HexToBytes("ABC"), std::nullopt);
    EXPECT_EQ(HexToBytes("0G"), std::nullopt);
    EXPECT_EQ(BytesToHex(std::string("\x00\xFF\x7F", 3)), "00FF7F");
}

}  // namespace
}  // namespace quorin
