// Read, save, open, write: a panel comes out byte for byte as it was read (the write's own stamp
// and author aside), also for values that the reading rules of the file would change.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../support/RecordingHost.h"
#include "../support/WriteStamp.h"
#include "common/Cp1251.h"
#include "config/ConfigFile.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"
#include "sim/LoopbackTransport.h"

namespace quorin::config {
namespace {

// The two heads differ in stamp and author, so the second write changes the head bytes that
// WithoutHead blanks.
const WriteHead kInstalled{{2026, 12, 1, 8, 0, 0}, "WS-1/olena"};
const WriteHead kRewritten{{2026, 12, 13, 9, 30, 0}, "WS-7/ivan"};

// Copies the whole memory image and zeroes every span ForEachWriteStamp reports, so two images
// that differ only in their writes' heads compare equal.
std::vector<std::uint8_t> WithoutHead(const sim::PanelMemory& memory) {
    std::vector<std::uint8_t> bytes = memory.bytes();
    test::ForEachWriteStamp([&bytes](std::uint16_t address, int size) {
        std::fill_n(bytes.begin() + address, size, 0);
    });
    return bytes;
}

// Each case installs one value. When setting names a text setting, that setting gets the value;
// otherwise it goes to entry 'entry' of 'array', and array and entry are ignored for a setting.
struct Memory {
    const char* name;
    std::string_view setting;  // a text setting, or empty for a name slot
    ArrayId array = ArrayId::RAM_ZONES_TEXT;
    int entry = 0;
    std::string value;  // UTF-8
};

TEST(FileRoundTrip, ReadSaveOpenWriteLeavesThePanelAsItWasRead) {
    const Memory memories[] = {
        {"display row, blanks at both ends", "EeAdr_LCD_ROW_1", {}, 0, " LOMBEX Безпека "},
        {"display row, blanks around", "EeAdr_LCD_ROW_2", {}, 0, "   VN-DISP-72   "},
        {"fire zone text of 16 characters", "EeAdr_Zones40Chars_r1_Z1", {}, 0, "Sixteen chars!!!"},
        {"fire zone text, leading blank", "EeAdr_Zones40Chars_r3_Z16", {}, 0, "  centred row  "},
        {"comment in quotes", "EeAdr_ConfComent", {}, 0, "\"Object 12\""},
        {"Telegram name in apostrophes", "EeAdr_TelegramName", {}, 0, "'Dacha'"},
        {"notification text, trailing blank", "EeAdr_D_T_arm", {}, 0, "armed "},
        {"network name of two quotes", "EeAdr_WiFi_SSID", {}, 0, "\"\""},
        {"network name and key", "EeAdr_WiFi_SSID", {}, 0, "\"Home\",\" key \""},
        {"zone name, blanks at both ends", {}, ArrayId::RAM_ZONES_TEXT, 2, " Hall "},
        {"user name of quotes only", {}, ArrayId::RAM_USERS_TEXT, 0, "\"\""},
        {"detector name of 16 characters", {}, ArrayId::RAM_SENSORS_TEXT, 5, "Kitchen window 1"},
    };
    // All cases share one temporary directory, and each case overwrites the same panel.zor.
    QTemporaryDir dir;
    for (const Memory& m : memories) {
        SCOPED_TRACE(m.name);
        test::RecordingHost host;
        // Each case gets a fresh panel and link, so no case sees memory that another case wrote.
        sim::PanelSession session{sim::PanelOptions{}, sim::FaultOptions{}};
        sim::LoopbackTransport transport{session};
        LinkSession link{host, LinkSettings{}};
        link.UseTransport(&transport);

        ConfigDocument installed;
        installed.SetText("EeAdr_PassInstalator", "123456");
        // The value is converted to Windows-1251 before storing, since that is how the document
        // holds texts, and the Cyrillic display row depends on it.
        const std::string value = Utf8ToCp1251Lossy(m.value);
        if (!m.setting.empty())
            ASSERT_TRUE(installed.SetText(m.setting, value));
        else
            ASSERT_TRUE(installed.SetEntry(m.array, m.entry, value));
        ASSERT_EQ(WriteConfiguration(link, installed, Selection::All(), kInstalled).status,
                  OperationStatus::Done);
        // This copies the memory as the first write left it, before the read, save, open and
        // rewrite that follow.
        const sim::PanelMemory asRead = session.memory();

        const ReadResult read = ReadConfiguration(link, ConfigDocument{}, Selection::All());
        ASSERT_EQ(read.status, OperationStatus::Done);
        const std::filesystem::path file = dir.filePath(QStringLiteral("panel.zor")).toStdString();
        ASSERT_TRUE(SaveConfigurationFile(read.document, file, "13.12.26", "09:00:00"));
        const auto opened = LoadConfigurationFile(file);
        ASSERT_TRUE(opened.has_value());
        // The rewrite uses a different head, so once the heads are blanked, any remaining
        // difference is a byte changed on the way through the file.
        ASSERT_EQ(WriteConfiguration(link, opened->document, Selection::All(), kRewritten).status,
                  OperationStatus::Done);
        EXPECT_EQ(WithoutHead(session.memory()), WithoutHead(asRead));
    }
}

}  // namespace
}  // namespace quorin::config
