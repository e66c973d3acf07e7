/*
 * Checks that DescribeDocument turns a configuration into entity, field and value rows for every
 * zone, expander and setting, and that DiffDocuments compares two documents by those rows and
 * reports changed, added and removed fields. It also checks that the Words style swaps component
 * names for editor labels, page paths and readable values. Has and Find search the rows by entity
 * and field. The diff tests edit one of two documents, either through its setters or through files
 * saved and loaded again, then compare the reported entity, field and change kind in both
 * languages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../common/TempDir.h"
#include "config/ConfigDescription.h"
#include "config/ConfigFile.h"
#include "config/SampleConfiguration.h"
#include "config/records/NameSlot.h"
#include "config/records/UserRecord.h"
#include "config/records/ValueTables.h"
#include "config/records/WirelessRecord.h"
#include "config/records/ZoneRecord.h"

namespace quorin::config {
namespace {

// True when some row matches the entity, the field and the exact value; use it where only presence
// matters, not position.
bool Has(const std::vector<DescribedValue>& values, std::string_view entity, std::string_view field,
         std::string_view value) {
    return std::any_of(values.begin(), values.end(), [&](const DescribedValue& v) {
        return v.entity == entity && v.field == field && v.value == value;
    });
}

// Returns the first row with this entity and field, or nullptr, so a test can assert presence
// before reading the value and place; the pointer points into the vector and is valid only while
// the vector lives.
const DescribedValue* Find(const std::vector<DescribedValue>& values, std::string_view entity,
                           std::string_view field) {
    const auto it = std::find_if(values.begin(), values.end(), [&](const DescribedValue& v) {
        return v.entity == entity && v.field == field;
    });
    return it == values.end() ? nullptr : &*it;
}

// A default document must give rows for the last zone and for an expander with their default
// names, a zone field shown as its stored code, and one "settings" row for each entry of
// AllSettings.
TEST(ConfigDescription, EveryEntityAndSettingIsDescribed) {
    const ConfigDocument doc;
    const auto values = DescribeDocument(doc, Language::English);
    // Entity labels count from 1, so "zone 64" is array index 63, the last zone.
    EXPECT_TRUE(Has(values, "zone 64", "name", "Zone 64"));
    EXPECT_TRUE(Has(values, "expander 7", "name", "Extender 7"));
    EXPECT_TRUE(Has(values, "zone 1", "sEdit_CID_TREVOGA", "1130"));
    // Each setting is matched by name alone, and a missing one fails with that setting's name
    // attached.
    for (const SettingInfo& s : AllSettings()) {
        EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](const DescribedValue& v) {
            return v.entity == "settings" && v.field == s.name;
        })) << s.name;
    }
}

// Changing one zone's algorithm and the comment must give exactly two differences, the record
// field first and the setting second.
TEST(ConfigDescription, DiffNamesTheEntityAndShowsDecodedValues) {
    const ConfigDocument a;
    ConfigDocument b;
    // The zone is decoded from the default entry, changed in this one field and encoded back, so
    // no other field of the record can differ; the expected count of two also needs this algorithm
    // to differ from the default one.
    const ZoneAlgorithm& algorithm = ZoneAlgorithms()[3];
    // Array index 4 is reported below as "zone 5", because entity labels count from 1.
    ZoneRecord zone = DecodeZone(a.Entry(ArrayId::RAM_ZONES, 4)).fields;
    zone.algorithmCode = algorithm.code;
    b.SetEntry(ArrayId::RAM_ZONES, 4, Encode(zone));
    b.SetText("EeAdr_ConfComent", "new comment");

    const auto differences = DiffDocuments(a, b, Language::Ukrainian);
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0].entity, "zone 5");
    EXPECT_EQ(differences[0].field, "sComboBox_AlgoritmZone");
    // The after value is the algorithm's text in the requested language, not its raw code.
    EXPECT_EQ(differences[0].after, AlgorithmText(algorithm.code, Language::Ukrainian));
    EXPECT_EQ(differences[1].field, "EeAdr_ConfComent");
    EXPECT_EQ(differences[1].after, "new comment");
    EXPECT_TRUE(DiffDocuments(a, a, Language::English).empty());
    // The JSON is searched as plain text for the entity key with this exact spacing, not parsed.
    EXPECT_NE(DifferencesJson(differences).find("\"entity\": \"zone 5\""), std::string::npos);
}

// Every value the editor shows carries its page, and every record field and shown setting its
// label: nothing falls back to a component name.
TEST(ConfigDescription, EveryShownValueIsLabelled) {
    for (const Language lang : {Language::Ukrainian, Language::English}) {
        const auto values = DescribeDocument(SampleConfiguration(), lang, ValueStyle::Words);
        for (const DescribedValue& v : values) {
            // FindSetting is dereferenced without a check, so every "settings" row must name a
            // known setting.
            if (v.entity == "settings" && ViewOf(*FindSetting(v.field)) == nullptr)
                continue;  // kept in files, shown on no page (identity labels, hidden values)
            SCOPED_TRACE(v.entity + " " + v.field);
            // Each shown value needs a tree node of at least 0, a page, a box or a label, and a
            // label that differs from the raw field name.
            EXPECT_GE(v.place.treeNode, 0);
            EXPECT_FALSE(v.place.page.empty());
            EXPECT_FALSE(v.place.box.empty() && v.place.label.empty());
            EXPECT_NE(v.place.label, v.field);
        }
    }
}

TEST(ConfigDescription, WordsShowTicksNamesAndUnitsAsTheEditorDoes) {
    const ConfigDocument doc = SampleConfiguration();
    const auto uk = DescribeDocument(doc, Language::Ukrainian, ValueStyle::Words);
    // Group membership bits are shown as each ticked group's number and name.
    const auto* groups = Find(uk, "zone 1", "sCheckBox_GR_1..8");
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->value, "1 Квартира");
    // PlaceText joins the entity, the box and any label with " › ".
    EXPECT_EQ(PlaceText(groups->place), "Зона 1 «Вхідні двері» › Групи зони");
    const auto* days = Find(uk, "schedule 1", "sCheckBox_SHED_0..6");
    ASSERT_NE(days, nullptr);
    // Day bits are shown as short day names joined by ", ".
    EXPECT_EQ(days->value, "пн, вт, ср, чт, пт");
    const auto* tick = Find(uk, "schedule 1", "Ss_bit_On");
    ASSERT_NE(tick, nullptr);
    // A single tick is shown as the word for yes in the chosen language.
    EXPECT_EQ(tick->value, "так");

    const auto en = DescribeDocument(doc, Language::English, ValueStyle::Words);
    const auto* port = Find(en, "settings", "AdvEdit_LocalPortSim1Serv2");
    ASSERT_NE(port, nullptr);
    // For a setting, the place path ends with the setting's own label.
    EXPECT_EQ(PlaceText(port->place), "Communicator › GPRS › SIM 1 › Server 2 local port");
    const auto* test = Find(en, "settings", "EeAdr_PER_TST_MESS");
    ASSERT_NE(test, nullptr);
    // The page field holds only the page path, without box or label.
    EXPECT_EQ(test->place.page, "Communicator › GPRS");
}

// The main page's captions name themselves ("MAC: ..."); described, the label names them and the
// value in words leaves the prefix out, while scripts (names style) get the caption as stored.
TEST(ConfigDescription, MainPageCaptionsAreLabelledAndTheirPrefixLeftOut) {
    const struct {
        const char* setting;
        const char* stored;
        const char* place;  // English
        const char* words;
    } cases[] = {
        {"EeAdr_WiFi_MAC", "MAC: 001A2B3C4D5E", "Main › Device › MAC", "001A2B3C4D5E"},
        {"EeAdr_Location", "LOC: Kyiv", "Main › Device › Location", "Kyiv"},
        {"sLabel_IMEI", "IMEI: 490154203237518", "Main › Device › IMEI", "490154203237518"},
        {"sLabel_C_NAME", "PC/admin", "Main › Device › Written by", "PC/admin"},
        {"sLabel_NomerSim", "SIM: ", "Main › Device › SIM", ""},
        {"EditPassComm", "5555", "Main › Installer password › To log in", "5555"},
    };
    // Each case starts from a new document, so only its own caption differs from the defaults.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        ConfigDocument doc;
        // SetText accepts captions, so a caption can be given a stored value here.
        ASSERT_TRUE(doc.SetText(c.setting, c.stored));
        const auto words = DescribeDocument(doc, Language::English, ValueStyle::Words);
        const auto* v = Find(words, "settings", c.setting);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(PlaceText(v->place), c.place);
        // Words drop the prefix; for "SIM: " this leaves an empty value.
        EXPECT_EQ(v->value, c.words);
        // With no ValueStyle given, the stored text comes back unchanged, prefix included.
        const auto names = DescribeDocument(doc, Language::English);
        const auto* stored = Find(names, "settings", c.setting);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->value, c.stored);
    }
}

// Two files that differ in what one side has: the records decode to different fields (a user
// given a password has sEdit_UserPass where a key user had sEdit_COD_US_KLUCH), and the diff
// matches by name, so it reports exactly the fields that differ, however many follow.
TEST(ConfigDescription, DiffMatchesByNameWhenOneSideGainsOrLosesASetting) {
    using Edit = std::function<void(ConfigDocument&)>;
    // Builds an Edit that writes one user record at the given zero-based index; the lambda
    // captures the record by value, so each Case keeps its own copy.
    auto user = [](int index, UserRecord record) {
        return [index, record](ConfigDocument& doc) {
            doc.SetEntry(ArrayId::RAM_USERS, index, Encode(record));
        };
    };
    // A key user has type 3 and a key code, and a password user has type 2 and a password; these
    // decode to different fields.
    UserRecord key;
    key.type = 3;
    key.keyCode = "01A2B3C4";
    UserRecord password;
    password.type = 2;
    password.password = "2580";
    UserRecord channel;  // action 8: byte 3 is a channel instead of a mask
    channel.type = 2;
    channel.password = "2580";
    channel.action = 8;
    channel.targets = 17;
    // Selects the wireless system by the enum's value used as a list index.
    const Edit ajax = [](ConfigDocument& doc) {
        doc.SetIndex("EeAdr_TypeWireless", static_cast<int>(WirelessSystem::AjaxUartBridge));
    };
    // Leaves the document at its defaults, for cases where only the other side is edited.
    const Edit none = [](ConfigDocument&) {};

    // The expected rows are compared as an ordered vector, so the order DiffDocuments reports in
    // is part of each case.
    struct Case {
        const char* name;
        Edit first;
        Edit second;
        std::vector<std::tuple<std::string, std::string, Change>> expected;
    };
    const Case cases[] = {
        {"a key user given a password",
         user(4, key),
         user(4, password),
         {{"user 5", "sComboBox_UserType", Change::Changed},
          {"user 5", "sEdit_UserPass", Change::Added},
          {"user 5", "sEdit_COD_US_KLUCH", Change::Removed}}},
        {"a password user made a key user",
         user(4, password),
         user(4, key),
         {{"user 5", "sComboBox_UserType", Change::Changed},
          {"user 5", "sEdit_COD_US_KLUCH", Change::Added},
          {"user 5", "sEdit_UserPass", Change::Removed}}},
        {"the first user given a password",
         none,
         user(0, password),
         {{"user 1", "sComboBox_UserType", Change::Changed},
          {"user 1", "sEdit_UserPass", Change::Added}}},
        {"the last user's password taken away",
         user(63, password),
         none,
         {{"user 64", "sComboBox_UserType", Change::Changed},
          {"user 64", "sEdit_UserPass", Change::Removed}}},
        {"groups exchanged for a created channel",
         user(0, password),
         user(0, channel),
         {{"user 1", "sComboBox_UserAccess", Change::Changed},
          {"user 1", "sComboBox_UsCrNoCh", Change::Added},
          {"user 1", "sCheckBox_User_BIT_0..7", Change::Removed}}},
    };
    // One temporary folder serves all cases; both files are overwritten on each pass.
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigDocument a;
        ConfigDocument b;
        c.first(a);
        c.second(b);
        const auto pathA = dir.path() / "a.zor";
        const auto pathB = dir.path() / "b.zor";
        // Both files get the same stamp, so the only thing that tells them apart is the edit.
        ASSERT_TRUE(SaveConfigurationFile(a, pathA, "01.01.2026", "10:00:00"));
        ASSERT_TRUE(SaveConfigurationFile(b, pathB, "01.01.2026", "10:00:00"));
        const auto loadedA = LoadConfigurationFile(pathA);
        const auto loadedB = LoadConfigurationFile(pathB);
        // Going through files checks that the field-level difference survives a save and a load.
        ASSERT_TRUE(loadedA && loadedB);
        for (const Language lang : {Language::Ukrainian, Language::English}) {
            const auto differences = DiffDocuments(loadedA->document, loadedB->document, lang);
            std::vector<std::tuple<std::string, std::string, Change>> got;
            for (const Difference& d : differences)
                got.emplace_back(d.entity, d.field, d.change);
            EXPECT_EQ(got, c.expected);
            // And the other way round: what one side gained, the other lost.
            const auto back = DiffDocuments(loadedB->document, loadedA->document, lang);
            // Only the count is checked the other way round, since Added and Removed swap sides.
            EXPECT_EQ(back.size(), c.expected.size());
        }
    }

    // A wireless system chosen: every detector shows the new system and gains the fields of its
    // type, and nothing else is claimed.
    ConfigDocument b;
    ajax(b);
    // Compared with a new default document, whose wireless system is the default one.
    const auto differences = DiffDocuments(ConfigDocument(), b, Language::English);
    for (const Difference& d : differences) {
        if (d.field == "EeAdr_TypeWireless") {
            EXPECT_EQ(d.change, Change::Changed) << d.entity;
        } else {
            // rfind from position 0 tests that the entity starts with "detector ".
            EXPECT_EQ(d.entity.rfind("detector ", 0), 0u) << d.entity;
            EXPECT_EQ(d.change, Change::Added) << d.entity << " " << d.field;
        }
    }
    // Only a lower bound is checked, so the exact number of detectors and of fields per type may
    // change without failing the test.
    EXPECT_GT(differences.size(), 65u * 2);
}

}  // namespace
}  // namespace quorin::config
