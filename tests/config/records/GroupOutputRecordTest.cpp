/*
 * Tests how group and output records are encoded to 32 hex characters and decoded back, and which
 * texts Describe gives their fields. Most cases set fields on a default record, compare Encode
 * with the expected text, then decode that text and compare the fields, which proves both
 * directions use the same positions. An edit keeps only bits and bytes that some field holds, so
 * encoding a decoded record can give different text. Output event codes are four-character slots
 * in one 32-character record, read by OutputEventCode and replaced by WithOutputEventCode.
 */
#include "config/records/GroupRecord.h"
#include "config/records/OutputRecord.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

namespace quorin::config {
namespace {

// Each case sets one field on a default record, so the expected text shows that field alone:
// armAfterWrite is 0x01 in the first byte, dependent 0x02, dependencyAnd 0x04,
// entryDelayWhenPartial 0x08 and imHomeMode 0x10.
TEST(GroupRecord, EachOptionIsItsOwnBit) {
    struct Case {
        std::string_view what;
        std::function<void(GroupRecord&)> set;
        std::string_view stored;
    };
    const Case cases[] = {
        {"arm after write", [](GroupRecord& g) { g.armAfterWrite = true; },
         "01000000000000000000000000000000"},
        {"dependent", [](GroupRecord& g) { g.dependent = true; },
         "02000000000000000000000000000000"},
        {"by AND", [](GroupRecord& g) { g.dependencyAnd = true; },
         "04000000000000000000000000000000"},
        {"entry delay when partial", [](GroupRecord& g) { g.entryDelayWhenPartial = true; },
         "08000000000000000000000000000000"},
        {"I'm home", [](GroupRecord& g) { g.imHomeMode = true; },
         "10000000000000000000000000000000"},
        {"times",
         [](GroupRecord& g) {
             // 30 is stored as 1E in the second byte and 255 as FF in the third, giving "001EFF"
             // at the start.
             g.exitSeconds = 30;
             g.entrySeconds = 255;
         },
         "001EFF00000000000000000000000000"},
        {"depends on groups 1 and 8", [](GroupRecord& g) { g.dependsOn = 0x81; },
         "00000081000000000000000000000000"},
    };
    for (const Case& c : cases) {
        GroupRecord group;
        c.set(group);
        EXPECT_EQ(Encode(group), c.stored) << c.what;
        // The decoded fields are compared with the record built by c.set, so decoding must read
        // each bit from the same place Encode wrote it.
        EXPECT_EQ(DecodeGroup(c.stored).fields, group) << c.what;
    }
}

TEST(GroupRecord, EditClearsBitsAndBytesNoControlCarries) {
    // The first byte FF decodes to all five options, but bits 5-7 and bytes 4-15 have no field, so
    // re-encoding gives 1F and zeros there.
    const auto group = DecodeGroup("FF1E0A03FFFFFFFFFFFFFFFFFFFFFFFF");
    EXPECT_TRUE(group.ok());
    EXPECT_EQ(Encode(group.fields), "1F1E0A03000000000000000000000000");
    // Describe lists the fields in this order; entrySeconds 0x0A shows as decimal "10", and
    // dependsOn 0x03 shows as "1, 2" because bit 0 is group 1.
    const std::vector<FieldText> expected = {
        {"sCheckBox_GR_OnArm", "1"}, {"_ee_gr_EnDep", "1"},
        {"_ee_gr_DepAND", "1"},      {"_ee_gr_InStayDel", "1"},
        {"_ee_gr_i_home", "1"},      {"sComboBox_GR_OUT", "30"},
        {"sComboBox_GR_VHID", "10"}, {"sCheckBox_DEP_GR_1..8", "1, 2"},
    };
    EXPECT_EQ(Describe(group.fields, 0, Language::Ukrainian), expected);
}

// The expected text traces as 29 (type 41), 0C (inverted bit 2 and pulsing bit 3), 0A, 05, four
// zero bytes, then the characters "1401", "1", "A05", "3401", "A", "AAA" at characters 17-32.
TEST(OutputRecord, ContactIdFieldsSitAtTheirCharacters) {
    OutputRecord output;
    output.type = 41;
    output.inverted = true;
    output.pulsing = true;
    output.activeSeconds = 10;
    output.onDelaySeconds = 5;
    output.activateEvent = "1401";
    output.activateGroup = "1";
    // A lower-case zone is stored upper-cased, so it decodes as "A05".
    output.activateZone = "a05";
    output.deactivateEvent = "3401";
    output.deactivateGroup = "A";
    output.deactivateZone = "AAA";
    const std::string stored = Encode(output);
    EXPECT_EQ(stored, "290C0A050000000014011A053401AAAA");

    const auto back = DecodeOutput(stored);
    EXPECT_TRUE(back.ok());
    EXPECT_EQ(back.fields.activateZone, "A05");
    EXPECT_EQ(back.fields.deactivateGroup, "A");
    // Item 1 is the type's list text; item 0 is the same caption OutputCaption(0) returns.
    EXPECT_EQ(Describe(back.fields, 0, Language::English)[1].text, "41 - Event Contact ID");
    EXPECT_EQ(Describe(back.fields, 0, Language::English)[0].text,
              "1 - BELL (Kvt.-6 - S1, Kvt.8 - OUT1)");
}

TEST(OutputRecord, OptionsAndUnsetBytes) {
    // Bits 4-7 of the options and bytes 4-7 belong to no control: an edit clears them.
    const auto output = DecodeOutput("01FF0000DEADBEEF0000000000000000");
    EXPECT_TRUE(output.ok());
    EXPECT_TRUE(output.fields.briefOnArming && output.fields.briefOnCode &&
                output.fields.inverted && output.fields.pulsing);
    EXPECT_EQ(Encode(output.fields), "010F0000000000000000000000000000");
    // The output type list has 44 items, values 0 to 43, so 0x2C fails to decode.
    EXPECT_FALSE(DecodeOutput("2C000000000000000000000000000000").ok());  // type 44: no item
}

// Captions exist for indices 0 to 7; 8 and -1 give an empty string.
TEST(OutputRecord, Captions) {
    EXPECT_EQ(OutputCaption(0), "1 - BELL (Kvt.-6 - S1, Kvt.8 - OUT1)");
    EXPECT_EQ(OutputCaption(5), "6 - PGM6 (Kvt. - PG2, Kvt.8 - FAULT)");
    EXPECT_EQ(OutputCaption(7), "8 - PGM8");
    EXPECT_EQ(OutputCaption(8), "");
    EXPECT_EQ(OutputCaption(-1), "");
}

// Code index i sits at characters 4*i to 4*i+3; index 7 fills the last four, where "3a3" becomes
// "3A30" after upper-casing and zero fill. Index 8 is past the record and leaves it unchanged, and
// the "1111" case shows a short record filled to 32 with zeros.
TEST(OutputRecord, SwitchEventCodesShareOneRecord) {
    const std::string zeros(32, '0');
    struct Case {
        std::string_view events;
        int index;
        std::string_view code;
        std::string_view stored;
    };
    const Case cases[] = {
        {zeros, 0, "1130", "11300000000000000000000000000000"},
        {zeros, 2, "1130", "00000000113000000000000000000000"},
        {zeros, 7, "3a3", "00000000000000000000000000003A30"},
        {"11112222333344445555666677778888", 3, "9999", "11112222333399995555666677778888"},
        {"1111", 1, "2222", "11112222000000000000000000000000"},  // a short record is filled up
        {"11112222333344445555666677778888", 8, "9999", "11112222333344445555666677778888"},
    };
    for (const Case& c : cases) {
        const std::string stored = WithOutputEventCode(c.events, c.index, c.code);
        EXPECT_EQ(stored, c.stored) << c.events << " " << c.index;
        // Index 8 has no slot to read back, so only indices 0-7 are checked.
        if (c.index < 8) {
            EXPECT_EQ(OutputEventCode(stored, c.index),
                      c.stored.substr(static_cast<std::size_t>(4 * c.index), 4));
        }
    }
    // Reading takes whatever characters exist: index 1 of "111122" gives the two characters left,
    // index 2 gives none.
    EXPECT_EQ(OutputEventCode("111122", 1), "22");
    EXPECT_EQ(OutputEventCode("111122", 2), "");
}

}  // namespace
}  // namespace quorin::config
