/*
 * Tests the write plan, which turns a ConfigDocument, a Selection of data groups and a WriteHead
 * into the frames of one write. A full write is four head frames (opening, date stamp, author and
 * comment), then the frames of each ticked group in group order, then a closing "0008" frame.
 * BuildWriteFrames validates first: on any fault it returns the faults and no frames.
 * Parameterized suites pin worked payloads and one fault per kind. The merging tests replay frames
 * into a 0x8000-byte image to show that Contiguous merging writes the same bytes with fewer
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "common/HexText.h"
#include "config/ConfigDocument.h"
#include "config/WritePlan.h"
#include "link/FrameCodec.h"

namespace quorin::config {
namespace {

using test::Cp;
using test::Hex;
using test::Repeat;

// The head used by most tests. Its six numbers appear in the date frame as two-digit pairs,
// "050325090702": the third number comes first, then the second, then 2025 as only "25", then the
// last three.
const WriteHead kHead{{2025, 3, 5, 9, 7, 2}, "PC-01/anna"};

// Collects payloads in send order so that a whole short write can be compared against one literal
// list.
std::vector<std::string> Payloads(const WriteBuild& build) {
    std::vector<std::string> out;
    for (const WriteFrame& f : build.frames)
        out.push_back(f.payload);
    return out;
}

// The payload of the frame that writes the block at address.
std::string PayloadAt(const WriteBuild& build, std::uint16_t address) {
    // Frames without a block (the opening and closing commands) are skipped by the null check. A
    // missing address returns a marker string instead of failing, so it shows up as a readable
    // mismatch.
    for (const WriteFrame& f : build.frames) {
        if (f.block && f.block->address == address)
            return f.payload;
    }
    return "(no frame)";
}

// A default document with every group ticked gives 751 frames, and BuildWritePlan alone agrees on
// the count.
TEST(WritePlan, FullWriteIs751FramesWithEveryGroup) {
    const ConfigDocument doc;
    const WriteBuild build = BuildWriteFrames(doc, Selection::All(), kHead);
    ASSERT_TRUE(build.ok());
    EXPECT_EQ(build.frames.size(), 751u);
    EXPECT_EQ(BuildWritePlan(Selection::All()).size(), 751u);

    // These counts sum to 746; with the four head frames and the closing frame that makes 751.
    const std::map<DataGroup, int> frames = {
        {DataGroup::GroupsZones, 199},  {DataGroup::Outputs, 11}, {DataGroup::Users, 129},
        {DataGroup::Communicator, 160}, {DataGroup::Gprs, 32},    {DataGroup::Wireless, 133},
        {DataGroup::Other, 82}};
    std::map<DataGroup, int> counted;
    int last = -1;
    // Index 4 is the first group frame and the last frame is the closing command, so the loop sees
    // only group frames. Each one must carry a group, and group values may only stay or rise, so
    // groups are never interleaved.
    for (std::size_t i = 4; i + 1 < build.frames.size(); ++i) {
        const auto group = build.frames[i].block->group;
        ASSERT_TRUE(group.has_value()) << i;
        EXPECT_GE(static_cast<int>(*group), last);
        last = static_cast<int>(*group);
        ++counted[*group];
    }
    EXPECT_EQ(counted, frames);
    // GroupFrameCount must give the same per-group count the build produced.
    for (const auto& [group, count] : frames)
        EXPECT_EQ(GroupFrameCount(group), count);

    // Each frame's text must be BuildFrame of its payload. The closing frame shows the form: "p",
    // the payload, its checksum, then ";".
    for (const WriteFrame& f : build.frames)
        EXPECT_EQ(f.frame, BuildFrame(f.payload));
    EXPECT_EQ(build.frames.front().payload, "001C1306000000");
    EXPECT_EQ(build.frames.back().payload, "0008");
    EXPECT_EQ(build.frames.back().frame, "p0008" + FrameChecksum("0008") + ";");
}

// With nothing ticked the head still carries the comment, so exactly the four head frames and the
// closing frame are built.
TEST(WritePlan, WithNoGroupTickedOnlyTheHeadAndTheEnd) {
    ConfigDocument doc;
    doc.SetText("EeAdr_ConfComent", "Hi");
    const WriteBuild build = BuildWriteFrames(doc, Selection::None(), kHead);
    ASSERT_TRUE(build.ok());
    // The author field always holds 32 bytes: here ten name bytes and 22 zero bytes. The comment
    // text ends in a single 00.
    EXPECT_EQ(Payloads(build),
              (std::vector<std::string>{"001C1306000000", "000B2000050325090702",
                                        "000B2010" + Hex("PC-01/anna") + Repeat("00", 22),
                                        "000B0880" + Hex("Hi") + "00", "0008"}));
}

TEST(WritePlan, GroupOrder) {
    // Frames without a block get 0xFFFF, so the opening and closing commands stand out in the
    // address list.
    const WriteBuild build = BuildWriteFrames(ConfigDocument{}, Selection::All(), kHead);
    ASSERT_TRUE(build.ok());
    std::vector<std::uint16_t> addresses;
    for (const WriteFrame& f : build.frames)
        addresses.push_back(f.block ? f.block->address : 0xFFFF);
    // Returns count addresses starting at index from.
    const auto at = [&](std::size_t from, std::size_t count) {
        return std::vector<std::uint16_t>(addresses.begin() + static_cast<long>(from),
                                          addresses.begin() + static_cast<long>(from + count));
    };
    // Head, then the groups one after another.
    EXPECT_EQ(at(0, 5), (std::vector<std::uint16_t>{0xFFFF, 0x2000, 0x2010, 0x0880, 0x0800}));
    // pos marks the first frame of the current group. It starts at 4 for GroupsZones and then
    // advances by each group's frame count from the full-write test (199, 11, 129, 160, 32, 133).
    std::size_t pos = 4;
    EXPECT_EQ(addresses[pos + 23], 0x0400);   // zones after groups and expander names
    EXPECT_EQ(addresses[pos + 151], 0x14A0);  // then the fire-zone lines, row 1 first
    EXPECT_EQ(addresses[pos + 167], 0x15A0);
    pos += 199;
    // The eleven Outputs addresses make up the whole group.
    EXPECT_EQ(at(pos, 11),
              (std::vector<std::uint16_t>{0x0010, 0x0020, 0x0030, 0x0040, 0x0050, 0x0060, 0x0070,
                                          0x0080, 0x2500, 0x2510, 0x2088}));
    pos += 11;
    // For Users only the first two frames are pinned; pos then skips all 129.
    EXPECT_EQ(at(pos, 2), (std::vector<std::uint16_t>{0x00F0, 0x0C00}));
    pos += 129;
    // Communicator starts at 0x0108. At offset 148 its twelve frames are sent out of address order
    // (0x0370, 0x0373, 0x0376, 0x0379, then the rest), so reordering the plan by address would
    // fail here.
    EXPECT_EQ(at(pos, 4), (std::vector<std::uint16_t>{0x0108, 0x010A, 0x010C, 0x2520}));
    EXPECT_EQ(addresses[pos + 89], 0x25CC);
    EXPECT_EQ(at(pos + 148, 12),
              (std::vector<std::uint16_t>{0x0370, 0x0373, 0x0376, 0x0379, 0x0371, 0x0372, 0x0374,
                                          0x0375, 0x0377, 0x0378, 0x037A, 0x037B}));
    pos += 160;
    // The last 26 of the 32 Gprs frames (6 + 26 = 32), also not in address order.
    EXPECT_EQ(at(pos + 6, 26),
              (std::vector<std::uint16_t>{0x0110, 0x01B0, 0x01C0, 0x0130, 0x01D0, 0x01E0, 0x0200,
                                          0x0230, 0x0260, 0x0206, 0x0236, 0x0266, 0x0290, 0x02C0,
                                          0x02F0, 0x0296, 0x02C6, 0x02F6, 0x0156, 0x0176, 0x0196,
                                          0x3900, 0x3930, 0x3960, 0x3990, 0x39C0}));
    pos += 32;
    // Wireless starts at 0x1C00, and its 65th frame writes 0x3A00.
    EXPECT_EQ(addresses[pos], 0x1C00);
    EXPECT_EQ(addresses[pos + 64], 0x3A00);
    pos += 133;
    // The 82 Other frames start with these eight and end at 0x0BE0 (offset 81). Only the closing
    // frame without a block follows them.
    EXPECT_EQ(at(pos, 8), (std::vector<std::uint16_t>{0x00D2, 0x0003, 0x0004, 0x00D4, 0x00D3,
                                                      0x00D7, 0x20A0, 0x20B0}));
    EXPECT_EQ(addresses[pos + 30], 0x7F00);
    EXPECT_EQ(addresses[pos + 81], 0x0BE0);
    EXPECT_EQ(addresses[pos + 82], 0xFFFF);  // the closing command
}

// The payloads of the write's worked examples.
struct PayloadCase {
    // The instantiation's name generator uses this as the test name, so it must be unique and form
    // a valid test-name suffix.
    std::string_view name;
    // Applied to a default document before a full write is built.
    std::function<void(ConfigDocument&)> edit;
    std::uint16_t address;
    // The whole expected payload, "000B" and the address included.
    std::string payload;
};

class PayloadTest : public testing::TestWithParam<PayloadCase> {};

// A full write ensures every field's frame exists. On a validation fault the first fault is
// printed in English, rather than the payload check failing later with "(no frame)".
TEST_P(PayloadTest, IsSentAsDocumented) {
    const PayloadCase& c = GetParam();
    ConfigDocument doc;
    c.edit(doc);
    const WriteBuild build = BuildWriteFrames(doc, Selection::All(), kHead);
    ASSERT_TRUE(build.ok()) << FaultMessage(build.faults.front(), Language::English);
    EXPECT_EQ(PayloadAt(build, c.address), c.payload);
}

// An index is sent as two decimal digits (10 → "10", 9 → "09", not "0A"). The bus address is sent
// as the index plus one (0 → "01"). A port takes two bytes, low byte first (7755 = 0x1E4B →
// "4B1E"). A four-digit object number is left-padded with zeros to six ("2046" → "002046"). An
// empty PIN becomes "0F", while digits go as they are. A polling number takes one byte per digit
// and ends with 0F ("0504" → "000500040F").
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, PayloadTest,
    testing::Values(
        PayloadCase{"DateStamp", [](ConfigDocument&) {}, 0x2000, "000B2000050325090702"},
        PayloadCase{"Microphone10",
                    [](ConfigDocument& d) { d.SetIndex("EeAdr_MicrophoneLevel", 10); }, 0x00D3,
                    "000B00D310"},
        PayloadCase{"Microphone9",
                    [](ConfigDocument& d) { d.SetIndex("EeAdr_MicrophoneLevel", 9); }, 0x00D3,
                    "000B00D309"},
        PayloadCase{"Microphone15",
                    [](ConfigDocument& d) { d.SetIndex("EeAdr_MicrophoneLevel", 15); }, 0x00D3,
                    "000B00D315"},
        PayloadCase{"BusAddress", [](ConfigDocument& d) { d.SetIndex("EeAdr_RS485Adr", 0); },
                    0x0003, "000B000301"},
        PayloadCase{"Port7755", [](ConfigDocument& d) { d.SetText("ETH_PORT_1", "7755"); }, 0x037C,
                    "000B037C4B1E"},
        PayloadCase{"Port0", [](ConfigDocument& d) { d.SetText("ETH_PORT_1", "0"); }, 0x037C,
                    "000B037C0000"},
        PayloadCase{"WiFiObject4", [](ConfigDocument& d) { d.SetText("EeAdr_WiFiObject", "2046"); },
                    0x01FC, "000B01FC002046"},
        PayloadCase{"WiFiObject6",
                    [](ConfigDocument& d) { d.SetText("EeAdr_WiFiObject", "204060"); }, 0x01FC,
                    "000B01FC204060"},
        PayloadCase{"PinEmpty", [](ConfigDocument& d) { d.SetText("AdvEdit_SIM_PIN", ""); }, 0x0106,
                    "000B01060F"},
        PayloadCase{"PinDigits", [](ConfigDocument& d) { d.SetText("AdvEdit_SIM_PIN", "1234"); },
                    0x0106, "000B01061234"},
        PayloadCase{"PollingNumber",
                    [](ConfigDocument& d) { d.SetText("AdvEdit_PHONE_OPROS", "0504"); }, 0x0196,
                    "000B0196000500040F"},
        PayloadCase{"ZoneFifteenBytes",
                    [](ConfigDocument& d) {
                        // This 16-byte zone record sends only its first 15 bytes, so the final
                        // "55" is never written. In the cases below, fire-zone and keypad lines
                        // are padded with spaces (20) to 16 bytes. The installer password sends
                        // its length byte and then its digits padded with zeros to eight ("12345"
                        // → "0512345000"). MQTT and comment texts end in 00. Picture chunks carry
                        // 32 bytes each, and bytes past the supplied text go as zeros.
                        d.SetEntry(ArrayId::RAM_ZONES, 0, "0101000100113031300000000000AA55");
                    },
                    0x0400,
                    "000B0400"
                    "0101000100113031300000000000AA"},
        PayloadCase{"FireZoneLine",
                    [](ConfigDocument& d) { d.SetText("EeAdr_Zones40Chars_r1_Z1", "ABCD"); },
                    0x14A0,
                    "000B14A0"
                    "41424344" +
                        Repeat("20", 12)},
        PayloadCase{"KeypadRowPadded",
                    [](ConfigDocument& d) { d.SetText("EeAdr_LCD_ROW_2", "QUORIN"); }, 0x20B0,
                    "000B20B0" + Hex("QUORIN") + Repeat("20", 10)},
        PayloadCase{"EntryCode", [](ConfigDocument& d) { d.SetText("EeAdr_COD_VHOD", "7819"); },
                    0x0108, "000B01087819"},
        PayloadCase{"PasswordFive",
                    [](ConfigDocument& d) { d.SetText("EeAdr_PassInstalator", "12345"); }, 0x00F0,
                    "000B00F0300512345000"},
        PayloadCase{"PasswordSix",
                    [](ConfigDocument& d) { d.SetText("EeAdr_PassInstalator", "123456"); }, 0x00F0,
                    "000B00F0300612345600"},
        PayloadCase{"Mqtt", [](ConfigDocument& d) { d.SetText("EeAdr_MQTT_Topic", "a/b"); }, 0x39C0,
                    "000B39C0" + Hex("a/b") + "00"},
        PayloadCase{"PictureChunk",
                    [](ConfigDocument& d) { d.SetText("EeAdr_Zastavka_1", Repeat("0F", 128)); },
                    0x0AA0, "000B0AA0" + Repeat("0F", 32)},
        PayloadCase{"PictureChunkBeyondTheText",
                    [](ConfigDocument& d) { d.SetText("EeAdr_Zastavka_1", Repeat("0F", 20)); },
                    0x0AE0, "000B0AE0" + Repeat("00", 32)},
        PayloadCase{"Comment",
                    [](ConfigDocument& d) { d.SetText("EeAdr_ConfComent", Cp("Об`єкт 7")); },
                    0x0880, "000B0880" + Hex(Cp("Об`єкт 7")) + "00"}),
    [](const testing::TestParamInfo<PayloadCase>& p) { return std::string(p.param.name); });

// frames[2] is the author frame. A 40-character author is cut to 31 bytes plus a 00, and a
// ten-character one gets 22 zero bytes, so 32 bytes always follow the address.
TEST(WritePlan, AuthorFrame) {
    WriteHead head = kHead;
    head.author = Repeat("n", 40);
    const WriteBuild longName = BuildWriteFrames(ConfigDocument{}, Selection::None(), head);
    EXPECT_EQ(longName.frames[2].payload, "000B2010" + Repeat("6E", 31) + "00");
    head.author = "ABCDEFGHIJ";
    const WriteBuild shortName = BuildWriteFrames(ConfigDocument{}, Selection::None(), head);
    EXPECT_EQ(shortName.frames[2].payload, "000B2010" + Hex("ABCDEFGHIJ") + Repeat("00", 22));
}

// ---- validation -------------------------------------------------------------------------------

struct FaultCase {
    std::string_view name;
    std::function<void(ConfigDocument&)> edit;
    // The single expected fault, compared whole: kind, field name, a number and the limit the
    // message quotes.
    WriteFault fault;
};

class FaultTest : public testing::TestWithParam<FaultCase> {};

// Any fault means no frames at all. The list must hold exactly this fault, so each edit must trip
// only one check.
TEST_P(FaultTest, StopsTheWriteBeforeAnyFrame) {
    const FaultCase& c = GetParam();
    ConfigDocument doc;
    c.edit(doc);
    const WriteBuild build = BuildWriteFrames(doc, Selection::All(), kHead);
    EXPECT_FALSE(build.ok());
    EXPECT_TRUE(build.frames.empty());
    EXPECT_EQ(build.faults, std::vector<WriteFault>{c.fault});
}

// Marks the given 1-based zones as used by writing, at index z-1, a record whose first byte is 01.
void UseZones(ConfigDocument& d, std::initializer_list<int> zones) {
    for (int z : zones)
        d.SetEntry(ArrayId::RAM_ZONES, z - 1, "01000000001130313000000000000000");
}

INSTANTIATE_TEST_SUITE_P(
    OnePerKind, FaultTest,
    testing::Values(
        FaultCase{"ZoneGap",
                  [](ConfigDocument& d) {
                      // Zone 3 stays unused, so zone 4 is the fault. It is reported as RAM_ZONES3
                      // because names use the zero-based index.
                      UseZones(d, {1, 2, 4});
                  },
                  {FaultKind::ZonesNotConsecutive, "RAM_ZONES3", 5, 0}},
        FaultCase{"ZoneAfterFirstUnused",
                  [](ConfigDocument& d) { UseZones(d, {64}); },
                  {FaultKind::ZonesNotConsecutive, "RAM_ZONES63", 65, 0}},
        FaultCase{"ServerWithoutQuote",
                  [](ConfigDocument& d) { d.SetText("AdvEdit_Sim1Serv1", "TCP,host,5000"); },
                  {FaultKind::QuotesNotDouble, "AdvEdit_Sim1Serv1", 151, 0}},
        FaultCase{"PasswordTooShort",
                  [](ConfigDocument& d) { d.SetText("EeAdr_PassInstalator", "12"); },
                  {FaultKind::InstallerPasswordTooShort, "EeAdr_PassInstalator", tree::kAccess, 3}},
        FaultCase{"PasswordNotDigits",
                  [](ConfigDocument& d) { d.SetText("EeAdr_PassInstalator", "12a45"); },
                  {FaultKind::NotDigits, "EeAdr_PassInstalator", tree::kAccess, 0}},
        FaultCase{"PasswordTooLong",
                  [](ConfigDocument& d) { d.SetText("EeAdr_PassInstalator", Repeat("1", 25)); },
                  {FaultKind::TooLong, "EeAdr_PassInstalator", tree::kAccess, 24}},
        FaultCase{"OctetNotANumber",
                  [](ConfigDocument& d) { d.SetText("ETH_ADR_1_3", "1a"); },
                  {FaultKind::NotANumber, "ETH_ADR_1_3", tree::kAdditional, 255}},
        FaultCase{"OctetEmpty",
                  [](ConfigDocument& d) { d.SetText("EeAdr_IP_MS_p4", ""); },
                  {FaultKind::NotANumber, "EeAdr_IP_MS_p4", tree::kAdditional, 255}},
        FaultCase{"OctetAbove255",
                  [](ConfigDocument& d) { d.SetText("EeAdr_IP_GW_p1", "256"); },
                  {FaultKind::OutOfRange, "EeAdr_IP_GW_p1", tree::kAdditional, 255}},
        FaultCase{"PortAbove65535",
                  [](ConfigDocument& d) { d.SetText("ETH_PORT_2", "65536"); },
                  {FaultKind::OutOfRange, "ETH_PORT_2", tree::kAdditional, 65535}},
        FaultCase{"PortHuge",
                  [](ConfigDocument& d) { d.SetText("ETH_PORT_2", Repeat("9", 40)); },
                  {FaultKind::OutOfRange, "ETH_PORT_2", tree::kAdditional, 65535}},
        FaultCase{"PortNegative",
                  [](ConfigDocument& d) { d.SetText("ETH_PORT_1", "-1"); },
                  {FaultKind::NotANumber, "ETH_PORT_1", tree::kAdditional, 65535}},
        FaultCase{"CodeNotHex",
                  [](ConfigDocument& d) { d.SetText("EeAdr_COD_VHOD", "78G9"); },
                  {FaultKind::NotHexDigits, "EeAdr_COD_VHOD", tree::kCommunicator, 4}},
        FaultCase{"CodeShort",
                  [](ConfigDocument& d) { d.SetText("EeAdr_COD_KNS", "161"); },
                  {FaultKind::WrongDigitCount, "EeAdr_COD_KNS", tree::kGuardTour, 4}},
        FaultCase{"PinThreeDigits",
                  [](ConfigDocument& d) { d.SetText("AdvEdit_SIM_PIN", "123"); },
                  {FaultKind::WrongDigitCount, "AdvEdit_SIM_PIN", tree::kCommunicator, 4}},
        FaultCase{"RegionShort",
                  [](ConfigDocument& d) { d.SetText("EeAdr_AlertRegion", "0031"); },
                  {FaultKind::WrongDigitCount, "EeAdr_AlertRegion", tree::kAdditional, 6}},
        FaultCase{"EventCodeShort",
                  [](ConfigDocument& d) { d.SetEventCode(5, "12"); },
                  {FaultKind::WrongDigitCount, "SG_Events row 5", tree::kCommunicator, 4}},
        FaultCase{"ObjectNumberFive",
                  [](ConfigDocument& d) { d.SetText("EeAdr_NomerObject", "12345"); },
                  {FaultKind::NotObjectNumber, "EeAdr_NomerObject", tree::kGprs, 6}},
        FaultCase{"ObjectNumberNotHex",
                  [](ConfigDocument& d) { d.SetText("EeAdr_WiFiObject", "12X4"); },
                  {FaultKind::NotObjectNumber, "EeAdr_WiFiObject", tree::kAdditional, 6}},
        FaultCase{"MqttFortyEight",
                  [](ConfigDocument& d) { d.SetText("EeAdr_MQTT_Broker", Repeat("b", 48)); },
                  {FaultKind::TooLong, "EeAdr_MQTT_Broker", tree::kAdditional, 47}},
        FaultCase{"KeypadRowSeventeen",
                  [](ConfigDocument& d) { d.SetText("EeAdr_LCD_ROW_1", Repeat("r", 17)); },
                  {FaultKind::TooLong, "EeAdr_LCD_ROW_1", tree::kAccess, 16}},
        FaultCase{"FireZoneLineSeventeen",
                  [](ConfigDocument& d) { d.SetText("EeAdr_Zones40Chars_r2_Z3", Repeat("f", 17)); },
                  {FaultKind::TooLong, "EeAdr_Zones40Chars_r2_Z3", tree::kZones, 16}},
        FaultCase{"NotificationText",
                  [](ConfigDocument& d) { d.SetText("EeAdr_D_T_arm", Repeat("a", 16)); },
                  {FaultKind::TooLong, "EeAdr_D_T_arm", tree::kNotification, 15}},
        FaultCase{"ServerTooLong",
                  [](ConfigDocument& d) { d.SetText("AdvEdit_Sim2Serv3", Repeat("s", 42)); },
                  {FaultKind::TooLong, "AdvEdit_Sim2Serv3", tree::kGprs, 41}},
        FaultCase{"PhoneNotDigits",
                  [](ConfigDocument& d) { d.SetText("AdvEdit_IP_2", "+38050"); },
                  {FaultKind::NotHexDigits, "AdvEdit_IP_2", tree::kGprs, 0}},
        FaultCase{"PhoneTooLong",
                  [](ConfigDocument& d) { d.SetText("AdvEdit_IP_1", Repeat("1", 17)); },
                  {FaultKind::TooLong, "AdvEdit_IP_1", tree::kGprs, 16}},
        FaultCase{"CommentTooLong",
                  [](ConfigDocument& d) { d.SetText("EeAdr_ConfComent", Repeat("c", 64)); },
                  {FaultKind::TooLong, "EeAdr_ConfComent", tree::kConfiguration, 63}},
        FaultCase{"NoSelection",
                  [](ConfigDocument& d) { d.SetIndex("sComboBox_ChProtocol", -1); },
                  {FaultKind::NoSelection, "sComboBox_ChProtocol", tree::kGprs, 0}},
        FaultCase{"MicrophoneNoSelection",
                  [](ConfigDocument& d) { d.SetIndex("EeAdr_MicrophoneLevel", 16); },
                  {FaultKind::NoSelection, "EeAdr_MicrophoneLevel", tree::kOther, 0}},
        FaultCase{"RecordNotHex",
                  [](ConfigDocument& d) { d.SetEntry(ArrayId::RAM_USERS, 9, "0G"); },
                  {FaultKind::NotHexDigits, "RAM_USERS9", tree::kUsers + 10, 0}},
        FaultCase{"RecordOdd",
                  [](ConfigDocument& d) { d.SetEntry(ArrayId::RAM_SHEDULS, 0, "012"); },
                  {FaultKind::WrongDigitCount, "RAM_SHEDULS0", tree::kSchedules + 1, 16}},
        FaultCase{"PictureNotHexOnce",
                  [](ConfigDocument& d) { d.SetText("EeAdr_Zastavka_2", Repeat("GG", 128)); },
                  {FaultKind::NotHexDigits, "EeAdr_Zastavka_2", tree::kOther, 0}},
        FaultCase{"PictureTooLong",
                  [](ConfigDocument& d) { d.SetText("EeAdr_Zastavka_0", Repeat("00", 129)); },
                  {FaultKind::TooLong, "EeAdr_Zastavka_0", tree::kOther, 256}}),
    [](const testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

// No fault when all 64 records start with 00 or all start with 02. The same holds when only the
// first three are set to 02 and the rest keep their defaults.
TEST(WritePlanValidation, ZoneOrderAcceptsAllOrNone) {
    ConfigDocument none;
    for (int z = 0; z < 64; ++z)
        none.SetEntry(ArrayId::RAM_ZONES, z, "00000000001130313000000000000000");
    EXPECT_FALSE(CheckZoneOrder(none).has_value());
    ConfigDocument all;
    for (int z = 0; z < 64; ++z)
        all.SetEntry(ArrayId::RAM_ZONES, z, "02000000001130313000000000000000");
    EXPECT_FALSE(CheckZoneOrder(all).has_value());
    ConfigDocument firstThree;
    for (int z = 0; z < 3; ++z)
        firstThree.SetEntry(ArrayId::RAM_ZONES, z, "02000000001130313000000000000000");
    EXPECT_FALSE(CheckZoneOrder(firstThree).has_value());
}

// An empty document passes, and so does a server string whose text parts are quoted.
TEST(WritePlanValidation, QuoteCheckPassesEmptyAndQuoted) {
    ConfigDocument doc;
    EXPECT_FALSE(CheckServerQuotes(doc).has_value());
    doc.SetText("AdvEdit_Sim1Serv1", "\"TCP\",\"station.example\",5000");
    EXPECT_FALSE(CheckServerQuotes(doc).has_value());
    // Only the first server string of SIM 1 is looked at.
    doc.SetText("AdvEdit_Sim1Serv2", "TCP,host,1");
    // The unquoted second server string is not flagged by the full validation either.
    EXPECT_TRUE(ValidateBeforeWrite(doc).empty());
}

// The installer password is checked with no group ticked: two digits still stop the write, while
// three pass.
TEST(WritePlanValidation, PasswordIsCheckedWhateverIsTicked) {
    ConfigDocument doc;
    doc.SetText("EeAdr_PassInstalator", "12");
    const WriteBuild build = BuildWriteFrames(doc, Selection::None(), kHead);
    EXPECT_TRUE(build.frames.empty());
    ASSERT_EQ(build.faults.size(), 1u);
    EXPECT_EQ(build.faults[0].kind, FaultKind::InstallerPasswordTooShort);
    doc.SetText("EeAdr_PassInstalator", "123");
    EXPECT_FALSE(CheckInstallerPassword(doc).has_value());
}

// A 60-character broker, over the 47 limit, fails only when Gprs is ticked. Without Gprs the write
// succeeds, minus its 32 frames.
TEST(WritePlanValidation, OnlyWhatWillBeSentIsChecked) {
    ConfigDocument doc;
    doc.SetText("EeAdr_MQTT_Broker", Repeat("b", 60));
    Selection noGprs;
    noGprs.SetTicked(DataGroup::Gprs, false);
    EXPECT_TRUE(BuildWriteFrames(doc, noGprs, kHead).ok());
    EXPECT_EQ(BuildWriteFrames(doc, noGprs, kHead).frames.size(), 751u - 32u);
    EXPECT_FALSE(BuildWriteFrames(doc, Selection::All(), kHead).ok());
    // The comment belongs to the head and is always sent.
    doc.SetText("EeAdr_ConfComent", Repeat("c", 70));
    // With nothing ticked, the over-long comment is still found, as the only fault.
    EXPECT_EQ(ValidateFields(doc, Selection::None()).size(), 1u);
}

// The edits are made in the order zones, server, port, code. The faults come back as zones,
// quotes, then the code's digit count before the port's number fault: in check order, not edit
// order.
TEST(WritePlanValidation, EveryFaultIsListedInOrder) {
    ConfigDocument doc;
    UseZones(doc, {2});
    doc.SetText("AdvEdit_Sim1Serv1", "x");
    doc.SetText("ETH_PORT_1", "x");
    doc.SetText("EeAdr_COD_VHOD", "1");
    const WriteBuild build = BuildWriteFrames(doc, Selection::All(), kHead);
    std::vector<FaultKind> kinds;
    for (const WriteFault& f : build.faults)
        kinds.push_back(f.kind);
    EXPECT_EQ(kinds,
              (std::vector<FaultKind>{FaultKind::ZonesNotConsecutive, FaultKind::QuotesNotDouble,
                                      FaultKind::WrongDigitCount, FaultKind::NotANumber}));
    EXPECT_TRUE(build.frames.empty());
}

TEST(WritePlanValidation, Messages) {
    struct Case {
        WriteFault fault;
        std::string_view uk;
        std::string_view en;
    };
    const Case cases[] = {
        {{FaultKind::ZonesNotConsecutive, "RAM_ZONES3", 5, 0},
         "Зони повинні задіюватися підряд!",
         "Зони повинні задіюватися підряд!"},
        {{FaultKind::QuotesNotDouble, "AdvEdit_Sim1Serv1", 151, 0},
         "Лапки повинні бути подвійні!",
         "Лапки повинні бути подвійні!"},
        {{FaultKind::InstallerPasswordTooShort, "EeAdr_PassInstalator", 84, 3},
         "Занадто маленький пароль установщика! Задайте пароль інсталятора (не менше 3 цифр): "
         "EeAdr_PassInstalator",
         "Занадто маленький пароль установщика! Set the installer password (at least 3 digits): "
         "EeAdr_PassInstalator"},
        {{FaultKind::OutOfRange, "ETH_PORT_1", 161, 65535},
         "ETH_PORT_1: число більше за 65535",
         "ETH_PORT_1: the number is above 65535"},
        {{FaultKind::TooLong, "EeAdr_MQTT_User", 161, 47},
         "EeAdr_MQTT_User: довше за 47 символів",
         "EeAdr_MQTT_User: longer than 47 characters"},
    };
    // Each case must give these exact strings in both languages.
    for (const Case& c : cases) {
        EXPECT_EQ(FaultMessage(c.fault, Language::Ukrainian), c.uk);
        EXPECT_EQ(FaultMessage(c.fault, Language::English), c.en);
    }
    // Every kind names its field.
    for (int k = static_cast<int>(FaultKind::NotANumber);
         k <= static_cast<int>(FaultKind::NoSelection); ++k) {
        // Runs over the enum values from NotANumber through NoSelection, so it covers only the
        // kinds declared between them. Each message must start with the field name followed by ":
        // ".
        const WriteFault f{static_cast<FaultKind>(k), "FieldName", -1, 1};
        EXPECT_EQ(FaultMessage(f, Language::English).rfind("FieldName: ", 0), 0u) << k;
        EXPECT_EQ(FaultMessage(f, Language::Ukrainian).rfind("FieldName: ", 0), 0u) << k;
    }
}

// The memory a run of frames leaves: every byte written, and which bytes were written at all.
struct Written {
    // One byte per address of a 0x8000-byte space, zero until written.
    std::string bytes = std::string(0x8000, '\0');
    // Tells a written zero apart from a byte never written, so comparing two images catches frames
    // that write extra bytes.
    std::vector<bool> touched = std::vector<bool>(0x8000, false);
    bool operator==(const Written&) const = default;
};

// Frames without a block are skipped. The address is the four hex digits after the payload's first
// four characters, and the frame's data is copied from there byte by byte; later frames overwrite
// earlier ones.
Written Apply(const std::vector<WriteFrame>& frames) {
    Written w;
    for (const WriteFrame& f : frames) {
        if (f.block == nullptr)
            continue;
        const std::string data = *HexToBytes(WriteFrameData(f));
        const auto address = *ParseHexNumber(f.payload.substr(4, 4));
        for (std::size_t i = 0; i < data.size(); ++i) {
            w.bytes[address + i] = data[i];
            w.touched[address + i] = true;
        }
    }
    return w;
}

// Texts at or near their limits (47-character MQTT fields, a 41-character server string starting
// with a quote, 16-character zone texts) give long runs of data to merge.
ConfigDocument LongTexts() {
    ConfigDocument doc;
    doc.SetText("EeAdr_PassInstalator", "1234567");
    doc.SetText("EeAdr_MQTT_Broker", Repeat("b", 47));
    doc.SetText("EeAdr_MQTT_User", Repeat("u", 47));
    doc.SetText("EeAdr_WiFi_SSID", Repeat("s", 55));
    doc.SetText("AdvEdit_Sim1Serv1", "\"" + Repeat("x", 40));
    for (int z = 0; z < 64; ++z)
        doc.SetEntry(ArrayId::RAM_ZONES_TEXT, z, Repeat("z", 16));
    return doc;
}

TEST(WriteMerging, MergedFramesWriteTheSameBytesAndNoOther) {
    ConfigDocument plain;
    plain.SetText("EeAdr_PassInstalator", "123");
    ConfigDocument texts = LongTexts();
    // Each document is built with both selections, once frame by frame and once merged. The two
    // images must match, so no byte may be written that the single frames don't write.
    for (const ConfigDocument* doc : {&plain, &texts}) {
        for (const Selection& selection : {Selection::All(), Selection::None()}) {
            const WriteBuild single = BuildWriteFrames(*doc, selection, kHead);
            const WriteBuild merged =
                BuildWriteFrames(*doc, selection, kHead, nullptr, WriteMerging::Contiguous);
            ASSERT_TRUE(merged.ok()) << merged.faults.front().field;
            EXPECT_TRUE(Apply(single.frames) == Apply(merged.frames));
            // The head and the closing command, as they were.
            const std::size_t n = merged.frames.size();
            ASSERT_GE(n, 5u);
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_EQ(merged.frames[i].payload, single.frames[i].payload) << i;
            EXPECT_EQ(merged.frames[n - 1].payload, single.frames.back().payload);
            // Counts the block pieces across all merged frames.
            std::size_t blocks = 0;
            for (const WriteFrame& f : merged.frames) {
                if (f.block == nullptr)
                    continue;
                // Only frames that carry merged blocks are held to kMaxMergedWriteBytes; the data
                // is hex, so two characters make one byte.
                if (!f.merged.empty()) {
                    EXPECT_LE(WriteFrameData(f).size() / 2, kMaxMergedWriteBytes) << f.payload;
                }
                EXPECT_EQ(f.frame, BuildFrame(f.payload));
                std::size_t offset = 0;
                // Pieces must cover the frame's data from offset 0 with no gaps. Each must share
                // the frame's group, so merging never crosses a group boundary.
                for (const FramePiece& p : FramePieces(f)) {
                    EXPECT_EQ(p.offset, offset) << f.payload;
                    EXPECT_EQ(p.block->group, f.block->group) << f.payload;
                    offset += p.bytes;
                    ++blocks;
                }
                // The piece sizes must add up to the whole data length.
                EXPECT_EQ(offset, WriteFrameData(f).size() / 2) << f.payload;
            }
            EXPECT_EQ(blocks, single.frames.size() - 2);  // all but the opening and closing
        }
    }
}

TEST(WriteMerging, AFullWriteTakesAtMostSixTenthsOfTheFrames) {
    const WriteBuild merged = BuildWriteFrames(ConfigDocument{}, Selection::All(), kHead, nullptr,
                                               WriteMerging::Contiguous);
    // 751 * 6 / 10 is 450 in integer arithmetic.
    EXPECT_LE(merged.frames.size(), 751u * 6 / 10);
    // Names go three to a frame; zone records never join, their 16th byte is not written.
    EXPECT_EQ(PayloadAt(merged, 0x1000).size(), 8u + 96u);
    EXPECT_EQ(PayloadAt(merged, 0x0400).size(), 8u + 30u);
    EXPECT_EQ(PayloadAt(merged, 0x0410).size(), 8u + 30u);
    // Event codes of two bytes, 24 to a frame.
    EXPECT_EQ(PayloadAt(merged, 0x2520).size(), 8u + 96u);
    // Only the Fast profile merges frames.
    EXPECT_EQ(WriteMergingFor(TimingProfile::Fast), WriteMerging::Contiguous);
    EXPECT_EQ(WriteMergingFor(TimingProfile::Classic), WriteMerging::None);
}

}  // namespace
}  // namespace quorin::config
