/*
 * Tests the 16-byte user record: type, options, action, targets, a password digit count in byte 6
 * with the digits after it, and type data in characters 15-32. Encode writes only the data of the
 * current type, so the key code, phone, zone and schedule share the same characters. Describe's
 * entry for the targets byte and TargetsCaption change with the action. Check reports values that
 * no list offers and non-hex password text, naming the control and the character where the value
 * starts.
 */
#include "config/records/UserRecord.h"

#include "common/HexText.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorin::config {
namespace {

// Type 2, action 1 and targets 0x01 make every encoded record here start "02000101".
UserRecord PasswordUser(std::string password) {
    UserRecord user;
    user.type = 2;
    user.action = 1;
    user.targets = 0x01;
    user.password = std::move(password);
    return user;
}

// "1234" becomes 01 02 03 04 from byte 7, with 04 in byte 6; nine digits fill bytes 7-15, so a
// tenth is cut.
TEST(UserRecord, PasswordIsDigitPairsWithItsLengthInByte6) {
    struct Case {
        std::string_view password;
        std::string_view stored;
        std::string_view shown;
    };
    const Case cases[] = {
        {"1234",
         "02000101000004"
         "01020304"
         "0000000000",
         "1234"},
        {"0000",
         "02000101000004"
         "00000000"
         "0000000000",
         "0000"},
        {"",
         "02000101000000"
         "000000000000000000",
         ""},
        {"123456789",
         "02000101000009"
         "010203040506070809",
         "123456789"},
        {"1234567890",
         "02000101000009"
         "010203040506070809",
         "123456789"},  // cut at 9
    };
    for (const Case& c : cases) {
        const std::string stored = Encode(PasswordUser(std::string(c.password)));
        EXPECT_EQ(stored, c.stored) << c.password;
        // Character offset 13 from zero begins byte 6, so this reads the stored digit count.
        EXPECT_EQ(ParseHexByte(stored, 13), std::string_view(c.shown).size()) << c.password;
        const auto back = DecodeUser(stored);
        EXPECT_TRUE(back.ok()) << c.password;
        EXPECT_EQ(back.fields.password, c.shown) << c.password;
    }
}

// Decoding shows as many digits as byte 6 says, as far as the record goes.
TEST(UserRecord, PasswordShowsAsManyDigitsAsByte6Says) {
    struct Case {
        std::string_view stored;
        std::string_view shown;
        bool ok;
    };
    // A count of 0C asks for twelve digits where nine exist, and a count of 4 over only two pairs
    // gives "12"; both still decode what they can but fail ok().
    const Case cases[] = {
        {"02000000000000"
         "010203040506070809",
         "", true},  // byte 6 = 0: nothing
        {"02000000000002"
         "010203040506070809",
         "12", true},
        {"0200000000000C"
         "010203040506070809",
         "123456789", false},  // past the record's end
        {"02000000000004"
         "0102",
         "12", false},  // short record
    };
    for (const Case& c : cases) {
        const auto user = DecodeUser(c.stored);
        EXPECT_EQ(user.fields.password, c.shown) << c.stored;
        EXPECT_EQ(user.ok(), c.ok) << c.stored;
    }
}

// Type data is the last 18 characters: types 3 and 7 read a key code, type 5 a phone, types 4 and
// 8 a zone from the first byte (0x40 is 64), type 6 a schedule (0x18 is 24), and types 0 and 1
// nothing.
TEST(UserRecord, TypeDataFollowsTheType) {
    struct Case {
        std::uint8_t type;
        std::string_view data;  // characters 15-32
        std::string_view key;
        std::string_view phone;
        int zone;
        int schedule;
    };
    // Trailing zero pairs are dropped from key code and phone, as "0A1B2C" and "380506459564"
    // show, and Encode restores them.
    const Case cases[] = {
        {3, "0A1B2C000000000000", "0A1B2C", "", 0, 0},
        {7, "123456789012345678", "123456789012345678", "", 0, 0},
        {5, "380506459564000000", "", "380506459564", 0, 0},
        {4, "400000000000000000", "", "", 64, 0},
        {8, "090000000000000000", "", "", 9, 0},
        {6, "180000000000000000", "", "", 0, 24},
        {0, "000000000000000000", "", "", 0, 0},
        {1, "000000000000000000", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        // Two type characters, ten fixed characters and "00" as an empty password count make the
        // 14 characters before the data.
        const std::string stored = HexByte(c.type) + "0001000000" + "00" + std::string(c.data);
        const auto user = DecodeUser(stored);
        EXPECT_TRUE(user.ok()) << stored;
        EXPECT_EQ(user.fields.keyCode, c.key) << stored;
        EXPECT_EQ(user.fields.phone, c.phone) << stored;
        EXPECT_EQ(user.fields.zone, c.zone) << stored;
        EXPECT_EQ(user.fields.schedule, c.schedule) << stored;
        EXPECT_EQ(Encode(user.fields), stored);
    }
}

// With type 4 only zone 12 (0C) is written, and even the password count stays 00; switching to
// type 5 writes only the phone.
TEST(UserRecord, OnlyTheTypesDataIsStored) {
    UserRecord user;
    user.type = 4;
    user.zone = 12;
    user.password = "1234";
    user.keyCode = "ABCDEF";
    user.phone = "380";
    user.schedule = 3;
    EXPECT_EQ(Encode(user),
              "04000000000000"
              "0C"
              "0000000000000000");
    user.type = 5;
    EXPECT_EQ(Encode(user),
              "05000000000000"
              "380000000000000000");
}

// With action 8 byte 3 is one number, so 0x15 shows as "21"; other actions read it as a mask, bits
// 0, 2 and 4 giving "1, 3, 5".
TEST(UserRecord, ByteThreeIsChannelForActionEightAndAMaskOtherwise) {
    struct Case {
        std::uint8_t action;
        std::string_view field;
        std::string_view text;
        std::string_view caption;
    };
    const Case cases[] = {
        {8, "sComboBox_UsCrNoCh", "21", "Групи"},
        {1, "sCheckBox_User_BIT_0..7", "1, 3, 5", "Групи"},
        {9, "sCheckBox_User_BIT_0..7", "1, 3, 5", "Виходи (1=BELL,2=PG1,3=PG2,4=PG3,5=R.)"},
        {11, "sCheckBox_User_BIT_0..7", "1, 3, 5", "Виходи (1=BELL,2=PG1,3=PG2,4=PG3,5=R.)"},
        {12, "sCheckBox_User_BIT_0..7", "1, 3, 5", "Групи"},
    };
    for (const Case& c : cases) {
        UserRecord user;
        user.type = 2;
        user.action = c.action;
        user.targets = 0x15;
        const auto fields = Describe(user, 0, Language::Ukrainian);
        EXPECT_EQ(fields[2], (FieldText{c.field, std::string(c.text)})) << int{c.action};
        // Actions 9, 10 and 11 caption the targets as outputs; 1, 8 and 12 as groups.
        EXPECT_EQ(TargetsCaption(c.action, Language::Ukrainian), c.caption);
    }
    EXPECT_EQ(TargetsCaption(10, Language::English), "Outputs (1=BELL,2=PG1,3=PG2,4=PG3,5=R.)");
    EXPECT_EQ(TargetsCaption(8, Language::English), "Groups");
}

TEST(UserRecord, OptionsNumberAndTexts) {
    // Options 07 set the three flags, action 0D is 13 and targets are 03.
    const auto user = DecodeUser("02070D03000000000000000000000000");
    EXPECT_TRUE(user.fields.underDuress && user.fields.cancelsGroupDelay &&
                user.fields.sendsActionEvent);
    // With 6 as the second argument the reported number is 7, and Describe with 6 shows the same
    // "7".
    EXPECT_EQ(AsShownOnPage(user.fields, 6).reportedNumber, 7);
    const auto fields = Describe(user.fields, 6, Language::English);
    EXPECT_EQ(fields[0].text, "2 - password from the keyboard");
    EXPECT_EQ(fields[1].text, "13 - level of Access 2");
    EXPECT_EQ(fields[3], (FieldText{"sComboBox_UserZonePzn", "7"}));
    EXPECT_EQ(Encode(user.fields), "02070D03000000000000000000000000");
}

TEST(UserRecord, CheckReportsValuesNoListOffers) {
    UserRecord user;
    user.type = 9;
    user.action = 15;
    // Type 9 and action 15 lie past the 9- and 15-item lists; positions 1 and 5 are where the type
    // and action bytes start.
    EXPECT_EQ(Check(user), (std::vector<RecordProblem>{
                               {ProblemKind::NotInList, "sComboBox_UserType", 1},
                               {ProblemKind::NotInList, "sComboBox_UserAccess", 5},
                           }));
    user = {};
    user.type = 4;
    // Zone 64 decodes, but 65 is not offered, and position 15 starts the type data.
    user.zone = 65;
    EXPECT_EQ(Check(user), (std::vector<RecordProblem>{
                               {ProblemKind::NotInList, "sComboBox_UNZ", 15},
                           }));
    user = PasswordUser("12x4");
    // The password sits in the type-data characters, so its non-hex "x" is reported from position
    // 15 too.
    EXPECT_EQ(Check(user), (std::vector<RecordProblem>{
                               {ProblemKind::NotHex, "sEdit_UserPass", 15},
                           }));
}

}  // namespace
}  // namespace quorin::config
