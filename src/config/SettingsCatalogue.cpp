#include "SettingsCatalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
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

constexpr ListItem kWirelessSystemItems[] = {
    {"0 - не використовується", "0 - not used"},
    {"1 - LOMBEX XRX-433", "1 - LOMBEX XRX-433"},
    {"2 - Ajax UartBridge", "2 - Ajax UartBridge"},
    {"3 - Arton RL-1", "3 - Arton RL-1"},
    {"4 - aSMOKE", "4 - aSMOKE"},
};

constexpr ListItem kKeypadTypeItems[] = {
    {"0 - не використовується;", "0 - not used;"},
    {"1 - KD-E164 (СА-6 KLED);", "1 - KD-E164 (СА-6 KLED);"},
    {"2 - СА-10 KLED;", "2 - СА-10 KLED;"},
    {"3 - K-12V (YEL-CLK, GRN-TM);", "3 - K-12V (YEL-CLK, GRN-TM);"},
    {"4 - +++", "4 - +++"},
};

constexpr ListItem kKeypadLineItems[] = {
    {"0 - не використовується (режим ТМ)", "0 - not used (mode ТМ)"},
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

constexpr ItemList Fixed(std::string_view name, std::span<const ListItem> items) {
    return {name, items, 0, 0, 1, {}, {}};
}
constexpr ItemList Numbers(std::string_view name, int count, int first, int step,
                           std::string_view unitUk = {}, std::string_view unitEn = {}) {
    return {name, {}, count, first, step, unitUk, unitEn};
}

constexpr ItemList kStationProtocols = Fixed("StationProtocols", kStationProtocolItems);
constexpr ItemList kWirelessSystems = Fixed("WirelessSystems", kWirelessSystemItems);
constexpr ItemList kKeypadTypes = Fixed("KeypadTypes", kKeypadTypeItems);
constexpr ItemList kKeypadLines = Fixed("KeypadLines", kKeypadLineItems);
constexpr ItemList kMicrophoneLevels = Fixed("MicrophoneLevels", kMicrophoneItems);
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

constexpr const ItemList* kLists[] = {
    &kStationProtocols, &kWirelessSystems, &kKeypadTypes,  &kKeypadLines, &kMicrophoneLevels,
    &kLineSpeeds,       &kByteValues,      &kBusAddresses, &kTestPeriods, &kReserveTestPeriods,
};

// ---- Built-in values --------------------------------------------------------------------------

// Keypad screensaver pictures of a new configuration (127 bytes each): a frame, a chequer,
// diagonal stripes and bars.
constexpr std::string_view kPicture0 =
    "FF81818181818181818181818181818181818181818181818181818181818181"
    "8181818181818181818181818181818181818181818181818181818181818181"
    "8181818181818181818181818181818181818181818181818181818181818181"
    "818181818181818181818181818181818181818181818181818181818181FF";
constexpr std::string_view kPicture1 =
    "AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55"
    "AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55"
    "AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55"
    "AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA55AA";
constexpr std::string_view kPicture2 =
    "0102040810204080010204081020408001020408102040800102040810204080"
    "0102040810204080010204081020408001020408102040800102040810204080"
    "0102040810204080010204081020408001020408102040800102040810204080"
    "01020408102040800102040810204080010204081020408001020408102040";
constexpr std::string_view kPicture3 =
    "3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C"
    "3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C"
    "3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C"
    "3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C3C";

// Example broker entry of a new configuration, in the panel's form ("TCP","host",port). The
// example passwords, bot token, chat and MQTT account of a new configuration live in
// resources/1_Start.zor only: in code the texts are empty and the two 4-digit codes hold "0000",
// what a cleared panel holds (a code must have its four digits for a write to send it).
constexpr std::string_view kExampleBroker = "\"TCP\",\"mqtt.example.net\",15779";

// ---- The table --------------------------------------------------------------------------------

constexpr SettingInfo Text(std::string_view name, std::string_view def, int limit, int row,
                           int node) {
    return {name, SettingKind::Text, def, limit, nullptr, row, node, {}};
}
constexpr SettingInfo Index(std::string_view name, const ItemList& list, std::string_view def,
                            int row, int node) {
    return {name, SettingKind::ItemIndex, def, 0, &list, row, node, {}};
}
constexpr SettingInfo Check(std::string_view name, int row, int node, std::string_view radio = {}) {
    return {name, SettingKind::Checked, "0", 0, nullptr, row, node, radio};
}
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

struct NameIndex {
    std::vector<std::pair<std::string_view, std::uint16_t>> exact;
    std::vector<std::pair<std::string, std::uint16_t>> folded;
};

std::string FoldAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

const NameIndex& Names() {
    static const NameIndex index = [] {
        NameIndex built;
        for (std::size_t i = 0; i < std::size(kSettings); ++i) {
            const auto id = static_cast<std::uint16_t>(i);
            built.exact.emplace_back(kSettings[i].name, id);
            built.folded.emplace_back(FoldAscii(kSettings[i].name), id);
        }
        std::sort(built.exact.begin(), built.exact.end());
        std::sort(built.folded.begin(), built.folded.end());
        return built;
    }();
    return index;
}

template <typename Pairs, typename Key>
std::optional<SettingId> Lookup(const Pairs& pairs, const Key& key) {
    const auto it =
        std::lower_bound(pairs.begin(), pairs.end(), key,
                         [](const auto& entry, const Key& k) { return entry.first < k; });
    if (it == pairs.end() || it->first != key)
        return std::nullopt;
    return SettingId{it->second};
}

}  // namespace

int ItemCount(const ItemList& list) {
    return list.items.empty() ? list.count : static_cast<int>(list.items.size());
}

std::string ItemText(const ItemList& list, int index, Language lang) {
    if (index < 0 || index >= ItemCount(list))
        return {};
    if (!list.items.empty()) {
        const ListItem& item = list.items[static_cast<std::size_t>(index)];
        return std::string(Pick(lang, item.uk, item.en));
    }
    return std::to_string(list.first + list.step * index) +
           std::string(Pick(lang, list.unitUk, list.unitEn));
}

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

std::optional<SettingId> FindSetting(std::string_view name) {
    return Lookup(Names().exact, name);
}

std::optional<SettingId> FindSettingNoCase(std::string_view name) {
    return Lookup(Names().folded, FoldAscii(name));
}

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
    return {};
}

std::string DefaultText(const SettingInfo& info) {
    return Utf8ToCp1251Lossy(info.defaultValue);
}

int DefaultIndex(const SettingInfo& info) {
    int value = -1;
    const auto* begin = info.defaultValue.data();
    const auto* end = begin + info.defaultValue.size();
    if (std::from_chars(begin, end, value).ec != std::errc{})
        return -1;
    return value;
}

bool DefaultChecked(const SettingInfo& info) {
    return info.defaultValue == "1";
}

std::span<const ItemList* const> AllLists() {
    return kLists;
}

}  // namespace quorin::config
