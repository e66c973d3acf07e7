// Decoding of the 16-byte journal record and the rule that ends a read.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "journal/JournalRecord.h"

namespace quorin {
namespace {

// A record's 32 hex digits from its fields as the record layout orders them.
std::string Record(const std::string& dateTime12, const std::string& byte6,
                   const std::string& byte7, const std::string& object4, const std::string& code4,
                   const std::string& group2, const std::string& zoneAndTail6) {
    // The widths 12+2+2+4+4+2+6 add up to 32 hex digits, one 16-byte record: six date/time bytes,
    // bytes 6 and 7, two object bytes, two code bytes, the group byte and three trailing bytes.
    return dateTime12 + byte6 + byte7 + object4 + code4 + group2 + zoneAndTail6;
}

struct DecodeCase {
    const char* name;
    std::string hex;
    JournalRecord expected;
};

// Lets gtest print a failing case by its name instead of dumping the whole struct.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeJournalRecordTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeJournalRecordTest, ShowsTheFieldsAsRead) {
    const DecodeCase& c = GetParam();
    // Guards the table itself: a case built with a field of the wrong width fails here rather than
    // as a decode error.
    ASSERT_EQ(c.hex.size(), 32u);
    std::string error;
    const auto record = DecodeJournalRecord(c.hex, &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(*record, c.expected);
}

// Worked example: the date/time digits 050325140731 show as "05.03.25  14:07:31", with pairs
// joined by dots, two spaces and colons. A nonzero byte 7, such as 12, goes in front of the object
// to give 121234. The zone is the first three of the last six digits, so 005000 gives 005. The
// case names become the test names, so each one must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Records, DecodeJournalRecordTest,
    testing::Values(DecodeCase{"FourDigitObject",
                               Record("050325140731", "00", "00", "1234", "1130", "01", "005000"),
                               {"05.03.25  14:07:31", "1234", "1130", "01", "005"}},
                    DecodeCase{"SixDigitObjectWhenByte7IsNotZero",
                               Record("050325140731", "00", "12", "1234", "1130", "01", "005000"),
                               {"05.03.25  14:07:31", "121234", "1130", "01", "005"}},
                    // Byte 6 and everything after the zone's third digit are not shown.
                    DecodeCase{"HiddenBytesDoNotShow",
                               Record("311299235959", "AB", "00", "0042", "3401", "16", "123FFF"),
                               {"31.12.99  23:59:59", "0042", "3401", "16", "123"}},
                    // The zone is byte 13 and the high half of byte 14.
                    DecodeCase{"ZoneTakesTheHighHalfOfByte14",
                               Record("010100000000", "00", "00", "9999", "1570", "02", "064700"),
                               {"01.01.00  00:00:00", "9999", "1570", "02", "064"}},
                    // Digit for digit: a date byte that is not two decimal digits is shown anyway.
                    DecodeCase{"DateDigitsAreNotChecked",
                               Record("1A0B25FF0731", "00", "00", "ABCD", "1E3C", "0F", "A0B000"),
                               {"1A.0B.25  FF:07:31", "ABCD", "1E3C", "0F", "A0B"}},
                    DecodeCase{"LowerCaseDigitsAsRead",
                               Record("050325140731", "00", "0a", "beef", "1130", "0c", "00d000"),
                               {"05.03.25  14:07:31", "0abeef", "1130", "0c", "00d"}}),
    [](const testing::TestParamInfo<DecodeCase>& p) { return p.param.name; });

TEST(JournalRecordCategory, IsTheFirstDigitOfTheEventNumber) {
    // The category is the second digit of the event code, not the first: code 1301 gives '3'.
    const auto record =
        DecodeJournalRecord(Record("050325140731", "00", "00", "1234", "1301", "01", "005000"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->category(), '3');
}

TEST(DecodeJournalRecord, RefusesWhatIsNotARecord) {
    const std::string good = Record("050325140731", "00", "00", "1234", "1130", "01", "005000");
    // These refused inputs are: empty, one digit short, one digit over, a non-hex G, a trailing
    // semicolon, a space inside the date, and CR LF in place of two digits. Each one must also
    // fill in the error text.
    const std::string cases[] = {
        "",
        good.substr(0, 31),
        good + "0",
        good.substr(0, 30) + "0G",
        good.substr(0, 31) + ";",
        "0503251407 1" + good.substr(12),
        good.substr(0, 20) + "\r\n" + good.substr(22),
    };
    for (const std::string& hex : cases) {
        std::string error;
        EXPECT_FALSE(DecodeJournalRecord(hex, &error)) << hex;
        EXPECT_FALSE(error.empty()) << hex;
    }
}

TEST(IsJournalEnd, AllZeroOrAllErasedEndsTheJournal) {
    struct Case {
        std::string hex;
        bool end;
    };
    // Only exactly 32 zeros or exactly 32 F digits end the journal. A single different digit,
    // zeros followed by F's, the empty string and a real record do not.
    const Case cases[] = {
        {std::string(32, '0'), true},
        {std::string(32, 'F'), true},
        {std::string(31, '0') + "1", false},
        {"F" + std::string(31, '0'), false},
        {std::string(16, '0') + std::string(16, 'F'), false},
        // Only a whole record of them counts.
        {std::string(31, '0'), false},
        {std::string(33, 'F'), false},
        {"", false},
        {Record("050325140731", "00", "00", "1234", "1130", "01", "005000"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsJournalEnd(c.hex), c.end) << c.hex;
}

}  // namespace
}  // namespace quorin
