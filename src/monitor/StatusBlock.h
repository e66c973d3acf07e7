#pragma once
// The panel's live state as the monitoring page shows it. The status request "p000E0439;" is
// answered with 154 characters: 10 the page does not look at, then the 144-byte status block as
// raw bytes (not hex text). Some firmware sends the block alone (144 characters).
//
//   byte 0        supply voltage, 0.068 V per unit
//   byte 1        battery charge in tens of percent (low 4 bits)
//   byte 2        modem: bit 0 SIM 2 selected, bit 2 GPRS open, high 4 bits signal level
//   byte 3        not used
//   byte 4        events waiting for the monitoring station
//   byte 5        outputs 1-8, bit k = output k+1 on
//   bytes 6-13    groups 1-8
//   bytes 14-77   zones 1-64: the loop's present measurement
//   byte 78       faults 09-12 (bits 0-3)
//   byte 79       faults 01-08
//   bytes 80-143  zones 1-64: state
//
// Every text is the same in both languages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorin {

inline constexpr std::size_t kStatusBlockSize = 144;
inline constexpr std::size_t kStatusAnswerSize = 154;
inline constexpr int kMonitorGroups = 8;
inline constexpr int kMonitorOutputs = 8;
inline constexpr int kMonitorFaults = 12;
inline constexpr int kMonitorZones = 64;

// The status block inside a status answer: the last 144 characters of a 154-character answer,
// or a 144-character answer as it stands. Anything else is not a status block (noise, a partial
// answer) and gives nullopt.
std::optional<std::string_view> StatusBlockFromAnswer(std::string_view answer);

// The texts of the monitoring page, decoded from one status block. UTF-8.
struct MonitorSnapshot {
    std::string voltage;  // sLabel_Uin: "Uin=13.6V"
    // sLabel_LB: "BAT=70%"; nullopt for a charge byte of 11 to 15, which leaves the label as it
    // was.
    std::optional<std::string> battery;
    std::string sim;            // sLabel_KM_SIM
    std::string gprs;           // sLabel_KM_GPRS
    std::string signal;         // sLabelKM_SIG
    std::string registration;   // sLabel_RM_REG
    std::string eventsWaiting;  // sLabel_KM_QTY
    // The modem's values behind those four texts, for a window that shows them in its language.
    int selectedSim = 1;
    bool gprsOpen = false;
    int signalLevel = 0;  // 0..4; 0 also means no registration
    int waitingCount = 0;
    std::array<bool, kMonitorOutputs> outputs{};             // SwitchLed_OUT_1..8: red when on
    std::array<std::string, kMonitorGroups> groups;          // sLabel_MNR_GR1..8
    std::array<std::string, kMonitorFaults> faults;          // sLabelFAULT_01..12
    std::array<std::string, kMonitorZones> zones;            // sLabel_STS_ZN1..64
    std::array<std::uint8_t, kMonitorZones> measurements{};  // present measurement per zone

    bool operator==(const MonitorSnapshot&) const = default;
};

// Decodes a status block of exactly 144 bytes (nullopt otherwise).
//
// zoneRecords: the zone parameter records (`RAM_ZONES`) as hex text, zone 1 first; a zone's
// reference measurement is its record's last byte (characters 31-32), written in decimal. A
// zone without a record, or whose reference characters are not hex digits, shows "?" as its
// reference; the zones after it are decoded as usual.
//
// decimalSeparator: the system's, for the voltage.
std::optional<MonitorSnapshot> DecodeStatusBlock(std::string_view block,
                                                 std::span<const std::string> zoneRecords,
                                                 char decimalSeparator = '.');

// One group's label for its state byte (group 1..8): "1 - not used", "1 - DisArm" or the last
// of Not Ready, Exit, Arm, Entry, ALARM whose bit is set.
std::string GroupStateText(int group, std::uint8_t state);

// The state part of a zone's label: " - DisArm", or the last of Arm, Fault Short, Fault Break,
// Fault Resistance, Entry, Manage, ALARM whose bit is set.
std::string ZoneStateText(std::uint8_t state);

// How much a group's, fault's or zone's label needs the installer's eye, read from its words
// (the page recolours labels from their text, after a language switch too).
enum class StateSeverity { Normal, Fault, Alarm };
StateSeverity SeverityOfState(std::string_view label);

// The reference measurement of a zone record in decimal, or "?" when it cannot be read.
std::string ZoneReferenceText(std::string_view zoneRecordHex);

// Fault label 1..12 for its bit.
std::string FaultText(int fault, bool set);

// Captions of the eight output lamps.
std::span<const std::string_view> OutputCaptions();

}  // namespace quorin
