// The device label of the monitoring page from a login answer, and the remote keypad's codes.

#include <gtest/gtest.h>

#include <set>

#include "link/FrameCodec.h"
#include "monitor/DeviceLabel.h"
#include "monitor/RemoteKeys.h"

namespace quorin {
namespace {

// A login answer as a panel sends it: device code, bootloader date (day, month, year), result.
std::string LoginAnswer(const std::string& code) {
    // The date digits 050625 are day, month, year, and the label shows them reversed, so every
    // label below ends in "BootLoader: 25.06.05".
    return BuildFrame("000039" + code + "0000" + "050625" + "000000" + "04");
}

TEST(DeviceLabel, ModelNameAndBootloaderDate) {
    struct Case {
        const char* code;
        const char* label;
    };
    // Codes 00 and 30 share a model name; 42 and 99 have none, so the name is left empty while the
    // date still shows.
    const Case cases[] = {
        {"00", "Device: QUORIN-64, BootLoader: 25.06.05"},
        {"30", "Device: QUORIN-64, BootLoader: 25.06.05"},
        {"40", "Device: Zephyra, BootLoader: 25.06.05"},
        {"41", "Device: Zephyra-F, BootLoader: 25.06.05"},
        {"31", "Device: QUORIN-32, BootLoader: 25.06.05"},
        {"39", "Device: QUORIN-Radio, BootLoader: 25.06.05"},
        {"42", "Device: , BootLoader: 25.06.05"},
        {"99", "Device: , BootLoader: 25.06.05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitorDeviceLabel(LoginAnswer(c.code)), c.label) << c.code;
}

TEST(DeviceLabel, EveryCodeOfTheRangeHasADistinctNameExceptTheTwoOriginals) {
    std::set<std::string_view> names;
    // insert() returns false in .second for a name already in the set, so a repeated name among 31
    // to 41 fails here.
    for (const char* code : {"31", "32", "33", "34", "35", "36", "37", "38", "39", "40", "41"}) {
        const std::string_view name = PanelModelName(code);
        EXPECT_FALSE(name.empty()) << code;
        EXPECT_TRUE(names.insert(name).second) << code;
    }
    EXPECT_EQ(PanelModelName("00"), PanelModelName("30"));
}

TEST(DeviceLabel, ShortAnswerGivesWhatItHas) {
    // With no answer, both fields are empty and only the date's two dots remain.
    EXPECT_EQ(MonitorDeviceLabel(""), "Device: , BootLoader: ..");
    // This answer reaches the device code 00 but stops before the date, so the name is filled and
    // the date is not.
    EXPECT_EQ(MonitorDeviceLabel("p0000390015"), "Device: QUORIN-64, BootLoader: ..");
}

TEST(RemoteKeys, CaptionsCodesAndPayloads) {
    struct Case {
        const char* caption;
        std::uint8_t code;
        const char* payload;
    };
    // Each payload is 000E02 followed by the key code as two hex digits, e.g. "#" is 0x0A, giving
    // 000E020A; C and D are not in code order (0x1F, 0x1E).
    const Case cases[] = {
        {"1", 1, "000E0201"},    {"9", 9, "000E0209"},    {"0", 0, "000E0200"},
        {"*", 0x0B, "000E020B"}, {"#", 0x0A, "000E020A"}, {"A", 0x1C, "000E021C"},
        {"B", 0x1D, "000E021D"}, {"C", 0x1F, "000E021F"}, {"D", 0x1E, "000E021E"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemoteKeyCode(c.caption), c.code) << c.caption;
        EXPECT_EQ(RemoteKeyCaption(c.code), c.caption);
        EXPECT_EQ(RemoteKeyPayload(c.code), c.payload);
    }
    EXPECT_EQ(RemoteKeys().size(), 16u);
    // Lower-case letters map like upper-case ones.
    EXPECT_EQ(RemoteKeyCode("d"), 0x1E);
    // Empty text, an unknown letter, two characters and a space all give no code.
    for (const char* bad : {"", "E", "10", "##", " "})
        EXPECT_FALSE(RemoteKeyCode(bad).has_value()) << bad;
    EXPECT_EQ(BuildFrame(RemoteKeyPayload(0x0A)), BuildFrame("000E020A"));
}

}  // namespace
}  // namespace quorin
