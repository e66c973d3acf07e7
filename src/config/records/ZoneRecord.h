#pragma once
// Zone record (`RAM_ZONES`, 16 bytes).
//
//   byte 0      circuit type 0-4                     `sComboBox_TY_SH`
//   byte 1      zone channel, 0 = the zone's number  `sComboBox_PLACE_ZN`
//   byte 2      algorithm code (not its position)    `sComboBox_AlgoritmZone`
//   byte 3      groups, bit g-1 = group g            `sCheckBox_GR_1` … `8`
//   bytes 5-6   alarm event code, digit text (4)     `sEdit_CID_TREVOGA`
//   bytes 7-8   restore event code, digit text (4)   `sEdit_CID_RESTORE`
//   byte 9      guard tour check-in time, minutes    `sComboBox_KNS_M`
//   byte 10     guard tour warning time, seconds     `sComboBox_KNS_S`
//   byte 15     ADC value of the normal state, from the panel, shown in `LblChAdc`
// Bytes 4 and 11-14 are not set. An edit rebuilds the record, so it clears them and byte 15.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kZoneRecordBytes = 16;

struct ZoneRecord {
    std::uint8_t circuitType = 0;
    std::uint8_t channel = 0;
    std::uint8_t algorithmCode = 0;
    std::uint8_t groups = 0;
    std::string alarmCode = "1130";
    std::string restoreCode = "3130";
    std::uint8_t tourCheckInMinutes = 0;
    std::uint8_t tourWarningSeconds = 0;
    std::uint8_t adcNorm = 0;  // read only: the encode writes 0
    bool operator==(const ZoneRecord&) const = default;
};

Decoded<ZoneRecord> DecodeZone(std::string_view hex);
std::string Encode(const ZoneRecord& zone);

// What an encode could not carry faithfully: codes that are not hex or too long, a circuit type
// or an algorithm code that no list item offers.
std::vector<RecordProblem> Check(const ZoneRecord& zone);

// The record as the zone page shows it, so that its encode is what the store writes when the
// installer changes nothing else: channel 0 becomes the zone's own number. `index` from 0.
ZoneRecord AsShownOnPage(ZoneRecord zone, int index);

// Picking an algorithm in the list: its code and its default alarm and restore codes. An unknown
// position changes nothing.
ZoneRecord WithAlgorithm(ZoneRecord zone, int position);

// The list position of the record's algorithm; nullopt for a code in no list row.
std::optional<int> AlgorithmPosition(std::uint8_t code);

// "Algorithm = 41": what the zone page says about a code without a list position.
std::string AlgorithmMessage(std::uint8_t code);

// The algorithm's list text, or the message above for a code without a position.
std::string AlgorithmText(std::uint8_t code, Language lang);

// "ADC norm: 123".
std::string AdcNormText(std::uint8_t value);

// The guard tour times apply to the algorithm positions 7 and 8 only (`sGroupBox_KNS`).
bool UsesGuardTour(std::uint8_t algorithmCode);

// The fields as the zone page shows them, for show and diff.
std::vector<FieldText> Describe(const ZoneRecord& zone, int index, Language lang);

// "Toggle zone in group": flips bit `group` (from 0) of byte 3 and keeps every other character
// of the record, byte 15 included. nullopt when byte 3 is missing or not hex.
std::optional<std::string> ToggleZoneInGroup(std::string_view zoneHex, int group);

}  // namespace quorin::config
