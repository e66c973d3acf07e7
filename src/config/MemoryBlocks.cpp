/*
 * Builds the panel's memory table once as a static list of MemoryBlock entries and converts
 * between each block's raw bytes and the ConfigDocument. BuildTable drives TableBuilder to lay out
 * every block with its address, data group, encoding, read and write sizes, settings and tree
 * node, and AllBlocks caches the result. DecodeBlock turns the hex text of one read answer into
 * document values according to the block's encoding. EncodeBlock runs Encoder to do the reverse,
 * collecting WriteFaults instead of data when a value cannot be sent. The remaining free functions
 * name event rows, complete pictures, encode the author and word the faults.
 */
#include "MemoryBlocks.h"

#include <charconv>
#include <initializer_list>
#include <utility>

#include "ConfigDocument.h"
#include "WritePlan.h"
#include "common/Cp1251.h"
#include "common/HexText.h"

namespace quorin::config {

namespace {

// ---- The table --------------------------------------------------------------------------------

int ArrayTreeNode(ArrayId array, int entry) {
    // Most arrays place their first entry one node after the named node, so RAM_USERS entry 2
    // gives tree::kUsers + 3, while zones start directly at tree::kFirstZone; RAM_OUT_EV_ON/OFF
    // and RAM_ZN_AND ignore entry and map every entry to one node.
    switch (array) {
        case ArrayId::RAM_GROUPES:
        case ArrayId::RAM_GROUPES_TEXT:
            return tree::kGroups + 1 + entry;
        case ArrayId::RAM_ZONES:
        case ArrayId::RAM_ZONES_TEXT:
            return tree::kFirstZone + entry;
        case ArrayId::RAM_OUTPUTS:
            return tree::kOutputs + 1 + entry;
        case ArrayId::RAM_OUT_EV_ON:
        case ArrayId::RAM_OUT_EV_OFF:
            return tree::kOutputs;
        case ArrayId::RAM_ZN_AND:
            return tree::kOther;
        case ArrayId::RAM_USERS:
        case ArrayId::RAM_USERS_TEXT:
            return tree::kUsers + 1 + entry;
        case ArrayId::RAM_TUNES_PH:
        case ArrayId::RAM_PHONES:
        case ArrayId::RAM_PHONES_TEXT:
            return tree::kNotification + 1 + entry;
        case ArrayId::RAM_WIRELESS:
        case ArrayId::RAM_SENSORS_TEXT:
            return tree::kWireless + 1 + entry;
        case ArrayId::RAM_EXT:
        case ArrayId::RAM_TYPE_EXT:
        case ArrayId::RAM_EXTENDERS_TEXT:
            return tree::kExpanders + 1 + entry;
        case ArrayId::RAM_SHEDULS:
            return tree::kSchedules + 1 + entry;
    }
    // Reached only for a value outside the enumerators the switch lists.
    return -1;
}

// Field name of an array entry, as its configuration file key names it.
std::string EntryLabel(ArrayId array, int entry) {
    // Arrays with a single entry are labelled by their bare name; others get the 0-based entry
    // number appended, so entry 3 is the array's name followed by "3".
    const ArrayInfo& info = Info(array);
    std::string label(info.name);
    if (info.entries > 1)
        label += std::to_string(entry);
    return label;
}

// A name FindSetting does not know also falls back to the default id and is then treated exactly
// like the empty one.
SettingId Resolve(std::string_view name) {
    // An empty name stands for a flag bit that is always 0.
    if (name.empty())
        return {};
    return FindSetting(name).value_or(SettingId{});
}

// Accumulates blocks in call order; the data group set by Group applies to every block added until
// the next Group call, so BuildTable sets the group before each section.
class TableBuilder {
public:
    void Group(std::optional<DataGroup> group) { group_ = group; }

    // Records of entries [first, first + count) from base, one record length apart.
    void Records(ArrayId array, std::uint16_t base, int first, int count, int writeBytes = 0) {
        // writeBytes 0 means the whole record is written; zones pass 15 so their records are read
        // whole but written one byte short. Entry i sits at base + bytes * i, so with a record
        // length of 16, entry 3 is at base + 0x30.
        const ArrayInfo& info = Info(array);
        for (int i = 0; i < count; ++i) {
            MemoryBlock b =
                Start(static_cast<std::uint16_t>(base + info.bytes * i), BlockEncoding::Record,
                      info.bytes, writeBytes > 0 ? writeBytes : info.bytes);
            b.array = array;
            b.entry = first + i;
            b.label = EntryLabel(array, b.entry);
            b.treeNode = ArrayTreeNode(array, b.entry);
            blocks_.push_back(std::move(b));
        }
    }
    // Covers all entries from 0; the other overload exists for arrays split across two address
    // ranges, as RAM_SHEDULS is.
    void Records(ArrayId array, std::uint16_t base, int writeBytes = 0) {
        Records(array, base, 0, Info(array).entries, writeBytes);
    }

    void Names(ArrayId array, std::uint16_t base) {
        // Name slots are read and written at the same fixed length, so the slot of entry i starts
        // at base + kNameSlotLength * i.
        for (int i = 0; i < Info(array).entries; ++i) {
            MemoryBlock b = Start(static_cast<std::uint16_t>(base + kNameSlotLength * i),
                                  BlockEncoding::Name, kNameSlotLength, kNameSlotLength);
            b.array = array;
            b.entry = i;
            b.label = EntryLabel(array, i);
            b.treeNode = ArrayTreeNode(array, i);
            blocks_.push_back(std::move(b));
        }
    }

    // A text field: readBytes asked for, limit taken at most, writeBytes of room.
    void Text(std::uint16_t address, BlockEncoding encoding, std::string_view setting,
              int readBytes, int limit, ReadStop stop, int writeBytes,
              std::string_view prefix = {}) {
        // prefix is used only on the read: DecodeBlock puts it in front of the decoded text.
        MemoryBlock b = Start(address, encoding, readBytes, writeBytes);
        b.stop = stop;
        b.readLimit = limit;
        b.prefix = prefix;
        Carry(b, {setting});
        blocks_.push_back(std::move(b));
    }

    // A field of fixed length, the same for the read and the write.
    void Value(std::uint16_t address, BlockEncoding encoding, int bytes,
               std::initializer_list<std::string_view> settings) {
        // For a Flags block the label Carry set from bit 0's name is replaced by one built from
        // the address.
        MemoryBlock b = Start(address, encoding, bytes, bytes);
        Carry(b, settings);
        if (encoding == BlockEncoding::Flags)
            b.label = "option byte " + HexWord(address);
        blocks_.push_back(std::move(b));
    }
    // A one-byte list position; fields stored one higher use IndexPlus1 through Value instead.
    void Index(std::uint16_t address, std::string_view setting) {
        Value(address, BlockEncoding::Index, 1, {setting});
    }

    // Rows count from 1 and take two bytes each, so row r is at base + 2 * (r - 1): from 0x2520
    // row 87 sits at 0x25CC. The label is EventRowField's name, which EventRowOfField maps back to
    // the row.
    void EventCodes(std::uint16_t base, int rows) {
        for (int r = 1; r <= rows; ++r) {
            MemoryBlock b = Start(static_cast<std::uint16_t>(base + 2 * (r - 1)),
                                  BlockEncoding::EventCode, 2, 2);
            b.eventRow = r;
            b.label = EventRowField(r);
            b.treeNode = tree::kCommunicator;
            blocks_.push_back(std::move(b));
        }
    }

    // A screensaver picture of 128 bytes moved in four chunks of 32.
    void Picture(std::uint16_t base, std::string_view setting) {
        // Chunk c starts 32 * c bytes in, so the four chunks cover base to base + 0x7F; the chunk
        // number tells decode and encode which quarter of the picture's hex text the block holds.
        for (int c = 0; c < 4; ++c) {
            MemoryBlock b =
                Start(static_cast<std::uint16_t>(base + 32 * c), BlockEncoding::HexChunk, 32, 32);
            b.chunk = c;
            Carry(b, {setting});
            blocks_.push_back(std::move(b));
        }
    }

    // Moves the blocks out and leaves the builder empty; BuildTable calls it once, at the end.
    std::vector<MemoryBlock> Take() { return std::move(blocks_); }

private:
    // Every block starts with the group last set by Group; encoding-specific fields are filled in
    // by the caller.
    MemoryBlock Start(std::uint16_t address, BlockEncoding encoding, int readBytes,
                      int writeBytes) const {
        MemoryBlock b;
        b.group = group_;
        b.address = address;
        b.encoding = encoding;
        b.readBytes = readBytes;
        b.writeBytes = writeBytes;
        return b;
    }

    // Needs a non-empty names list, since the first name is read unconditionally; every call here
    // passes at least one. The first setting decides the tree node, and only when it resolved.
    static void Carry(MemoryBlock& b, std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            b.settings.push_back(Resolve(name));
        const std::string_view first = *names.begin();
        b.label = std::string(first);
        if (b.settings.front().valid())
            b.treeNode = Setting(b.settings.front()).treeNode;
    }

    std::optional<DataGroup> group_;
    std::vector<MemoryBlock> blocks_;
};

// The order of calls is the order AllBlocks returns: blocks follow their data groups and the
// editor's sections, not address order.
std::vector<MemoryBlock> BuildTable() {
    using E = BlockEncoding;
    using S = ReadStop;
    using A = ArrayId;
    TableBuilder t;

    // Identity and header, on every read; the write sends 0x2000, 0x2010 and 0x0880 as its head
    // and never writes the panel's own identity.
    t.Group(std::nullopt);
    // Encoder forms no data for DateStamp and Author blocks; EncodeAuthor produces the 32 author
    // bytes on its own.
    t.Text(0x2000, E::DateStamp, "sLabel1_C_DT", 6, 6, S::AtLimit, 6, "Дата/Час: ");
    t.Text(0x2010, E::Author, "sLabel_C_NAME", 32, 32, S::AtZero, 32);
    t.Text(0x0880, E::Text00, "EeAdr_ConfComent", 64, 63, S::AtZero, 64);
    // Location, IMEI, MAC and SIM have writeBytes 0, so TextRoom returns 0 and the decoded text is
    // never cut to a write size; their prefixes only label the shown value.
    t.Text(0x2450, E::Text00, "EeAdr_Location", 64, 63, S::AtZero, 0, "LOC: ");
    t.Text(0x2070, E::Text00, "sLabel_IMEI", 16, 15, S::AtZero, 0, "IMEI: ");
    t.Text(0x01F0, E::MacText, "EeAdr_WiFi_MAC", 12, 12, S::AtLimit, 0, "MAC: ");
    t.Text(0x2090, E::Text00, "sLabel_NomerSim", 16, 15, S::AtZero, 0, "SIM: ");

    t.Group(DataGroup::GroupsZones);
    t.Records(A::RAM_GROUPES, 0x0800);
    t.Names(A::RAM_GROUPES_TEXT, 0x1400);
    t.Names(A::RAM_EXTENDERS_TEXT, 0x3E00);
    t.Records(A::RAM_ZONES, 0x0400, 15);  // the 16th byte of a zone is the panel's own
    t.Names(A::RAM_ZONES_TEXT, 0x1000);
    // Three rows of sixteen 16-byte texts, rows 0x100 apart: row 2, zone 3 is at 0x14A0 + 0x100 +
    // 0x20 = 0x15C0 under the setting EeAdr_Zones40Chars_r2_Z3.
    for (int row = 1; row <= 3; ++row) {
        for (int zone = 1; zone <= 16; ++zone) {
            const auto address =
                static_cast<std::uint16_t>(0x14A0 + 0x100 * (row - 1) + 0x10 * (zone - 1));
            const std::string name =
                "EeAdr_Zones40Chars_r" + std::to_string(row) + "_Z" + std::to_string(zone);
            t.Text(address, E::PaddedText, name, 16, 16, S::AtZero, 16);
        }
    }

    t.Group(DataGroup::Outputs);
    t.Records(A::RAM_OUTPUTS, 0x0010);
    t.Records(A::RAM_OUT_EV_ON, 0x2500);
    t.Records(A::RAM_OUT_EV_OFF, 0x2510);
    t.Records(A::RAM_ZN_AND, 0x2088);

    t.Group(DataGroup::Users);
    // Reads 15 bytes; the decoder takes the digit count from the data rather than from readLimit,
    // and the write has room for 2 * (15 - 3) = 24 digits.
    t.Text(0x00F0, E::InstallerPassword, "EeAdr_PassInstalator", 15, 24, S::AtLimit, 15);
    t.Records(A::RAM_USERS, 0x0C00);
    t.Names(A::RAM_USERS_TEXT, 0x1800);

    t.Group(DataGroup::Communicator);
    t.Value(0x0108, E::Code, 2, {"EeAdr_COD_VHOD"});
    t.Value(0x010A, E::Code, 2, {"EeAdr_COD_KNS"});
    t.Value(0x010C, E::Code, 2, {"EeAdr_COD_SABKNS"});
    t.EventCodes(0x2520, kEventCodeRows);
    // The SIM PIN is two bytes, or the single byte 0F when empty; see the SimPin cases in Encoder
    // and DecodeBlock.
    t.Value(0x0106, E::SimPin, 2, {"AdvEdit_SIM_PIN"});
    t.Value(0x2080, E::Code, 2, {"EeAdr_PASS_DTMF"});
    t.Value(0x2082, E::Code, 2, {"EEADR_PASS_INST_1"});
    t.Text(0x3E70, E::Text00, "EeAdr_TelegramName", 64, 64, S::AtZero, 64);
    t.Text(0x3EB0, E::Text00, "EeAdr_TelegramKey", 64, 64, S::AtZero, 64);
    t.Text(0x3EF0, E::Text00, "EeAdr_TelegramChatId", 16, 16, S::AtZero, 16);
    // Eleven 16-byte notification texts back to back from 0x2200: text k is at 0x2200 + 16 * k,
    // the last at 0x22A0.
    constexpr std::string_view kNotificationTexts[] = {
        "EeAdr_D_T_arm",      "EeAdr_D_T_STAY",  "EeAdr_D_T_DISarm",    "EeAdr_D_T_ALARM",
        "EeAdr_D_T_norm",     "EeAdr_D_T_220V",  "EeAdr_D_T_220VR",     "EeAdr_D_T_TAMPER",
        "EeAdr_D_T_tampNorm", "EeAdr_D_T_Fault", "EeAdr_D_T_NormFault",
    };
    for (std::size_t k = 0; k < std::size(kNotificationTexts); ++k) {
        t.Text(static_cast<std::uint16_t>(0x2200 + 16 * k), E::Text00, kNotificationTexts[k], 16,
               16, S::AtZero, 16);
    }
    t.Records(A::RAM_TUNES_PH, 0x2100);
    t.Records(A::RAM_PHONES, 0x2180);
    t.Names(A::RAM_PHONES_TEXT, 0x2300);
    // The network name may take 55 characters, more than the read fetches.
    t.Text(0x0388, E::Text0F, "EeAdr_WiFi_SSID", 32, 32, S::AtZeroOr0F, 56);
    t.Text(0x0330, E::Text0F, "EeAdr_WiFi_CONN_1_ADR", 32, 32, S::AtZeroOr0F, 32);
    t.Text(0x0350, E::Text0F, "EeAdr_WiFi_CONN_2_ADR", 32, 32, S::AtZeroOr0F, 32);
    t.Text(0x2490, E::Text0F, "EeAdr_EthDNS_1", 32, 32, S::AtZeroOr0F, 32);
    t.Text(0x24B0, E::Text0F, "EeAdr_EthDNS_2", 32, 32, S::AtZeroOr0F, 32);
    // Four address octets, one setting per byte, each setting's text being the byte's decimal
    // value 0-255.
    t.Value(0x0380, E::DecimalBytes, 4,
            {"ETH_ADR_1_1", "ETH_ADR_1_2", "ETH_ADR_1_3", "ETH_ADR_1_4"});
    t.Value(0x0384, E::DecimalBytes, 4,
            {"ETH_ADR_2_1", "ETH_ADR_2_2", "ETH_ADR_2_3", "ETH_ADR_2_4"});
    // Twelve bytes covering three four-octet addresses in one block, so one read and one write
    // move all three.
    t.Value(0x1488, E::DecimalBytes, 12,
            {"EeAdr_IP_INT_p1", "EeAdr_IP_INT_p2", "EeAdr_IP_INT_p3", "EeAdr_IP_INT_p4",
             "EeAdr_IP_GW_p1", "EeAdr_IP_GW_p2", "EeAdr_IP_GW_p3", "EeAdr_IP_GW_p4",
             "EeAdr_IP_MS_p1", "EeAdr_IP_MS_p2", "EeAdr_IP_MS_p3", "EeAdr_IP_MS_p4"});
    // Ports take two bytes, low byte first: 8080 (0x1F90) is stored as 90 1F.
    t.Value(0x037C, E::Port, 2, {"ETH_PORT_1"});
    t.Value(0x037E, E::Port, 2, {"ETH_PORT_2"});
    // A three-byte object number; a four-digit number is stored behind a leading 00 byte.
    t.Value(0x01FC, E::ObjectNumber, 3, {"EeAdr_WiFiObject"});
    // A plain three-byte Code, so its text must be exactly 6 hex digits.
    t.Value(0x00DC, E::Code, 3, {"EeAdr_AlertRegion"});
    t.Index(0x01FF, "EeAdr_WiFiProtocol");
    t.Index(0x010F, "EeAdr_PER_SCD_CAN");
    t.Index(0x00D9, "EeAdr_LVL_DFP");
    t.Index(0x00DA, "EeAdr_ZephyraRegion");
    t.Index(0x00DB, "EeAdr_ZephyraRepeat");
    t.Index(0x0370, "EeAdr_Zephyra_O1_Qty");
    t.Index(0x0373, "EeAdr_Zephyra_O1_off_Qty");
    t.Index(0x0376, "EeAdr_Zephyra_O2_Qty");
    t.Index(0x0379, "EeAdr_Zephyra_O2_off_Qty");
    t.Index(0x0371, "EeAdr_Zephyra_O1_T1");
    t.Index(0x0372, "EeAdr_Zephyra_O1_T0");
    t.Index(0x0374, "EeAdr_Zephyra_O1_off_T1");
    t.Index(0x0375, "EeAdr_Zephyra_O1_off_T0");
    t.Index(0x0377, "EeAdr_Zephyra_O2_T1");
    t.Index(0x0378, "EeAdr_Zephyra_O2_T0");
    t.Index(0x037A, "EeAdr_Zephyra_O2_off_T1");
    t.Index(0x037B, "EeAdr_Zephyra_O2_off_T0");

    t.Group(DataGroup::Gprs);
    t.Value(0x0101, E::ObjectNumber, 3, {"EeAdr_NomerObject"});
    t.Index(0x0104, "sComboBox_ChProtocol");
    t.Index(0x0005, "sComboBox_Ch2Protocol");
    t.Index(0x0100, "EeAdr_PER_TST_MESS");
    t.Index(0x010E, "EeAdr_PER_REZ_TST");
    t.Index(0x0105, "sComboBox_PROT_RES");
    t.Text(0x0110, E::Text0F, "AdvEdit_POINT_1", 32, 32, S::At0FOnly, 32);
    t.Text(0x01B0, E::Text0F, "EeAdr_APN_user_1", 16, 16, S::AtZeroOr0F, 16);
    t.Text(0x01C0, E::Text0F, "EeAdr_APN_password_1", 16, 16, S::AtZeroOr0F, 16);
    t.Text(0x0130, E::Text0F, "AdvEdit_POINT_2", 32, 32, S::At0FOnly, 32);
    t.Text(0x01D0, E::Text0F, "EeAdr_APN_user_2", 16, 16, S::AtZeroOr0F, 16);
    t.Text(0x01E0, E::Text0F, "EeAdr_APN_password_2", 16, 16, S::AtZeroOr0F, 16);
    // Server slots of 0x30 bytes: a local port of 6 bytes, then a server string of 42. The reads
    // ask for more than the field and stop at its 0F.
    for (const auto& [base, sim] : {std::pair<std::uint16_t, char>{0x0200, '1'}, {0x0290, '2'}}) {
        // Slot k of a SIM starts at base + 0x30 * k; its port reads 8 bytes, keeps at most 5
        // characters and writes 6 bytes, 5 plus the closing 0F.
        const std::string prefix = std::string("AdvEdit_LocalPortSim") + sim + "Serv";
        for (int k = 0; k < 3; ++k) {
            t.Text(static_cast<std::uint16_t>(base + 0x30 * k), E::Text0F,
                   prefix + std::to_string(k + 1), 8, 5, S::AtZeroOr0F, 6);
        }
        const std::string server = std::string("AdvEdit_Sim") + sim + "Serv";
        for (int k = 0; k < 3; ++k) {
            // The server string starts 6 bytes into its slot: SIM 2, server 3 is at 0x0290 + 0x60
            // + 6 = 0x02F6, and its write has room for 41 characters plus 0F.
            t.Text(static_cast<std::uint16_t>(base + 6 + 0x30 * k), E::Text0F,
                   server + std::to_string(k + 1), 48, 48, S::AtZeroOr0F, 42);
        }
    }
    // Telephone numbers of up to 16 digits in fields of 32 bytes. The read takes no more than
    // the edit shows and the write sends back.
    t.Text(0x0156, E::Digits0F, "AdvEdit_IP_1", 32, 16, S::AtLimit, 17);
    t.Text(0x0176, E::Digits0F, "AdvEdit_IP_2", 32, 16, S::AtLimit, 17);
    t.Text(0x0196, E::Digits0F, "AdvEdit_PHONE_OPROS", 32, 16, S::AtLimit, 17);
    t.Text(0x3900, E::Text00, "EeAdr_MQTT_Broker", 48, 48, S::AtZero, 48);
    t.Text(0x3930, E::Text00, "EeAdr_MQTT_User", 48, 48, S::AtZero, 48);
    t.Text(0x3960, E::Text00, "EeAdr_MQTT_Password", 48, 48, S::AtZero, 48);
    t.Text(0x3990, E::Text00, "EeAdr_MQTT_DevName", 48, 48, S::AtZero, 48);
    t.Text(0x39C0, E::Text00, "EeAdr_MQTT_Topic", 48, 48, S::AtZero, 48);

    t.Group(DataGroup::Wireless);
    t.Records(A::RAM_WIRELESS, 0x1C00);
    t.Names(A::RAM_SENSORS_TEXT, 0x3A00);
    t.Index(0x00E0, "EeAdr_TypeWireless");
    t.Index(0x00E1, "EeAdr_BoudWireless");
    t.Index(0x00E2, "EeAdr_PeriodWireless");
    t.Index(0x00E3, "EeAdr_QtyWireless");
    t.Index(0x00E4, "EeAdr_MaxTesting");

    t.Group(DataGroup::Other);
    t.Index(0x00D2, "EeAdr_TimeOut220V");
    // Stored one higher than the list position: list item 0 is written as byte 01.
    t.Value(0x0003, E::IndexPlus1, 1, {"EeAdr_RS485Adr"});
    t.Index(0x0004, "EeAdr_RS485Boud");
    t.Index(0x00D4, "EeAdr_TimeOutBuzzer");
    // The microphone level is held as two decimal digits in one byte, 00 to 15; see TwoDigit.
    t.Value(0x00D3, E::TwoDigit, 1, {"EeAdr_MicrophoneLevel"});
    t.Index(0x00D7, "EeAdr_ServiceConnector");
    // The keypad rows are written padded like the fire-zone lines, so that a shorter text leaves
    // no tail of the old one on the display.
    t.Text(0x20A0, E::PaddedText, "EeAdr_LCD_ROW_1", 16, 16, S::AtLimit, 16);
    t.Text(0x20B0, E::PaddedText, "EeAdr_LCD_ROW_2", 16, 16, S::AtLimit, 16);
    t.Records(A::RAM_EXT, 0x2400);
    t.Records(A::RAM_TYPE_EXT, 0x2408);
    // Schedules occupy two ranges, entries 0-7 from 0x2410 and entries 8-23 from 0x7F00; passing
    // first keeps labels and tree nodes numbered straight across both.
    t.Records(A::RAM_SHEDULS, 0x2410, 0, 8);
    t.Records(A::RAM_SHEDULS, 0x7F00, 8, 16);
    t.Index(0x00D0, "EeAdr_TypeKeybord");
    t.Index(0x00EE, "sComboBox_KEY_CH_1");
    t.Index(0x00EF, "sComboBox_KEY_CH_2");
    for (int k = 0; k < 8; ++k) {
        const std::string name = "sComboBox_ChZ_" + std::to_string(k + 1);
        t.Index(static_cast<std::uint16_t>(0x1480 + k), name);
    }
    t.Index(0x00EC, "EeAdr_KNS_OSN");
    t.Index(0x00ED, "EeAdr_KNS_ADD");
    // Each list runs from bit 0; an empty name keeps a bit's position without a setting, so that
    // bit is always written 0 and ignored on read.
    t.Value(0x0009, E::Flags, 1,
            {"_eee_WiFiDHCP", "_eee_EnETH", "_eee_EnWiFi", "_eee_ContrlTampInt", "_eee_CntrlEarth",
             "_eee_RotetaSims", "", "_eee_ChaimeOnAllChan"});
    t.Value(0x000A, E::Flags, 1,
            {"_eee_NotVerPznBefVz", "_eee_VerZnBefPass", "_eee_GSMJumming", "_eee_TkVkluchen",
             "_eee_GroupesOR", "_eee_ControlSzo", "_eee_EnBlockPassInst", ""});
    t.Value(0x000B, E::Flags, 1,
            {"_eee_EnSIM2", "_eee_FastTelegram", "_eee_VoiceCoreAfter", "_eee_VerTeleInbox",
             "_eee_RepeatVoice", "_eee_EnMqtt", "_eee_MqttSsl", "_eee_EnChRS485"});
    t.Value(0x000C, E::Flags, 1,
            {"_eee_GroupesFrom_0", "", "", "_eee_KM_Voice", "_eee_DisBee_Alarm",
             "_eee_DisBee_Fault", "_eee_DisBee_Input", "_eee_DisBee_Output"});
    t.Value(0x000D, E::Flags, 1,
            {"_eee_JurnalSaveTstMess", "_eee_SaveEvResetBeep", "_eee_EnabZonTogle",
             "_eee_EnableAlarmKey", "_eee_FastPass", "_eee_VoiceAvtOnce", "_eee_OptionBeepWenTm",
             "_eee_NeadFilterBus"});
    t.Value(0x000E, E::Flags, 1, {"_eee_EthDnsEn", "_eee_X4_SG", "", "", "", "", "", ""});
    t.Index(0x00D1, "EeAdr_QtyLinds");
    // Each picture takes 0x80 bytes, so the four lie back to back from 0x0A00 to 0x0BFF.
    t.Picture(0x0A00, "EeAdr_Zastavka_0");
    t.Picture(0x0A80, "EeAdr_Zastavka_1");
    t.Picture(0x0B00, "EeAdr_Zastavka_2");
    t.Picture(0x0B80, "EeAdr_Zastavka_3");
    return t.Take();
}

// ---- Reading ----------------------------------------------------------------------------------

std::size_t DataBytes(std::string_view dataHex) {
    // Two hex digits per byte; an odd trailing digit does not count as a byte.
    return dataHex.size() / 2;
}

// k counts from 0 and ParseHexByte takes a 1-based position, so byte k starts at character 2k + 1;
// callers treat nullopt as the end of usable data.
std::optional<std::uint8_t> DataByte(std::string_view dataHex, std::size_t k) {
    return ParseHexByte(dataHex, 2 * k + 1);
}

// Characters of a text read. An edit holds no NUL, so where a read does not stop at 00 the byte
// adds no character; the limit counts the bytes looked at.
std::string ReadText(std::string_view dataHex, ReadStop stop, int limit) {
    // Traced per byte: 0F ends the text for AtZeroOr0F and At0FOnly; 00 ends it for AtZero and
    // AtZeroOr0F and is skipped otherwise; AtLimit ends only at the limit. With AtLimit and limit
    // 3, bytes 41 00 42 give "AB".
    std::string text;
    const std::size_t n = std::min(DataBytes(dataHex), static_cast<std::size_t>(limit));
    for (std::size_t k = 0; k < n; ++k) {
        const auto b = DataByte(dataHex, k);
        // A byte that cannot be parsed ends the text like a terminator.
        if (!b)
            break;
        if (*b == 0x0F && stop != ReadStop::AtZero && stop != ReadStop::AtLimit)
            break;
        if (*b == 0x00) {
            if (stop == ReadStop::AtZero || stop == ReadStop::AtZeroOr0F)
                break;
            continue;
        }
        text.push_back(static_cast<char>(*b));
    }
    return text;
}

// Both characters of data byte k as they stand, with no check that they are hex.
std::string Pair(std::string_view dataHex, std::size_t k) {
    return std::string(Mid(dataHex, static_cast<long>(2 * k + 1), 2));
}

// The prefix is UTF-8 in the table while document texts hold CP1251 bytes, so only the prefix is
// converted.
std::string Caption(std::string_view prefixUtf8, std::string_view text) {
    return Utf8ToCp1251Lossy(prefixUtf8) + std::string(text);
}

// Accepts only two decimal digits: "12" gives 12, while "1A" gives nullopt.
std::optional<int> DecimalPair(std::string_view pair) {
    if (pair.size() != 2 || pair[0] < '0' || pair[0] > '9' || pair[1] < '0' || pair[1] > '9')
        return std::nullopt;
    return (pair[0] - '0') * 10 + (pair[1] - '0');
}

// Erased memory (every byte FF) holds no text: no panel's text is a run of "я".
bool Erased(std::string_view dataHex, int bytes) {
    // An empty answer does not count as erased, so it decodes through the normal path; a byte that
    // cannot be parsed also breaks the run of FF.
    const std::size_t n = std::min(DataBytes(dataHex), static_cast<std::size_t>(bytes));
    if (n == 0)
        return false;
    for (std::size_t k = 0; k < n; ++k) {
        if (DataByte(dataHex, k) != std::uint8_t{0xFF})
            return false;
    }
    return true;
}

// Characters a text block's write has room for; 0 for a block that is never written.
int TextRoom(const MemoryBlock& block) {
    // PaddedText fills its whole width with blanks, while the closed encodings need one byte for
    // the terminator: a 64-byte Text00 block holds 63 characters.
    if (block.writeBytes == 0)
        return 0;
    return block.encoding == BlockEncoding::PaddedText ? block.writeBytes : block.writeBytes - 1;
}

// Whether a position selects an item of the setting's list.
bool Selects(SettingId id, int index) {
    // An index that fails this test is kept as a raw panel byte instead of a list position.
    const SettingInfo& info = Setting(id);
    return index >= 0 && info.list != nullptr && index < ItemCount(*info.list);
}

SettingId First(const MemoryBlock& block) {
    return block.settings.empty() ? SettingId{} : block.settings.front();
}

// ---- Writing ----------------------------------------------------------------------------------

std::string Upper(std::string_view text) {
    // Only a-f are raised, which covers hex digits; other characters stay as they are, so a
    // non-hex text still fails the later checks.
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool AllDecimal(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

class Encoder {
public:
    Encoder(const ConfigDocument& doc, const MemoryBlock& block) : doc_(doc), block_(block) {}

    // Each encoding fills out_.data or records faults; after the switch any fault discards the
    // data, so a block comes back with complete data or none.
    EncodedBlock Run() {
        switch (block_.encoding) {
            case BlockEncoding::DateStamp:
            case BlockEncoding::Author:
            case BlockEncoding::MacText:
                break;  // not formed from the document
            case BlockEncoding::Record:
                RecordData();
                break;
            case BlockEncoding::Name:
                out_.data = BytesToHex(Slot());
                break;
            case BlockEncoding::Text00:
                ClosedText("00");
                break;
            case BlockEncoding::Text0F:
                ClosedText("0F");
                break;
            case BlockEncoding::PaddedText:
                PaddedText();
                break;
            case BlockEncoding::Digits0F:
                Digits();
                break;
            case BlockEncoding::Code:
                // A Code block must hold exactly two hex digits per byte: 4 for the two-byte
                // codes, 6 for the alert region.
                CodeData(Text(), block_.writeBytes * 2, block_.label, block_.treeNode);
                break;
            case BlockEncoding::SimPin:
                // An empty PIN is sent as the single byte 0F, which the decoder reads back as
                // empty.
                if (Text().empty())
                    out_.data = "0F";
                else
                    CodeData(Text(), block_.writeBytes * 2, block_.label, block_.treeNode);
                break;
            case BlockEncoding::EventCode:
                CodeData(doc_.EventCode(block_.eventRow), 4, block_.label, block_.treeNode);
                break;
            case BlockEncoding::InstallerPassword:
                Password();
                break;
            case BlockEncoding::Index:
                // Index sends the list position itself and IndexPlus1 one more; either must fit in
                // a byte.
                Selected(0, 255);
                break;
            case BlockEncoding::IndexPlus1:
                Selected(1, 255);
                break;
            case BlockEncoding::TwoDigit:
                TwoDigit();
                break;
            case BlockEncoding::DecimalBytes:
                // Each byte's setting is checked on its own, so one block can report several
                // faults; one failing byte leaves the data short, but the faults clear it in any
                // case.
                for (SettingId id : block_.settings) {
                    if (const auto v = Number(id, 255))
                        out_.data += HexByte(static_cast<std::uint8_t>(*v));
                }
                break;
            case BlockEncoding::Port:
                // Low byte first, matching the decoder's high * 256 + low.
                if (const auto v = Number(First(block_), 65535)) {
                    out_.data = HexByte(static_cast<std::uint8_t>(*v & 0xFF)) +
                                HexByte(static_cast<std::uint8_t>(*v >> 8));
                }
                break;
            case BlockEncoding::ObjectNumber:
                ObjectNumber();
                break;
            case BlockEncoding::Flags:
                Flags();
                break;
            case BlockEncoding::HexChunk:
                Chunk();
                break;
        }
        if (!out_.faults.empty())
            out_.data.clear();
        return std::move(out_);
    }

private:
    const std::string& Text() const { return doc_.Text(First(block_)); }

    void Fault(FaultKind kind, int limit = 0) { Fault(kind, block_.label, block_.treeNode, limit); }
    void Fault(FaultKind kind, const std::string& field, int node, int limit) {
        out_.faults.push_back({kind, field, node, limit});
    }

    // The record text must be hex of even length; at most its first writeBytes bytes are sent, so
    // a zone's 16th byte is left out.
    void RecordData() {
        const std::string& record = doc_.Entry(block_.array, block_.entry);
        if (!IsHexText(record)) {
            Fault(FaultKind::NotHexDigits);
            return;
        }
        if (record.size() % 2 != 0) {
            Fault(FaultKind::WrongDigitCount, Info(block_.array).bytes * 2);
            return;
        }
        // A record shorter than its width is sent as it is, as the panel's program always did.
        out_.data = std::string(Mid(record, 1, block_.writeBytes * 2L));
    }

    // Names go out at the fixed slot length: a shorter name is padded with NUL bytes, a longer one
    // is cut.
    std::string Slot() const {
        std::string slot = doc_.Entry(block_.array, block_.entry);
        slot.resize(kNameSlotLength, '\0');
        return slot;
    }

    // room leaves one byte for the terminator: the 16-byte Telegram chat id takes at most 15
    // characters, then 00.
    void ClosedText(std::string_view closing) {
        const int room = block_.writeBytes - 1;
        if (static_cast<int>(Text().size()) > room) {
            Fault(FaultKind::TooLong, room);
            return;
        }
        out_.data = BytesToHex(Text()) + std::string(closing);
    }

    // Padding with blanks to the full width makes a shorter text overwrite the whole line; the
    // decoder turns an all-blank line back into empty.
    void PaddedText() {
        const int room = block_.writeBytes;
        std::string text = Text();
        if (static_cast<int>(text.size()) > room) {
            Fault(FaultKind::TooLong, room);
            return;
        }
        text.resize(static_cast<std::size_t>(room), ' ');
        out_.data = BytesToHex(text);
    }

    // Every character becomes a byte of 0 followed by that digit, then 0F closes the number: "123"
    // gives 01 02 03 0F. With 17 bytes of room, 16 digits fit, the count the read takes.
    void Digits() {
        const int room = block_.writeBytes - 1;
        const std::string& text = Text();
        if (!IsHexText(text)) {
            Fault(FaultKind::NotHexDigits);
            return;
        }
        if (static_cast<int>(text.size()) > room) {
            Fault(FaultKind::TooLong, room);
            return;
        }
        for (char c : Upper(text)) {
            out_.data += '0';
            out_.data += c;
        }
        out_.data += "0F";
    }

    // Checks hex first, then exact length; field and node are passed in so an event code row is
    // reported under its own row label.
    void CodeData(std::string_view code, int digits, const std::string& field, int node) {
        if (!IsHexText(code))
            Fault(FaultKind::NotHexDigits, field, node, digits);
        else if (static_cast<int>(code.size()) != digits)
            Fault(FaultKind::WrongDigitCount, field, node, digits);
        else
            out_.data = Upper(code);
    }

    // Layout: 30, the digit count, the digits two per byte, a padding 0 for an odd count, then 00.
    // "12345" gives 30 05 12 34 50 00, and with writeBytes 15 room is 2 * (15 - 3) = 24 digits.
    void Password() {
        const std::string& text = Text();
        const int room = 2 * (block_.writeBytes - 3);
        if (!AllDecimal(text)) {
            Fault(FaultKind::NotDigits);
            return;
        }
        if (static_cast<int>(text.size()) > room) {
            Fault(FaultKind::TooLong, room);
            return;
        }
        out_.data = "30" + HexByte(static_cast<std::uint8_t>(text.size())) + text;
        if (text.size() % 2 != 0)
            out_.data += '0';
        out_.data += "00";
    }

    // The panel's byte outside the list, when the list has no selection: sent back unchanged.
    bool KeptByte() {
        const auto byte = doc_.PanelByte(First(block_));
        // The raw byte is sent only while no list item is selected; once an item is picked the
        // index wins.
        if (!byte || doc_.Index(First(block_)) >= 0)
            return false;
        out_.data = HexByte(*byte);
        return true;
    }

    void Selected(int offset, int largest) {
        if (KeptByte())
            return;
        const int index = doc_.Index(First(block_));
        if (index < 0) {
            Fault(FaultKind::NoSelection);
            return;
        }
        // index + offset must fit in a byte; the limit named in the fault is the largest allowed
        // index, 254 for IndexPlus1.
        if (index + offset > largest) {
            Fault(FaultKind::OutOfRange, largest - offset);
            return;
        }
        out_.data = HexByte(static_cast<std::uint8_t>(index + offset));
    }

    void TwoDigit() {
        if (KeptByte())
            return;
        const int index = doc_.Index(First(block_));
        if (index < 0) {
            Fault(FaultKind::NoSelection);
            return;
        }
        if (index > 15) {
            Fault(FaultKind::OutOfRange, 15);
            return;
        }
        // The index's decimal digits become the byte's two hex digits: index 12 is sent as byte 12
        // hex, the form DecimalPair reads back.
        out_.data = {static_cast<char>('0' + index / 10), static_cast<char>('0' + index % 10)};
    }

    // Parses digit by digit and stops as soon as the value passes largest, so a long string cannot
    // overflow: "300" with largest 255 fails at its third digit. Empty text is NotANumber.
    std::optional<long> Number(SettingId id, long largest) {
        const std::string& text = doc_.Text(id);
        const SettingInfo& info = Setting(id);
        const std::string field(info.name);
        if (text.empty() || !AllDecimal(text)) {
            Fault(FaultKind::NotANumber, field, info.treeNode, static_cast<int>(largest));
            return std::nullopt;
        }
        long value = 0;
        for (char c : text) {
            value = value * 10 + (c - '0');
            if (value > largest) {
                Fault(FaultKind::OutOfRange, field, info.treeNode, static_cast<int>(largest));
                return std::nullopt;
            }
        }
        return value;
    }

    // Only 4 or 6 hex digits pass; a 4-digit number gets a leading 00 byte, "12AB" going out as
    // 0012AB, and the decoder drops that 00 again.
    void ObjectNumber() {
        const std::string& text = Text();
        if (!IsHexText(text) || (text.size() != 4 && text.size() != 6)) {
            Fault(FaultKind::NotObjectNumber, 6);
            return;
        }
        out_.data = text.size() == 6 ? Upper(text) : "00" + Upper(text);
    }

    // Bit k of the byte is the block's k-th setting; bits without a valid setting stay 0.
    void Flags() {
        unsigned byte = 0;
        for (std::size_t bit = 0; bit < block_.settings.size(); ++bit) {
            if (block_.settings[bit].valid() && doc_.Checked(block_.settings[bit]))
                byte |= 1U << bit;
        }
        out_.data = HexByte(static_cast<std::uint8_t>(byte));
    }

    // kDigits is one quarter of the picture's hex digits and each chunk takes its own quarter, a
    // short or missing quarter being filled with '0'. The overall length is checked only on chunk
    // 0, so only that chunk carries the TooLong fault.
    void Chunk() {
        const std::string& picture = Text();
        constexpr int kDigits = kPictureDigits / 4;
        if (block_.chunk == 0 && picture.size() > kPictureDigits)
            Fault(FaultKind::TooLong, kPictureDigits);
        const std::string_view part = Mid(picture, 1L + kDigits * block_.chunk, kDigits);
        if (!IsHexText(part)) {
            Fault(FaultKind::NotHexDigits);
        } else if (part.size() % 2 != 0) {
            Fault(FaultKind::WrongDigitCount, kPictureDigits);
        } else {
            // The panel's picture is always 128 bytes: bytes a shorter text leaves out are sent
            // blank, or the panel would keep what it held there and a read would bring it back.
            out_.data = Upper(part);
            out_.data.resize(kDigits, '0');
        }
    }

    const ConfigDocument& doc_;
    const MemoryBlock& block_;
    EncodedBlock out_;
};

}  // namespace

namespace {
// The field name an event row goes by in labels and faults; the number after it is the 1-based
// row.
constexpr std::string_view kEventRowPrefix = "SG_Events row ";
}  // namespace

std::string EventRowField(int row) {
    return std::string(kEventRowPrefix) + std::to_string(row);
}

// Accepts only the exact prefix followed by a whole decimal number from 1 to 87: "SG_Events row
// 12" gives 12, while "SG_Events row 12x", "SG_Events row 0" and "SG_Events row 88" give nullopt.
std::optional<int> EventRowOfField(std::string_view field) {
    if (!field.starts_with(kEventRowPrefix))
        return std::nullopt;
    field.remove_prefix(kEventRowPrefix.size());
    int row = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), row);
    if (error != std::errc() || end != field.data() + field.size() || row < 1 ||
        row > kEventCodeRows)
        return std::nullopt;
    return row;
}

// Built on the first call and kept for the whole run; a function-local static is initialised once
// even when first calls overlap.
std::span<const MemoryBlock> AllBlocks() {
    static const std::vector<MemoryBlock> blocks = BuildTable();
    return blocks;
}

// Writes the block's values from dataHex into doc and returns whether the answer held at least
// readBytes bytes; a short answer is still decoded as far as it goes.
bool DecodeBlock(ConfigDocument& doc, const MemoryBlock& block, std::string_view dataHex) {
    const SettingId id = First(block);
    switch (block.encoding) {
        case BlockEncoding::DateStamp: {
            // Each of the six bytes shows as its own two hex digits, joined by dots, a blank and
            // colons, so a byte 15 shows as "15".
            std::string shown = Pair(dataHex, 0) + "." + Pair(dataHex, 1) + "." + Pair(dataHex, 2) +
                                " " + Pair(dataHex, 3) + ":" + Pair(dataHex, 4) + ":" +
                                Pair(dataHex, 5);
            doc.SetText(id, Caption(block.prefix, shown));
            break;
        }
        case BlockEncoding::Author:
            // The author text skips the erased-memory check that the plain texts get.
            doc.SetText(id, Caption(block.prefix, ReadText(dataHex, block.stop, block.readLimit)));
            break;
        case BlockEncoding::Text00:
        case BlockEncoding::Text0F:
        case BlockEncoding::PaddedText: {
            // Erased memory gives an empty text rather than a run of FF characters.
            std::string text = Erased(dataHex, block.readBytes)
                                   ? std::string()
                                   : ReadText(dataHex, block.stop, block.readLimit);
            // The write pads an empty line with blanks: a line of blanks reads back empty.
            if (block.encoding == BlockEncoding::PaddedText &&
                text.find_first_not_of(' ') == std::string::npos)
                text.clear();
            // No more than the write can send back.
            if (const int room = TextRoom(block); room > 0 && std::cmp_greater(text.size(), room))
                text.resize(static_cast<std::size_t>(room));
            doc.SetText(id, Caption(block.prefix, text));
            break;
        }
        case BlockEncoding::MacText: {
            // The twelve characters are shown in pairs joined by colons: "AABBCCDDEEFF" reads
            // "AA:BB:CC:DD:EE:FF".
            const std::string mac = ReadText(dataHex, block.stop, block.readLimit);
            std::string shown;
            for (std::size_t i = 0; i < mac.size(); i += 2) {
                if (i > 0)
                    shown += ':';
                shown += mac.substr(i, 2);
            }
            doc.SetText(id, Caption(block.prefix, shown));
            break;
        }
        case BlockEncoding::Record:
            // The record is stored as the read hex text, readBytes bytes long, unchanged.
            doc.SetEntry(block.array, block.entry, Mid(dataHex, 1, 2L * block.readBytes));
            break;
        case BlockEncoding::Name: {
            std::string slot;
            // An erased slot becomes an empty name; otherwise every byte up to the slot length is
            // kept, NUL padding included.
            if (Erased(dataHex, kNameSlotLength)) {
                doc.SetEntry(block.array, block.entry, slot);
                break;
            }
            for (std::size_t k = 0; k < DataBytes(dataHex) && k < kNameSlotLength; ++k) {
                const auto b = DataByte(dataHex, k);
                if (!b)
                    break;
                slot.push_back(static_cast<char>(*b));
            }
            doc.SetEntry(block.array, block.entry, slot);
            break;
        }
        case BlockEncoding::Digits0F: {
            // Every digit is a pair "0" + digit; anything else (the closing 0F, erased memory)
            // ends the number.
            std::string digits;
            for (std::size_t k = 0;
                 k < DataBytes(dataHex) && k < static_cast<std::size_t>(block.readLimit); ++k) {
                const std::string pair = Pair(dataHex, k);
                // Pair always has two characters here, since k stays below DataBytes: 01 03 0F
                // yields "13".
                if (pair == "0F" || pair[0] != '0')
                    break;
                digits += pair[1];
            }
            doc.SetText(id, digits);
            break;
        }
        case BlockEncoding::Code:
            // Code keeps the raw hex digits, exactly what the write sends back.
            doc.SetText(id, Mid(dataHex, 1, 2L * block.readBytes));
            break;
        case BlockEncoding::SimPin:
            doc.SetText(id, Pair(dataHex, 0) == "0F" ? std::string_view{}
                                                     : Mid(dataHex, 1, 2L * block.readBytes));
            break;
        case BlockEncoding::EventCode:
            doc.SetEventCode(block.eventRow, Mid(dataHex, 1, 2L * block.readBytes));
            break;
        case BlockEncoding::InstallerPassword: {
            // Data byte 2 counts the digits that follow from data byte 3 on. The password is
            // taken as the panel holds it, also when it is short or not digits (the write then
            // names it); cleared (count 0) or erased (count FF) memory holds none: empty.
            const auto n = DataByte(dataHex, 1);
            // 30 04 12 34 00 gives count 4 and the four characters from position 5, "1234".
            const bool held = n && *n != 0 && *n != 0xFF;
            doc.SetText(id, held ? Mid(dataHex, 5, *n) : std::string_view{});
            break;
        }
        // A byte that selects no item of the list (erased or cleared memory, a newer firmware's
        // value) is kept as the panel's byte: the document says what the panel holds, and a
        // write sends that byte back until an item is picked.
        case BlockEncoding::Index:
            if (const auto b = DataByte(dataHex, 0); b && Selects(id, *b))
                doc.SetIndex(id, *b);
            else if (b)
                doc.SetPanelByte(id, static_cast<std::uint8_t>(*b));
            break;
        case BlockEncoding::IndexPlus1:
            // The byte is one above the position, so byte 0 becomes index -1, which never selects,
            // and is kept as a panel byte.
            if (const auto b = DataByte(dataHex, 0); b && Selects(id, *b - 1))
                doc.SetIndex(id, *b - 1);
            else if (b)
                doc.SetPanelByte(id, static_cast<std::uint8_t>(*b));
            break;
        case BlockEncoding::TwoDigit:
            // Only "00" to "15" select.
            if (const auto v = DecimalPair(Pair(dataHex, 0)); v && *v <= 15)
                doc.SetIndex(id, *v);
            else if (const auto b = DataByte(dataHex, 0))
                doc.SetPanelByte(id, static_cast<std::uint8_t>(*b));
            break;
        case BlockEncoding::DecimalBytes:
            for (std::size_t k = 0; k < block.settings.size(); ++k) {
                // Each byte becomes the decimal text of its value: C0 gives "192".
                if (const auto b = DataByte(dataHex, k))
                    doc.SetText(block.settings[k], std::to_string(*b));
            }
            break;
        case BlockEncoding::Port: {
            const auto low = DataByte(dataHex, 0);
            const auto high = DataByte(dataHex, 1);
            // Both bytes are needed; 90 1F gives 0x1F * 256 + 0x90 = 8080.
            if (low && high)
                doc.SetText(id, std::to_string(*high * 256 + *low));
            break;
        }
        case BlockEncoding::ObjectNumber: {
            const std::string first = Pair(dataHex, 0);
            const std::string rest = Pair(dataHex, 1) + Pair(dataHex, 2);
            // A leading 00 byte is dropped, undoing the write's padding of 4-digit numbers: 00 12
            // AB reads "12AB".
            doc.SetText(id, first == "00" ? rest : first + rest);
            break;
        }
        case BlockEncoding::Flags: {
            const auto b = DataByte(dataHex, 0);
            if (!b)
                break;
            // All bits are cleared before the set ones are ticked, so a bit the panel holds as 0
            // clears a tick left from before.
            for (SettingId bit : block.settings) {
                if (bit.valid())
                    doc.SetChecked(bit, false);
            }
            for (std::size_t k = 0; k < block.settings.size(); ++k) {
                if (block.settings[k].valid() && (*b >> k & 1U) != 0)
                    doc.SetChecked(block.settings[k], true);
            }
            break;
        }
        case BlockEncoding::HexChunk: {
            // The four chunks of a picture are joined in order into its edit.
            std::string picture = doc.Text(id);
            // Chunk c keeps the first 64 * c digits already joined, padding with '0' if an earlier
            // chunk came short, then appends its own; chunk 0 therefore starts a fresh picture.
            picture.resize(static_cast<std::size_t>(64 * block.chunk), '0');
            picture += Mid(dataHex, 1, 2L * block.readBytes);
            doc.SetText(id, picture);
            break;
        }
    }
    // Decoding goes ahead with fewer bytes too; the result only tells the caller the answer was
    // short.
    return DataBytes(dataHex) >= static_cast<std::size_t>(block.readBytes);
}

EncodedBlock EncodeBlock(const ConfigDocument& doc, const MemoryBlock& block) {
    return Encoder(doc, block).Run();
}

// Pads an even-length hex text shorter than a full picture with '0'; odd, non-hex or already full
// text is returned unchanged, so the encoder still reports it.
std::string CompletePicture(std::string picture) {
    if (picture.size() < kPictureDigits && picture.size() % 2 == 0 && IsHexText(picture))
        picture.resize(kPictureDigits, '0');
    return picture;
}

std::string EncodeAuthor(std::string_view author) {
    // At most 31 characters, then NUL padding to 32 bytes, so the author always ends in at least
    // one NUL.
    std::string bytes(author.substr(0, 31));
    bytes.resize(32, '\0');
    return BytesToHex(bytes);
}

// These two kinds give fixed messages in which no field name appears.
bool FaultNamesNoField(const WriteFault& fault) {
    return fault.kind == FaultKind::ZonesNotConsecutive || fault.kind == FaultKind::QuotesNotDouble;
}

// shownAs, when given, replaces the field's own name in the message and limit fills n: NotANumber
// with limit 255 reads "<field>: not a number (0-255)".
std::string FaultMessage(const WriteFault& fault, Language lang, std::string_view shownAs) {
    const std::string f = shownAs.empty() ? fault.field : std::string(shownAs);
    const std::string n = std::to_string(fault.limit);
    switch (fault.kind) {
        case FaultKind::ZonesNotConsecutive:
            return "Зони повинні задіюватися підряд!";
        case FaultKind::QuotesNotDouble:
            return "Лапки повинні бути подвійні!";
        case FaultKind::InstallerPasswordTooShort:
            // The panel's own words, then what to do and where: a read of a panel without a
            // password leaves the field empty, and the installer has to set one.
            return "Занадто маленький пароль установщика! " +
                   (lang == Language::English
                        ? "Set the installer password (at least " + n + " digits): " + f
                        : "Задайте пароль інсталятора (не менше " + n + " цифр): " + f);
        case FaultKind::NotANumber:
            return lang == Language::English ? f + ": not a number (0-" + n + ")"
                                             : f + ": не число (0-" + n + ")";
        case FaultKind::OutOfRange:
            return lang == Language::English ? f + ": the number is above " + n
                                             : f + ": число більше за " + n;
        case FaultKind::NotDigits:
            return lang == Language::English ? f + ": digits only" : f + ": лише цифри";
        case FaultKind::NotHexDigits:
            return lang == Language::English ? f + ": hexadecimal digits only (0-9, A-F)"
                                             : f + ": лише шістнадцяткові цифри (0-9, A-F)";
        case FaultKind::WrongDigitCount:
            return lang == Language::English ? f + ": needs " + n + " digits"
                                             : f + ": потрібно " + n + " цифр";
        case FaultKind::NotObjectNumber:
            return lang == Language::English ? f + ": 4 or 6 hexadecimal digits"
                                             : f + ": 4 або 6 шістнадцяткових цифр";
        case FaultKind::TooLong:
            return lang == Language::English ? f + ": longer than " + n + " characters"
                                             : f + ": довше за " + n + " символів";
        case FaultKind::NoSelection:
            return lang == Language::English ? f + ": nothing selected" : f + ": нічого не вибрано";
    }
    // Reached only for a kind the switch does not list; the field name alone is returned.
    return f;
}

}  // namespace quorin::config
