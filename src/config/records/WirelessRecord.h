#pragma once
// Wireless detector record (`RAM_WIRELESS`, 16 bytes). Byte 0 is always the detector's number for
// the monitoring station (0 = the detector's own number, `sComboBox_NomAjxForPzn`); the rest of the
// layout follows the wireless system chosen with the setting `EeAdr_TypeWireless`:
//
//   LOMBEX XRX-433    byte 1 type 0-9 `sComboBox_XrxTypeSens`; byte 2 bit 3 `ADS_ee_Testing`;
//                     byte 3 channel `sComboBox_XRXNCS`; bytes 5-10 ID (12) `sEdit_XRX_ID`
//   Ajax UartBridge   byte 1 type 0-22 `sComboBox_SeRaType`; byte 2 bit 0 `ADS_ee_Not_jamming`,
//                     bit 1 `ADS_ee_CH1_user`, bit 2 `ADS_ee_CH2_user`; byte 3 channel
//                     `sComboBox_SensorAssot`; byte 4 wired input's channel
//                     `sComboBox_SensorAssot_2`; bytes 5-10 ID (12) `sEdit_SENSOR_ID`
//   Arton RL-1        byte 3 channel `sComboBox_RL1NCS`; bytes 5-10 ID (12) `sEdit_RL1_ID`
//   aSMOKE            byte 3 linked zone `sComboBox_aSKNCS`; bytes 5-12 ID (16) `sEdit_aSK_ID`
//
// Bytes the chosen system leaves out are not set. A detector creates channel 0 or 9-255: the
// channel lists show "-" at 1-8, the main board's wired loops.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kWirelessRecordBytes = 16;

enum class WirelessSystem : std::uint8_t {
    None = 0,
    LombexXrx433 = 1,
    AjaxUartBridge = 2,
    ArtonRl1 = 3,
    aSmoke = 4,
};

// The system of a `EeAdr_TypeWireless` item index; nullopt outside 0-4.
std::optional<WirelessSystem> WirelessSystemFromSetting(int itemIndex);

struct WirelessRecord {
    WirelessSystem system = WirelessSystem::None;  // not in the record: the decode's argument
    std::uint8_t reportedNumber = 0;
    std::uint8_t detectorType = 0;  // XRX-433, Ajax
    bool checksTests = false;  // XRX-433: "Перевіряти періодичні тести"
    bool jammingNotChecked = false;  // Ajax: "Не перевіряти глушіння"
    bool channelIsUser = false;      // Ajax: the detector's channel is a user
    bool wiredInputIsUser = false;   // Ajax: the same for its wired input
    std::uint8_t channel = 0;        // XRX-433, Ajax, RL-1: created channel; aSMOKE: linked zone
    std::uint8_t wiredInputChannel = 0;  // Ajax
    std::string id;                      // digit text as shown: without its trailing "00" pairs
    bool operator==(const WirelessRecord&) const = default;
};

Decoded<WirelessRecord> DecodeWireless(std::string_view hex, WirelessSystem system);
std::string Encode(const WirelessRecord& detector);
std::vector<RecordProblem> Check(const WirelessRecord& detector);

// The width of the detector ID in characters: 16 for aSMOKE, 12 otherwise.
int WirelessIdWidth(WirelessSystem system);

// Number 0 becomes the detector's own number, as the page shows it. `index` from 0.
WirelessRecord AsShownOnPage(WirelessRecord detector, int index);

// A channel list item: "-" for 1-8, the number otherwise.
std::string ChannelText(std::uint8_t channel);

// The detector type's list text for the system, or the value in decimal.
std::string DetectorTypeText(WirelessSystem system, std::uint8_t type, Language lang);

std::vector<FieldText> Describe(const WirelessRecord& detector, int index, Language lang);

}  // namespace quorin::config
