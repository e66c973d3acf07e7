/*
 * Handles the panel's service commands: each handler checks its hex-text operands, applies them to
 * this object's state or the memory image, and returns an empty string, a hex answer or nullopt.
 * zoneResistance writes the last byte of zone records from a given value or the live measurement
 * in PanelStatus. wireless keeps the detector list, the parameter map and the wireless record
 * area; clearing all and enrolling change memory, while deleting one ID or setting parameters
 * changes only this object.
 */
#include "PanelServices.h"

#include <algorithm>
#include <chrono>

#include "common/HexText.h"
#include "link/FieldEncoding.h"

namespace quorin::sim {

namespace {

constexpr int kZones = 64;
constexpr std::size_t kDetectorIdLength = 12;
constexpr std::size_t kMaxParametersIdLength = 12;

// The two detectors the receiver holds when the panel leaves the bench.
const char* const kBenchDetectors[] = {"4F2A19000001", "4F2A19000002"};

// The weekday bit of a date: Monday 0x01 ... Sunday 0x40; 0 for a date that does not exist.
std::uint8_t WeekdayBit(const DateTime& dt) {
    using namespace std::chrono;
    // Rejecting out-of-range fields first keeps negative values away from the unsigned casts
    // below.
    if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31)
        return 0;
    // Only the last two year digits count, placed in 2000-2099, so day 29 of month 2 is valid with
    // year 24 but not with year 23.
    const year_month_day date{std::chrono::year(2000 + dt.year % 100),
                              std::chrono::month(static_cast<unsigned>(dt.month)),
                              std::chrono::day(static_cast<unsigned>(dt.day))};
    if (!date.ok())
        return 0;
    // iso_encoding gives Monday 1 to Sunday 7, so a Wednesday gives 1 << 2 = 0x04.
    return static_cast<std::uint8_t>(1u << (weekday(sys_days(date)).iso_encoding() - 1));
}

}  // namespace

PanelServices::PanelServices()
    : detectors_(std::begin(kBenchDetectors), std::end(kBenchDetectors)) {}

std::optional<std::string> PanelServices::setClock(std::string_view operands) {
    // Twelve digits of date and time for DecodeDateTime, then the two-digit weekday byte.
    if (operands.size() != 14)
        return std::nullopt;
    const auto dt = DecodeDateTime(operands.substr(0, 12));
    const auto weekday = ParseHexByte(operands, 13);
    if (!dt || !weekday || dt->hour > 23 || dt->minute > 59 || dt->second > 59)
        return std::nullopt;
    // The weekday byte must equal the bit computed for the date, e.g. 0x04 for a Wednesday.
    if (*weekday != WeekdayBit(*dt))
        return std::nullopt;
    clock_ = std::string(operands);
    return std::string();
}

std::optional<std::string> PanelServices::zoneResistance(std::string_view operands,
                                                         PanelMemory& memory,
                                                         const PanelStatus& status) {
    if (operands.size() != 4)
        return std::nullopt;
    const auto zone = ParseHexByte(operands, 1);
    const auto value = ParseHexByte(operands, 3);
    // Zone 0 means every zone; zones above kZones (0x40) are refused.
    if (!zone || !value || *zone > kZones)
        return std::nullopt;
    const int first = *zone == 0 ? 1 : *zone;
    const int last = *zone == 0 ? kZones : *zone;
    for (int z = first; z <= last; ++z) {
        // A value code of 0 copies each zone's present measurement, e.g. 118 for zone 1 of a new
        // status; any other code is stored as given.
        const std::uint8_t reference = *value == 0 ? status.measurement(z) : *value;
        const std::size_t at =
            kZoneRecords + static_cast<std::size_t>(z - 1) * kZoneRecordSize + kZoneRecordSize - 1;
        memory.write(at, std::string(1, static_cast<char>(reference)));
    }
    return std::string();
}

void PanelServices::Enrol(PanelMemory& memory) {
    // The bench's detector announces itself at once: the receiver stores it in the first free
    // wireless record (type 01 and the ID's six bytes), so an enrolment changes the memory a
    // configuration write sends, as on a panel.
    constexpr std::size_t kRecordSize = 16;
    // Takes the first all-zero record; when none is free the loop ends and nothing is enrolled.
    for (std::size_t at = kWirelessRecords; at < kWirelessRecords + kWirelessRecordsSize;
         at += kRecordSize) {
        if (memory.read(at, kRecordSize) != std::string(kRecordSize, '\0'))
            continue;
        // The fourth ID byte is the list size before the push, so with the two bench detectors the
        // first enrolled detector has 02 there.
        const std::string id =
            "5A0E1D" + HexByte(static_cast<std::uint8_t>(detectors_.size())) + "0001";
        detectors_.push_back(id);
        // Type byte 01, six ID bytes and nine zeros make up the 16-byte record.
        memory.write(at, '\x01' + *HexToBytes(id) + std::string(kRecordSize - 7, '\0'));
        return;
    }
}

std::optional<std::string> PanelServices::wireless(std::string_view operands, PanelMemory& memory) {
    const auto sub = ParseHexByte(operands, 1);
    if (!sub)
        return std::nullopt;
    const std::string_view rest = operands.substr(2);
    switch (*sub) {
        case 0x01:
            if (!rest.empty())
                return std::nullopt;
            detectors_.clear();
            parameters_.clear();
            memory.write(kWirelessRecords, std::string(kWirelessRecordsSize, '\0'));
            break;
        case 0x02: {
            if (rest.size() != kDetectorIdLength || !IsHexText(rest))
                return std::nullopt;
            // The receiver acknowledges an ID it does not know as well: nothing to delete.
            std::erase(detectors_, std::string(rest));
            break;
        }
        case 0x03:
            if (!rest.empty())
                return std::nullopt;
            enrolling_ = true;
            Enrol(memory);
            break;
        case 0x04: {
            // The last four digits are sensitivity and 24-hour mode, so the ID keeps at least one
            // digit and at most twelve.
            if (rest.size() < 5 || rest.size() > kMaxParametersIdLength + 4 || !IsHexText(rest))
                return std::nullopt;
            // E.g. "0A0B0C0D0E0F0301" gives ID "0A0B0C0D0E0F", sensitivity 0x03 and mode 0x01; a
            // repeated ID replaces its earlier entry.
            const std::string id(rest.substr(0, rest.size() - 4));
            parameters_[id] = {*ParseHexByte(rest, rest.size() - 3),
                               *ParseHexByte(rest, rest.size() - 1)};
            break;
        }
        default:
            return std::nullopt;
    }
    // Each accepted sub-code is echoed as two hex digits, e.g. "03" after an enrolment.
    return HexByte(*sub);
}

}  // namespace quorin::sim
