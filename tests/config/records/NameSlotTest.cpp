/*
 * Tests how a 16-byte name slot is filled by three writers, the editor, a read from the panel and
 * the file loader, and how NameText shows it. Each writer pads and cuts its own way, so one name
 * can give slots of different length and content, yet NameText stops at the first NUL in each. The
 * UTF-8 calls convert through Windows-1251, so each Cyrillic letter takes one slot byte, and a
 * character that code page lacks makes the editor path return nullopt.
 */
#include "config/records/NameSlot.h"

#include "RecordPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorin::config {
namespace {

using namespace std::string_literals;

TEST(NameSlot, EachWriterFillsTheSlotItsOwnWay) {
    enum class Writer { Editor, Panel, File };
    struct Case {
        Writer writer;
        std::string input;
        std::string slot;
        std::string_view shown;
    };
    // Editor slots end with one NUL only if the text is shorter than 16; a 16-character name fills
    // the slot with no NUL, and longer names are cut.
    const Case cases[] = {
        // The editor: text, one NUL, first 16 characters, nothing padded.
        {Writer::Editor, "Zone 1", "Zone 1\0"s, "Zone 1"},
        {Writer::Editor, "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO\0"s, "ABCDEFGHIJKLMNO"},
        {Writer::Editor, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {Writer::Editor, "ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {Writer::Editor, "", "\0"s, ""},
        // The read: all 16 bytes, what follows a NUL included.
        {Writer::Panel, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {Writer::Panel, "Zone 1\0\xFF\xFFGARBAGE"s, "Zone 1\0\xFF\xFFGARBAGE"s, "Zone 1"},
        {Writer::Panel, "Zone", "Zone\0\0\0\0\0\0\0\0\0\0\0\0"s, "Zone"},
        // The file loader: 16 NULs with the value copied over them, cut to 16.
        {Writer::File, "Zone 1", "Zone 1\0\0\0\0\0\0\0\0\0\0"s, "Zone 1"},
        {Writer::File, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {Writer::File, "", std::string(16, '\0'), ""},
    };
    for (const Case& c : cases) {
        std::string slot;
        switch (c.writer) {
            case Writer::Editor:
                slot = NameSlotFromEditor(c.input);
                break;
            case Writer::Panel:
                slot = NameSlotFromPanel(c.input);
                break;
            case Writer::File:
                slot = NameSlotFromFile(c.input);
                break;
        }
        EXPECT_EQ(slot, c.slot) << static_cast<int>(c.writer) << " " << c.input;
        // Every shown text stops at the first NUL, so bytes after it, even 0xFF and garbage, never
        // appear.
        EXPECT_EQ(NameText(slot), c.shown) << c.input;
    }
}

TEST(NameSlot, PanelGetsSixteenBytes) {
    // A 7-byte slot from the editor gets nine more NULs, so the panel always receives exactly 16
    // bytes.
    EXPECT_EQ(NameSlotForPanel("Zone 1\0"s), "Zone 1\0\0\0\0\0\0\0\0\0\0"s);
    EXPECT_EQ(NameSlotForPanel("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP");
}

TEST(NameSlot, CyrillicNamesAreWindows1251) {
    // "Зона 1" in Windows-1251: З=C7 о=EE н=ED а=E0.
    const std::string cp1251 = "\xC7\xEE\xED\xE0 1";
    EXPECT_EQ(NameSlotFromEditorUtf8("Зона 1"), cp1251 + "\0"s);
    EXPECT_EQ(NameTextUtf8(cp1251 + "\0junk"s), "Зона 1");
    // Fifteen Cyrillic letters are fifteen slot characters, not thirty bytes.
    const auto fifteen = NameSlotFromEditorUtf8("ЇЇЇЇЇЇЇЇЇЇЇЇЇЇЇ");
    // ASSERT stops the test before an empty optional would be dereferenced.
    ASSERT_TRUE(fifteen);
    EXPECT_EQ(fifteen->size(), 16u);
    EXPECT_EQ(NameSlotFromEditorUtf8("中"), std::nullopt);
}

}  // namespace
}  // namespace quorin::config
