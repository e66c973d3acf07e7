// The configuration file: what a save writes and in which order, what the loader makes of every
// kind of value (defaults, letter case, blanks and quotes, cut names and records, the empty event
// table), the texts the window shows, and the standard configuration with its lookup.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ConfigTestSupport.h"
#include "common/HexText.h"
#include "common/IniFile.h"
#include "config/ConfigFile.h"
#include "config/EventCodes.h"
#include "config/StandardConfiguration.h"
#include "config/records/NameSlot.h"

namespace quorin::config {
namespace {

using test::Cp;
using test::Id;
using test::Repeat;

namespace fs = std::filesystem;

// A fixed stamp, so generated bytes can be compared whole and regenerated alike.
constexpr std::string_view kDate = "05.03.25";
constexpr std::string_view kTime = "14:07:09";

// Reads the whole file as raw bytes with no newline translation; a file that cannot be opened
// gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Writes exactly these bytes and truncates any earlier content; binary mode keeps "\r\n" as
// written.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Fixture files live in the "zor" subfolder of the fixtures folder fixed at build time.
fs::path Fixture(std::string_view name) {
    return fs::path(QUORIN_FIXTURES_DIR) / "zor" / name;
}

// On a failed load this records the loader's error but still returns an empty LoadedConfiguration,
// so the calling test runs on.
LoadedConfiguration LoadFixture(std::string_view name) {
    std::string error;
    auto loaded = LoadConfigurationFile(Fixture(name), &error);
    EXPECT_TRUE(loaded) << name << ": " << error;
    return loaded ? std::move(*loaded) : LoadedConfiguration{};
}

// Converts the QTemporaryDir path to a filesystem path for the std file helpers.
fs::path TempDir(const QTemporaryDir& dir) {
    return fs::path(dir.path().toStdString());
}

// A name slot holding text (Windows-1251) followed by NUL up to 16.
std::string Slot(std::string_view cp1251) {
    // The resize pads with NUL, and it would also cut text longer than the slot.
    std::string slot(cp1251);
    slot.resize(kNameSlotLength, '\0');
    return slot;
}

// A record of the array's width whose bytes depend on the array and the entry.
std::string DistinctRecord(const ArrayInfo& info, int index) {
    std::string hex;
    for (int b = 0; b < info.bytes; ++b)
        hex += HexByte(static_cast<std::uint8_t>(index * 7 + b * 13 + static_cast<int>(info.id)));
    return hex;
}

// Every setting, array entry and event code away from its default, in forms that a file keeps
// unchanged (no outer blanks, no outer quotes except in the network name).
ConfigDocument DocumentWithEveryValueChanged() {
    ConfigDocument doc;
    const auto settings = AllSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const SettingInfo& s = settings[i];
        if (s.fileRow == 0)
            continue;  // not kept in files
        // A setting's position in AllSettings is its SettingId.
        const SettingId id{static_cast<std::uint16_t>(i)};
        switch (s.kind) {
            case SettingKind::Text:
            case SettingKind::Caption: {
                // A non-ASCII letter, the index and a trailing "x" make a text unique to each
                // setting with no outer blanks; it is cut to textLimit when the setting has one.
                std::string text = Cp("Ж") + std::to_string(i) + "x";
                if (s.textLimit > 0)
                    text.resize(std::min(text.size(), static_cast<std::size_t>(s.textLimit)));
                // Checks that the cut text still differs from the default; otherwise a value lost
                // on reload would go unnoticed.
                EXPECT_NE(text, DefaultText(s)) << s.name;
                doc.SetText(id, text);
                break;
            }
            case SettingKind::ItemIndex: {
                const int last = ItemCount(*s.list) - 1;
                // Picks the last item, or item 1 when the last one is the default; for example, a
                // list of 5 with default 4 gets 1.
                doc.SetIndex(id, last == DefaultIndex(s) ? 1 : last);
                break;
            }
            case SettingKind::Checked:
                // Radio buttons are skipped because setting one changes the others; the network
                // choice is set once below.
                if (s.radioGroup.empty())
                    doc.SetChecked(id, !DefaultChecked(s));
                break;
        }
    }
    doc.SetChecked("_eee_EnWiFi", true);
    // A network name in its quoted name,key form with a comma inside, which the file keeps as it
    // is.
    doc.SetText("EeAdr_WiFi_SSID", "\"Home net\",\"key, with comma\"");
    for (const ArrayInfo& a : AllArrays()) {
        for (int i = 0; i < a.entries; ++i) {
            // Odd entries get a non-ASCII name shorter than the slot. Even entries get "Sixteen
            // chars #" plus one digit, exactly 16 characters. This covers both padded slots and
            // full ones.
            if (a.isName())
                doc.SetEntry(a.id, i,
                             i % 2 ? Cp("Назва ") + std::to_string(i)
                                   : "Sixteen chars #" + std::to_string(i % 10));
            else
                doc.SetEntry(a.id, i, DistinctRecord(a, i));
        }
    }
    for (int row = 1; row <= kEventCodeRows; ++row)
        doc.SetEventCode(row, HexWord(static_cast<std::uint16_t>(0x1100 + row)));
    // The version is also changed, so the stamp sections take part in the round trip.
    doc.SetVersion(ProgramVersion());
    return doc;
}

// ---- save ----------------------------------------------------------------------------------

TEST(ConfigFileSave, SectionsFollowTheRowsOfTheFileTable) {
    // Saves a default document, parses it back and lists its section names in file order.
    const std::vector<std::string> sections =
        IniFile::FromBytes(ConfigurationBytes(ConfigDocument(), kDate, kTime)).Sections();
    // The first section of each of the 43 rows, in the table's order.
    const std::string_view rowStarts[] = {
        "EeAdr_Zastavka_0",
        "RAM_GROUPES",
        "RAM_GROUPES_TEXT",
        "RAM_ZONES",
        "RAM_ZONES_TEXT",
        "RAM_OUTPUTS",
        "RAM_OUT_EV_ON",
        "RAM_OUT_EV_OFF",
        "RAM_ZN_AND",
        "RAM_USERS",
        "RAM_USERS_TEXT",
        "RAM_TUNES_PH",
        "RAM_PHONES",
        "RAM_PHONES_TEXT",
        "RAM_WIRELESS",
        "RAM_SENSORS_TEXT",
        "RAM_EXT",
        "RAM_TYPE_EXT",
        "RAM_EXTENDERS_TEXT",
        "RAM_SHEDULS",
        "sComboBox_KEY_CH_1",
        "EeAdr_PassInstalator",
        "EeAdr_WiFi_MAC",
        "_eee_VerZnBefPass",
        "AdvEdit_SIM_PIN",
        "_eee_JurnalSaveTstMess",
        "EeAdr_PASS_DTMF",
        "EeAdr_Zones40Chars_r1_Z1",
        "EeAdr_D_T_arm",
        "EeAdr_NomerObject",
        "EeAdr_WiFiProtocol",
        "AdvEdit_IP_1",
        "ETH_ADR_1_1",
        "AdvEdit_Sim1Serv1",
        "EeAdr_TypeWireless",
        "_eee_EnSIM2",
        "EeAdr_KNS_OSN",
        "EeAdr_COD_KNS",
        "SG_Events",
        "VerStudio",
        "ver_Day",
        "ConfFileDate",
        "ConfFileTime",
    };
    // Keeps the list above in step with the table, so a row cannot be added or dropped here
    // unnoticed.
    ASSERT_EQ(std::size(rowStarts), 43u);
    // std::find returns the first section of each name, and each row's start must come after the
    // previous row's start.
    std::ptrdiff_t previous = -1;
    for (const std::string_view name : rowStarts) {
        const auto it = std::find(sections.begin(), sections.end(), name);
        ASSERT_NE(it, sections.end()) << name;
        EXPECT_GT(it - sections.begin(), previous) << name;
        previous = it - sections.begin();
    }
    EXPECT_EQ(sections.front(), "EeAdr_Zastavka_0");
    EXPECT_EQ(sections.back(), "ConfFileTime");

    // fileRow 0 marks a setting that files do not keep, so only the others count.
    std::size_t kept = 0;
    for (const SettingInfo& s : AllSettings())
        kept += s.fileRow != 0;
    // Settings, arrays, the event codes and six stamps; every one once.
    EXPECT_EQ(sections.size(), kept + kArrayCount + 1 + 6);
}

TEST(ConfigFileSave, SectionsWithinRowsKeepTheirOrder) {
    const std::vector<std::string> sections =
        IniFile::FromBytes(ConfigurationBytes(ConfigDocument(), kDate, kTime)).Sections();
    // Gives the index of the first section with this name, or the section count when it is absent,
    // so a missing name fails the check of one-apart below.
    const auto pos = [&](std::string_view name) {
        return std::find(sections.begin(), sections.end(), name) - sections.begin();
    };
    // Pairs that follow each other in the table; the receiver speed has its section after the
    // last of row 35.
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"EeAdr_Zastavka_3", "RAM_GROUPES"},
        {"sComboBox_ChZ_8", "sComboBox_EV_CID_CH_1"},
        {"EeAdr_ConfComent", "EeAdr_WiFi_MAC"},
        {"_eee_EnETH", "_eee_EnWiFi"},
        {"EeAdr_Zones40Chars_r1_Z16", "EeAdr_Zones40Chars_r2_Z1"},
        {"EeAdr_IP_MS_p4", "ETH_PORT_1"},
        {"EeAdr_QtyLinds", "EeAdr_BoudWireless"},
        {"EeAdr_BoudWireless", "_eee_EnSIM2"},
        {"ver_Day", "ver_Mon"},
        {"ver_Mon", "ver_Yer"},
        {"ver_Yer", "ConfFileDate"},
    };
    // Adjacent means exactly one position apart.
    for (const auto& [first, second] : pairs)
        EXPECT_EQ(pos(first) + 1, pos(second)) << first << " then " << second;
}

TEST(ConfigFileSave, EveryKindOfValueHasItsForm) {
    ConfigDocument doc;
    doc.SetEntry(ArrayId::RAM_ZONES, 0, "0102030405060708090A0B0C0D0E0F10");
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 2, NameSlotFromEditor(Cp("Хол")));
    // The length 17 keeps the literal's embedded NUL; a name from a panel keeps only the text
    // before its first NUL, so "Garage" is stored.
    doc.SetEntry(ArrayId::RAM_SENSORS_TEXT, 0,
                 NameSlotFromPanel(std::string("Garage\0junk after", 17)));
    doc.SetIndex("EeAdr_MicrophoneLevel", 99);  // outside the list: nothing selected
    doc.SetChecked("_eee_EnMqtt", true);
    doc.SetText("EeAdr_LCD_ROW_1", Cp(" LOMBEX Безпека "));
    doc.SetEventCode(5, "AB12");
    const std::string bytes = ConfigurationBytes(doc, kDate, kTime);
    const IniFile ini = IniFile::FromBytes(bytes);

    struct Case {
        std::string_view section;
        std::string_view key;
        std::string value;
    };
    // These are the values as the file holds them: records as hex, names without their NUL
    // padding, -1 for no selection, ticks as 0 or 1, and event codes under "Text 1,<row>" keys.
    const Case cases[] = {
        {"EeAdr_Zastavka_0", "Text", DefaultText(Setting(Id("EeAdr_Zastavka_0")))},
        {"RAM_GROUPES", "RAM_GROUPES7", Repeat("0", 32)},
        {"RAM_GROUPES_TEXT", "RAM_GROUPES_TEXT0", "Group 1"},
        {"RAM_ZONES", "RAM_ZONES0", "0102030405060708090A0B0C0D0E0F10"},
        {"RAM_ZONES", "RAM_ZONES63", "00000000001130313000000000000000"},
        {"RAM_ZONES_TEXT", "RAM_ZONES_TEXT2", Cp("Хол")},
        {"RAM_SENSORS_TEXT", "RAM_SENSORS_TEXT0", "Garage"},
        {"RAM_SENSORS_TEXT", "RAM_SENSORS_TEXT63", "Sensor 64"},
        {"RAM_OUT_EV_ON", "RAM_OUT_EV_ON", Repeat("0", 32)},
        {"RAM_ZN_AND", "RAM_ZN_AND", Repeat("0", 16)},
        {"RAM_EXT", "RAM_EXT6", "00"},
        {"RAM_EXTENDERS_TEXT", "RAM_EXTENDERS_TEXT6", "Extender 7"},
        {"RAM_SHEDULS", "RAM_SHEDULS23", "0000000014120000"},
        {"EeAdr_MicrophoneLevel", "ItemIndex", "-1"},
        {"EeAdr_PER_SCD_CAN", "ItemIndex", "60"},
        {"_eee_EnMqtt", "Checked", "1"},
        {"_eee_MqttSsl", "Checked", "0"},
        {"_eee_EnETH", "Checked", "0"},
        {"sLabel_IMEI", "Caption", "IMEI: "},  // its blank kept inside quotes
        {"EditPassComm", "Text", "70962"},
        {"EeAdr_LCD_ROW_1", "Text", Cp(" LOMBEX Безпека ")},  // the same
        {"SG_Events", "Text 1,1", "1602"},
        {"SG_Events", "Text 1,5", "AB12"},
        {"SG_Events", "Text 1,87", "3354"},
        {"VerStudio", "Text", "7.34"},
        {"ver_Day", "Text", "08"},
        {"ver_Mon", "Text", "06"},
        {"ver_Yer", "Text", "25"},
        {"ConfFileDate", "Text", std::string(kDate)},
        {"ConfFileTime", "Text", std::string(kTime)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.Find(c.section, c.key), c.value) << c.section << " / " << c.key;

    // In the raw bytes, a value with outer blanks is written inside quotes, so the blanks survive
    // a reload.
    EXPECT_NE(bytes.find("[sLabel_IMEI]\r\nCaption=\"IMEI: \"\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[EeAdr_LCD_ROW_1]\r\nText=\"" + Cp(" LOMBEX Безпека ") + "\"\r\n"),
              std::string::npos);
    // One key per entry: 64 zones, 24 schedules, 1 for a single-entry array, and 87 event rows.
    EXPECT_EQ(ini.Keys("RAM_ZONES").size(), 64u);
    EXPECT_EQ(ini.Keys("RAM_SHEDULS").size(), 24u);
    EXPECT_EQ(ini.Keys("RAM_OUT_EV_OFF").size(), 1u);
    EXPECT_EQ(ini.Keys("SG_Events").size(), 87u);
    // The "none" network button and the date caption get no section of their own.
    EXPECT_FALSE(ini.HasSection("_fff_SC_none"));
    EXPECT_FALSE(ini.HasSection("sLabel1_C_DT"));
}

TEST(ConfigFileSave, LinesEndWithCrLfAndTextsStayWindows1251) {
    ConfigDocument doc;
    doc.SetText("EeAdr_ConfComent", Cp("Об'єкт №5"));
    const std::string bytes = ConfigurationBytes(doc, kDate, kTime);
    EXPECT_NE(bytes.find("[EeAdr_ConfComent]\r\nText=" + Cp("Об'єкт №5") + "\r\n"),
              std::string::npos);
    // Every LF in the output must follow a CR.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
    }
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // The last section is 31 bytes: 14 for the header, 2 for CRLF, 5 for "Text=", 8 for the time
    // and 2 for CRLF; found at size minus 31, it ends the file.
    EXPECT_EQ(bytes.rfind("[ConfFileTime]\r\nText=14:07:09\r\n"), bytes.size() - 31);
}

// A text from a panel may hold a line break; in the file it would start a line of its own.
TEST(ConfigFileSave, ALineBreakInATextStaysInsideItsValue) {
    ConfigDocument doc;
    doc.SetText("EeAdr_ConfComent", "first\r\n[EditPassComm]\r\nText=0");
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "a\nb");
    const LoadedConfiguration back = LoadConfigurationBytes(ConfigurationBytes(doc, kDate, kTime));
    // Each CR and each LF becomes a blank, so CRLF turns into two blanks and the embedded header
    // stays plain text.
    EXPECT_EQ(back.document.Text("EeAdr_ConfComent"), "first  [EditPassComm]  Text=0");
    // The fake section inside the comment did not take effect, so the password keeps its default.
    EXPECT_EQ(back.document.Text("EditPassComm"), "70962");
    // A single LF in a name becomes one blank.
    EXPECT_EQ(back.document.Entry(ArrayId::RAM_ZONES_TEXT, 0), Slot("a b"));
}

TEST(ConfigFileSave, SavingOverAFileReplacesOurValuesAndKeepsEverythingElse) {
    QTemporaryDir dir;
    const fs::path path = TempDir(dir) / "object.zor";
    // Holds a comment line, a foreign section, a section name in lower case with an extra key, and
    // an event row past 87, all of which the save must keep.
    WriteBytes(path,
               "; installer's note\r\n"
               "[Foreign]\r\nKey=kept\r\n"
               "[editpasscomm]\r\nText=old\r\nExtra=also kept\r\n"
               "[SG_Events]\r\nText 1,88=9999\r\n");
    ConfigDocument doc;
    doc.SetText("EditPassComm", "580417");
    ASSERT_TRUE(SaveConfigurationFile(doc, path, std::string(kDate), std::string(kTime)));

    const std::string bytes = ReadBytes(path);
    // rfind at position 0 tests that the file starts with this text. Everything foreign stays in
    // place and in order, the password value is replaced where it was, and the new event rows
    // follow the file's own row 88.
    EXPECT_EQ(bytes.rfind("; installer's note\r\n[Foreign]\r\nKey=kept\r\n"
                          "[editpasscomm]\r\nText=580417\r\nExtra=also kept\r\n"
                          "[SG_Events]\r\nText 1,88=9999\r\nText 1,1=1602\r\n",
                          0),
              0u);
    const IniFile ini = IniFile::FromBytes(bytes);
    EXPECT_EQ(ini.Find("Foreign", "Key"), "kept");
    // The 87 rows the save writes plus the kept row 88.
    EXPECT_EQ(ini.Keys("SG_Events").size(), 88u);
    // The file's own spelling of the section was kept; no second one was added.
    EXPECT_EQ(bytes.find("[EditPassComm]"), std::string::npos);

    // A second save changes nothing but the stamp.
    ASSERT_TRUE(SaveConfigurationFile(doc, path, std::string(kDate), "23:59:59"));
    std::string again = ReadBytes(path);
    // Putting the earlier time back over the new one must make the second save byte for byte the
    // first.
    again.replace(again.rfind("23:59:59"), 8, kTime);
    EXPECT_EQ(again, bytes);
}

// A file of exactly the given size.
void MakeFileOfSize(const fs::path& path, std::uintmax_t size) {
    std::ofstream out(path, std::ios::binary);
    // Seeking to size - 1 and writing one byte makes a file of exactly size bytes without writing
    // all of them; size must be at least 1.
    out.seekp(static_cast<std::streamoff>(size - 1));
    out.put('\n');
}

TEST(ConfigFileSave, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas) {
    QTemporaryDir dir;
    const fs::path folder = TempDir(dir);
    // A folder that has the file's name, and a file one byte over the size limit, both stand where
    // a save would write.
    fs::create_directory(folder / "a folder.zor");
    MakeFileOfSize(folder / "huge.zor", kMaxConfigurationFileBytes + 1);
    struct Case {
        std::string_view name;
        fs::path path;
    };
    const Case cases[] = {
        {"MissingFolder", folder / "no such folder" / "x.zor"},
        {"FolderInItsPlace", folder / "a folder.zor"},
        {"TooLargeToBeAConfiguration", folder / "huge.zor"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(
            SaveConfigurationFile(ConfigDocument(), c.path, "01.01.25", "00:00:00", &error))
            << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // Neither the folder nor the oversized file was changed.
    EXPECT_TRUE(fs::is_directory(folder / "a folder.zor"));
    EXPECT_EQ(fs::file_size(folder / "huge.zor"), kMaxConfigurationFileBytes + 1);
    // Nothing left behind by the atomic save.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

// ---- round trip ----------------------------------------------------------------------------

TEST(ConfigFileRoundTrip, EverySettingArrayAndEventCodeComesBack) {
    const ConfigDocument doc = DocumentWithEveryValueChanged();
    const std::string bytes = ConfigurationBytes(doc, kDate, kTime);
    const LoadedConfiguration back = LoadConfigurationBytes(bytes);
    EXPECT_TRUE(back.warnings.empty()) << back.warnings.front().message;
    // Whole-document equality first; the checks below repeat it piece by piece.
    EXPECT_TRUE(back.document == doc);
    // Compared piece by piece too, so that a failure names what differs.
    for (const ArrayInfo& a : AllArrays()) {
        for (int i = 0; i < a.entries; ++i)
            EXPECT_EQ(back.document.Entry(a.id, i), doc.Entry(a.id, i)) << a.name << i;
    }
    const auto settings = AllSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const SettingId id{static_cast<std::uint16_t>(i)};
        EXPECT_EQ(back.document.Text(id), doc.Text(id)) << settings[i].name;
        EXPECT_EQ(back.document.Index(id), doc.Index(id)) << settings[i].name;
        EXPECT_EQ(back.document.Checked(id), doc.Checked(id)) << settings[i].name;
    }
    for (int row = 1; row <= kEventCodeRows; ++row)
        EXPECT_EQ(back.document.EventCode(row), doc.EventCode(row)) << row;
    EXPECT_EQ(back.fileDate, kDate);
    EXPECT_EQ(back.fileTime, kTime);
    // Saving the loaded document again gives the same bytes, so a load followed by a save is
    // stable.
    EXPECT_EQ(ConfigurationBytes(back.document, kDate, kTime), bytes);
}

TEST(ConfigFileRoundTrip, EachNetworkChoiceComesBack) {
    const std::string_view choices[] = {"_fff_SC_none", "_eee_EnETH", "_eee_EnWiFi"};
    for (const std::string_view choice : choices) {
        ConfigDocument doc;
        doc.SetChecked(choice, true);
        const ConfigDocument back =
            LoadConfigurationBytes(ConfigurationBytes(doc, kDate, kTime)).document;
        // Exactly the chosen button is on after reload; the other two are off.
        for (const std::string_view other : choices)
            EXPECT_EQ(back.Checked(other), other == choice) << choice << ": " << other;
    }
}

TEST(ConfigFileRoundTrip, WhatFilesDoNotKeepStaysAsTheWindowHasIt) {
    ConfigDocument window;
    window.SetText("sLabel1_C_DT", Cp("Дата/Час: 05.03.25 14:07"));
    window.SetText("EeAdr_Location", "LOC: 50.45,30.52");
    window.SetText("EeAdr_ConfComent", "before");
    // The window's document is the base: sections in the file override it, while what the file
    // does not hold, such as these captions, keeps the window's values.
    const LoadedConfiguration loaded = LoadConfigurationBytes(
        "[EeAdr_ConfComent]\r\nText=after\r\n[_eee_EnETH]\r\nChecked=1\r\n", window);
    EXPECT_EQ(loaded.document.Text("sLabel1_C_DT"), Cp("Дата/Час: 05.03.25 14:07"));
    EXPECT_EQ(loaded.document.Text("EeAdr_Location"), "LOC: 50.45,30.52");
    EXPECT_EQ(loaded.document.Text("EeAdr_ConfComent"), "after");
    EXPECT_EQ(loaded.document.Checked("_eee_EnETH"), true);
}

// ---- load ----------------------------------------------------------------------------------

TEST(ConfigFileLoad, NothingToReadGivesEveryDefault) {
    QTemporaryDir dir;
    struct Case {
        std::string_view name;
        LoadedConfiguration loaded;
    };
    const Case cases[] = {
        {"EmptyBytes", LoadConfigurationBytes("")},
        {"MissingFile", *LoadConfigurationFile(TempDir(dir) / "no such file.zor")},
        {"NotAnIniFile", LoadFixture("not-ini.zor")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.loaded.document == ConfigDocument());
        EXPECT_TRUE(c.loaded.warnings.empty());
        // A missing date or time stamp reads as "-".
        EXPECT_EQ(c.loaded.fileDate, "-");
        EXPECT_EQ(c.loaded.fileTime, "-");
        EXPECT_EQ(c.loaded.document.Version(), VersionStamp{});
        // The defaults of the file table, blanks of the display rows included.
        EXPECT_EQ(c.loaded.document.Text("EeAdr_LCD_ROW_2"), "   VN-DISP-72   ");
        EXPECT_EQ(c.loaded.document.Index("EeAdr_BoudWireless"), 0);
        EXPECT_EQ(c.loaded.document.Checked("_fff_SC_none"), true);
    }
}

TEST(ConfigFileLoad, AFileThatCannotBeReadIsAnError) {
    QTemporaryDir dir;
    const fs::path folder = TempDir(dir) / "folder.zor";
    fs::create_directory(folder);
    const fs::path huge = TempDir(dir) / "huge.zor";
    MakeFileOfSize(huge, kMaxConfigurationFileBytes + 1);
    const fs::path largest = TempDir(dir) / "largest.zor";
    MakeFileOfSize(largest, kMaxConfigurationFileBytes);
    // A file at the size limit loads; one byte over fails, as does a folder, and both give an
    // error message.
    EXPECT_TRUE(LoadConfigurationFile(largest));
    for (const fs::path& path : {folder, huge}) {
        std::string error;
        EXPECT_FALSE(LoadConfigurationFile(path, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST(ConfigFileLoad, ZonesMissingFromTheFileTakeTheDefaultRecord) {
    const LoadedConfiguration loaded = LoadFixture("partial-zones.zor");
    const ConfigDocument& doc = loaded.document;
    // The first byte of zone n (zero-based) is n + 1 in hex; zone 9, for example, starts with
    // "0A".
    for (int zone = 0; zone < 10; ++zone) {
        EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, zone).substr(0, 2),
                  HexByte(static_cast<std::uint8_t>(zone + 1)))
            << zone;
    }
    // Zones 11 to 64 take the default zone record.
    for (int zone = 10; zone < 64; ++zone)
        EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, zone), "00000000001130313000000000000000") << zone;
    EXPECT_EQ(doc.EventCode(1), "1602");
    EXPECT_EQ(doc.EventCode(3), "0000");  // a row missing from the table: not reported
    EXPECT_TRUE(loaded.warnings.empty());
}

TEST(ConfigFileLoad, NamesMatchWithoutRegardToCase) {
    const LoadedConfiguration loaded = LoadFixture("lower-case-names.zor");
    const ConfigDocument& doc = loaded.document;
    EXPECT_EQ(doc.Version(), (VersionStamp{"7.10", "09", "11", "24"}));
    EXPECT_EQ(doc.Text("EeAdr_NomerObject"), "1234");
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES_TEXT, 0), Slot("Hall"));
    EXPECT_EQ(doc.Checked("_eee_EnWiFi"), true);
    EXPECT_EQ(doc.Checked("_fff_SC_none"), false);
    EXPECT_EQ(loaded.fileDate, "05.03.25");
    // The loader found a date but no time in this fixture, so the time reads "-".
    EXPECT_EQ(loaded.fileTime, "-");
}

TEST(ConfigFileLoad, BlanksAndOuterQuotesAreDroppedAndTheNetworkNameQuotedAgain) {
    const ConfigDocument doc = LoadFixture("quotes-and-blanks.zor").document;
    struct Case {
        std::string_view setting;
        std::string text;
    };
    // Only the network name gets its quotes back. The other texts lose their outer blanks and
    // quotes but keep blanks inside.
    const Case cases[] = {
        {"EeAdr_WiFi_SSID", "\"HomeNet\",\"secret key\""},
        {"EeAdr_TelegramName", "Object 7: "},
        {"EeAdr_LCD_ROW_1", Cp("LOMBEX Безпека")},
        {"EeAdr_ConfComent", Cp("Коментар з пробілами")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.Text(c.setting), c.text) << c.setting;
    // Loaded names are padded with NUL to the slot.
    EXPECT_EQ(doc.Entry(ArrayId::RAM_USERS_TEXT, 0), Slot(Cp("Іван")));
    EXPECT_EQ(doc.Entry(ArrayId::RAM_USERS_TEXT, 1), Slot(Cp("Квартира")));
}

// What a read received, kept in its own section: given back whole, refused when edited, passed
// by when the document is loaded, kept by a save that brings none.
TEST(ConfigFileProvenance, ThePanelsBytesComeBackAndAnEditedCopyIsRefused) {
    // A record of a panel read: pieces of memory at addresses, and the data groups that were
    // ticked.
    PanelBaseline provenance;
    // The explicit length keeps the NUL byte in the string.
    provenance.memory.Put(0x2000, std::string("\x13\x12\x26\x09\x30\x00", 6));
    provenance.memory.Put(0x2010, std::string("WS-7/ivan") + std::string(23, '\0'));
    provenance.memory.Put(0x0C00, std::string(200, '\x11'));  // several keys of 64 bytes
    provenance.sections.SetTicked(DataGroup::Users, true);
    provenance.sections.SetTicked(DataGroup::Other, true);

    QTemporaryDir dir;
    const fs::path file = TempDir(dir) / "read.zor";
    ConfigDocument doc;
    doc.SetText("EeAdr_ConfComent", "From the panel");
    // The record is passed to the save, which writes it into its own section of the file.
    ASSERT_TRUE(SaveConfigurationFile(doc, file, "13.12.26", "09:30:01", &provenance));
    const auto loaded = LoadConfigurationFile(file);
    ASSERT_TRUE(loaded.has_value());
    // The loaded record equals the one saved, with no problem or warning reported.
    EXPECT_EQ(loaded->provenance, provenance);
    EXPECT_TRUE(loaded->provenanceProblem.empty());
    EXPECT_TRUE(loaded->warnings.empty());

    auto ini = IniFile::Load(file);
    ASSERT_TRUE(ini.has_value());
    // Ticked groups are written by their check names, joined by commas.
    EXPECT_EQ(ini->Get(kProvenanceSection, "Sections"), "Check_USERS,Check_ANO");
    EXPECT_EQ(ini->Get(kProvenanceSection, "Stamp"), Cp("Дата/Час: 13.12.26 09:30:00"));
    EXPECT_EQ(ini->Get(kProvenanceSection, "Author"), "WS-7/ivan");
    // The 200 bytes at 0x0C00 are split into 64-byte keys, so 0C40 holds the second piece as 128
    // hex digits.
    EXPECT_EQ(ini->Get(kProvenanceSection, "0C40").size(), 128u);
    // The document is what it is without the section.
    IniFile without = *ini;
    // Removing the section leaves the loaded document unchanged, so the record has no effect on
    // settings.
    without.RemoveSection(kProvenanceSection);
    EXPECT_EQ(LoadConfigurationBytes(without.ToBytes()).document, loaded->document);

    // Saved again without a record of the panel: the file keeps the one it has.
    ASSERT_TRUE(SaveConfigurationFile(doc, file, "14.12.26", "10:00:00"));
    EXPECT_EQ(LoadConfigurationFile(file)->provenance, provenance);

    // One byte changed by hand: the record can no longer be trusted.
    ini->Set(kProvenanceSection, "0C00", "12" + ini->Get(kProvenanceSection, "0C00").substr(2));
    const LoadedConfiguration edited = LoadConfigurationBytes(ini->ToBytes());
    EXPECT_FALSE(edited.provenance.has_value());
    EXPECT_NE(edited.provenanceProblem.find("digest"), std::string::npos);
    // A changed list of sections is refused as well.
    ini->Set(kProvenanceSection, "Sections", "Check_USERS,Zones");
    EXPECT_FALSE(LoadConfigurationBytes(ini->ToBytes()).provenance.has_value());

    // A file from elsewhere has none, and says nothing about it.
    const LoadedConfiguration plain = LoadConfigurationBytes(ConfigurationBytes(doc, "-", "-"));
    EXPECT_FALSE(plain.provenance.has_value());
    EXPECT_TRUE(plain.provenanceProblem.empty());
}

TEST(ConfigFileLoad, TheNetworkNameIsQuotedOnlyWhenThereIsOne) {
    struct Case {
        std::string_view name;
        std::string_view file;
        std::string_view ssid;
    };
    // A bare name is put in quotes. An empty or all-blank value stays empty, and so does the value
    // when the Text key is missing. Two quote characters stay as written.
    const Case cases[] = {
        {"PairInQuotes", "Text=\"Net\",\"key\"", "\"Net\",\"key\""},
        {"BareName", "Text=Net", "\"Net\""},
        {"NameInQuotes", "Text=\"Net\"", "\"Net\""},
        {"Empty", "Text=", ""},
        {"OnlyBlanks", "Text=   ", ""},
        {"EmptyQuotes", "Text=\"\"", "\"\""},  // two quote characters, as written
        {"NoKey", "Other=x", ""},
    };
    for (const Case& c : cases) {
        const ConfigDocument doc =
            LoadConfigurationBytes("[EeAdr_WiFi_SSID]\r\n" + std::string(c.file) + "\r\n").document;
        EXPECT_EQ(doc.Text("EeAdr_WiFi_SSID"), c.ssid) << c.name;
    }
}

TEST(ConfigFileLoad, NameSlotsAreClearedThenTakeSixteenCharacters) {
    const LoadedConfiguration loaded = LoadFixture("long-names.zor");
    const ConfigDocument& doc = loaded.document;
    // A 20-character name keeps its first 16 characters and fills the slot with no NUL left.
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES_TEXT, 0), "Twenty character");
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES_TEXT, 1), Cp("Вхідні двері та "));
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES_TEXT, 2), Slot("Hall"));
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES_TEXT, 3), Slot("Zone 4"));
    EXPECT_EQ(doc.Entry(ArrayId::RAM_GROUPES_TEXT, 0), "Exactly sixteen!");
    // Names cut to 16 are reported; a name of exactly 16 is not.
    std::vector<std::string> keys;
    for (const LoadWarning& w : loaded.warnings) {
        EXPECT_EQ(w.kind, LoadWarningKind::NameCut);
        keys.push_back(w.key);
    }
    // Only the two cut names are reported, in file order, each under its own key.
    EXPECT_EQ(keys, (std::vector<std::string>{"RAM_ZONES_TEXT0", "RAM_ZONES_TEXT1"}));
}

// A file says what it holds and nothing is filled in: without the table each row is at its
// default (the standard code), a row of "0000" stays, the zones and the entry code stay as the
// file has them.
TEST(ConfigFileLoad, WithoutEventCodesEachRowTakesItsDefault) {
    // Without an event section, every row keeps its standard code.
    const ConfigDocument doc = LoadFixture("no-event-codes.zor").document;
    for (const EventRow& row : EventRows())
        EXPECT_EQ(doc.EventCode(row.row), row.contactId) << row.row;
    // The zone records are kept as the file has them; nothing is filled in from the event codes.
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, 0), "01000000001110311000000000000000");
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, 8), "01000000001110311000000000000000");
}

TEST(ConfigFileLoad, AnEmptyTableIsLoadedAsItStands) {
    struct Case {
        std::string_view name;
        std::string_view events;
        std::string_view row3;
    };
    // Once the section exists, a row it lacks reads "0000" rather than its default ("3305" for row
    // 3 in a new document), and a row it gives is kept as given.
    const Case cases[] = {
        {"BothZero", "Text 1,1=0000\r\nText 1,2=0000\r\nText 1,3=ABCD", "ABCD"},
        {"FirstSet", "Text 1,1=1602\r\nText 1,2=0000", "0000"},
        {"SecondSet", "Text 1,1=0000\r\nText 1,2=1601", "0000"},
    };
    for (const Case& c : cases) {
        const ConfigDocument doc =
            LoadConfigurationBytes("[EeAdr_COD_VHOD]\r\nText=1234\r\n[SG_Events]\r\n" +
                                   std::string(c.events) + "\r\n")
                .document;
        // Row 1 reads "1602" only when the file sets it; "0000" from the file is kept.
        EXPECT_EQ(doc.EventCode(1), c.name == "FirstSet" ? "1602" : "0000") << c.name;
        EXPECT_EQ(doc.EventCode(3), c.row3) << c.name;
        // The entry code is read as the file has it in every case.
        EXPECT_EQ(doc.Text("EeAdr_COD_VHOD"), "1234") << c.name;
    }
}

// A list byte outside the list is kept in the file beside ItemIndex=-1, and comes back.
TEST(ConfigFileLoad, APanelByteOutsideTheListComesBack) {
    ConfigDocument doc;
    const SettingId id = *FindSetting("EeAdr_TypeWireless");
    // A raw byte with no matching list item, so the list shows no selection.
    doc.SetPanelByte(id, 0x50);
    const LoadedConfiguration loaded =
        LoadConfigurationBytes(ConfigurationBytes(doc, kDate, kTime));
    EXPECT_EQ(loaded.document.PanelByte(id), std::uint8_t{0x50});
    EXPECT_EQ(loaded.document.Index(id), -1);
    EXPECT_TRUE(loaded.warnings.empty());
    const IniFile ini = IniFile::FromBytes(ConfigurationBytes(doc, kDate, kTime));
    EXPECT_EQ(ini.Get("EeAdr_TypeWireless", "ItemIndex"), "-1");
    EXPECT_EQ(ini.Get("EeAdr_TypeWireless", "PanelByte"), "50");
    // Once an item is picked the byte leaves the file.
    doc.SetIndex(id, 1);
    EXPECT_FALSE(IniFile::FromBytes(ConfigurationBytes(doc, kDate, kTime))
                     .Find("EeAdr_TypeWireless", "PanelByte"));
}

TEST(ConfigFileLoad, IndexesAndTicks) {
    struct Case {
        std::string_view name;
        std::string_view file;
        std::string_view setting;
        int index;     // ItemIndex settings
        bool checked;  // Checked settings
    };
    // "0x1E" is read as hex 30. A value that is not a number, or a missing key, leaves the default
    // 60. An index past the list gives -1. Any non-zero tick counts as ticked; a tick that is not
    // a number counts as not ticked.
    const Case cases[] = {
        {"Decimal", "[EeAdr_TypeKeybord]\r\nItemIndex=3", "EeAdr_TypeKeybord", 3, false},
        {"Hexadecimal", "[EeAdr_PER_SCD_CAN]\r\nItemIndex=0x1E", "EeAdr_PER_SCD_CAN", 30, false},
        {"OutsideTheList", "[EeAdr_TypeKeybord]\r\nItemIndex=5", "EeAdr_TypeKeybord", -1, false},
        {"NothingSelected", "[EeAdr_RS485Boud]\r\nItemIndex=-1", "EeAdr_RS485Boud", -1, false},
        {"NotANumber", "[EeAdr_PER_SCD_CAN]\r\nItemIndex=sixty", "EeAdr_PER_SCD_CAN", 60, false},
        {"MissingKey", "[EeAdr_MaxTesting]\r\nText=1", "EeAdr_MaxTesting", 60, false},
        {"ReceiverSpeed", "[EeAdr_BoudWireless]\r\nItemIndex=4", "EeAdr_BoudWireless", 4, false},
        {"TickedAnyNonZero", "[_eee_EnMqtt]\r\nChecked=-2", "_eee_EnMqtt", 0, true},
        {"NotTicked", "[_eee_EnMqtt]\r\nChecked=0", "_eee_EnMqtt", 0, false},
        {"TickNotANumber", "[_eee_EnMqtt]\r\nChecked=yes", "_eee_EnMqtt", 0, false},
    };
    for (const Case& c : cases) {
        const ConfigDocument doc = LoadConfigurationBytes(std::string(c.file) + "\r\n").document;
        const SettingInfo& s = Setting(Id(c.setting));
        // Each case checks only the accessor that fits the setting's kind.
        if (s.kind == SettingKind::ItemIndex)
            EXPECT_EQ(doc.Index(c.setting), c.index) << c.name;
        else
            EXPECT_EQ(doc.Checked(c.setting), c.checked) << c.name;
    }
}

// The network choice is three radio buttons of which only two have sections: 1 selects a button,
// 0 leaves the choice as it stands, and "Відключити" is selected before either is read.
TEST(ConfigFileLoad, NetworkChoice) {
    struct Case {
        std::string_view eth;
        std::string_view wifi;
        std::string_view selected;
    };
    // When both buttons are 1, Wi-Fi, read second, wins. No sections, or a value that is not a
    // number, leave "none".
    const Case cases[] = {
        {"0", "0", "_fff_SC_none"}, {"1", "0", "_eee_EnETH"}, {"0", "1", "_eee_EnWiFi"},
        {"1", "1", "_eee_EnWiFi"},  {"", "", "_fff_SC_none"}, {"x", "0", "_fff_SC_none"},
    };
    for (const Case& c : cases) {
        std::string file;
        if (!c.eth.empty())
            file += "[_eee_EnETH]\r\nChecked=" + std::string(c.eth) + "\r\n";
        if (!c.wifi.empty())
            file += "[_eee_EnWiFi]\r\nChecked=" + std::string(c.wifi) + "\r\n";
        // Whatever the window held before, the file decides.
        ConfigDocument window;
        // The window starts with Ethernet on, so a case expecting "none" shows that the file reset
        // the choice.
        window.SetChecked("_eee_EnETH", true);
        const ConfigDocument doc = LoadConfigurationBytes(file, window).document;
        for (const std::string_view button : {"_fff_SC_none", "_eee_EnETH", "_eee_EnWiFi"}) {
            EXPECT_EQ(doc.Checked(button), button == c.selected)
                << c.eth << "/" << c.wifi << ": " << button;
        }
    }
}

TEST(ConfigFileLoad, DamagedValuesLoadAsTheFileHasThemAndAreReported) {
    const LoadedConfiguration loaded = LoadFixture("damaged-records.zor");
    const ConfigDocument& doc = loaded.document;

    struct Held {
        ArrayId array;
        int index;
        std::string_view value;
    };
    // Bad values are kept as written: records that are not hex, short or cut, a name cut to 16,
    // and an event code with a non-hex letter.
    const Held held[] = {
        {ArrayId::RAM_ZONES, 0, "0000000000113031300000000000000G"},
        {ArrayId::RAM_ZONES, 1, "0011"},
        {ArrayId::RAM_ZONES, 2, "00000000001130313000000000000000"},
        {ArrayId::RAM_EXT, 0, "AB"},
        {ArrayId::RAM_SHEDULS, 0, "00000000141200"},
        {ArrayId::RAM_ZN_AND, 0, "zz00000000000000"},
    };
    for (const Held& h : held)
        EXPECT_EQ(doc.Entry(h.array, h.index), h.value) << Info(h.array).name << h.index;
    EXPECT_EQ(doc.Entry(ArrayId::RAM_USERS_TEXT, 5), "A name of twenty");
    EXPECT_EQ(doc.Index("EeAdr_TypeKeybord"), -1);
    EXPECT_EQ(doc.Index("EeAdr_QtyLinds"), 0);
    EXPECT_EQ(doc.Checked("_eee_GSMJumming"), false);
    EXPECT_EQ(doc.EventCode(2), "16O1");

    // Warnings come in file order. Each holds its section, its key, an empty message, its kind and
    // a number: the field's limit, or the index found for IndexOutsideList.
    const std::vector<LoadWarning> expected = {
        {"RAM_ZONES", "RAM_ZONES0", "", LoadWarningKind::RecordNotHex, 32},
        {"RAM_ZONES", "RAM_ZONES1", "", LoadWarningKind::RecordTooShort, 32},
        {"RAM_ZONES", "RAM_ZONES2", "", LoadWarningKind::RecordCut, 32},
        {"RAM_ZN_AND", "RAM_ZN_AND", "", LoadWarningKind::RecordNotHex, 16},
        {"RAM_USERS_TEXT", "RAM_USERS_TEXT5", "", LoadWarningKind::NameCut, 16},
        {"RAM_EXT", "RAM_EXT0", "", LoadWarningKind::RecordCut, 2},
        {"RAM_SHEDULS", "RAM_SHEDULS0", "", LoadWarningKind::RecordTooShort, 16},
        {"_eee_GSMJumming", "Checked", "", LoadWarningKind::NotANumber, 0},
        {"EeAdr_TypeKeybord", "ItemIndex", "", LoadWarningKind::IndexOutsideList, 5},
        {"EeAdr_QtyLinds", "ItemIndex", "", LoadWarningKind::NotANumber, 0},
        {"SG_Events", "Text 1,2", "", LoadWarningKind::EventCodeNotHex, 4},
    };
    std::vector<LoadWarning> got = loaded.warnings;
    // Each message must equal LoadWarningMessage in Ukrainian and is then cleared, so the vectors
    // compare on the other fields.
    for (LoadWarning& w : got) {
        EXPECT_EQ(w.message, LoadWarningMessage(w, Language::Ukrainian));
        w.message.clear();
    }
    EXPECT_EQ(got, expected);
}

TEST(ConfigFileLoad, WarningsNameTheFieldInBothLanguages) {
    struct Case {
        LoadWarning warning;
        std::string_view uk;
        std::string_view en;
    };
    // A message starts with the record key for arrays, the section for settings, and "section,
    // key" for event codes.
    const Case cases[] = {
        {{"RAM_ZONES", "RAM_ZONES1", "", LoadWarningKind::RecordTooShort, 32},
         "RAM_ZONES1: запис коротший за 32 цифр",
         "RAM_ZONES1: the record is shorter than 32 digits"},
        {{"EeAdr_TypeKeybord", "ItemIndex", "", LoadWarningKind::IndexOutsideList, 5},
         "EeAdr_TypeKeybord: у списку немає такої позиції, нічого не вибрано",
         "EeAdr_TypeKeybord: the list has no such position, nothing is selected"},
        {{"SG_Events", "Text 1,2", "", LoadWarningKind::EventCodeNotHex, 4},
         "SG_Events, Text 1,2: код не з 4 шістнадцяткових цифр",
         "SG_Events, Text 1,2: the code is not 4 hex digits"},
        {{"EeAdr_MQTT_User", "Text", "", LoadWarningKind::TextTooLong, 47},
         "EeAdr_MQTT_User: довше за 47 символів",
         "EeAdr_MQTT_User: longer than 47 characters"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadWarningMessage(c.warning, Language::Ukrainian), c.uk);
        EXPECT_EQ(LoadWarningMessage(c.warning, Language::English), c.en);
    }
}

TEST(ConfigFileLoad, ATextLongerThanItsFieldIsReported) {
    const LoadedConfiguration loaded =
        LoadConfigurationBytes("[EeAdr_MQTT_User]\r\nText=" + Repeat("u", 48) +
                               "\r\n[EeAdr_WiFi_SSID]\r\nText=" + Repeat("s", 54) +
                               "\r\n[EeAdr_MQTT_Password]\r\nText=" + Repeat("p", 47) + "\r\n");
    // A text that is too long is still loaded whole; it is only reported.
    EXPECT_EQ(loaded.document.Text("EeAdr_MQTT_User"), Repeat("u", 48));
    std::vector<std::string> sections;
    for (const LoadWarning& w : loaded.warnings) {
        EXPECT_EQ(w.kind, LoadWarningKind::TextTooLong);
        sections.push_back(w.section);
    }
    // 54 characters and the two quotes are more than the 55 the network name takes.
    EXPECT_EQ(sections, (std::vector<std::string>{"EeAdr_MQTT_User", "EeAdr_WiFi_SSID"}));
}

TEST(ConfigFileLoad, AnOlderFileOpensWithTheReceiverSpeedAtItsDefault) {
    const LoadedConfiguration loaded = LoadFixture("older-file.zor");
    // An older file still loads its wireless type and count, while the receiver speed it lacks
    // reads as the default 0.
    EXPECT_EQ(loaded.document.Index("EeAdr_TypeWireless"), 2);
    EXPECT_EQ(loaded.document.Index("EeAdr_QtyLinds"), 1);
    EXPECT_EQ(loaded.document.Index("EeAdr_BoudWireless"), 0);
    EXPECT_EQ(loaded.fileDate, "05.03.25");
    EXPECT_EQ(loaded.fileTime, "14:07:09");
    EXPECT_TRUE(loaded.warnings.empty());
}

// ---- names and texts -------------------------------------------------------------------------

TEST(ConfigFileTexts, ProposedFileName) {
    struct Case {
        std::string_view object;
        std::string_view wifiObject;
        DateTime today;
        std::string_view name;
    };
    // The name is "#object (wifi object) - dd.mm.yy". Characters a file name cannot hold, here
    // "/", ":" and the double quote, become "_".
    const Case cases[] = {
        {"0000", "0000", {2024, 12, 25, 10, 0, 0}, "#0000 (0000) - 25.12.24"},
        {"2046", "0000", {2025, 3, 5, 23, 59, 59}, "#2046 (0000) - 05.03.25"},
        {"A1B2C3", "", {2030, 1, 9, 0, 0, 0}, "#A1B2C3 () - 09.01.30"},
        {"12/4", "1:2", {2025, 3, 5, 0, 0, 0}, "#12_4 (1_2) - 05.03.25"},
        {"Об\"єкт", "", {2025, 3, 5, 0, 0, 0}, "#Об_єкт () - 05.03.25"},
    };
    for (const Case& c : cases) {
        ConfigDocument doc;
        doc.SetText("EeAdr_NomerObject", Cp(c.object));
        doc.SetText("EeAdr_WiFiObject", Cp(c.wifiObject));
        EXPECT_EQ(ProposedFileName(doc, c.today), c.name);
    }
}

TEST(ConfigFileTexts, SaveStamp) {
    struct Case {
        DateTime when;
        std::string_view date;
        std::string_view time;
    };
    // The year keeps its last two digits, so 2109 gives "09".
    const Case cases[] = {
        {{2025, 3, 5, 14, 7, 9}, "05.03.25", "14:07:09"},
        {{2000, 12, 31, 0, 0, 0}, "31.12.00", "00:00:00"},
        {{2109, 1, 1, 23, 59, 59}, "01.01.09", "23:59:59"},
    };
    for (const Case& c : cases) {
        const FileStamp stamp = FileStampOf(c.when);
        EXPECT_EQ(stamp.date, c.date);
        EXPECT_EQ(stamp.time, c.time);
    }
}

TEST(ConfigFileTexts, WindowTitleAndMessages) {
    EXPECT_EQ(WindowTitle(), "QUORIN Studio v.7.34 & Bootloader 080625");
    // The title names only the file, not its folder.
    EXPECT_EQ(WindowTitle(fs::path("/home/anna/objects") / "#2046 (0000) - 05.03.25.zor"),
              "QUORIN Studio v.7.34 & Bootloader 080625 - [#2046 (0000) - 05.03.25.zor]");
    EXPECT_EQ(WindowTitle(fs::path(kStandardFileName)),
              "QUORIN Studio v.7.34 & Bootloader 080625 - [1_Start.zor]");
    EXPECT_EQ(WindowTitle(fs::path("Об'єкт.zor")),
              "QUORIN Studio v.7.34 & Bootloader 080625 - [Об'єкт.zor]");

    LoadedConfiguration stamped;
    stamped.fileDate = "05.03.25";
    stamped.fileTime = "14:07:09";
    const LoadedConfiguration unstamped;
    EXPECT_EQ(OpenedMessage(Language::Ukrainian, stamped),
              "Відкрито успішно.\n\r(Конфігурація від: 05.03.25 14:07:09)");
    // A configuration with no stamp shows "-" for both date and time.
    EXPECT_EQ(OpenedMessage(Language::English, unstamped),
              "Open successfully.\n\r(Configuration: - -)");
    EXPECT_EQ(SavedMessage(Language::Ukrainian), "Збережено успішно.");
    EXPECT_EQ(SavedMessage(Language::English), "Saved successfully.");
    EXPECT_EQ(NewMessage(Language::Ukrainian),
              "Відкрито стандартний файл для QUORIN-64 [1_Start.zor]!");
    EXPECT_EQ(NewMessage(Language::English), "Done [1_Start.zor]!");
}

// ---- the standard configuration ----------------------------------------------------------------

const fs::path kStandardFile = QUORIN_STANDARD_FILE;

// The settings whose example values a new configuration takes from the standard file alone.
constexpr std::string_view kExampleSecrets[] = {
    "EeAdr_PASS_DTMF",      "EEADR_PASS_INST_1", "EeAdr_TelegramKey",
    "EeAdr_TelegramChatId", "EeAdr_MQTT_User",   "EeAdr_MQTT_Password",
};

// False for empty text, so an empty value fails every form check below.
bool AllOf(std::string_view text, bool (*pred)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), pred);
}
// Only ASCII digits count.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Only ASCII letters count.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

TEST(StandardConfiguration, TheFileIsTheDefaultsWithTheExampleValues) {
    const std::string bytes = ReadBytes(kStandardFile);
    ASSERT_FALSE(bytes.empty()) << kStandardFile;
    const LoadedConfiguration loaded = LoadConfigurationBytes(bytes);
    // The standard file must load with no warnings.
    EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front().message;
    const ConfigDocument& doc = loaded.document;

    EXPECT_EQ(doc.Text("EditPassComm"), "580417");
    EXPECT_EQ(doc.Version(), ProgramVersion());
    EXPECT_EQ(doc.Text("EeAdr_WiFi_SSID"), "");
    EXPECT_EQ(doc.Index("EeAdr_BoudWireless"), 0);

    // The forms the example values must have.
    const std::string dtmf = *doc.Text("EeAdr_PASS_DTMF");
    const std::string remote = *doc.Text("EEADR_PASS_INST_1");
    EXPECT_TRUE(dtmf.size() == 4 && AllOf(dtmf, IsDigit)) << dtmf;
    EXPECT_TRUE(remote.size() == 4 && AllOf(remote, IsDigit)) << remote;
    const std::string token = *doc.Text("EeAdr_TelegramKey");
    const auto colon = token.find(':');
    // The token has 45 characters and 35 after the colon, so 9 characters lie before it, all
    // digits.
    ASSERT_EQ(token.size(), 45u);
    ASSERT_NE(colon, std::string::npos);
    EXPECT_TRUE(AllOf(std::string_view(token).substr(0, colon), IsDigit));
    EXPECT_EQ(token.size() - colon - 1, 35u);
    const std::string chat = *doc.Text("EeAdr_TelegramChatId");
    // Ten characters: a minus sign and nine digits.
    EXPECT_TRUE(chat.size() == 10 && chat.front() == '-' &&
                AllOf(std::string_view(chat).substr(1), IsDigit))
        << chat;
    const std::string user = *doc.Text("EeAdr_MQTT_User");
    EXPECT_TRUE(user.size() == 8 && AllOf(user, IsLetter)) << user;
    EXPECT_EQ(doc.Text("EeAdr_MQTT_Password")->size(), 12u);
    EXPECT_EQ(doc.Text("EeAdr_MQTT_DevName")->size(), 12u);
    const std::string broker = *doc.Text("EeAdr_MQTT_Broker");
    // The broker text starts with the quoted protocol and ends with a quote, a comma and the port.
    EXPECT_EQ(broker.rfind("\"TCP\",\"", 0), 0u) << broker;
    EXPECT_EQ(broker.substr(broker.size() - 7), "\",15779") << broker;

    // Nowhere else: the program's own defaults do not hold them.
    for (const std::string_view name : kExampleSecrets)
        EXPECT_NE(DefaultText(Setting(Id(name))), doc.Text(name)) << name;

    // Everything else is the program's defaults, saved and read back once (a read drops the
    // blanks around the display rows), stamped as the file is.
    ConfigDocument expected;
    // The expected file is the defaults plus the standard's example values and installer password.
    for (const std::string_view name : kExampleSecrets)
        expected.SetText(name, *doc.Text(name));
    expected.SetText("EditPassComm", "580417");
    // Saved, loaded and saved again, so that the regenerated bytes drop blanks the same way a real
    // read does.
    const std::string once = ConfigurationBytes(expected, loaded.fileDate, loaded.fileTime);
    const std::string regenerated =
        ConfigurationBytes(LoadConfigurationBytes(once).document, loaded.fileDate, loaded.fileTime);
    // On a mismatch the regenerated file is written to the temp folder, so it can replace the
    // resource.
    if (regenerated != bytes) {
        const fs::path fresh = fs::temp_directory_path() / "1_Start.regenerated.zor";
        WriteBytes(fresh, regenerated);
        ADD_FAILURE() << "resources/1_Start.zor is not the defaults as a file; if the defaults "
                         "changed on purpose, take "
                      << fresh << " in its place";
    }
}

TEST(StandardConfiguration, TheBuiltInCopyIsTheFile) {
    // The copy built into the program must match the resource file byte for byte.
    EXPECT_EQ(BuiltInStandardConfiguration(), ReadBytes(kStandardFile));
}

// Each test gets its own temporary folder. Folder makes a subfolder, and StandardIn writes a
// minimal standard file whose comment names its folder, so the loaded comment shows which folder
// served.
class StandardLookup : public ::testing::Test {
protected:
    QString Folder(const QString& name) {
        QDir(dir.path()).mkpath(name);
        return dir.filePath(name);
    }
    // A standard file that says where it lies in its comment.
    QString StandardIn(const QString& name) {
        const QString folder = Folder(name);
        WriteBytes(fs::path(QDir(folder).filePath(QStringLiteral("1_Start.zor")).toStdString()),
                   "[EeAdr_ConfComent]\r\nText=" + name.toStdString() + "\r\n");
        return folder;
    }
    QTemporaryDir dir;
};

TEST_F(StandardLookup, TheFirstFolderHoldingTheFileServes) {
    const QString program = StandardIn(QStringLiteral("program"));
    const QString data = StandardIn(QStringLiteral("data"));
    const QString empty = Folder(QStringLiteral("empty"));
    struct Case {
        std::string_view name;
        QList<StandardLocation> locations;
        StandardSource source;
        std::string comment;
    };
    // The first listed folder that holds a readable file serves; a missing or empty folder is
    // skipped. When none serves, including with an empty list, the built-in copy is used.
    const Case cases[] = {
        {"ProgramFolderFirst",
         {{program, StandardSource::ProgramFolder}, {data, StandardSource::DataFolder}},
         StandardSource::ProgramFolder,
         "program"},
        {"ThenTheDataFolder",
         {{empty, StandardSource::ProgramFolder}, {data, StandardSource::DataFolder}},
         StandardSource::DataFolder,
         "data"},
        {"MissingFolder",
         {{dir.filePath(QStringLiteral("gone")), StandardSource::ProgramFolder},
          {data, StandardSource::DataFolder}},
         StandardSource::DataFolder,
         "data"},
        {"NoneHoldsIt",
         {{empty, StandardSource::ProgramFolder}},
         StandardSource::BuiltIn,
         *LoadConfigurationBytes(BuiltInStandardConfiguration()).document.Text("EeAdr_ConfComent")},
        {"NothingToSearch", {}, StandardSource::BuiltIn, "Comment..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StandardConfiguration standard = LoadStandardConfiguration(c.locations);
        EXPECT_EQ(standard.source, c.source);
        EXPECT_EQ(standard.loaded.document.Text("EeAdr_ConfComent"), c.comment);
        EXPECT_TRUE(standard.unreadable.isEmpty());
        // The finder agrees with the load: it gives a result exactly when a folder served, with
        // the same source and path.
        const auto found = FindStandardConfigurationFile(c.locations);
        EXPECT_EQ(found.has_value(), c.source != StandardSource::BuiltIn);
        if (found) {
            EXPECT_EQ(found->source, c.source);
            EXPECT_EQ(found->path, standard.path);
            EXPECT_TRUE(standard.path.endsWith(QStringLiteral("/1_Start.zor")));
        } else {
            EXPECT_TRUE(standard.path.isEmpty());
            EXPECT_TRUE(DescribeSource(standard).contains(QStringLiteral("built-in")));
        }
    }
}

TEST_F(StandardLookup, AFileThatCannotBeReadIsPassedOver) {
    const QString broken = Folder(QStringLiteral("broken"));
    // A folder with the file's name is no file, so this candidate cannot be read.
    QDir(broken).mkpath(QStringLiteral("1_Start.zor"));  // a folder by that name is no file
    const QString huge = Folder(QStringLiteral("huge"));
    MakeFileOfSize(QDir(huge).filePath(QStringLiteral("1_Start.zor")).toStdString(),
                   kMaxConfigurationFileBytes + 1);
    const QString data = StandardIn(QStringLiteral("data"));
    const StandardConfiguration standard =
        LoadStandardConfiguration({{broken, StandardSource::ProgramFolder},
                                   {huge, StandardSource::ProgramFolder},
                                   {data, StandardSource::DataFolder}});
    EXPECT_EQ(standard.source, StandardSource::DataFolder);
    EXPECT_EQ(standard.loaded.document.Text("EeAdr_ConfComent"), "data");
    // Two candidates are passed over, yet exactly one ends up in unreadable.
    EXPECT_EQ(standard.unreadable.size(), 1);
}

TEST_F(StandardLookup, WhatFilesDoNotKeepStaysAsTheWindowHasIt) {
    ConfigDocument window;
    window.SetText("sLabel_C_NAME", "QUORIN-64 v.2.18");
    // Loading over a window keeps what files do not hold, such as the caption, and takes the
    // file's password.
    const StandardConfiguration standard = LoadStandardConfiguration(window, {});
    EXPECT_EQ(standard.loaded.document.Text("sLabel_C_NAME"), "QUORIN-64 v.2.18");
    EXPECT_EQ(standard.loaded.document.Text("EditPassComm"), "580417");
}

TEST(StandardConfiguration, LocationsStartNextToTheProgram) {
    const QList<StandardLocation> locations = StandardConfigurationLocations();
    ASSERT_GE(locations.size(), 2);
    // The first location is the program's own folder, cleaned; every later one is a data folder.
    EXPECT_EQ(locations.front().folder, QDir::cleanPath(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(locations.front().source, StandardSource::ProgramFolder);
    for (qsizetype i = 1; i < locations.size(); ++i)
        EXPECT_EQ(locations[i].source, StandardSource::DataFolder)
            << locations[i].folder.toStdString();
}

TEST(StandardConfiguration, MissingMessage) {
    // The missing-file message is fixed text and does not change with the language.
    EXPECT_EQ(StandardFileMissingMessage().toStdString(),
              "Увага! Не знайдено початковий файл [1_Start], який повинен знаходитися в папці з "
              ".ехе файлом!");
}

}  // namespace
}  // namespace quorin::config
