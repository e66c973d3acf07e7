#pragma once
// Schedule record (`RAM_SHEDULS`, 8 bytes).
//
//   byte 0      flags: bit 0 enabled `Ss_bit_On`; bit 1 not run during an air-raid alert
//               `Ss_bit_Zephyra`
//   byte 1      days: bit 0 Monday … bit 6 Sunday      `sCheckBox_SHED_0` … `6`
//   byte 2      hour, a plain byte                     `AdvEdit_SHE_HOU`
//   byte 3      minute, a plain byte                   `AdvEdit_SHE_MIN`
//   bytes 4-5   event code, digit text (4)             `sEdit_EvShedul`
// Bytes 6-7 are not set. Unlike the codes, the hour and the minute are numbers: the edits show
// them in decimal and the store converts two typed digits back (see TimeFromEdit).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kScheduleRecordBytes = 8;

struct ScheduleRecord {
    bool enabled = false;
    bool skipDuringAirRaidAlert = false;  // "- не виконувати під час повітряної тривоги"
    std::uint8_t days = 0;  // bit 0 Monday … bit 6 Sunday
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::string eventCode = "1412";
    bool operator==(const ScheduleRecord&) const = default;
};

Decoded<ScheduleRecord> DecodeSchedule(std::string_view hex);
std::string Encode(const ScheduleRecord& schedule);
std::vector<RecordProblem> Check(const ScheduleRecord& schedule);

// The hour or minute edit's text: decimal with at least two digits, 0x14 -> "20", 7 -> "07".
std::string TimeText(std::uint8_t value);

// The store's conversion of the hour or minute edit: exactly two decimal digits give
// 10 × first + second, with no range check ("07" -> 7, "23" -> 23, "99" -> 99); any other number
// of characters gives 0 ("7" -> 0); two characters that are not both digits fail (nullopt) and the
// record keeps its previous content. Characters are counted in UTF-8.
std::optional<std::uint8_t> TimeFromEdit(std::string_view text);

// The record as the page shows it and the store takes it back: an hour or minute of three
// digits (100 and more) comes back 0.
ScheduleRecord AsShownOnPage(ScheduleRecord schedule);

std::vector<FieldText> Describe(const ScheduleRecord& schedule, int index, Language lang);

}  // namespace quorin::config
