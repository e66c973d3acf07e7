/*
 * Pins down the table of memory blocks through which every setting, array entry and event row is
 * read from and written to the panel. It also checks the two conversions built on that table.
 * DecodeBlock takes an answer's data as hex text and places it into a ConfigDocument. EncodeBlock
 * forms the hex data a write sends from a document, together with any faults. The table tests look
 * blocks up by field label or start address, the read and write tests run named parameter cases,
 * and the list tests push every possible byte through decode and then encode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "config/ConfigDocument.h"
#include "config/MemoryBlocks.h"

namespace quorin::config {
namespace {

using test::BlockAt;
using test::BlockNamed;
using test::Cp;
using test::Hex;
using test::Id;
using test::Repeat;

// ---- the table --------------------------------------------------------------------------------

TEST(MemoryBlocks, AddressFormulas) {
    // Each address follows from a base and a fixed stride. Zone records are 16 bytes apart from
    // 0x0400, so RAM_ZONES63 sits at 0x0400 + 63 × 16 = 0x07F0, and event rows are 2 bytes apart,
    // so row 87 sits at 0x2520 + 86 × 2 = 0x25CC.
    struct Case {
        std::string_view field;
        std::uint16_t address;
    };
    // Fire zone text lines are 16 bytes apart within a row: r1_Z16 is 0x14A0 + 15 × 16 = 0x1590,
    // and r2_Z1 follows at 0x15A0. Schedules 0 to 7 and 8 to 23 lie in two separate areas, each 8
    // bytes apart, so RAM_SHEDULS23 is 0x7F00 + 15 × 8 = 0x7F78.
    const Case cases[] = {
        {"RAM_GROUPES0", 0x0800},
        {"RAM_GROUPES_TEXT7", 0x1470},
        {"RAM_EXTENDERS_TEXT6", 0x3E60},
        {"RAM_ZONES63", 0x07F0},
        {"RAM_ZONES_TEXT63", 0x13F0},
        {"EeAdr_Zones40Chars_r1_Z1", 0x14A0},
        {"EeAdr_Zones40Chars_r1_Z16", 0x1590},
        {"EeAdr_Zones40Chars_r2_Z1", 0x15A0},
        {"EeAdr_Zones40Chars_r3_Z16", 0x1790},
        {"RAM_OUTPUTS7", 0x0080},
        {"RAM_ZN_AND", 0x2088},
        {"RAM_USERS_TEXT63", 0x1BF0},
        {"SG_Events row 1", 0x2520},
        {"SG_Events row 87", 0x25CC},
        {"EeAdr_D_T_NormFault", 0x22A0},
        {"RAM_PHONES_TEXT7", 0x2370},
        {"AdvEdit_LocalPortSim1Serv3", 0x0260},
        {"AdvEdit_Sim1Serv3", 0x0266},
        {"AdvEdit_LocalPortSim2Serv1", 0x0290},
        {"AdvEdit_Sim2Serv3", 0x02F6},
        {"EeAdr_MQTT_Topic", 0x39C0},
        {"RAM_WIRELESS63", 0x1FF0},
        {"RAM_SENSORS_TEXT63", 0x3DF0},
        {"RAM_EXT6", 0x2406},
        {"RAM_TYPE_EXT0", 0x2408},
        {"RAM_SHEDULS7", 0x2448},
        {"RAM_SHEDULS8", 0x7F00},
        {"RAM_SHEDULS23", 0x7F78},
        {"sComboBox_ChZ_8", 0x1487},
    };
    for (const Case& c : cases) {
        const MemoryBlock* b = BlockNamed(c.field);
        ASSERT_NE(b, nullptr) << c.field;
        EXPECT_EQ(b->address, c.address) << c.field;
    }
    // Pictures are 128 bytes apart, each in four 32-byte chunks sharing one label.
    // EeAdr_Zastavka_3 therefore starts at 0x0B80, and its last chunk at 0x0B80 + 3 × 32 = 0x0BE0.
    const MemoryBlock* lastChunk = BlockAt(0x0BE0);
    ASSERT_NE(lastChunk, nullptr);
    EXPECT_EQ(lastChunk->label, "EeAdr_Zastavka_3");
    EXPECT_EQ(lastChunk->chunk, 3);
}

// What a write stores never overlaps another field, and every transfer stays inside the 32 KB
// configuration memory within one request of at most 64 bytes.
TEST(MemoryBlocks, WrittenFieldsDoNotOverlap) {
    // These are half-open spans [address, address + writeBytes) of every block a write sends.
    // Read-only blocks, whose writeBytes is 0, add none.
    std::vector<std::pair<int, int>> spans;
    for (const MemoryBlock& b : AllBlocks()) {
        EXPECT_LE(b.readBytes, 64) << b.label;
        EXPECT_LE(b.writeBytes, 64) << b.label;
        // A read asks for readBytes from the start address, so that range must end at or before
        // 0x8000.
        EXPECT_LE(b.address + b.readBytes, 0x8000) << b.label;
        if (b.writeBytes > 0)
            spans.emplace_back(b.address, b.address + b.writeBytes);
    }
    std::sort(spans.begin(), spans.end());
    // Once the spans are sorted by start, each must end at or before the next one begins. Spans
    // that merely touch are allowed.
    for (std::size_t i = 1; i < spans.size(); ++i) {
        EXPECT_LE(spans[i - 1].second, spans[i].first)
            << std::hex << spans[i - 1].first << " overlaps " << spans[i].first;
    }
}

TEST(MemoryBlocks, IdentityBlocksAreNeverWritten) {
    // Each of these start addresses must have a block that belongs to no group, sends nothing on a
    // write and still has bytes to read.
    for (std::uint16_t address : {0x2450, 0x2070, 0x01F0, 0x2090}) {
        const MemoryBlock* b = BlockAt(address);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->group.has_value());
        EXPECT_EQ(b->writeBytes, 0) << std::hex << address;
        EXPECT_GT(b->readBytes, 0);
    }
}

// Every setting kept in the panel is carried by exactly one block; the rest by none.
TEST(MemoryBlocks, EverySettingHasExactlyOneHome) {
    // Counts how many blocks carry each setting, keyed by its index in AllSettings.
    std::map<std::uint16_t, int> carried;
    int alwaysZeroBits = 0;
    for (const MemoryBlock& b : AllBlocks()) {
        for (SettingId id : b.settings) {
            // An invalid id in a Flags block marks a bit that no setting uses. The whole table
            // must hold exactly 10 such bits.
            if (!id.valid()) {
                EXPECT_EQ(b.encoding, BlockEncoding::Flags) << b.label;
                ++alwaysZeroBits;
                continue;
            }
            // A picture travels in four chunks.
            if (b.encoding != BlockEncoding::HexChunk || b.chunk == 0)
                ++carried[id.value];
        }
    }
    EXPECT_EQ(alwaysZeroBits, 10);
    // These ten settings live only in the document and must appear in no block. Every other
    // setting must appear exactly once, with a picture counted by its chunk 0 alone.
    const std::vector<std::string_view> panelless = {
        "EditPassComm",          "sComboBox_EV_CID_CH_1", "sComboBox_EV_CID_CH_2",
        "sComboBox_EV_CID_CH_3", "sComboBox_EV_CID_CH_4", "sComboBox_EV_CID_CH_5",
        "sComboBox_EV_CID_CH_6", "sComboBox_EV_CID_CH_7", "sComboBox_EV_CID_CH_8",
        "_fff_SC_none"};
    const auto all = AllSettings();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool none =
            std::find(panelless.begin(), panelless.end(), all[i].name) != panelless.end();
        // carried[] inserts a zero for any setting no block named, so a setting with no home reads
        // as 0 here instead of being skipped.
        EXPECT_EQ(carried[static_cast<std::uint16_t>(i)], none ? 0 : 1) << all[i].name;
    }
}

TEST(MemoryBlocks, EveryArrayEntryAndEventRowHasExactlyOneBlock) {
    // Records and names are counted per (array, entry) pair, and event code blocks per row number.
    std::map<std::pair<int, int>, int> entries;
    std::map<int, int> rows;
    for (const MemoryBlock& b : AllBlocks()) {
        if (b.encoding == BlockEncoding::Record || b.encoding == BlockEncoding::Name)
            ++entries[{static_cast<int>(b.array), b.entry}];
        if (b.encoding == BlockEncoding::EventCode)
            ++rows[b.eventRow];
    }
    for (const ArrayInfo& a : AllArrays()) {
        for (int i = 0; i < a.entries; ++i)
            EXPECT_EQ((entries[{static_cast<int>(a.id), i}]), 1) << a.name << i;
    }
    EXPECT_EQ(entries.size(), 480u);
    // Eighty-seven distinct row numbers running from 1 to 87 mean that every row in that range has
    // a block.
    ASSERT_EQ(rows.size(), 87u);
    EXPECT_EQ(rows.begin()->first, 1);
    EXPECT_EQ(rows.rbegin()->first, 87);
}

// ---- the read ---------------------------------------------------------------------------------

struct DecodeCase {
    std::string_view name;
    std::string_view block;  // field name of the block
    std::string data;        // hex text of the answer's data bytes
    std::string_view setting;
    std::string expected;  // text, or the index in decimal, or "1"/"0" for a tick
};

// Renders a setting as the cases expect it. A list setting holding a byte that no item stands for
// shows "byte XX", any other list setting shows its index in decimal, a tick shows "1" or "0", and
// anything else shows its text. The setting must exist and hold a value, since each optional is
// dereferenced.
std::string Shown(const ConfigDocument& doc, std::string_view setting) {
    const SettingInfo& info = Setting(Id(setting));
    switch (info.kind) {
        case SettingKind::ItemIndex:
            if (const auto byte = doc.PanelByte(Id(setting)))
                return "byte " + HexByte(*byte);
            return std::to_string(*doc.Index(setting));
        case SettingKind::Checked:
            return *doc.Checked(setting) ? "1" : "0";
        default:
            return *doc.Text(setting);
    }
}

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, PlacesTheAnswer) {
    const DecodeCase& c = GetParam();
    ConfigDocument doc;
    // Something to be replaced, so that an emptied field shows.
    doc.SetText("AdvEdit_SIM_PIN", "4321");
    doc.SetText("EeAdr_LCD_ROW_1", "old");
    doc.SetChecked("_eee_X4_SG", true);
    doc.SetChecked("_eee_EnETH", true);
    const MemoryBlock* b = BlockNamed(c.block);
    ASSERT_NE(b, nullptr);
    // The answer is placed by the block alone. The return value, which says whether the data was
    // complete, is not checked here.
    DecodeBlock(doc, *b, c.data);
    EXPECT_EQ(Shown(doc, c.setting), c.expected);
}

// Sixteen letters, the full width of a fire zone text line.
const std::string k16Letters = Hex("ABCDEFGHIJKLMNOP");

// Each case's name becomes its test name. A PIN starting with 0F means none, whatever follows. A
// keypad row skips 00 bytes and ends only at its 16-byte limit. Phone digits come one per byte and
// end at 0F or FF. The microphone byte 0x12 reads as item 12, while 0x0C, 0x16 and FF select
// nothing. A port is stored low byte first, so 0x1E4B = 7755. The network address block holds
// address, gateway and mask in that order. The installer password is 30, then a digit count, then
// the digits two per byte.
INSTANTIATE_TEST_SUITE_P(
    ReadPlacements, DecodeTest,
    testing::Values(
        DecodeCase{"PinAbsent", "AdvEdit_SIM_PIN", "0F00", "AdvEdit_SIM_PIN", ""},
        DecodeCase{"PinAbsentAnyTail", "AdvEdit_SIM_PIN", "0FFF", "AdvEdit_SIM_PIN", ""},
        DecodeCase{"PinDigits", "AdvEdit_SIM_PIN", "1234", "AdvEdit_SIM_PIN", "1234"},
        DecodeCase{"FireZoneTextFull", "EeAdr_Zones40Chars_r1_Z1", k16Letters,
                   "EeAdr_Zones40Chars_r1_Z1", "ABCDEFGHIJKLMNOP"},
        DecodeCase{"FireZoneTextShort", "EeAdr_Zones40Chars_r3_Z16",
                   Hex("Hall") + "00" + Hex("xyz"), "EeAdr_Zones40Chars_r3_Z16", "Hall"},
        DecodeCase{"KeypadRowStopsOnlyAtTheLimit", "EeAdr_LCD_ROW_1",
                   Hex("AB") + "0000" + Hex("CDEFGHIJKLMN"), "EeAdr_LCD_ROW_1", "ABCDEFGHIJKLMN"},
        DecodeCase{"KeypadRowCyrillic", "EeAdr_LCD_ROW_2", Hex(Cp(" LOMBEX Безпека ")),
                   "EeAdr_LCD_ROW_2", Cp(" LOMBEX Безпека ")},
        // A read brings no more than the write can send back: the closing byte takes one.
        DecodeCase{"TelegramKeyFillsItsBlock", "EeAdr_TelegramKey", Hex(Repeat("k", 64)),
                   "EeAdr_TelegramKey", Repeat("k", 63)},
        DecodeCase{"ChatIdLimit", "EeAdr_TelegramChatId", Hex(Repeat("7", 16)),
                   "EeAdr_TelegramChatId", Repeat("7", 15)},
        DecodeCase{"BlankLineIsEmpty", "EeAdr_Zones40Chars_r2_Z3", Repeat("20", 16),
                   "EeAdr_Zones40Chars_r2_Z3", ""},
        DecodeCase{"ErasedLineIsEmpty", "EeAdr_LCD_ROW_2", Repeat("FF", 16), "EeAdr_LCD_ROW_2", ""},
        DecodeCase{"ErasedTextIsEmpty", "AdvEdit_Sim1Serv1", Repeat("FF", 48), "AdvEdit_Sim1Serv1",
                   ""},
        DecodeCase{"TextWithAnYaIsKept", "EeAdr_D_T_arm", Hex(Cp("Взято")) + "FF00",
                   "EeAdr_D_T_arm", Cp("Взято") + "\xFF"},
        DecodeCase{"CommentLimit", "EeAdr_ConfComent", Hex(Repeat("c", 64)), "EeAdr_ConfComent",
                   Repeat("c", 63)},
        DecodeCase{"Text0FStopsAt0F", "EeAdr_WiFi_CONN_1_ADR", Hex("10.0.0.1") + "0F" + Hex("x"),
                   "EeAdr_WiFi_CONN_1_ADR", "10.0.0.1"},
        DecodeCase{"Text0FStopsAt00", "EeAdr_APN_user_1", Hex("ab") + "00" + Hex("cd") + "0F",
                   "EeAdr_APN_user_1", "ab"},
        DecodeCase{"AccessPointStopsOnlyAt0F", "AdvEdit_POINT_1",
                   Hex("www") + "00" + Hex("kyiv") + "0F" + Hex("zz"), "AdvEdit_POINT_1",
                   "wwwkyiv"},
        DecodeCase{"LocalPortTakesFive", "AdvEdit_LocalPortSim1Serv1", Hex("123456") + "0F00",
                   "AdvEdit_LocalPortSim1Serv1", "12345"},
        DecodeCase{"ServerStopsAtItsOwn0F", "AdvEdit_Sim2Serv1",
                   Hex("\"TCP\",\"a.b\",1") + "0F" + Hex("7755") + "0F", "AdvEdit_Sim2Serv1",
                   "\"TCP\",\"a.b\",1"},
        DecodeCase{"PhoneDigits", "AdvEdit_PHONE_OPROS",
                   "00050004"
                   "0F0000",
                   "AdvEdit_PHONE_OPROS", "0504"},
        DecodeCase{"PhoneLimit", "AdvEdit_IP_1", Repeat("01", 32), "AdvEdit_IP_1", Repeat("1", 16)},
        DecodeCase{"PhoneErased", "AdvEdit_IP_1", Repeat("FF", 32), "AdvEdit_IP_1", ""},
        DecodeCase{"PhoneEndsAtErasedMemory", "AdvEdit_IP_2", "0300FFFF", "AdvEdit_IP_2", "30"},
        DecodeCase{"MicrophoneTwelve", "EeAdr_MicrophoneLevel", "12", "EeAdr_MicrophoneLevel",
                   "12"},
        // A byte that selects no item is kept as the panel's byte, never the earlier selection.
        DecodeCase{"MicrophoneHexTwelveKeptAsTheByte", "EeAdr_MicrophoneLevel", "0C",
                   "EeAdr_MicrophoneLevel", "byte 0C"},
        DecodeCase{"MicrophoneSixteenKeptAsTheByte", "EeAdr_MicrophoneLevel", "16",
                   "EeAdr_MicrophoneLevel", "byte 16"},
        DecodeCase{"MicrophoneErasedKeptAsTheByte", "EeAdr_MicrophoneLevel", "FF",
                   "EeAdr_MicrophoneLevel", "byte FF"},
        DecodeCase{"BusAddressFirst", "EeAdr_RS485Adr", "01", "EeAdr_RS485Adr", "0"},
        DecodeCase{"BusAddressZeroKeptAsTheByte", "EeAdr_RS485Adr", "00", "EeAdr_RS485Adr",
                   "byte 00"},
        DecodeCase{"IndexByte", "EeAdr_PER_SCD_CAN", "FF", "EeAdr_PER_SCD_CAN", "255"},
        DecodeCase{"IndexBeyondListKeptAsTheByte", "EeAdr_TypeWireless", "05", "EeAdr_TypeWireless",
                   "byte 05"},
        DecodeCase{"PortLowByteFirst", "ETH_PORT_1", "4B1E", "ETH_PORT_1", "7755"},
        DecodeCase{"Octets", "EeAdr_IP_INT_p1", "C0A80108C0A80101FFFFFF00", "EeAdr_IP_MS_p3",
                   "255"},
        DecodeCase{"OctetsGateway", "EeAdr_IP_INT_p1", "C0A80108C0A80101FFFFFF00", "EeAdr_IP_GW_p4",
                   "1"},
        DecodeCase{"ObjectNumberFour", "EeAdr_WiFiObject", "001234", "EeAdr_WiFiObject", "1234"},
        DecodeCase{"ObjectNumberSix", "EeAdr_NomerObject", "AB1234", "EeAdr_NomerObject", "AB1234"},
        DecodeCase{"RegionCode", "EeAdr_AlertRegion", "000031", "EeAdr_AlertRegion", "000031"},
        DecodeCase{"InstallerPassword", "EeAdr_PassInstalator",
                   "300512345000"
                   "0000",
                   "EeAdr_PassInstalator", "12345"},
        DecodeCase{"InstallerPasswordSix", "EeAdr_PassInstalator", "300670962100",
                   "EeAdr_PassInstalator", "709621"},
        // Cleared or erased memory holds no password: empty, never the one shown before.
        DecodeCase{"InstallerPasswordClearedIsEmpty", "EeAdr_PassInstalator", Repeat("00", 15),
                   "EeAdr_PassInstalator", ""},
        DecodeCase{"InstallerPasswordErasedIsEmpty", "EeAdr_PassInstalator", Repeat("FF", 15),
                   "EeAdr_PassInstalator", ""},
        DecodeCase{"InstallerPasswordShortAsHeld", "EeAdr_PassInstalator",
                   "300212" + Repeat("00", 12), "EeAdr_PassInstalator", "12"},
        DecodeCase{"DateStamp", "sLabel1_C_DT", "050325090702", "sLabel1_C_DT",
                   Cp("Дата/Час: 05.03.25 09:07:02")},
        DecodeCase{"Author", "sLabel_C_NAME", Hex("PC/admin") + "00" + Repeat("41", 23),
                   "sLabel_C_NAME", "PC/admin"},
        DecodeCase{"Location", "EeAdr_Location", Hex("Kyiv") + "00", "EeAdr_Location", "LOC: Kyiv"},
        DecodeCase{"Imei", "sLabel_IMEI", Hex("356938035643809") + "00", "sLabel_IMEI",
                   "IMEI: 356938035643809"},
        DecodeCase{"Mac", "EeAdr_WiFi_MAC", Hex("001A2B3C4D5E"), "EeAdr_WiFi_MAC",
                   "MAC: 00:1A:2B:3C:4D:5E"},
        DecodeCase{"FlagsUntickFirst", "option byte 000E", "00", "_eee_X4_SG", "0"},
        DecodeCase{"FlagsTick", "option byte 000E", "03", "_eee_X4_SG", "1"},
        DecodeCase{"FlagsHighBit", "option byte 000B", "80", "_eee_EnChRS485", "1"},
        DecodeCase{"NetworkNone", "option byte 0009", "01", "_fff_SC_none", "1"},
        DecodeCase{"NetworkEthernetCleared", "option byte 0009", "01", "_eee_EnETH", "0"},
        DecodeCase{"NetworkWiFi", "option byte 0009", "04", "_eee_EnWiFi", "1"},
        DecodeCase{"NetworkBothBitsWiFiWins", "option byte 0009", "06", "_eee_EnETH", "0"}),
    [](const testing::TestParamInfo<DecodeCase>& p) { return std::string(p.param.name); });

// Records, schedules and extender bytes are stored exactly as the answer's hex text.
TEST(MemoryBlocksRead, RecordsNamesCodesAndPictures) {
    ConfigDocument doc;
    const std::string zone = "0102030405060708090A0B0C0D0E0F55";
    DecodeBlock(doc, *BlockNamed("RAM_ZONES63"), zone);
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, 63), zone);

    DecodeBlock(doc, *BlockNamed("RAM_SHEDULS23"), "0102030405060708");
    EXPECT_EQ(doc.Entry(ArrayId::RAM_SHEDULS, 23), "0102030405060708");

    DecodeBlock(doc, *BlockNamed("RAM_EXT6"), "A5");
    EXPECT_EQ(doc.Entry(ArrayId::RAM_EXT, 6), "A5");

    // A name keeps all 16 characters, its 00 and what follows it.
    DecodeBlock(doc, *BlockNamed("RAM_ZONES_TEXT0"), Hex("Hall") + "00" + Hex("leftover..."));
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES_TEXT, 0), std::string("Hall\0leftover...", 16));

    DecodeBlock(doc, *BlockNamed("SG_Events row 5"), "ABCD");
    EXPECT_EQ(doc.EventCode(5), "ABCD");

    DecodeBlock(doc, *BlockNamed("EeAdr_COD_VHOD"), "1234");
    EXPECT_EQ(doc.Text("EeAdr_COD_VHOD"), "1234");

    // The four chunks of a picture are joined in order.
    std::string picture;
    // Each chunk is 64 hex characters, or 32 bytes, at 0x0A80, 0x0AA0, 0x0AC0 and 0x0AE0. The
    // joined text is 256 characters, the 128 bytes of EeAdr_Zastavka_1.
    for (int c = 0; c < 4; ++c) {
        const std::string chunk = Repeat(std::string(1, static_cast<char>('1' + c)), 64);
        DecodeBlock(doc, *BlockAt(static_cast<std::uint16_t>(0x0A80 + 32 * c)), chunk);
        picture += chunk;
    }
    EXPECT_EQ(doc.Text("EeAdr_Zastavka_1"), picture);
}

// Whatever an answer holds, a read never looks past it; a short answer is reported.
TEST(MemoryBlocksRead, ShortOrDamagedDataIsReadSafely) {
    // The inputs cover an empty answer, an odd length, non-hex letters, a lone end marker, and
    // answers longer than any block.
    const std::string inputs[] = {"", "0", "ZZ", "0F", Repeat("ZZ", 70), Repeat("FF", 100)};
    for (const MemoryBlock& b : AllBlocks()) {
        for (const std::string& data : inputs) {
            ConfigDocument doc;
            const bool complete = DecodeBlock(doc, b, data);
            // Completeness depends only on length: "ZZ" counts as one byte and "0" as none. An
            // answer is complete when its whole hex pairs reach readBytes.
            EXPECT_EQ(complete, data.size() / 2 >= static_cast<std::size_t>(b.readBytes))
                << b.label << " '" << data << "'";
        }
    }
    ConfigDocument doc;
    // A short record is reported as incomplete, yet it is still stored as far as it goes.
    EXPECT_FALSE(DecodeBlock(doc, *BlockNamed("RAM_ZONES0"), "0102"));
    EXPECT_EQ(doc.Entry(ArrayId::RAM_ZONES, 0), "0102");
}

// ---- the write --------------------------------------------------------------------------------

struct EncodeCase {
    std::string_view name;
    std::string_view block;
    std::string_view setting;  // set to value first (an index in decimal for a list)
    std::string value;
    std::string data;
};

class EncodeTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, FormsTheDataBytes) {
    const EncodeCase& c = GetParam();
    ConfigDocument doc;
    // The named setting is set through the call that fits its kind. With no setting named, the
    // block encodes a fresh document's defaults.
    if (!c.setting.empty()) {
        if (Setting(Id(c.setting)).kind == SettingKind::ItemIndex)
            ASSERT_TRUE(doc.SetIndex(c.setting, std::stoi(c.value)));
        else if (Setting(Id(c.setting)).kind == SettingKind::Checked)
            ASSERT_TRUE(doc.SetChecked(c.setting, c.value == "1"));
        else
            ASSERT_TRUE(doc.SetText(c.setting, c.value));
    }
    const MemoryBlock* b = BlockNamed(c.block);
    ASSERT_NE(b, nullptr);
    const EncodedBlock out = EncodeBlock(doc, *b);
    // Every case must encode without faults, so none of these values is one the write refuses.
    EXPECT_TRUE(out.faults.empty());
    EXPECT_EQ(out.data, c.data);
}

// A port goes low byte first, so 7755 = 0x1E4B is sent as 4B1E. Object numbers are upper-cased and
// given leading zeros up to three bytes. An empty PIN or phone is the lone 0F, and phone digits go
// one per byte closed by 0F. Display lines are padded with 20 to 16 bytes. The bus address is sent
// as its index plus 1. A five-digit password gets a padding 0 digit, so five or six digits both
// give 30, the count, three digit bytes and a 00.
INSTANTIATE_TEST_SUITE_P(
    WriteEncodings, EncodeTest,
    testing::Values(
        EncodeCase{"Port", "ETH_PORT_1", "ETH_PORT_1", "7755", "4B1E"},
        EncodeCase{"PortZero", "ETH_PORT_2", "ETH_PORT_2", "0", "0000"},
        EncodeCase{"PortLargest", "ETH_PORT_2", "ETH_PORT_2", "65535", "FFFF"},
        EncodeCase{"ObjectNumberFour", "EeAdr_WiFiObject", "EeAdr_WiFiObject", "2046", "002046"},
        EncodeCase{"ObjectNumberSix", "EeAdr_WiFiObject", "EeAdr_WiFiObject", "204060", "204060"},
        EncodeCase{"ObjectNumberUpperCase", "EeAdr_NomerObject", "EeAdr_NomerObject", "ab12",
                   "00AB12"},
        EncodeCase{"PinEmpty", "AdvEdit_SIM_PIN", "AdvEdit_SIM_PIN", "", "0F"},
        EncodeCase{"PinDigits", "AdvEdit_SIM_PIN", "AdvEdit_SIM_PIN", "1234", "1234"},
        EncodeCase{"CodeAsTyped", "EeAdr_COD_VHOD", "EeAdr_COD_VHOD", "7819", "7819"},
        EncodeCase{"SixDigitCode", "EeAdr_AlertRegion", "", "", "000031"},
        EncodeCase{"EventCode", "SG_Events row 1", "", "", "1602"},
        EncodeCase{"Phone", "AdvEdit_PHONE_OPROS", "AdvEdit_PHONE_OPROS", "0504", "000500040F"},
        EncodeCase{"PhoneEmpty", "AdvEdit_IP_1", "AdvEdit_IP_1", "", "0F"},
        EncodeCase{"FireZoneLinePadded", "EeAdr_Zones40Chars_r1_Z1", "EeAdr_Zones40Chars_r1_Z1",
                   "ABCD", "41424344" + Repeat("20", 12)},
        EncodeCase{"FireZoneLineFull", "EeAdr_Zones40Chars_r2_Z9", "EeAdr_Zones40Chars_r2_Z9",
                   "ABCDEFGHIJKLMNOP", Hex("ABCDEFGHIJKLMNOP")},
        EncodeCase{"KeypadRowPadded", "EeAdr_LCD_ROW_1", "EeAdr_LCD_ROW_1", "AB",
                   "4142" + Repeat("20", 14)},
        EncodeCase{"KeypadRowCyrillic", "EeAdr_LCD_ROW_2", "EeAdr_LCD_ROW_2", Cp("Безпека"),
                   "C1E5E7EFE5EAE0" + Repeat("20", 9)},
        EncodeCase{"Microphone10", "EeAdr_MicrophoneLevel", "EeAdr_MicrophoneLevel", "10", "10"},
        EncodeCase{"Microphone9", "EeAdr_MicrophoneLevel", "EeAdr_MicrophoneLevel", "9", "09"},
        EncodeCase{"Microphone15", "EeAdr_MicrophoneLevel", "EeAdr_MicrophoneLevel", "15", "15"},
        EncodeCase{"BusAddressFirst", "EeAdr_RS485Adr", "EeAdr_RS485Adr", "0", "01"},
        EncodeCase{"BusAddressLast", "EeAdr_RS485Adr", "EeAdr_RS485Adr", "254", "FF"},
        EncodeCase{"IndexLast", "EeAdr_MaxTesting", "EeAdr_MaxTesting", "255", "FF"},
        EncodeCase{"PasswordOdd", "EeAdr_PassInstalator", "EeAdr_PassInstalator", "12345",
                   "300512345000"},
        EncodeCase{"PasswordEven", "EeAdr_PassInstalator", "EeAdr_PassInstalator", "123456",
                   "300612345600"},
        EncodeCase{"Octets", "EeAdr_IP_INT_p1", "", "", "C0A80108C0A80101FFFFFF00"},
        EncodeCase{"OctetLeadingZeros", "ETH_ADR_1_1", "ETH_ADR_1_1", "007", "07000000"},
        EncodeCase{"Text00", "EeAdr_D_T_arm", "", "", "2D61726D00"},
        EncodeCase{"Text0F", "EeAdr_WiFi_CONN_1_ADR", "EeAdr_WiFi_CONN_1_ADR", "ab", "61620F"},
        EncodeCase{"SsidBeyondTheRead", "EeAdr_WiFi_SSID", "EeAdr_WiFi_SSID", Repeat("s", 55),
                   Repeat("73", 55) + "0F"},
        EncodeCase{"MqttLongest", "EeAdr_MQTT_User", "EeAdr_MQTT_User", Repeat("u", 47),
                   Repeat("75", 47) + "00"},
        EncodeCase{"FlagsNetwork", "option byte 0009", "_eee_EnWiFi", "1", "04"},
        EncodeCase{"FlagsNone", "option byte 000D", "", "", "00"},
        EncodeCase{"FlagsHigh", "option byte 000C", "_eee_DisBee_Output", "1", "80"},
        EncodeCase{"ZoneWritesFifteenBytes", "RAM_ZONES0", "", "",
                   "000000000011303130000000000000"},
        EncodeCase{"Name", "RAM_GROUPES_TEXT0", "", "", Hex("Group 1") + Repeat("00", 9)},
        EncodeCase{"Schedule", "RAM_SHEDULS8", "", "", "0000000014120000"},
        EncodeCase{"PictureFirstChunk", "EeAdr_Zastavka_0", "EeAdr_Zastavka_0", Repeat("ab", 128),
                   Repeat("AB", 32)}),
    [](const testing::TestParamInfo<EncodeCase>& p) { return std::string(p.param.name); });

TEST(MemoryBlocksWrite, ChunksOfAShortPicture) {
    ConfigDocument doc;
    // 100 hex digits make 50 bytes: 32 of them fill chunk 0 and the remaining 18 begin chunk 1.
    doc.SetText("EeAdr_Zastavka_2", Repeat("12", 50));  // 100 digits
    // Every chunk is whole: what the text leaves out goes as blank bytes, so that the panel
    // keeps nothing of an earlier picture.
    const std::string expected[] = {Repeat("12", 32), Repeat("12", 18) + Repeat("00", 14),
                                    Repeat("00", 32), Repeat("00", 32)};
    // The chunks of EeAdr_Zastavka_2 start at 0x0B00 and are 32 bytes apart.
    for (int c = 0; c < 4; ++c) {
        const EncodedBlock out =
            EncodeBlock(doc, *BlockAt(static_cast<std::uint16_t>(0x0B00 + 32 * c)));
        EXPECT_TRUE(out.faults.empty());
        EXPECT_EQ(out.data, expected[c]) << c;
    }
    // The built-in picture is whole.
    const ConfigDocument fresh;
    // 0x0A60 is the last chunk of the picture at 0x0A00 (0x0A00 + 3 × 32). Even from a fresh
    // document it sends its full 32 bytes, which is 64 hex characters.
    EXPECT_EQ(EncodeBlock(fresh, *BlockAt(0x0A60)).data.size(), 64u);
}

TEST(MemoryBlocksWrite, PicturesAreCompletedToTheirHundredAndTwentyEightBytes) {
    // A whole picture is 256 hex characters. 127 bytes get one 00 byte added, and an empty text
    // becomes 128 zero bytes.
    EXPECT_EQ(CompletePicture(Repeat("AB", 127)), Repeat("AB", 127) + "00");
    EXPECT_EQ(CompletePicture(Repeat("AB", 128)), Repeat("AB", 128));
    EXPECT_EQ(CompletePicture(""), Repeat("00", 128));
    // What the write refuses stays as it is, for the write to name.
    EXPECT_EQ(CompletePicture(Repeat("AB", 129)), Repeat("AB", 129));
    // "ABC" has an odd length and "GG" is not hex.
    EXPECT_EQ(CompletePicture("ABC"), "ABC");
    EXPECT_EQ(CompletePicture("GG"), "GG");
}

TEST(MemoryBlocksWrite, RecordShorterThanItsWidthIsSentShorter) {
    ConfigDocument doc;
    doc.SetEntry(ArrayId::RAM_USERS, 0, "0102");
    EXPECT_EQ(EncodeBlock(doc, *BlockNamed("RAM_USERS0")).data, "0102");
}

TEST(MemoryBlocksWrite, AuthorIsThirtyOneCharactersAndAClosingZero) {
    // 40 characters are cut to 31 and then closed with 00, 32 bytes in all. A 10-character author
    // gets 21 zero bytes plus the closing one, and an empty author is 32 zero bytes.
    EXPECT_EQ(EncodeAuthor(Repeat("x", 40)), Repeat("78", 31) + "00");
    EXPECT_EQ(EncodeAuthor("PC-01/anna"), Hex("PC-01/anna") + Repeat("00", 21) + "00");
    EXPECT_EQ(EncodeAuthor(""), Repeat("00", 32));
}

// Every byte a list block can hold comes back from decode and encode unchanged: a byte no item
// stands for is kept as the panel's byte, never replaced by the earlier selection.
TEST(ListBlocks, EveryByteComesBackAsItWasRead) {
    // Only list blocks that a write sends and that carry settings are checked. Each of the 256
    // bytes is decoded into a fresh document and encoded straight back.
    for (const MemoryBlock& block : AllBlocks()) {
        if (block.encoding != BlockEncoding::Index && block.encoding != BlockEncoding::IndexPlus1 &&
            block.encoding != BlockEncoding::TwoDigit)
            continue;
        if (block.writeBytes == 0 || block.settings.empty())
            continue;
        for (int byte = 0; byte < 256; ++byte) {
            ConfigDocument doc;
            const std::string hex = HexByte(static_cast<std::uint8_t>(byte));
            DecodeBlock(doc, block, hex);
            const EncodedBlock out = EncodeBlock(doc, block);
            EXPECT_TRUE(out.faults.empty()) << block.label << " " << hex;
            EXPECT_EQ(out.data, hex) << block.label;
        }
    }
}

TEST(ListBlocks, PickingAnItemDropsThePanelByte) {
    ConfigDocument doc;
    const SettingId id = Id("EeAdr_TypeWireless");
    // Storing a panel byte leaves no item selected, so Index reports -1 while the byte is kept.
    ASSERT_TRUE(doc.SetPanelByte(id, 0x50));
    EXPECT_EQ(doc.Index(id), -1);
    EXPECT_EQ(doc.PanelByte(id), std::uint8_t{0x50});
    // Choosing item 1 discards the kept byte, so the write sends the item's own byte 01 instead of
    // 50.
    ASSERT_TRUE(doc.SetIndex(id, 1));
    EXPECT_EQ(doc.PanelByte(id), std::nullopt);
    EXPECT_EQ(EncodeBlock(doc, *BlockNamed("EeAdr_TypeWireless")).data, "01");
}

}  // namespace
}  // namespace quorin::config
