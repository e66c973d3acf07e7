/*
 * Checks the settings catalogue that configuration files, the settings tree and the overview pages
 * are built from. It covers unique names and exact or case-folded lookup, the row grouping and
 * order a save writes, each setting's file key and default, the item lists of index settings, text
 * limits, the radio group, tree nodes, and the views and page boxes that lay the settings out on
 * screen. Most tests walk AllSettings, SettingViews or PageBoxes in full. Others look names up
 * through FindSetting and Setting, and an ASSERT on the found id ends a case before a missing
 * setting could be used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ConfigTestSupport.h"
#include "config/SettingsCatalogue.h"

namespace quorin::config {
namespace {

using test::Cp;

// Each name is folded to upper case before it is inserted, and insert's .second is false for a
// repeat, so two names that differ only in case, such as "Ab" and "AB", fail here.
TEST(SettingsCatalogue, NamesAreUniqueEvenWithoutRegardToCase) {
    std::set<std::string> folded;
    for (const SettingInfo& s : AllSettings()) {
        std::string name(s.name);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_TRUE(folded.insert(name).second) << s.name;
    }
}

TEST(SettingsCatalogue, LookupByExactAndFoldedName) {
    const auto exact = FindSetting("EeAdr_NomerObject");
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(Setting(*exact).name, "EeAdr_NomerObject");
    // FindSetting matches case exactly, so the lowercased name finds nothing while
    // FindSettingNoCase finds the same id.
    EXPECT_FALSE(FindSetting("eeadr_nomerobject").has_value());
    EXPECT_EQ(FindSettingNoCase("eeadr_nomerobject"), exact);
    EXPECT_EQ(FindSettingNoCase("EEADR_PASS_INST_1"), FindSetting("EEADR_PASS_INST_1"));
    EXPECT_FALSE(FindSetting("EeAdr_NoSuchSetting").has_value());
    // An empty name finds no setting.
    EXPECT_FALSE(FindSetting("").has_value());
}

// Rows of the configuration file's section table: how many settings each holds, the first and
// the last, in the order a save writes them.
TEST(SettingsCatalogue, FileRowsInSaveOrder) {
    struct Row {
        int row;
        int count;
        std::string_view first;
        std::string_view last;
    };
    const Row rows[] = {
        {1, 4, "EeAdr_Zastavka_0", "EeAdr_Zastavka_3"},
        {21, 18, "sComboBox_KEY_CH_1", "sComboBox_EV_CID_CH_8"},
        {22, 3, "EeAdr_PassInstalator", "EeAdr_ConfComent"},
        {23, 3, "EeAdr_WiFi_MAC", "sLabel_NomerSim"},
        {24, 3, "_eee_VerZnBefPass", "_eee_GroupesOR"},
        {25, 2, "AdvEdit_SIM_PIN", "EeAdr_COD_VHOD"},
        {26, 19, "_eee_JurnalSaveTstMess", "_eee_X4_SG"},
        {27, 12, "EeAdr_PASS_DTMF", "EeAdr_LCD_ROW_2"},
        {28, 48, "EeAdr_Zones40Chars_r1_Z1", "EeAdr_Zones40Chars_r3_Z16"},
        {29, 11, "EeAdr_D_T_arm", "EeAdr_D_T_NormFault"},
        {30, 3, "EeAdr_NomerObject", "EeAdr_AlertRegion"},
        {31, 22, "EeAdr_WiFiProtocol", "sComboBox_PROT_RES"},
        {32, 11, "AdvEdit_IP_1", "EeAdr_EthDNS_2"},
        {33, 22, "ETH_ADR_1_1", "ETH_PORT_2"},
        {34, 15, "AdvEdit_Sim1Serv1", "AdvEdit_LocalPortSim2Serv3"},
        {35, 13, "EeAdr_TypeWireless", "EeAdr_BoudWireless"},
        {36, 16, "_eee_EnSIM2", "_eee_EnBlockPassInst"},
        {37, 2, "EeAdr_KNS_OSN", "EeAdr_KNS_ADD"},
        {38, 2, "EeAdr_COD_KNS", "EeAdr_COD_SABKNS"},
    };
    const auto all = AllSettings();
    std::size_t pos = 0;
    // The rows must follow one another with no gap in AllSettings. pos stops at each row's first
    // setting and moves on while fileRow equals the row number. For example, row 1 takes positions
    // 0 to 3, so row 21 must begin at position 4 and end at position 21.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        // If the catalogue ends before a row, the ASSERT stops the test, so all[pos] is never read
        // past the end.
        ASSERT_LT(pos, all.size());
        EXPECT_EQ(all[pos].name, r.first);
        int count = 0;
        while (pos < all.size() && all[pos].fileRow == r.row) {
            ++count;
            ++pos;
        }
        EXPECT_EQ(count, r.count);
        // After the while loop, pos is one past the row, so pos - 1 is the last setting the row
        // counted.
        EXPECT_EQ(all[pos - 1].name, r.last);
    }
    // What follows is kept in no file.
    for (; pos < all.size(); ++pos)
        EXPECT_EQ(all[pos].fileRow, 0) << all[pos].name;
}

// The value column is the default exactly as the file writes it, so index settings give a position
// and check boxes give 0 or 1. Two settings expect an empty key from FileKey: one has an empty
// default and the other has "1".
TEST(SettingsCatalogue, KindsKeysAndDefaults) {
    struct Case {
        std::string_view name;
        std::string_view key;
        std::string_view value;  // as the file writes it
    };
    const Case cases[] = {
        {"sComboBox_EV_CID_CH_5", "ItemIndex", "0"},
        {"EeAdr_PassInstalator", "Text", "70962"},
        {"EditPassComm", "Text", "70962"},
        {"EeAdr_ConfComent", "Text", "Comment..."},
        {"EeAdr_WiFi_MAC", "Caption", "MAC: "},
        {"sLabel_IMEI", "Caption", "IMEI: "},
        {"sLabel_NomerSim", "Caption", "SIM: "},
        {"_eee_GroupesOR", "Checked", "0"},
        {"AdvEdit_SIM_PIN", "Text", ""},
        {"EeAdr_COD_VHOD", "Text", "7819"},
        {"EeAdr_TelegramName", "Text", "Object 1: "},
        {"EeAdr_MQTT_Topic", "Text", "Home/AlarmPanel/"},
        {"EeAdr_LCD_ROW_1", "Text", " LOMBEX Безпека "},
        {"EeAdr_LCD_ROW_2", "Text", "   VN-DISP-72   "},
        {"EeAdr_Zones40Chars_r2_Z7", "Text", ""},
        {"EeAdr_D_T_220V", "Text", "220V OFF"},
        {"EeAdr_D_T_tampNorm", "Text", "TAMPER NORM"},
        {"EeAdr_NomerObject", "Text", "0000"},
        {"EeAdr_AlertRegion", "Text", "000031"},
        {"EeAdr_PER_SCD_CAN", "ItemIndex", "60"},
        {"EeAdr_LVL_DFP", "ItemIndex", "28"},
        {"EeAdr_ZephyraRepeat", "ItemIndex", "25"},
        {"EeAdr_Zephyra_O2_Qty", "ItemIndex", "3"},
        {"EeAdr_Zephyra_O1_T1", "ItemIndex", "10"},
        {"EeAdr_Zephyra_O2_T0", "ItemIndex", "20"},
        {"EeAdr_Zephyra_O1_off_Qty", "ItemIndex", "1"},
        {"EeAdr_Zephyra_O2_off_T1", "ItemIndex", "30"},
        {"EeAdr_Zephyra_O2_off_T0", "ItemIndex", "0"},
        {"EeAdr_PER_TST_MESS", "ItemIndex", "5"},
        {"EeAdr_IP_INT_p1", "Text", "192"},
        {"EeAdr_IP_INT_p4", "Text", "8"},
        {"EeAdr_IP_GW_p4", "Text", "1"},
        {"EeAdr_IP_MS_p3", "Text", "255"},
        {"EeAdr_IP_MS_p4", "Text", "0"},
        {"ETH_ADR_2_1", "Text", "0"},
        {"ETH_PORT_2", "Text", "0"},
        {"EeAdr_PeriodWireless", "ItemIndex", "60"},
        {"EeAdr_TimeOut220V", "ItemIndex", "3"},
        {"EeAdr_RS485Boud", "ItemIndex", "2"},
        {"EeAdr_MicrophoneLevel", "ItemIndex", "10"},
        {"EeAdr_QtyWireless", "ItemIndex", "5"},
        {"EeAdr_MaxTesting", "ItemIndex", "60"},
        {"EeAdr_BoudWireless", "ItemIndex", "0"},
        {"EeAdr_COD_KNS", "Text", "1611"},
        {"EeAdr_COD_SABKNS", "Text", "5529"},
        {"sLabel_C_NAME", "", ""},
        {"_fff_SC_none", "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = FindSetting(c.name);
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(FileKey(Setting(*id)), c.key);
        EXPECT_EQ(Setting(*id).defaultValue, c.value);
    }
}

// Only ItemIndex settings may have an item list, and each of them must have one. DefaultIndex must
// lie in [0, ItemCount), and a list may hold at most 256 items.
TEST(SettingsCatalogue, EveryIndexSettingHasAListThatHoldsItsDefault) {
    for (const SettingInfo& s : AllSettings()) {
        if (s.kind != SettingKind::ItemIndex) {
            EXPECT_EQ(s.list, nullptr) << s.name;
            continue;
        }
        ASSERT_NE(s.list, nullptr) << s.name;
        const int def = DefaultIndex(s);
        EXPECT_GE(def, 0) << s.name;
        EXPECT_LT(def, ItemCount(*s.list)) << s.name;
        // A byte holds the position (or the position + 1).
        EXPECT_LE(ItemCount(*s.list), 256) << s.name;
        // ItemText gives an empty string outside its list, so a non-empty English text also shows
        // that the default lands on a real item.
        EXPECT_FALSE(ItemText(*s.list, def, Language::English).empty()) << s.name;
    }
}

TEST(SettingsCatalogue, ListItemTexts) {
    struct Case {
        std::string_view setting;
        int count;
        int index;
        std::string_view uk;
        std::string_view en;
    };
    const Case cases[] = {
        {"EeAdr_TypeWireless", 5, 0, "0 - не використовується", "0 - not used"},
        {"EeAdr_TypeWireless", 5, 4, "4 - aSMOKE", "4 - aSMOKE"},
        {"EeAdr_TypeKeybord", 5, 3, "3 - K-12V (YEL-CLK, GRN-TM);", "3 - K-12V (YEL-CLK, GRN-TM);"},
        {"EeAdr_TypeKeybord", 5, 0, "0 - не використовується;", "0 - not used;"},
        {"EeAdr_QtyLinds", 5, 0, "0 - не використовується (режим ТМ)", "0 - not used (TM mode)"},
        {"EeAdr_QtyLinds", 5, 4, "4 - Група 1, 2, 3, 4", "4 - Group 1, 2, 3, 4"},
        {"sComboBox_ChProtocol", 11, 0, "0 - ", "0 - "},
        {"sComboBox_Ch2Protocol", 11, 10, "10 - SIA DC-09 (ADM-CID)", "10 - SIA DC-09 (ADM-CID)"},
        {"EeAdr_MicrophoneLevel", 16, 10, "+15.0 dB", "+15.0 dB"},
        {"EeAdr_MicrophoneLevel", 16, 15, "+22.5 dB", "+22.5 dB"},
        {"EeAdr_RS485Boud", 5, 2, "38400", "38400"},
        {"EeAdr_RS485Adr", 255, 0, "1", "1"},
        {"EeAdr_PER_TST_MESS", 256, 5, "10 хв", "10 min"},
        {"EeAdr_PER_REZ_TST", 256, 7, "7 хв", "7 min"},
        {"EeAdr_PER_SCD_CAN", 256, 255, "255", "255"},
    };
    // Each case checks a list's length and one item in both languages. ItemText at index count and
    // at -1 must give an empty string rather than read past either end. EeAdr_RS485Adr shows that
    // an item's text need not be its index: item 0 reads "1".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + std::to_string(c.index));
        const auto id = FindSetting(c.setting);
        ASSERT_TRUE(id.has_value());
        const ItemList& list = *Setting(*id).list;
        EXPECT_EQ(ItemCount(list), c.count);
        EXPECT_EQ(ItemText(list, c.index, Language::Ukrainian), c.uk);
        EXPECT_EQ(ItemText(list, c.index, Language::English), c.en);
        EXPECT_EQ(ItemText(list, c.count, Language::English), "");
        EXPECT_EQ(ItemText(list, -1, Language::English), "");
    }
}

// Text settings with a limit of 0 are skipped, and every other one must have a default no longer
// than its limit.
TEST(SettingsCatalogue, TextDefaultsFitTheirLimits) {
    for (const SettingInfo& s : AllSettings()) {
        if (s.kind != SettingKind::Text || s.textLimit == 0)
            continue;
        EXPECT_LE(DefaultText(s).size(), static_cast<std::size_t>(s.textLimit)) << s.name;
    }
}

// The built-in values have the forms a new configuration needs.
TEST(SettingsCatalogue, BuiltInExampleValues) {
    // def maps a setting name to its built-in text default.
    const auto def = [](std::string_view name) { return DefaultText(Setting(*FindSetting(name))); };
    // Each of the four screensaver pictures is 256 hex characters by default.
    for (int p = 0; p < 4; ++p) {
        const std::string picture = def("EeAdr_Zastavka_" + std::to_string(p));
        EXPECT_EQ(picture.size(), 256u);
        EXPECT_TRUE(IsHexText(picture));
    }
    EXPECT_EQ(def("EeAdr_LCD_ROW_1"), Cp(" LOMBEX Безпека "));
    EXPECT_EQ(def("EeAdr_LCD_ROW_1").size(), 16u);
    EXPECT_EQ(def("EeAdr_LCD_ROW_2").size(), 16u);

    // The example secrets live only in the standard configuration file, never in code.
    for (std::string_view name :
         {"EeAdr_TelegramKey", "EeAdr_TelegramChatId", "EeAdr_MQTT_User", "EeAdr_MQTT_Password"}) {
        EXPECT_EQ(def(name), "") << name;
    }
    EXPECT_EQ(def("EeAdr_PASS_DTMF"), "0000");
    EXPECT_EQ(def("EEADR_PASS_INST_1"), "0000");

    // rfind at position 0 tests only the prefix. The last 7 characters must be the closing quote,
    // a comma and 15779.
    const std::string broker = def("EeAdr_MQTT_Broker");
    EXPECT_EQ(broker.rfind("\"TCP\",\"", 0), 0u);
    EXPECT_EQ(broker.substr(broker.size() - 7), "\",15779");
    EXPECT_EQ(def("EeAdr_MQTT_DevName").size(), 12u);
}

// Only these three settings carry a radio group, all of them check boxes, in catalogue order. Of
// the three, only _fff_SC_none is asserted to be checked by default.
TEST(SettingsCatalogue, NetworkChoiceIsOneRadioGroupSelectingNoneAtStart) {
    std::vector<std::string_view> members;
    for (const SettingInfo& s : AllSettings()) {
        if (!s.radioGroup.empty()) {
            members.push_back(s.name);
            EXPECT_EQ(s.kind, SettingKind::Checked);
        }
    }
    EXPECT_EQ(members,
              (std::vector<std::string_view>{"_eee_EnETH", "_eee_EnWiFi", "_fff_SC_none"}));
    EXPECT_TRUE(DefaultChecked(Setting(*FindSetting("_fff_SC_none"))));
}

// A treeNode of -1 marks a setting placed on no page, and such settings have no view below. Every
// other node must be below 263.
TEST(SettingsCatalogue, TreeNodesAreNodesOfTheTree) {
    for (const SettingInfo& s : AllSettings()) {
        EXPECT_GE(s.treeNode, -1) << s.name;
        EXPECT_LT(s.treeNode, 263) << s.name;
    }
    EXPECT_EQ(Setting(*FindSetting("AdvEdit_Sim1Serv1")).treeNode, tree::kGprs);
    EXPECT_EQ(Setting(*FindSetting("sComboBox_EV_CID_CH_1")).treeNode, tree::kCidInChannels);
}

// The overview pages are built from the views: a setting missing from them, shown twice, or
// placed in a box of another page would be missing, doubled or misplaced on screen.
TEST(SettingsCatalogue, EverySettingOfTheTreeHasOneViewInABoxOfItsPage) {
    // seen holds each view's setting id, so a setting with two views fails its insert.
    std::set<std::uint16_t> seen;
    for (const SettingView& v : SettingViews()) {
        ASSERT_TRUE(v.id.valid());
        EXPECT_TRUE(seen.insert(v.id.value).second) << Setting(v.id).name;
        const PageBox* box = FindPageBox(v.box);
        ASSERT_NE(box, nullptr) << Setting(v.id).name << " in " << v.box;
        // A view's box must belong to the page of the setting's own tree node, or the field would
        // appear on another page.
        EXPECT_EQ(box->treeNode, Setting(v.id).treeNode) << Setting(v.id).name;
    }
    // This is the reverse check. Every setting with a tree node has a view from ViewOf that points
    // back to it, and every setting with treeNode < 0 has none.
    for (std::size_t i = 0; i < SettingCount(); ++i) {
        const SettingId id{static_cast<std::uint16_t>(i)};
        const SettingView* view = ViewOf(id);
        if (Setting(id).treeNode < 0) {
            EXPECT_EQ(view, nullptr) << Setting(id).name;
        } else {
            ASSERT_NE(view, nullptr) << Setting(id).name;
            EXPECT_EQ(view->id, id);
        }
    }
}

// Named boxes must be unique and have captions in both languages. An unnamed box carries only a
// note for the page of its node, and only its Ukrainian text is checked.
TEST(SettingsCatalogue, BoxesAndLabelsHaveBothTexts) {
    std::set<std::string_view> names;
    for (const PageBox& box : PageBoxes()) {
        if (box.name.empty()) {
            EXPECT_FALSE(box.note.uk.empty()) << "a note on the page of node " << box.treeNode;
            continue;
        }
        EXPECT_TRUE(names.insert(box.name).second) << box.name;
        EXPECT_FALSE(box.caption.uk.empty()) << box.name;
        EXPECT_FALSE(box.caption.en.empty()) << box.name;
        EXPECT_EQ(box.note.uk.empty(), box.note.en.empty()) << box.name;
    }
    std::string_view previousBox;
    // previousBox holds the box of the view before, so a change of box marks the first field of a
    // new box.
    for (const SettingView& v : SettingViews()) {
        const SettingInfo& s = Setting(v.id);
        // The first field of a box starts a line; a check box is always a line of its own.
        if (v.box != previousBox || s.kind == SettingKind::Checked) {
            EXPECT_FALSE(v.sameLine) << s.name;
        }
        if (s.kind == SettingKind::Checked) {
            EXPECT_FALSE(v.labelUk.empty()) << s.name;
        }
        // A label or a unit is given in both languages or in neither.
        EXPECT_EQ(v.labelUk.empty(), v.labelEn.empty()) << s.name;
        EXPECT_EQ(v.unitUk.empty(), v.unitEn.empty()) << s.name;
        previousBox = v.box;
    }
    // An address octet such as EeAdr_IP_GW_p3 sits in sGroupBox_NetAddress, on the same line as
    // the field before it.
    const SettingView* octet = ViewOf(*FindSetting("EeAdr_IP_GW_p3"));
    ASSERT_NE(octet, nullptr);
    EXPECT_EQ(octet->box, "sGroupBox_NetAddress");
    EXPECT_TRUE(octet->sameLine);
    const SettingView* entry = ViewOf(*FindSetting("EeAdr_COD_VHOD"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(FindPageBox(entry->box)->caption.uk, "Подія входу в приміщення");
}

}  // namespace
}  // namespace quorin::config
