/*
 * Checks ConfigDocument on its own. A new document holds each array's default entries, each
 * setting's default and each event code's standard value. Setters accept only their setting's kind
 * and cut or refuse input that lies outside its width or range. The three network buttons keep
 * exactly one selected. A copy of a document is an independent value.
 */
#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "config/ConfigDocument.h"
#include "config/EventCodes.h"

namespace quorin::config {
namespace {

using test::Cp;
using test::Id;

TEST(ConfigDocument, NewDocumentHoldsTheDefaults) {
    const ConfigDocument doc;
    for (const ArrayInfo& a : AllArrays()) {
        // Each array holds exactly its declared number of entries, and each entry equals
        // DefaultEntry.
        ASSERT_EQ(doc.Entries(a.id).size(), static_cast<std::size_t>(a.entries)) << a.name;
        for (int i = 0; i < a.entries; ++i)
            EXPECT_EQ(doc.Entry(a.id, i), DefaultEntry(a.id, i)) << a.name << i;
    }
    // Non-ASCII expected texts go through Cp so that they compare with the document's stored form.
    EXPECT_EQ(doc.Text("EeAdr_LCD_ROW_1"), Cp(" LOMBEX Безпека "));
    EXPECT_EQ(doc.Text("EeAdr_COD_VHOD"), "7819");
    EXPECT_EQ(doc.Index("EeAdr_PER_SCD_CAN"), 60);
    EXPECT_EQ(doc.Checked("_eee_EnWiFi"), false);
    // With neither network button ticked, the "none" button is the one selected.
    EXPECT_EQ(doc.Checked("_fff_SC_none"), true);
    EXPECT_EQ(doc.Text("sLabel_IMEI"), "IMEI: ");
    for (const EventRow& row : EventRows())
        EXPECT_EQ(doc.EventCode(row.row), row.contactId) << row.row;
    // A new document carries the empty version stamp, whose studio field reads "-".
    EXPECT_EQ(doc.Version(), VersionStamp{});
    EXPECT_EQ(doc.Version().studio, "-");
}

TEST(ConfigDocument, EntriesAreCutToTheirWidthAndNamesKeepSixteenCharacters) {
    struct Case {
        ArrayId array;
        int index;
        std::string_view value;
        std::string stored;
        bool accepted;
    };
    // Zone records keep 32 hex digits, so a 34-digit value loses its last two, while a short value
    // is kept as given. Schedule entries are cut to 16 digits and expander entries to 2. Names are
    // padded with NUL to 16 or cut to 16. Zone index 64 or -1, and expander name index 7, are
    // refused and read back empty.
    const Case cases[] = {
        {ArrayId::RAM_ZONES, 0, "0102030405060708090A0B0C0D0E0F1011",
         "0102030405060708090A0B0C0D0E0F10", true},
        {ArrayId::RAM_ZONES, 63, "01", "01", true},
        {ArrayId::RAM_SHEDULS, 23, "00112233445566778899", "0011223344556677", true},
        {ArrayId::RAM_EXT, 6, "ABC", "AB", true},
        {ArrayId::RAM_ZONES_TEXT, 2, "Hall", std::string("Hall") + std::string(12, '\0'), true},
        {ArrayId::RAM_USERS_TEXT, 0, "TwentyCharacters....", "TwentyCharacters", true},
        {ArrayId::RAM_ZONES, 64, "00", "", false},
        {ArrayId::RAM_ZONES, -1, "00", "", false},
        {ArrayId::RAM_EXTENDERS_TEXT, 7, "x", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Info(c.array).name) + std::to_string(c.index));
        ConfigDocument doc;
        // A refused SetEntry returns false and stores nothing.
        EXPECT_EQ(doc.SetEntry(c.array, c.index, c.value), c.accepted);
        EXPECT_EQ(doc.Entry(c.array, c.index), c.stored);
    }
}

TEST(ConfigDocument, SettersKeepToTheSettingsKind) {
    ConfigDocument doc;
    EXPECT_TRUE(doc.SetText("EeAdr_TelegramName", "Dacha"));
    EXPECT_EQ(doc.Text("EeAdr_TelegramName"), "Dacha");
    EXPECT_TRUE(doc.SetText("sLabel_IMEI", "IMEI: 1"));  // a caption is text as well
    // A list setting refuses text, a text setting refuses an index and a tick, and an unknown name
    // refuses everything.
    EXPECT_FALSE(doc.SetText("EeAdr_TypeWireless", "1"));
    EXPECT_FALSE(doc.SetIndex("EeAdr_TelegramName", 1));
    EXPECT_FALSE(doc.SetChecked("EeAdr_TelegramName", true));
    EXPECT_FALSE(doc.SetText("NoSuchControl", "x"));
    // Lookups by name give nullopt for an unknown name or the wrong kind, while lookups by an
    // empty SettingId give "" and -1.
    EXPECT_EQ(doc.Text("NoSuchControl"), std::nullopt);
    EXPECT_EQ(doc.Index("EeAdr_TelegramName"), std::nullopt);
    EXPECT_EQ(doc.Text(SettingId{}), "");
    EXPECT_EQ(doc.Index(SettingId{}), -1);
}

TEST(ConfigDocument, AnIndexOutsideTheListLeavesNoSelection) {
    struct Case {
        std::string_view setting;
        int index;
        int stored;
    };
    // Each list keeps its last valid index. One past it, or -1, is accepted but stored as -1
    // (nothing selected): EeAdr_TypeWireless keeps 4 but turns 5 into -1.
    const Case cases[] = {
        {"EeAdr_TypeWireless", 4, 4},      {"EeAdr_TypeWireless", 5, -1},
        {"EeAdr_TypeWireless", -1, -1},    {"EeAdr_MicrophoneLevel", 15, 15},
        {"EeAdr_MicrophoneLevel", 16, -1}, {"EeAdr_PER_SCD_CAN", 255, 255},
        {"EeAdr_PER_SCD_CAN", 256, -1},    {"EeAdr_RS485Adr", 254, 254},
        {"EeAdr_RS485Adr", 255, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.index));
        ConfigDocument doc;
        // SetIndex returns true even when the index lies outside the list.
        EXPECT_TRUE(doc.SetIndex(c.setting, c.index));
        EXPECT_EQ(doc.Index(c.setting), c.stored);
    }
}

TEST(ConfigDocument, NetworkChoiceAlwaysHasOneButtonSelected) {
    struct Step {
        std::string_view button;
        bool checked;
        bool eth, wifi, none;
    };
    const Step steps[] = {
        {"_eee_EnETH", true, true, false, false},    {"_eee_EnWiFi", true, false, true, false},
        {"_eee_EnETH", false, false, true, false},   // clearing a button not selected: no change
        {"_eee_EnWiFi", false, false, false, true},  // clearing the selected one: "none"
        {"_fff_SC_none", false, false, false, true}, {"_eee_EnETH", true, true, false, false},
        {"_fff_SC_none", true, false, false, true},
    };
    // One document serves all steps, so each step starts from the state the previous step left.
    ConfigDocument doc;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + (s.checked ? " on" : " off"));
        EXPECT_TRUE(doc.SetChecked(s.button, s.checked));
        EXPECT_EQ(doc.Checked("_eee_EnETH"), s.eth);
        EXPECT_EQ(doc.Checked("_eee_EnWiFi"), s.wifi);
        EXPECT_EQ(doc.Checked("_fff_SC_none"), s.none);
    }
    // Ordinary boxes are independent.
    EXPECT_TRUE(doc.SetChecked("_eee_WiFiDHCP", true));
    EXPECT_EQ(doc.Checked("_fff_SC_none"), true);
}

TEST(ConfigDocument, EventCodesByRow) {
    ConfigDocument doc;
    // Rows 1 to 87 take codes; rows 0 and 88 are refused and read back as "".
    EXPECT_TRUE(doc.SetEventCode(1, "ABCD"));
    EXPECT_TRUE(doc.SetEventCode(87, "0001"));
    EXPECT_FALSE(doc.SetEventCode(0, "1111"));
    EXPECT_FALSE(doc.SetEventCode(88, "1111"));
    EXPECT_EQ(doc.EventCode(1), "ABCD");
    EXPECT_EQ(doc.EventCode(87), "0001");
    EXPECT_EQ(doc.EventCode(0), "");
    EXPECT_EQ(doc.EventCode(88), "");
}

TEST(ConfigDocument, ACopyIsAnIndependentSnapshot) {
    ConfigDocument doc;
    // The snapshot is taken before any change, so the checks below show that none of the later
    // edits reach it.
    const ConfigDocument snapshot = doc;
    EXPECT_EQ(snapshot, doc);
    doc.SetText(Id("EeAdr_NomerObject"), "2046");
    doc.SetEntry(ArrayId::RAM_ZONES, 5, "FF");
    doc.SetEventCode(3, "0000");
    doc.SetVersion({"7.34", "08", "06", "25"});
    EXPECT_NE(snapshot, doc);
    // The snapshot still holds the defaults: object number "0000", zone 6's default entry, code
    // "3305" for row 3 and studio "-".
    EXPECT_EQ(snapshot.Text("EeAdr_NomerObject"), "0000");
    EXPECT_EQ(snapshot.Entry(ArrayId::RAM_ZONES, 5), DefaultEntry(ArrayId::RAM_ZONES, 5));
    EXPECT_EQ(snapshot.EventCode(3), "3305");
    EXPECT_EQ(snapshot.Version().studio, "-");
    EXPECT_EQ(doc.Version().year, "25");
}

}  // namespace
}  // namespace quorin::config
