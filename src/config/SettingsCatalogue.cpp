/*
 * Defines, as constant tables, every setting of the configuration, the value lists that index
 * settings choose from, and the boxes of the overview pages with their captions and notes. Each
 * setting carries its kind, default, length limit, list, file row, tree node and radio group. A
 * setting's position in kSettings is its SettingId, and name lookups reach that position through
 * two sorted indexes, one exact and one with ASCII case folded, both built on first use. A second
 * structure, also built on first use, joins hand-written and generated field rows to their
 * settings and orders them box by box as kPageBoxes lists the boxes. ViewOf then finds a setting's
 * view by its position.
 */
#include "SettingsCatalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <deque>
#include <vector>

#include "common/Cp1251.h"

namespace quorin::config {

namespace {

// ---- Lists ------------------------------------------------------------------------------------

// Reporting protocols of the monitoring station (both SIM cards, the reserve channel and Wi-Fi).
constexpr ListItem kStationProtocolItems[] = {
    {"0 - ", "0 - "},
    {"1 - GPRS SUR-GARD", "1 - GPRS SUR-GARD"},
    {"2 - Phoenix 9C VPN", "2 - Phoenix 9C VPN"},
    {"3 - Phoenix 9C Internet", "3 - Phoenix 9C Internet"},
    {"4 - Dunay", "4 - Dunay"},
    {"5 - KM on-line", "5 - KM on-line"},
    {"6 - Grifon GPRS", "6 - Grifon GPRS"},
    {"7 - Phoenix 9T VPN", "7 - Phoenix 9T VPN"},
    {"8 - Phoenix 9T Internet", "8 - Phoenix 9T Internet"},
    {"9 - TCP Contact ID", "9 - TCP Contact ID"},
    {"10 - SIA DC-09 (ADM-CID)", "10 - SIA DC-09 (ADM-CID)"},
};

// EeAdr_TypeWireless keeps the position in this list, and its default "0" selects the first entry.
constexpr ListItem kWirelessSystemItems[] = {
    {"0 - не використовується", "0 - not used"},
    {"1 - LOMBEX XRX-433", "1 - LOMBEX XRX-433"},
    {"2 - Ajax UartBridge", "2 - Ajax UartBridge"},
    {"3 - Arton RL-1", "3 - Arton RL-1"},
    {"4 - aSMOKE", "4 - aSMOKE"},
};

// EeAdr_TypeKeybord keeps the position in this list, and its default "0" selects the first entry.
constexpr ListItem kKeypadTypeItems[] = {
    {"0 - не використовується;", "0 - not used;"},
    {"1 - KD-E164 (СА-6 KLED);", "1 - KD-E164 (CA-6 KLED);"},
    {"2 - СА-10 KLED;", "2 - CA-10 KLED;"},
    {"3 - K-12V (YEL-CLK, GRN-TM);", "3 - K-12V (YEL-CLK, GRN-TM);"},
    {"4 - +++", "4 - +++"},
};

// EeAdr_QtyLinds keeps the position in this list, and its default "0" picks the first entry, the
// one whose text names TM mode.
constexpr ListItem kKeypadLineItems[] = {
    {"0 - не використовується (режим ТМ)", "0 - not used (TM mode)"},
    {"1 - Група 1", "1 - Group 1"},
    {"2 - Група 1, 2", "2 - Group 1, 2"},
    {"3 - Група 1, 2, 3", "3 - Group 1, 2, 3"},
    {"4 - Група 1, 2, 3, 4", "4 - Group 1, 2, 3, 4"},
};

// 16 steps of 1.5 dB; the panel keeps the position as two decimal digits.
constexpr ListItem kMicrophoneItems[] = {
    {"0.0 dB", "0.0 dB"},     {"+1.5 dB", "+1.5 dB"},   {"+3.0 dB", "+3.0 dB"},
    {"+4.5 dB", "+4.5 dB"},   {"+6.0 dB", "+6.0 dB"},   {"+7.5 dB", "+7.5 dB"},
    {"+9.0 dB", "+9.0 dB"},   {"+10.5 dB", "+10.5 dB"}, {"+12.0 dB", "+12.0 dB"},
    {"+13.5 dB", "+13.5 dB"}, {"+15.0 dB", "+15.0 dB"}, {"+16.5 dB", "+16.5 dB"},
    {"+18.0 dB", "+18.0 dB"}, {"+19.5 dB", "+19.5 dB"}, {"+21.0 dB", "+21.0 dB"},
    {"+22.5 dB", "+22.5 dB"},
};

// Line speeds of the RS-485 bus and of the wireless receiver.
constexpr ListItem kLineSpeedItems[] = {
    {"9600", "9600"},   {"19200", "19200"},   {"38400", "38400"},
    {"57600", "57600"}, {"115200", "115200"},
};

// Makes a list with texts of its own. count, first and step are left unused, because ItemCount and
// ItemText take the size and the texts of items whenever items is not empty.
constexpr ItemList Fixed(std::string_view name, std::span<const ListItem> items) {
    return {name, items, 0, 0, 1, {}, {}};
}
// Makes a generated list of count positions, where position i reads first + step * i followed by
// the unit. For example, kTestPeriods position 5 gives 0 + 2 * 5 = 10 and reads "10 min" in
// English. The unit strings carry their own leading space.
constexpr ItemList Numbers(std::string_view name, int count, int first, int step,
                           std::string_view unitUk = {}, std::string_view unitEn = {}) {
    return {name, {}, count, first, step, unitUk, unitEn};
}

// Four Index settings share this list: EeAdr_WiFiProtocol, sComboBox_ChProtocol,
// sComboBox_Ch2Protocol and sComboBox_PROT_RES. All four default to position 0.
constexpr ItemList kStationProtocols = Fixed("StationProtocols", kStationProtocolItems);
constexpr ItemList kWirelessSystems = Fixed("WirelessSystems", kWirelessSystemItems);
constexpr ItemList kKeypadTypes = Fixed("KeypadTypes", kKeypadTypeItems);
constexpr ItemList kKeypadLines = Fixed("KeypadLines", kKeypadLineItems);
constexpr ItemList kMicrophoneLevels = Fixed("MicrophoneLevels", kMicrophoneItems);
// EeAdr_RS485Boud defaults to position 2, which reads "38400". EeAdr_BoudWireless defaults to
// position 0, which reads "9600".
constexpr ItemList kLineSpeeds = Fixed("LineSpeeds", kLineSpeedItems);
// Values whose meaning lives in the panel: every byte value has its position, so that whatever
// a panel holds is shown and written back unchanged.
constexpr ItemList kByteValues = Numbers("ByteValues", 256, 0, 1);
// The bus address is kept as position + 1.
constexpr ItemList kBusAddresses = Numbers("BusAddresses", 255, 1, 1);
// Test report period, kept in units of 2 minutes.
constexpr ItemList kTestPeriods = Numbers("TestPeriods", 256, 0, 2, " хв", " min");
// Tests over the reserve channel, kept in minutes.
constexpr ItemList kReserveTestPeriods = Numbers("ReserveTestPeriods", 256, 0, 1, " хв", " min");

// Holds all ten lists that the Index entries of kSettings point at, in the order declared above.
// AllLists returns them in this order.
constexpr const ItemList* kLists[] = {
    &kStationProtocols, &kWirelessSystems, &kKeypadTypes,  &kKeypadLines, &kMicrophoneLevels,
    &kLineSpeeds,       &kByteValues,      &kBusAddresses, &kTestPeriods, &kReserveTestPeriods,
};

// ---- Built-in values --------------------------------------------------------------------------

// Keypad screensaver pictures of a new configuration (128 bytes each, as the panel holds them):
// a frame, a chequer, diagonal stripes and bars.
constexpr std::string_view kPicture0 =
    "FF81818181818181818181818181818181818181818181818181818181818181"
    "8181818181818181818181818181818181818181818181818181818181818181"
    "8181818181818181818181818181818181818181818181818181818181818181"
    "818181818181818181818181818181818181818181818181818181818181FF00";
// Like kPicture0, each picture is four 64-character pieces, 256 hex digits in all. That is two
// digits for each of the 128 bytes, and exactly the 256-character limit its EeAdr_Zastavka_
// setting carries.
constexpr std::string_view kPicture1 =
    "AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55"
    "AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55"
    "AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55"
    "AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA00";
constexpr std::string_view kPicture2 =
    "0102040810204080010204081020408001020408102040800102040810204080"
    "0102040810204080010204081020408001020408102040800102040810204080"
    "0102040810204080010204081020408001020408102040800102040810204080"
    "0102040810204080010204081020408001020408102040800102040810204000";
constexpr std::string_view kPicture3 =
    "3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C"
    "3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C"
    "3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C"
    "3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C00";

// Example broker entry of a new configuration, in the panel's form ("TCP","host",port). The
// example passwords, bot token, chat and MQTT account of a new configuration live in
// resources/1_Start.zor only: in code the texts are empty and the two 4-digit codes hold "0000",
// what a cleared panel holds (a code must have its four digits for a write to send it).
constexpr std::string_view kExampleBroker = "\"TCP\",\"mqtt.example.net\",15779";

// ---- The table --------------------------------------------------------------------------------

constexpr SettingInfo Text(std::string_view name, std::string_view def, int limit, int row,
                           int node) {
    // limit is the most characters the value may take, for example 4 for the access codes, 16 for
    // a display line and 256 for a picture's hex digits. Text settings carry no list.
    return {name, SettingKind::Text, def, limit, nullptr, row, node, {}};
}
// The default is a list position written in decimal and read by DefaultIndex, not the text that is
// shown. For example, "5" for EeAdr_PER_TST_MESS is shown as "10 min".
constexpr SettingInfo Index(std::string_view name, const ItemList& list, std::string_view def,
                            int row, int node) {
    return {name, SettingKind::ItemIndex, def, 0, &list, row, node, {}};
}
// Every box made here starts unticked, because its default is "0". radio names a group of boxes of
// which one is chosen, as kNetworkChoice joins _eee_EnETH, _eee_EnWiFi and the _fff_SC_none entry
// written out by hand at the end of the table.
constexpr SettingInfo Check(std::string_view name, int row, int node, std::string_view radio = {}) {
    return {name, SettingKind::Checked, "0", 0, nullptr, row, node, radio};
}
// Makes a label that shows text rather than holding a chosen value. It carries node -1 instead of
// a tree node constant. Row 0 keeps an entry such as sLabel1_C_DT out of files, because FileKey
// answers empty for it.
constexpr SettingInfo Caption(std::string_view name, std::string_view def, int row) {
    return {name, SettingKind::Caption, def, 0, nullptr, row, -1, {}};
}

using namespace tree;

// The network choice of option byte 0x0009: Ethernet, Wi-Fi, or neither.
constexpr std::string_view kNetworkChoice = "NetworkChoice";

// In the order of the configuration file's section table (the row is the second number); the
// settings it does not keep come last.
constexpr SettingInfo kSettings[] = {
    // 1: keypad screensaver pictures, 128 bytes as hex digits
    Text("EeAdr_Zastavka_0", kPicture0, 256, 1, kOther),
    Text("EeAdr_Zastavka_1", kPicture1, 256, 1, kOther),
    Text("EeAdr_Zastavka_2", kPicture2, 256, 1, kOther),
    Text("EeAdr_Zastavka_3", kPicture3, 256, 1, kOther),
    // 21
    Index("sComboBox_KEY_CH_1", kByteValues, "0", 21, kAccess),
    Index("sComboBox_KEY_CH_2", kByteValues, "0", 21, kAccess),
    Index("sComboBox_ChZ_1", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_ChZ_2", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_ChZ_3", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_ChZ_4", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_ChZ_5", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_ChZ_6", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_ChZ_7", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_ChZ_8", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_EV_CID_CH_1", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_EV_CID_CH_2", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_EV_CID_CH_3", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_EV_CID_CH_4", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_EV_CID_CH_5", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_EV_CID_CH_6", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_EV_CID_CH_7", kByteValues, "0", 21, kCidInChannels),
    Index("sComboBox_EV_CID_CH_8", kByteValues, "0", 21, kCidInChannels),
    // 22: the installer password block takes at most 24 digits (15 bytes from 0x00F0)
    Text("EeAdr_PassInstalator", "70962", 24, 22, kAccess),
    Text("EditPassComm", "70962", 24, 22, -1),
    Text("EeAdr_ConfComent", "Comment...", 63, 22, kConfiguration),
    // 23
    Caption("EeAdr_WiFi_MAC", "MAC: ", 23),
    Caption("sLabel_IMEI", "IMEI: ", 23),
    Caption("sLabel_NomerSim", "SIM: ", 23),
    // 24
    Check("_eee_VerZnBefPass", 24, kAccess),
    Check("_eee_TkVkluchen", 24, kCommunicator),
    Check("_eee_GroupesOR", 24, kZones),
    // 25
    Text("AdvEdit_SIM_PIN", "", 4, 25, kCommunicator),
    Text("EeAdr_COD_VHOD", "7819", 4, 25, kCommunicator),
    // 26
    Check("_eee_JurnalSaveTstMess", 26, kCommunicator),
    Check("_eee_GSMJumming", 26, kCommunicator),
    Check("_eee_SaveEvResetBeep", 26, kCommunicator),
    Check("_eee_ChaimeOnAllChan", 26, kAccess),
    Check("_eee_WiFiDHCP", 26, kAdditional),
    Check("_eee_EnETH", 26, kAdditional, kNetworkChoice),
    Check("_eee_EnWiFi", 26, kAdditional, kNetworkChoice),
    Check("_eee_ContrlTampInt", 26, kOther),
    Check("_eee_CntrlEarth", 26, kOther),
    Check("_eee_RotetaSims", 26, kCommunicator),
    Check("_eee_NotVerPznBefVz", 26, kCommunicator),
    Check("_eee_EnabZonTogle", 26, kAccess),
    Check("_eee_EnableAlarmKey", 26, kAccess),
    Check("_eee_FastPass", 26, kAccess),
    Check("_eee_VoiceAvtOnce", 26, kNotification),
    Check("_eee_OptionBeepWenTm", 26, kAccess),
    Check("_eee_NeadFilterBus", 26, kAccess),
    Check("_eee_EthDnsEn", 26, kAdditional),
    Check("_eee_X4_SG", 26, kAdditional),
    // 27
    Text("EeAdr_PASS_DTMF", "0000", 4, 27, kCommunicator),
    Text("EEADR_PASS_INST_1", "0000", 4, 27, kCommunicator),
    Text("EeAdr_TelegramName", "Object 1: ", 63, 27, kNotification),
    Text("EeAdr_TelegramKey", "", 63, 27, kNotification),
    Text("EeAdr_TelegramChatId", "", 15, 27, kNotification),
    // MQTT fields start 48 bytes apart: 47 characters keep the closing 00 inside the field
    Text("EeAdr_MQTT_Broker", kExampleBroker, 47, 27, kAdditional),
    Text("EeAdr_MQTT_User", "", 47, 27, kAdditional),
    Text("EeAdr_MQTT_Password", "", 47, 27, kAdditional),
    Text("EeAdr_MQTT_DevName", "QUORIN64-001", 47, 27, kAdditional),
    Text("EeAdr_MQTT_Topic", "Home/AlarmPanel/", 47, 27, kAdditional),
    Text("EeAdr_LCD_ROW_1", " LOMBEX Безпека ", 16, 27, kAccess),
    Text("EeAdr_LCD_ROW_2", "   VN-DISP-72   ", 16, 27, kAccess),
    // 28: three display lines describing fire zones 1-16
    Text("EeAdr_Zones40Chars_r1_Z1", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z2", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z3", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z4", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z5", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z6", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z7", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z8", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z9", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z10", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z11", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z12", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z13", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z14", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z15", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r1_Z16", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z1", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z2", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z3", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z4", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z5", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z6", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z7", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z8", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z9", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z10", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z11", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z12", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z13", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z14", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z15", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r2_Z16", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z1", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z2", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z3", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z4", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z5", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z6", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z7", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z8", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z9", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z10", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z11", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z12", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z13", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z14", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z15", "", 16, 28, kZones),
    Text("EeAdr_Zones40Chars_r3_Z16", "", 16, 28, kZones),
    // 29: notification texts
    Text("EeAdr_D_T_arm", "-arm", 15, 29, kNotification),
    Text("EeAdr_D_T_STAY", "-STAY", 15, 29, kNotification),
    Text("EeAdr_D_T_DISarm", "-DISarm", 15, 29, kNotification),
    Text("EeAdr_D_T_ALARM", "-ALARM", 15, 29, kNotification),
    Text("EeAdr_D_T_norm", "-norm", 15, 29, kNotification),
    Text("EeAdr_D_T_220V", "220V OFF", 15, 29, kNotification),
    Text("EeAdr_D_T_220VR", "220V ON", 15, 29, kNotification),
    Text("EeAdr_D_T_TAMPER", "TAMPER!!!", 15, 29, kNotification),
    Text("EeAdr_D_T_tampNorm", "TAMPER NORM", 15, 29, kNotification),
    Text("EeAdr_D_T_Fault", "Sys FAULT", 15, 29, kNotification),
    Text("EeAdr_D_T_NormFault", "Sys NORM", 15, 29, kNotification),
    // 30: object numbers (4 or 6 hex digits) and the air-alert region code (6)
    Text("EeAdr_NomerObject", "0000", 6, 30, kGprs),
    Text("EeAdr_WiFiObject", "0000", 6, 30, kAdditional),
    Text("EeAdr_AlertRegion", "000031", 6, 30, kAdditional),
    // 31
    Index("EeAdr_WiFiProtocol", kStationProtocols, "0", 31, kAdditional),
    Index("EeAdr_PER_SCD_CAN", kByteValues, "60", 31, kAdditional),
    Index("EeAdr_LVL_DFP", kByteValues, "28", 31, kAdditional),
    Index("EeAdr_ZephyraRegion", kByteValues, "0", 31, kAdditional),
    Index("EeAdr_ZephyraRepeat", kByteValues, "25", 31, kAdditional),
    Index("EeAdr_Zephyra_O1_Qty", kByteValues, "3", 31, kAdditional),
    Index("EeAdr_Zephyra_O1_T1", kByteValues, "10", 31, kAdditional),
    Index("EeAdr_Zephyra_O1_T0", kByteValues, "20", 31, kAdditional),
    Index("EeAdr_Zephyra_O1_off_Qty", kByteValues, "1", 31, kAdditional),
    Index("EeAdr_Zephyra_O1_off_T1", kByteValues, "30", 31, kAdditional),
    Index("EeAdr_Zephyra_O1_off_T0", kByteValues, "0", 31, kAdditional),
    Index("EeAdr_Zephyra_O2_Qty", kByteValues, "3", 31, kAdditional),
    Index("EeAdr_Zephyra_O2_T1", kByteValues, "10", 31, kAdditional),
    Index("EeAdr_Zephyra_O2_T0", kByteValues, "20", 31, kAdditional),
    Index("EeAdr_Zephyra_O2_off_Qty", kByteValues, "1", 31, kAdditional),
    Index("EeAdr_Zephyra_O2_off_T1", kByteValues, "30", 31, kAdditional),
    Index("EeAdr_Zephyra_O2_off_T0", kByteValues, "0", 31, kAdditional),
    Index("EeAdr_PER_TST_MESS", kTestPeriods, "5", 31, kGprs),
    Index("EeAdr_PER_REZ_TST", kReserveTestPeriods, "0", 31, kGprs),
    Index("sComboBox_ChProtocol", kStationProtocols, "0", 31, kGprs),
    Index("sComboBox_Ch2Protocol", kStationProtocols, "0", 31, kGprs),
    Index("sComboBox_PROT_RES", kStationProtocols, "0", 31, kGprs),
    // 32: telephone numbers (16 digits), access point of SIM 1, network texts
    Text("AdvEdit_IP_1", "", 16, 32, kGprs),
    Text("AdvEdit_IP_2", "", 16, 32, kGprs),
    Text("AdvEdit_PHONE_OPROS", "", 16, 32, kGprs),
    Text("AdvEdit_POINT_1", "", 31, 32, kGprs),
    Text("EeAdr_APN_user_1", "", 15, 32, kGprs),
    Text("EeAdr_APN_password_1", "", 15, 32, kGprs),
    Text("EeAdr_WiFi_SSID", "", 55, 32, kAdditional),
    Text("EeAdr_WiFi_CONN_1_ADR", "", 31, 32, kAdditional),
    Text("EeAdr_WiFi_CONN_2_ADR", "", 31, 32, kAdditional),
    Text("EeAdr_EthDNS_1", "", 31, 32, kAdditional),
    Text("EeAdr_EthDNS_2", "", 31, 32, kAdditional),
    // 33: address octets (0-255) and ports (0-65535) as decimal text
    Text("ETH_ADR_1_1", "0", 3, 33, kAdditional),
    Text("ETH_ADR_1_2", "0", 3, 33, kAdditional),
    Text("ETH_ADR_1_3", "0", 3, 33, kAdditional),
    Text("ETH_ADR_1_4", "0", 3, 33, kAdditional),
    Text("ETH_ADR_2_1", "0", 3, 33, kAdditional),
    Text("ETH_ADR_2_2", "0", 3, 33, kAdditional),
    Text("ETH_ADR_2_3", "0", 3, 33, kAdditional),
    Text("ETH_ADR_2_4", "0", 3, 33, kAdditional),
    Text("EeAdr_IP_INT_p1", "192", 3, 33, kAdditional),
    Text("EeAdr_IP_INT_p2", "168", 3, 33, kAdditional),
    Text("EeAdr_IP_INT_p3", "1", 3, 33, kAdditional),
    Text("EeAdr_IP_INT_p4", "8", 3, 33, kAdditional),
    Text("EeAdr_IP_GW_p1", "192", 3, 33, kAdditional),
    Text("EeAdr_IP_GW_p2", "168", 3, 33, kAdditional),
    Text("EeAdr_IP_GW_p3", "1", 3, 33, kAdditional),
    Text("EeAdr_IP_GW_p4", "1", 3, 33, kAdditional),
    Text("EeAdr_IP_MS_p1", "255", 3, 33, kAdditional),
    Text("EeAdr_IP_MS_p2", "255", 3, 33, kAdditional),
    Text("EeAdr_IP_MS_p3", "255", 3, 33, kAdditional),
    Text("EeAdr_IP_MS_p4", "0", 3, 33, kAdditional),
    Text("ETH_PORT_1", "0", 5, 33, kAdditional),
    Text("ETH_PORT_2", "0", 5, 33, kAdditional),
    // 34: server strings ("protocol","address",port) and local ports of both SIM cards
    Text("AdvEdit_Sim1Serv1", "", 41, 34, kGprs),
    Text("AdvEdit_Sim1Serv2", "", 41, 34, kGprs),
    Text("AdvEdit_Sim1Serv3", "", 41, 34, kGprs),
    Text("AdvEdit_LocalPortSim1Serv1", "", 5, 34, kGprs),
    Text("AdvEdit_LocalPortSim1Serv2", "", 5, 34, kGprs),
    Text("AdvEdit_LocalPortSim1Serv3", "", 5, 34, kGprs),
    Text("AdvEdit_POINT_2", "", 31, 34, kGprs),
    Text("EeAdr_APN_user_2", "", 15, 34, kGprs),
    Text("EeAdr_APN_password_2", "", 15, 34, kGprs),
    Text("AdvEdit_Sim2Serv1", "", 41, 34, kGprs),
    Text("AdvEdit_Sim2Serv2", "", 41, 34, kGprs),
    Text("AdvEdit_Sim2Serv3", "", 41, 34, kGprs),
    Text("AdvEdit_LocalPortSim2Serv1", "", 5, 34, kGprs),
    Text("AdvEdit_LocalPortSim2Serv2", "", 5, 34, kGprs),
    Text("AdvEdit_LocalPortSim2Serv3", "", 5, 34, kGprs),
    // 35; the wireless receiver's line speed has a section of its own since this version
    Index("EeAdr_TypeWireless", kWirelessSystems, "0", 35, kWireless),
    Index("EeAdr_PeriodWireless", kByteValues, "60", 35, kWireless),
    Index("EeAdr_TimeOut220V", kByteValues, "3", 35, kOther),
    Index("EeAdr_RS485Adr", kBusAddresses, "0", 35, kOther),
    Index("EeAdr_RS485Boud", kLineSpeeds, "2", 35, kOther),
    Index("EeAdr_TimeOutBuzzer", kByteValues, "0", 35, kOther),
    Index("EeAdr_MicrophoneLevel", kMicrophoneLevels, "10", 35, kOther),
    Index("EeAdr_ServiceConnector", kByteValues, "0", 35, kOther),
    Index("EeAdr_QtyWireless", kByteValues, "5", 35, kWireless),
    Index("EeAdr_MaxTesting", kByteValues, "60", 35, kWireless),
    Index("EeAdr_TypeKeybord", kKeypadTypes, "0", 35, kAccess),
    Index("EeAdr_QtyLinds", kKeypadLines, "0", 35, kAccess),
    Index("EeAdr_BoudWireless", kLineSpeeds, "0", 35, kWireless),
    // 36
    Check("_eee_EnSIM2", 36, kCommunicator),
    Check("_eee_FastTelegram", 36, kNotification),
    Check("_eee_VoiceCoreAfter", 36, kNotification),
    Check("_eee_VerTeleInbox", 36, kNotification),
    Check("_eee_RepeatVoice", 36, kNotification),
    Check("_eee_EnMqtt", 36, kAdditional),
    Check("_eee_MqttSsl", 36, kAdditional),
    Check("_eee_EnChRS485", 36, kAdditional),
    Check("_eee_GroupesFrom_0", 36, kCommunicator),
    Check("_eee_KM_Voice", 36, kNotification),
    Check("_eee_DisBee_Alarm", 36, kAccess),
    Check("_eee_DisBee_Fault", 36, kAccess),
    Check("_eee_DisBee_Input", 36, kAccess),
    Check("_eee_DisBee_Output", 36, kAccess),
    Check("_eee_ControlSzo", 36, kOther),
    Check("_eee_EnBlockPassInst", 36, kOther),
    // 37: guard tour
    Index("EeAdr_KNS_OSN", kByteValues, "0", 37, kGuardTour),
    Index("EeAdr_KNS_ADD", kByteValues, "0", 37, kGuardTour),
    // 38
    Text("EeAdr_COD_KNS", "1611", 4, 38, kGuardTour),
    Text("EeAdr_COD_SABKNS", "5529", 4, 38, kGuardTour),
    // Not kept in files: the identity labels that a read fills, and the third network choice.
    Caption("sLabel1_C_DT", "Дата/Час: ", 0),
    Caption("sLabel_C_NAME", "", 0),
    Caption("EeAdr_Location", "LOC: ", 0),
    {"_fff_SC_none", SettingKind::Checked, "1", 0, nullptr, 0, kAdditional, kNetworkChoice},
};

// Holds the same (name, position in kSettings) pairs twice, each copy sorted so that Lookup can
// search it by binary search.
struct NameIndex {
    // These are views of the constant names in kSettings, which exist for the whole program, so no
    // copies are needed.
    std::vector<std::pair<std::string_view, std::uint16_t>> exact;
    // These are uppercased copies, owned here because folding produces new text.
    std::vector<std::pair<std::string, std::uint16_t>> folded;
};

// Returns a copy in which only ASCII lower-case letters are raised, so "EeAdr_NomerObject" becomes
// "EEADR_NOMEROBJECT".
std::string FoldAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Bytes outside 'a' to 'z', including any non-ASCII byte of a Cp1251 or UTF-8 name, are
        // left as they are. Only ASCII case differences are therefore ignored.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Answers the two name indexes, building them on the first call.
const NameIndex& Names() {
    // C++ initialises a function-local static once, even when the first calls come from several
    // threads. Every later call returns the same index.
    static const NameIndex index = [] {
        NameIndex built;
        for (std::size_t i = 0; i < std::size(kSettings); ++i) {
            // The position is narrowed to 16 bits, so every position survives only while the table
            // has fewer than 65536 entries.
            const auto id = static_cast<std::uint16_t>(i);
            // The positions stored here are the SettingId values, so reordering kSettings
            // renumbers every setting.
            built.exact.emplace_back(kSettings[i].name, id);
            built.folded.emplace_back(FoldAscii(kSettings[i].name), id);
        }
        // Pairs sort by name, then by position. If a name were repeated, lower_bound in Lookup
        // would land on its lowest position.
        std::sort(built.exact.begin(), built.exact.end());
        std::sort(built.folded.begin(), built.folded.end());
        return built;
    }();
    return index;
}

// Serves both indexes. Pairs holds string_view or std::string names, and Key is the matching type,
// so the comparison and the equality test below compare like with like.
template <typename Pairs, typename Key>
std::optional<SettingId> Lookup(const Pairs& pairs, const Key& key) {
    // The comparator looks at names only. It finds the first pair whose name is not less than key.
    const auto it =
        std::lower_bound(pairs.begin(), pairs.end(), key,
                         [](const auto& entry, const Key& k) { return entry.first < k; });
    // A search that runs off the end, or stops at a greater name, means the name is absent.
    if (it == pairs.end() || it->first != key)
        return std::nullopt;
    return SettingId{it->second};
}

}  // namespace

// Answers how many positions a list has. For a fixed list that is its item count, for example 11
// for kStationProtocols. For a generated list it is count, for example 256 for kByteValues.
int ItemCount(const ItemList& list) {
    return list.items.empty() ? list.count : static_cast<int>(list.items.size());
}

// Gives text for a stored byte that has no position in its list. The byte is shown as two
// upper-case hex digits, so 0xAB becomes "value 0xAB (not in the list)". Any language other than
// English gets the Ukrainian text.
std::string OutsideListText(std::uint8_t byte, Language lang) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // byte >> 4 and byte & 0x0F both lie in 0 to 15, so each stays inside the sixteen digits.
    const std::string hex{kDigits[byte >> 4], kDigits[byte & 0x0F]};
    return lang == Language::English ? "value 0x" + hex + " (not in the list)"
                                     : "значення 0x" + hex + " (немає у списку)";
}

// Answers the text of one position, chosen by lang. A negative or too large index gives an empty
// string rather than an error.
std::string ItemText(const ItemList& list, int index, Language lang) {
    if (index < 0 || index >= ItemCount(list))
        return {};
    // Fixed lists take the item's own text.
    if (!list.items.empty()) {
        const ListItem& item = list.items[static_cast<std::size_t>(index)];
        return std::string(Pick(lang, item.uk, item.en));
    }
    // Generated lists compute the value. For example, kBusAddresses position 0 reads "1", because
    // first is 1. kByteValues position 255 reads "255" with no unit, because its units are empty.
    return std::to_string(list.first + list.step * index) +
           std::string(Pick(lang, list.unitUk, list.unitEn));
}

// Returns the table in file-section order. The index of an entry in this span is its SettingId
// value.
std::span<const SettingInfo> AllSettings() {
    return kSettings;
}

std::size_t SettingCount() {
    return std::size(kSettings);
}

const SettingInfo& Setting(SettingId id) {
    // An invalid id is a programming error; answer with the first entry rather than read past
    // the table.
    return id.value < std::size(kSettings) ? kSettings[id.value] : kSettings[0];
}

// Matches case exactly, so "EeAdr_NomerObject" is found but "eeadr_nomerobject" is not.
std::optional<SettingId> FindSetting(std::string_view name) {
    return Lookup(Names().exact, name);
}

// Folds both sides, so "eeadr_nomerobject" and "EEADR_NOMEROBJECT" both find EeAdr_NomerObject.
std::optional<SettingId> FindSettingNoCase(std::string_view name) {
    return Lookup(Names().folded, FoldAscii(name));
}

// Gives the key under which a setting is kept in a configuration file, named after its kind.
// Settings with row 0 have no key. For example, EeAdr_NomerObject (row 30) gives "Text", while
// sLabel_C_NAME and _fff_SC_none give an empty view.
std::string_view FileKey(const SettingInfo& info) {
    if (info.fileRow == 0)
        return {};
    switch (info.kind) {
        case SettingKind::Text:
            return "Text";
        case SettingKind::ItemIndex:
            return "ItemIndex";
        case SettingKind::Checked:
            return "Checked";
        case SettingKind::Caption:
            return "Caption";
    }
    // Reached only if kind holds a value outside the four enumerators.
    return {};
}

// Defaults are written in this source as UTF-8 and handed through Utf8ToCp1251Lossy. This matters
// for the Cyrillic defaults, such as the first keypad display line. ASCII defaults such as "0000"
// have the same bytes in both encodings.
std::string DefaultText(const SettingInfo& info) {
    return Utf8ToCp1251Lossy(info.defaultValue);
}

// Reads an Index default as a decimal position. "60" gives 60. An empty default, a text such as
// "Comment..." and a number too large for int all give -1. Parsing stops at the first non-digit,
// so "12x" would give 12.
int DefaultIndex(const SettingInfo& info) {
    int value = -1;
    const auto* begin = info.defaultValue.data();
    const auto* end = begin + info.defaultValue.size();
    if (std::from_chars(begin, end, value).ec != std::errc{})
        return -1;
    return value;
}

// Only the exact text "1" counts as ticked. Check always writes "0", so _fff_SC_none is the only
// setting that starts ticked, which makes "off" the network choice of a new configuration.
bool DefaultChecked(const SettingInfo& info) {
    return info.defaultValue == "1";
}

// Returns the ten lists of kLists, so list texts can be listed without going through the settings.
std::span<const ItemList* const> AllLists() {
    return kLists;
}

// ---- Presentation on the overview pages -------------------------------------------------------

namespace {

using tree::kAccess;
using tree::kAdditional;
using tree::kCidInChannels;
using tree::kCommunicator;
using tree::kConfiguration;
using tree::kExpanders;
using tree::kGprs;
using tree::kGroups;
using tree::kGuardTour;
using tree::kNotification;
using tree::kOther;
using tree::kOutputs;
using tree::kSchedules;
using tree::kUsers;
using tree::kWireless;
using tree::kZones;

// Page by page, in the order the boxes stand. Boxes without settings carry explanations (the
// record pages' overviews, the wireless systems) or controls the editor adds (the AND panels).
constexpr PageBox kPageBoxes[] = {
    // Configuration
    {"sGroupBox18",
     kConfiguration,
     {"Коментар до конфігурації", "Configuration comment"},
     {"Коментар записується в прилад разом з конфігурацією і читається з нього (до 63 символів).",
      "The comment is written to the panel with the configuration and read back from it (up to 63 "
      "characters)."},
     "sLabel_AbautComment"},
    // Zones
    {"GroupBox1",
     kZones,
     {"Зони в кількох групах", "Zones in several groups"},
     {"Без позначки зона, що входить у кілька груп, охороняється лише тоді, коли на охороні всі її "
      "групи.",
      "Without the tick a zone of several groups is guarded only while all of its groups are "
      "armed."},
     "sLabel112"},
    {"GroupBox6",
     kZones,
     {"Опис пожежних зон 1-16 на дисплеї", "Fire zones 1-16 on the display"},
     {"Три рядки по 16 символів на зону, які показує дисплей пожежної клавіатури.",
      "Three lines of 16 characters per zone, shown on the fire keypad's display."},
     "sLabel114"},
    // Groups, outputs, users: the entities are edited on their own pages
    {{},
     kGroups,
     {},
     {"Виберіть групу в дереві, щоб задати її назву, вихід, затримки, опції і зони.",
      "Choose a group in the tree to set its name, output, delays, options and zones."},
     "sLabel29"},
    {{},
     kOutputs,
     {},
     {"Виберіть вихід у дереві, щоб задати його тип, тривалість, опції і коди подій.", ""},
     "sLabel59"},
    {{},
     kUsers,
     {},
     {"Виберіть користувача в дереві, щоб задати його тип (пароль, ключ ТМ, брелок, телефон, "
      "зона, розклад), дію і групи.",
      "Choose a user in the tree to set the type (code, TM key, key fob, phone, zone, schedule), "
      "action and groups."},
     "sLabel86"},
    // Access
    {"sGroupBox_InstPass",
     kAccess,
     {"Пароль інсталятора в приладі", "Installer password in the panel"},
     {"Від 3 до 24 цифр. Вхід у прилад виконується паролем на головній сторінці.",
      "3 to 24 digits. The login uses the password on the main page."},
     "sLabel151"},
    {"GroupBox2", kAccess, {"Клавіатури і зчитувачі", "Keypads and readers"}},
    {"sGroupBox_LCD",
     kAccess,
     {"Текст на дисплеї клавіатури", "Keypad display text"},
     {"По 16 символів у рядку.", "16 characters per line."}},
    {"GroupBox3", kAccess, {"Опції доступу", "Access options"}},
    {"sGroupBox_DisBee", kAccess, {"Вимкнути звук клавіатури", "Keypad sound off"}, {}, {}},
    // Communicator
    {"sGroupBox8", kCommunicator, {"SIM-картки", "SIM cards"}},
    {"sGroupBox_CodVhod",
     kCommunicator,
     {"Подія входу в приміщення", "Entry to premises event"},
     {"Якщо не викор. то 0000", "If not used, 0000"},
     "sLabel_CodVhod"},
    {"sGroupBox22", kCommunicator, {"Опції комунікатора", "Communicator options"}},
    {"sGroupBox_RemotePass",
     kCommunicator,
     {"Паролі віддаленого доступу", "Remote access passwords"},
     {"По 4 цифри.", "4 digits each."},
     "sLabel88"},
    // GPRS
    {"sGroupBox_GprsObject", kGprs, {"Об'єкт і тестові повідомлення", "Object and test reports"}},
    {"sGroupBox_Sim1",
     kGprs,
     {"SIM 1", "SIM 1"},
     {"Сервер: \"протокол\",\"адреса\",порт (лапки подвійні).",
      "Server: \"protocol\",\"address\",port (double quotes)."},
     "sLabel197"},
    {"sGroupBox_Sim2", kGprs, {"SIM 2", "SIM 2"}},
    {"sGroupBox_GprsPhones",
     kGprs,
     {"Аварійний GPRS і опитування", "Emergency GPRS and polling"},
     {"Номери до 16 цифр (формат 380... або 067...).",
      "Numbers of up to 16 digits (380... or 067...)."},
     "sLabel1"},
    // Autonomous notification
    {"sGroupBox_AvtOptions", kNotification, {"Опції оповіщення", "Notification options"}},
    {"sGroupBox42", kNotification, {"Telegram", "Telegram"}},
    {"sGroupBox33",
     kNotification,
     {"Тексти подій у повідомленнях", "Event texts in messages"},
     {"До 15 символів кожен.", "Up to 15 characters each."},
     "sLabel203"},
    // Additional communicator settings
    {"sGroupBox41", kAdditional, {"Підключення до мережі", "Network connection"}},
    {"sPNL_WiFi",
     kAdditional,
     {"WiFi", "WiFi"},
     {"Мережа: \"назва\",\"пароль\"; сервер: \"протокол\",\"адреса\",порт.",
      "Network: \"name\",\"password\"; server: \"protocol\",\"address\",port."},
     "sLabel317"},
    {"sPNL_Ether", kAdditional, {"Ethernet", "Ethernet"}},
    {"sGroupBox_NetAddress",
     kAdditional,
     {"Адреса приладу в мережі", "The panel's network address"},
     {"Адреси можна змінити, коли позначено \"Local\".",
      "The addresses can be changed while \"Local\" is ticked."},
     "sLabel131"},
    {"sGroupBox_NetReport",
     kAdditional,
     {"Передача на ПЦН через мережу", "Reporting to the CMS over the network"}},
    {"sGroupBox52", kAdditional, {"Роз'єм Х4", "X4 connector"}, {}, {}, true},
    {"sGroupBox56", kAdditional, {"Налаштування MODBUS", "MODBUS settings"}, {}, {}, true},
    {"sGroupBox1",
     kAdditional,
     {"Налаштування MQTT", "MQTT settings"},
     {"Брокер: \"TCP\",\"адреса\",порт.", "Broker: \"TCP\",\"address\",port."},
     "sLabel380",
     true},
    {"sGroupBox60",
     kAdditional,
     {"Zephyra", "Zephyra"},
     {"Повітряна тривога: регіон і сигнали виходів на початку і в кінці тривоги.",
      "Air-raid alert: region and output signals at the start and the end of an alert."},
     {},
     true},
    // Wireless
    {"sGroupBox_WlsSystem", kWireless, {"Безпровідна система", "Wireless system"}},
    {"sGroupBox_WlsSupervision", kWireless, {"Контроль сповіщувачів", "Detector supervision"}},
    {"sGroupBox_XRX",
     kWireless,
     {"LOMBEX XRX-433", "LOMBEX XRX-433"},
     {"Приймач XRX-433; сповіщувачі налаштовуються на їхніх сторінках у дереві.",
      "XRX-433 receiver; the detectors are set up on their pages in the tree."},
     "sLabel_Sensor"},
    {"sGroupBox_Ajax",
     kWireless,
     {"Ajax UartBridge", "Ajax UartBridge"},
     {"Модуль Ajax UartBridge; сповіщувачі налаштовуються на їхніх сторінках у дереві.",
      "Ajax UartBridge module; the detectors are set up on their pages in the tree."},
     "sLabel422"},
    {"sGroupBox_RL1",
     kWireless,
     {"Arton RL-1", "Arton RL-1"},
     {"Приймач Arton RL-1; сповіщувачі налаштовуються на їхніх сторінках у дереві.",
      "Arton RL-1 receiver; the detectors are set up on their pages in the tree."},
     "sLabel336"},
    {"sGroupBox_aSMOKE",
     kWireless,
     {"aSMOKE", "aSMOKE"},
     {"Пожежні сповіщувачі aSMOKE; вони налаштовуються на їхніх сторінках у дереві.",
      "aSMOKE fire detectors; they are set up on their pages in the tree."}},
    // Expanders, schedules
    {{},
     kExpanders,
     {},
     {"Виберіть розширювач у дереві, щоб задати його тип і опції. Розширювач 1 дає канали 9-16, "
      "розширювач 7 - канали 57-64.",
      "Choose an expander in the tree to set its type and options. Expander 1 adds channels 9-16, "
      "expander 7 channels 57-64."},
     "sLabel103"},
    {{},
     kSchedules,
     {},
     {"Виберіть розклад у дереві, щоб задати дні, час і подію, яку він створює.",
      "Choose a schedule in the tree to set its days, time and the event it creates."},
     "sLabel275"},
    // Other
    {"sGroupBox_Supervision", kOther, {"Контроль", "Supervision"}},
    {"sGroupBox_Times", kOther, {"Часи", "Times"}},
    {"sGroupBox_RS485", kOther, {"Шина RS-485", "RS-485 bus"}},
    {"sGroupBox_Microphone", kOther, {"Мікрофон", "Microphone"}},
    {"sGroupBox24",
     kOther,
     {"До роз'єму Service підключено", "Connected to the Service connector"},
     {},
     {},
     true},
    {"sGroupBox_ZN_AND",
     kOther,
     {"Зони в тривозі для створення умови AND", "Zones in alarm that form the AND condition"},
     {"Клацніть зону, щоб додати її до умови виходу типу 43 або прибрати з неї.",
      "Click a zone to add it to the condition of output type 43, or to take it out."},
     "sLabel_ZnAndNote"},
    {"sGroupBox55",
     kOther,
     {"Заставка дисплея", "Display screensaver"},
     {"Кожна картинка - 128 байтів дисплея (256 шістнадцяткових цифр). Ctrl+M показує картинки.",
      "Each picture is 128 display bytes (256 hex digits). Ctrl+M shows the pictures."},
     {},
     true},
    // Guard tour
    {"sGroupBox27", kGuardTour, {"Періоди обходу", "Tour periods"}},
    {"sGroupBox28", kGuardTour, {"Коди подій", "Event codes"}},
    // Events that create channels
    {"sGroupBox3",
     kCidInChannels,
     {"Події, які створюють канали", "Events that create channels"},
     {"Коди подій тут лише довідка: вони не зберігаються ні в приладі, ні у файлі; записуються "
      "тільки канали.",
      "The event codes here are a reminder only: neither the panel nor the file keeps them; only "
      "the channels are written."},
     "sLabel66"},
    {"sGroupBox_ChZ", kCidInChannels, {"Канали зон", "Zone channels"}},
};

// One field: setting, box, label, unit, label name, on the line before.
struct ViewRow {
    // A kSettings name, looked up with FindSetting and therefore matched with exact case.
    std::string_view setting;
    // Must equal the name of a kPageBoxes entry, or AllViews never takes the row.
    std::string_view box;
    // Left empty where the box itself carries the caption, as for EeAdr_ServiceConnector, or where
    // the field continues a line.
    TextPair label;
    // Shown beside the field, separate from any unit that a generated list puts into its own item
    // texts.
    TextPair unit = {};
    // Component name of the field's label. Rows without one leave it empty, as all generated rows
    // do.
    std::string_view labelName = {};
    // When true, the field goes on the line of the field before it instead of starting a new line.
    // Generated rows use this for every piece after the first.
    bool sameLine = false;
};

// Unit for fields whose list has no unit of its own, such as the byte-valued delays and tour
// periods. With it, position 30 of kByteValues is shown as "30" plus "min".
constexpr TextPair kMinutes = {"хв", "min"};

// Fields with a text of their own, box by box.
constexpr ViewRow kConfigurationRows[] = {
    {"EeAdr_ConfComent", "sGroupBox18", {}},
    {"_eee_GroupesOR",
     "GroupBox1",
     {"Зона охороняється, коли на охороні хоча б одна з її груп (АБО)",
      "A zone is guarded while any of its groups is armed (OR)"}},
};

// A row's place in this table fixes its order only within its box. AllViews orders the boxes
// themselves as kPageBoxes lists them.
constexpr ViewRow kAccessRows[] = {
    {"EeAdr_PassInstalator", "sGroupBox_InstPass", {"Пароль", "Password"}, {}, "sLabel84"},
    {"EeAdr_TypeKeybord", "GroupBox2", {"Тип клавіатури", "Keypad type"}, {}, "Label76"},
    {"EeAdr_QtyLinds", "GroupBox2", {"Лінії клавіатур", "Keypad lines"}, {}, "sLabel333"},
    {"sComboBox_KEY_CH_1",
     "GroupBox2",
     {"Канал зчитувача ключів 1", "Key reader 1 channel"},
     {},
     "sLabel334"},
    {"sComboBox_KEY_CH_2", "GroupBox2", {"Канал зчитувача ключів 2", "Key reader 2 channel"}},
    {"EeAdr_LCD_ROW_1", "sGroupBox_LCD", {"Рядок 1", "Line 1"}},
    {"EeAdr_LCD_ROW_2", "sGroupBox_LCD", {"Рядок 2", "Line 2"}},
    {"_eee_VerZnBefPass",
     "GroupBox3",
     {"Перевіряти зони перед постановкою (до пароля)", "Check zones before arming (before code)"}},
    {"_eee_ChaimeOnAllChan",
     "GroupBox3",
     {"Дзвіночок (Chime) на всіх каналах", "Chime on all channels"}},
    {"_eee_EnabZonTogle",
     "GroupBox3",
     {"Дозволити обхід зон з клавіатури", "Allow zone bypass from the keypad"}},
    {"_eee_EnableAlarmKey",
     "GroupBox3",
     {"Дозволити тривожні кнопки клавіатури", "Enable the keypad's alarm keys"}},
    {"_eee_FastPass", "GroupBox3", {"Швидка постановка без пароля", "Quick arming without code"}},
    {"_eee_OptionBeepWenTm",
     "GroupBox3",
     {"Звуковий сигнал при піднесенні ключа ТМ", "Beep when a TM key is touched"}},
    {"_eee_NeadFilterBus",
     "GroupBox3",
     {"Фільтр завад на шині клавіатур", "Noise filter on the keypad bus"}},
    {"_eee_DisBee_Alarm", "sGroupBox_DisBee", {"під час тривоги", "during an alarm"}},
    {"_eee_DisBee_Fault", "sGroupBox_DisBee", {"під час несправності", "during a fault"}},
    {"_eee_DisBee_Input", "sGroupBox_DisBee", {"під час затримки на вхід", "during entry delay"}},
    {"_eee_DisBee_Output", "sGroupBox_DisBee", {"під час затримки на вихід", "during exit delay"}},
};

// EeAdr_COD_VHOD defaults to "7819". Its box note explains that 0000 means the event is not used.
constexpr ViewRow kCommunicatorRows[] = {
    {"AdvEdit_SIM_PIN", "sGroupBox8", {"PIN-код SIM-карти", "SIM card PIN"}},
    {"_eee_EnSIM2", "sGroupBox8", {"Використовувати SIM 2", "Use SIM 2"}},
    {"_eee_RotetaSims", "sGroupBox8", {"Чергувати SIM-картки", "Alternate the SIM cards"}},
    {"_eee_GSMJumming", "sGroupBox8", {"Контроль глушіння GSM", "GSM jamming detection"}},
    {"EeAdr_COD_VHOD", "sGroupBox_CodVhod", {"Код події", "Event code"}},
    {"_eee_JurnalSaveTstMess",
     "sGroupBox22",
     {"Записувати тестові повідомлення в журнал", "Log the test reports"}},
    {"_eee_SaveEvResetBeep",
     "sGroupBox22",
     {"Записувати в журнал вимкнення звуку", "Log the silencing of the sounder"}},
    {"_eee_NotVerPznBefVz",
     "sGroupBox22",
     {"Не перевіряти зв`язок з ПЦН перед постановкою", "Do not check the CMS link before arming"}},
    {"_eee_GroupesFrom_0",
     "sGroupBox22",
     {"Номери груп для ПЦН починаються з 0", "Group numbers for the CMS start at 0"}},
    {"_eee_TkVkluchen", "sGroupBox22", {"Тривожна кнопка увімкнена", "Panic button enabled"}},
    {"EeAdr_PASS_DTMF",
     "sGroupBox_RemotePass",
     {"Пароль голосового меню (DTMF)", "Voice menu password (DTMF)"}},
    {"EEADR_PASS_INST_1",
     "sGroupBox_RemotePass",
     {"Пароль віддаленого конфігурування", "Remote configuration password"}},
};

// Only the protocol, APN and telephone rows are listed for the SIM boxes. AllViews generates three
// server slots per SIM, which land after these rows in the same box.
constexpr ViewRow kGprsRows[] = {
    {"EeAdr_NomerObject",
     "sGroupBox_GprsObject",
     {"Об'єкт №:", "Object No:"},
     {},
     "Label_ObjectTot"},
    {"EeAdr_PER_TST_MESS",
     "sGroupBox_GprsObject",
     {"Період тестових повідомлень", "Test report period"},
     {},
     "Label_TestMess"},
    {"EeAdr_PER_REZ_TST",
     "sGroupBox_GprsObject",
     {"Тести резервним каналом", "Tests over the reserve channel"},
     {},
     "Label_TstMessQty"},
    {"sComboBox_PROT_RES",
     "sGroupBox_GprsObject",
     {"Резервний протокол", "Reserve protocol"},
     {},
     "sLabel338"},
    {"sComboBox_ChProtocol", "sGroupBox_Sim1", {"Протокол", "Protocol"}, {}, "Label_Protocol"},
    {"AdvEdit_POINT_1", "sGroupBox_Sim1", {"Точка APN:", "APN:"}, {}, "Label_Point1"},
    {"EeAdr_APN_user_1", "sGroupBox_Sim1", {"Логін APN", "APN login"}, {}, "sLabel40"},
    {"EeAdr_APN_password_1", "sGroupBox_Sim1", {"Пароль APN", "APN password"}, {}, "sLabel45"},
    {"sComboBox_Ch2Protocol", "sGroupBox_Sim2", {"Протокол", "Protocol"}, {}, "sLabel426"},
    {"AdvEdit_POINT_2", "sGroupBox_Sim2", {"Точка APN:", "APN:"}, {}, "sLabel286"},
    {"EeAdr_APN_user_2", "sGroupBox_Sim2", {"Логін APN", "APN login"}, {}, "sLabel287"},
    {"EeAdr_APN_password_2", "sGroupBox_Sim2", {"Пароль APN", "APN password"}, {}, "sLabel290"},
    {"AdvEdit_IP_1",
     "sGroupBox_GprsPhones",
     {"Основний номер", "Main number"},
     {},
     "Label_OsnNomer"},
    {"AdvEdit_IP_2",
     "sGroupBox_GprsPhones",
     {"Резервний номер", "Reserve number"},
     {},
     "Label_RezNomer"},
    {"AdvEdit_PHONE_OPROS",
     "sGroupBox_GprsPhones",
     {"Номер опитування", "Polling number"},
     {},
     "sLabel18"},
};

// Each event text is limited to 15 characters in kSettings, which matches the note of its box
// sGroupBox33.
constexpr ViewRow kNotificationRows[] = {
    {"_eee_VoiceAvtOnce",
     "sGroupBox_AvtOptions",
     {"Голосове оповіщення лише один раз", "Voice notification only once"}},
    {"_eee_RepeatVoice",
     "sGroupBox_AvtOptions",
     {"Повторювати голосове повідомлення", "Repeat the voice message"}},
    {"_eee_VoiceCoreAfter",
     "sGroupBox_AvtOptions",
     {"Голосове меню після повідомлення", "Voice menu after the message"}},
    {"_eee_KM_Voice",
     "sGroupBox_AvtOptions",
     {"Голосове оповіщення в режимі KM", "Voice notification in KM mode"}},
    {"_eee_VerTeleInbox",
     "sGroupBox_AvtOptions",
     {"Перевіряти вхідні повідомлення Telegram", "Check incoming Telegram messages"}},
    {"_eee_FastTelegram",
     "sGroupBox_AvtOptions",
     {"Швидке надсилання в Telegram", "Fast Telegram sending"}},
    {"EeAdr_TelegramName",
     "sGroupBox42",
     {"Назва об`єкта в повідомленні", "Object name in the message"},
     {},
     "sLabel204"},
    {"EeAdr_TelegramKey", "sGroupBox42", {"Ключ (токен) бота", "Bot key (token)"}, {}, "sLabel222"},
    {"EeAdr_TelegramChatId", "sGroupBox42", {"ID чату", "Chat ID"}, {}, "sLabel272"},
    {"EeAdr_D_T_arm", "sGroupBox33", {"Постановка", "Arming"}, {}, "sLabel444"},
    {"EeAdr_D_T_STAY", "sGroupBox33", {"Постановка вдома (STAY)", "Stay arming"}, {}, "sLabel445"},
    {"EeAdr_D_T_DISarm", "sGroupBox33", {"Зняття", "Disarming"}, {}, "sLabel446"},
    {"EeAdr_D_T_ALARM", "sGroupBox33", {"Тривога", "Alarm"}, {}, "sLabel447"},
    {"EeAdr_D_T_norm", "sGroupBox33", {"Норма зони", "Zone restored"}, {}, "sLabel271"},
    {"EeAdr_D_T_220V", "sGroupBox33", {"Зникнення 220В", "Mains lost"}, {}, "sLabel420"},
    {"EeAdr_D_T_220VR", "sGroupBox33", {"Відновлення 220В", "Mains restored"}, {}, "sLabel421"},
    {"EeAdr_D_T_TAMPER", "sGroupBox33", {"Тампер", "Tamper"}, {}, "sLabel321"},
    {"EeAdr_D_T_tampNorm", "sGroupBox33", {"Тампер у нормі", "Tamper restored"}},
    {"EeAdr_D_T_Fault", "sGroupBox33", {"Несправність системи", "System fault"}},
    {"EeAdr_D_T_NormFault", "sGroupBox33", {"Система в нормі", "System restored"}},
};

// The network choice is listed here as off, Wi-Fi, Ethernet, and the page follows this order, not
// the order in which kSettings declares the radio group.
constexpr ViewRow kAdditionalRows[] = {
    {"_fff_SC_none", "sGroupBox41", {"Відключити", "Off"}},
    {"_eee_EnWiFi", "sGroupBox41", {"Включити WiFi", "Enable WiFi"}},
    {"_eee_EnETH", "sGroupBox41", {"Включити Ethernet", "Enable Ethernet"}},
    {"EeAdr_WiFi_SSID", "sPNL_WiFi", {"Мережа WiFi", "WiFi network"}},
    {"EeAdr_WiFi_CONN_1_ADR", "sPNL_WiFi", {"Сервер 1", "Server 1"}},
    {"EeAdr_WiFi_CONN_2_ADR", "sPNL_WiFi", {"Сервер 2", "Server 2"}},
    {"_eee_WiFiDHCP", "sGroupBox_NetAddress", {"Local", "Local"}},
    {"EeAdr_WiFiObject", "sGroupBox_NetReport", {"Об'єкт №:", "Object No:"}},
    {"EeAdr_WiFiProtocol", "sGroupBox_NetReport", {"Протокол", "Protocol"}},
    {"EeAdr_PER_SCD_CAN", "sGroupBox_NetReport", {"Період SCD CAN", "SCD CAN period"}},
    {"EeAdr_LVL_DFP", "sGroupBox_NetReport", {"Рівень DFP", "DFP level"}},
    {"_eee_X4_SG", "sGroupBox52", {"Включити Х4", "Enable X4"}},
    {"_eee_EnChRS485", "sGroupBox56", {"Увімкнути канал RS-485", "Enable the RS-485 channel"}},
    {"_eee_EnMqtt", "sGroupBox1", {"Увімкнути MQTT", "Enable MQTT"}},
    {"_eee_MqttSsl", "sGroupBox1", {"З`єднання SSL", "SSL connection"}},
    {"EeAdr_MQTT_Broker", "sGroupBox1", {"Брокер", "Broker"}},
    {"EeAdr_MQTT_User", "sGroupBox1", {"Користувач", "User"}},
    {"EeAdr_MQTT_Password", "sGroupBox1", {"Пароль", "Password"}},
    {"EeAdr_MQTT_DevName", "sGroupBox1", {"Назва пристрою", "Device name"}},
    {"EeAdr_MQTT_Topic", "sGroupBox1", {"Топік", "Topic"}},
    {"EeAdr_AlertRegion", "sGroupBox60", {"Код регіону тривоги", "Alert region code"}},
    {"EeAdr_ZephyraRegion", "sGroupBox60", {"Регіон", "Region"}},
    {"EeAdr_ZephyraRepeat", "sGroupBox60", {"Повтор", "Repeat"}},
};

// After the address lines of the same box.
constexpr ViewRow kDnsRows[] = {
    {"_eee_EthDnsEn", "sGroupBox_NetAddress", {"Задати DNS-сервери", "Set the DNS servers"}},
    {"EeAdr_EthDNS_1", "sGroupBox_NetAddress", {"DNS 1", "DNS 1"}},
    {"EeAdr_EthDNS_2", "sGroupBox_NetAddress", {"DNS 2", "DNS 2"}},
};

// EeAdr_TypeWireless and EeAdr_BoudWireless lead sGroupBox_WlsSystem, and the three byte-valued
// supervision settings follow in their own box.
constexpr ViewRow kWirelessRows[] = {
    {"EeAdr_TypeWireless", "sGroupBox_WlsSystem", {"Система", "System"}, {}, "sLabel107"},
    {"EeAdr_BoudWireless",
     "sGroupBox_WlsSystem",
     {"Швидкість приймача", "Receiver speed"},
     {},
     "sLabel106"},
    {"EeAdr_PeriodWireless", "sGroupBox_WlsSupervision", {"Період контролю", "Check period"}},
    {"EeAdr_QtyWireless", "sGroupBox_WlsSupervision", {"Кількість повторів", "Repeats"}},
    {"EeAdr_MaxTesting", "sGroupBox_WlsSupervision", {"Найдовший час тесту", "Longest test time"}},
};

// EeAdr_ServiceConnector has an empty label because its box sGroupBox24 holds the caption.
// EeAdr_RS485Boud's default position 2 shows as 38400 with the unit bit/s.
constexpr ViewRow kOtherRows[] = {
    {"_eee_ContrlTampInt",
     "sGroupBox_Supervision",
     {"Контроль тампера корпусу", "Case tamper supervision"}},
    {"_eee_CntrlEarth",
     "sGroupBox_Supervision",
     {"Контроль замикання на землю", "Earth fault supervision"}},
    {"_eee_ControlSzo",
     "sGroupBox_Supervision",
     {"Перевіряти вихід BELL", "Check the BELL output"}},
    {"_eee_EnBlockPassInst",
     "sGroupBox_Supervision",
     {"Блокування пароля інсталятора", "Installer password lock"}},
    {"EeAdr_TimeOut220V",
     "sGroupBox_Times",
     {"Затримка повідомлення про зникнення 220В", "Mains loss report delay"},
     kMinutes,
     "sLabel167"},
    {"EeAdr_TimeOutBuzzer",
     "sGroupBox_Times",
     {"Тривалість звуку сирени", "Siren time"},
     kMinutes,
     "sLabel170"},
    {"EeAdr_RS485Adr", "sGroupBox_RS485", {"Адреса приладу на шині", "Panel's bus address"}},
    {"EeAdr_RS485Boud", "sGroupBox_RS485", {"Швидкість", "Speed"}, {"біт/с", "bit/s"}},
    {"EeAdr_MicrophoneLevel", "sGroupBox_Microphone", {"Чутливість", "Sensitivity"}},
    {"EeAdr_ServiceConnector", "sGroupBox24", {}},
};

// The two tour periods are kByteValues positions shown with kMinutes. The two event codes are
// 4-character texts defaulting to "1611" and "5529".
constexpr ViewRow kGuardTourRows[] = {
    {"EeAdr_KNS_OSN", "sGroupBox27", {"Основний період", "Main period"}, kMinutes, "sLabel122"},
    {"EeAdr_KNS_ADD",
     "sGroupBox27",
     {"Додатковий період", "Additional period"},
     kMinutes,
     "sLabel139"},
    {"EeAdr_COD_KNS", "sGroupBox28", {"Код події обходу", "Tour event code"}},
    {"EeAdr_COD_SABKNS", "sGroupBox28", {"Код саботажу обходу", "Tour sabotage code"}},
};

// One text of a numbered family: prefix + number, in both languages.
TextPair Numbered(std::deque<std::string>& store, std::string_view uk, std::string_view en, int n) {
    // Stores both texts in store and returns views of them. For example, uk "Зона ", en "Zone "
    // and n 3 give "Зона 3" and "Zone 3".
    store.push_back(std::string(uk) + std::to_string(n));
    // The view is taken before the second push_back, because after it back() is the English text.
    const std::string_view ukText = store.back();
    store.push_back(std::string(en) + std::to_string(n));
    return {ukText, store.back()};
}

// Holds the field views in page order, together with a reverse map from setting position to view.
struct Views {
    // Views in page order, box by box as kPageBoxes lists the boxes, with each box keeping its
    // rows' order.
    std::vector<SettingView> ordered;
    std::vector<std::uint16_t> bySetting;  // position in ordered + 1; 0 = no view
};

// Turns a row into a view with owned copies of its texts. This is needed because the labels of
// generated rows point into AllViews' local store, which is gone once the views are built. A name
// not found in kSettings leaves the view with SettingId{}, and AllViews then drops it through
// valid().
SettingView MakeView(const ViewRow& row) {
    const auto id = FindSetting(row.setting);
    SettingView v{id.value_or(SettingId{}),
                  row.box,
                  std::string(row.label.uk),
                  std::string(row.label.en),
                  std::string(row.unit.uk),
                  std::string(row.unit.en),
                  row.labelName,
                  row.sameLine};
    return v;
}

// Builds the views once, on the first call to SettingViews or ViewOf, and keeps them for the rest
// of the program. Rows are gathered first, then taken box by box.
const Views& AllViews() {
    static const Views views = [] {
        std::vector<ViewRow> rows;
        std::deque<std::string> texts;  // names and labels made here; a deque never moves them
        auto add = [&rows](std::span<const ViewRow> table) {
            rows.insert(rows.end(), table.begin(), table.end());
        };
        // The box order of kPageBoxes decides the page layout; rows only need to keep the field
        // order inside their box.
        add(kConfigurationRows);
        for (int z = 1; z <= 16; ++z) {
            for (int r = 1; r <= 3; ++r) {
                texts.push_back("EeAdr_Zones40Chars_r" + std::to_string(r) + "_Z" +
                                std::to_string(z));
                // Taken before Numbered pushes more texts. The view stays valid because only
                // references into the deque are kept.
                const std::string_view name = texts.back();
                rows.push_back({name,
                                "GroupBox6",
                                r == 1 ? Numbered(texts, "Зона ", "Zone ", z) : TextPair{},
                                {},
                                {},
                                r > 1});
            }
        }
        add(kAccessRows);
        add(kCommunicatorRows);
        add(kGprsRows);
        // Server slots of both SIM cards: address, then its local port on the same line.
        for (int sim = 1; sim <= 2; ++sim) {
            // The box name is copied into texts so that the rows can hold a view of it. It must
            // spell a kPageBoxes name exactly, or these rows are never taken.
            const std::string box = "sGroupBox_Sim" + std::to_string(sim);
            texts.push_back(box);
            const std::string_view boxName = texts.back();
            for (int k = 1; k <= 3; ++k) {
                texts.push_back("AdvEdit_Sim" + std::to_string(sim) + "Serv" + std::to_string(k));
                const std::string_view server = texts.back();
                texts.push_back("AdvEdit_LocalPortSim" + std::to_string(sim) + "Serv" +
                                std::to_string(k));
                const std::string_view port = texts.back();
                rows.push_back({server, boxName, Numbered(texts, "Сервер ", "Server ", k)});
                rows.push_back({port, boxName, {"локальний порт", "local port"}, {}, {}, true});
            }
        }
        add(kNotificationRows);
        add(kAdditionalRows);
        // Ethernet servers: four address bytes and the port on one line.
        for (int s = 1; s <= 2; ++s) {
            for (int b = 1; b <= 4; ++b) {
                texts.push_back("ETH_ADR_" + std::to_string(s) + "_" + std::to_string(b));
                const std::string_view name = texts.back();
                rows.push_back({name,
                                "sPNL_Ether",
                                b == 1 ? Numbered(texts, "Сервер ", "Server ", s) : TextPair{},
                                {},
                                {},
                                b > 1});
            }
            texts.push_back("ETH_PORT_" + std::to_string(s));
            const std::string_view port = texts.back();
            rows.push_back({port, "sPNL_Ether", {"порт", "port"}, {}, {}, true});
        }
        // The panel's own address, gateway and mask, four bytes each on one line.
        constexpr std::pair<std::string_view, TextPair> kAddresses[] = {
            {"INT", {"IP-адреса", "IP address"}},
            {"GW", {"Шлюз", "Gateway"}},
            {"MS", {"Маска", "Mask"}},
        };
        // Each of the three addresses gives EeAdr_IP_<part>_p1 with the label and p2 to p4 on the
        // same line. These rows come after _eee_WiFiDHCP from kAdditionalRows and before kDnsRows
        // within sGroupBox_NetAddress.
        for (const auto& [part, label] : kAddresses) {
            for (int b = 1; b <= 4; ++b) {
                texts.push_back("EeAdr_IP_" + std::string(part) + "_p" + std::to_string(b));
                const std::string_view name = texts.back();
                rows.push_back(
                    {name, "sGroupBox_NetAddress", b == 1 ? label : TextPair{}, {}, {}, b > 1});
            }
        }
        add(kDnsRows);
        // Zephyra output signals: count, on time, off time, per output at alert start and end.
        constexpr std::pair<std::string_view, TextPair> kSignals[] = {
            {"O1_", {"Вихід 1, тривога: імпульсів", "Output 1, alert: pulses"}},
            {"O1_off_", {"Вихід 1, відбій: імпульсів", "Output 1, all clear: pulses"}},
            {"O2_", {"Вихід 2, тривога: імпульсів", "Output 2, alert: pulses"}},
            {"O2_off_", {"Вихід 2, відбій: імпульсів", "Output 2, all clear: pulses"}},
        };
        constexpr std::pair<std::string_view, TextPair> kSignalParts[] = {
            {"Qty", {}}, {"T1", {"T1", "T1"}}, {"T0", {"T0", "T0"}}};
        // For each of the four signals, the Qty row carries the signal's label and starts a line,
        // and the T1 and T0 rows follow on it with their short labels. For example,
        // EeAdr_Zephyra_O1_off_Qty is labelled "Output 1, all clear: pulses". These rows follow
        // the region and repeat rows of kAdditionalRows in sGroupBox60.
        for (const auto& [output, label] : kSignals) {
            for (const auto& [part, inline_] : kSignalParts) {
                texts.push_back("EeAdr_Zephyra_" + std::string(output) + std::string(part));
                const std::string_view name = texts.back();
                const bool first = part == "Qty";
                rows.push_back({name, "sGroupBox60", first ? label : inline_, {}, {}, !first});
            }
        }
        add(kWirelessRows);
        add(kOtherRows);
        // The settings are numbered from 0, but the labels count from 1, so EeAdr_Zastavka_0 is
        // shown as "Picture 1".
        for (int p = 0; p < 4; ++p) {
            texts.push_back("EeAdr_Zastavka_" + std::to_string(p));
            const std::string_view name = texts.back();
            rows.push_back({name, "sGroupBox55", Numbered(texts, "Картинка ", "Picture ", p + 1)});
        }
        add(kGuardTourRows);
        // The eight event rows go to sGroupBox3, labelled "Event 1" to "Event 8". The eight
        // channel rows below go to sGroupBox_ChZ, labelled "Channel 1" to "Channel 8".
        for (int k = 1; k <= 8; ++k) {
            texts.push_back("sComboBox_EV_CID_CH_" + std::to_string(k));
            const std::string_view events = texts.back();
            rows.push_back({events, "sGroupBox3", Numbered(texts, "Подія ", "Event ", k)});
        }
        for (int k = 1; k <= 8; ++k) {
            texts.push_back("sComboBox_ChZ_" + std::to_string(k));
            const std::string_view zones = texts.back();
            rows.push_back({zones, "sGroupBox_ChZ", Numbered(texts, "Канал ", "Channel ", k)});
        }

        // Box by box in page order, each box keeping its rows' order.
        Views built;
        // Every setting starts with 0, meaning no view. Settings that no row names, such as
        // EditPassComm, sLabel_IMEI or EeAdr_WiFi_MAC, keep 0, so ViewOf answers null for them.
        built.bySetting.assign(std::size(kSettings), 0);
        // Each box scans all rows, so a row's table and position decide its order only among rows
        // of the same box.
        for (const PageBox& box : kPageBoxes) {
            // Nameless boxes carry only a record page's explanation and never match a row.
            if (box.name.empty())
                continue;
            for (const ViewRow& row : rows) {
                if (row.box != box.name)
                    continue;
                SettingView v = MakeView(row);
                // Only the first row naming a setting is kept, and first means first in page
                // order.
                if (!v.id.valid() || built.bySetting[v.id.value] != 0)
                    continue;      // an unknown or repeated name: the catalogue test names it
                v.box = box.name;  // the box table outlives the texts of this function
                built.ordered.push_back(std::move(v));
                // Stores the size after push_back, which is the new view's index + 1. The first
                // view therefore gets 1, and ViewOf subtracts 1 to reach ordered[0].
                built.bySetting[built.ordered.back().id.value] =
                    static_cast<std::uint16_t>(built.ordered.size());
            }
        }
        return built;
    }();
    return views;
}

}  // namespace

std::span<const PageBox> PageBoxes() {
    return kPageBoxes;
}

// Searches the boxes in page order. An empty name answers null, so it never matches one of the
// nameless overview boxes.
const PageBox* FindPageBox(std::string_view name) {
    if (name.empty())
        return nullptr;
    for (const PageBox& box : kPageBoxes) {
        if (box.name == name)
            return &box;
    }
    return nullptr;
}

// The first call builds all views, and the span stays valid for the rest of the program.
std::span<const SettingView> SettingViews() {
    return AllViews().ordered;
}

// Answers the view of a setting, or null for an invalid id, an id beyond the table, or a setting
// that has no field on the overview pages.
const SettingView* ViewOf(SettingId id) {
    const Views& views = AllViews();
    if (!id.valid() || id.value >= views.bySetting.size() || views.bySetting[id.value] == 0)
        return nullptr;
    return &views.ordered[views.bySetting[id.value] - 1U];
}

}  // namespace quorin::config
