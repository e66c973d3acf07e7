/*
 * Decodes the panel's 144-byte status block into the texts and values of the monitoring page.
 * StatusBlockFromAnswer first cuts the block out of an answer. DecodeStatusBlock then reads fixed
 * byte offsets and builds each label, taking each zone's reference measurement from the zone
 * records passed alongside. Group and zone state bytes go through ordered bit tables in which the
 * last set bit wins. SeverityOfState reads the resulting words back to choose a label's colour.
 */
#include "monitor/StatusBlock.h"

#include "common/HexText.h"

namespace quorin {

namespace {

// Where each part of the block lies.
constexpr std::size_t kVoltageAt = 0;
constexpr std::size_t kBatteryAt = 1;
constexpr std::size_t kModemAt = 2;
constexpr std::size_t kEventsAt = 4;
constexpr std::size_t kOutputsAt = 5;
constexpr std::size_t kGroupsAt = 6;
constexpr std::size_t kMeasurementsAt = 14;
constexpr std::size_t kFaultsHighAt = 78;  // faults 09-12
constexpr std::size_t kFaultsLowAt = 79;   // faults 01-08
constexpr std::size_t kZoneStatesAt = 80;

// One unit of the voltage byte, in millivolts.
constexpr int kVoltageStepMillivolts = 68;
// A charge nibble above this cannot be a percentage, so it leaves the battery field empty.
constexpr int kBatteryFull = 10;  // tens of percent

// The reference measurement: characters 31-32 of a zone record.
constexpr std::size_t kReferenceAt = 31;

struct Fault {
    std::string_view name;
    std::string_view whenSet;  // "FAULT" or "ALARM"
};

// Labels 01..12: byte 79 bits 0-7, then byte 78 bits 0-3.
constexpr Fault kFaults[kMonitorFaults] = {
    {"Main power", "FAULT"}, {"BAT", "FAULT"},        {"Siren", "FAULT"},
    {"CMS", "FAULT"},        {"Extender", "FAULT"},   {"Reader", "FAULT"},
    {"Tamper", "ALARM"},     {"Tamp.Keyb", "ALARM"},  {"Tamp.Sens.", "ALARM"},
    {"BAT sens.", "FAULT"},  {"Sys. power", "FAULT"}, {"Memory", "FAULT"},
};

constexpr std::string_view kOutputCaptions[kMonitorOutputs] = {
    "1. BELL (S1)",   "2. PG1 (S2)",   "3. PG2 (DET)",  "4. PG3 (FLT)",
    "5. RELAY (PG1)", "6. PGM6 (PG2)", "7. PGM7 (LED)", "8. PGM8",
};

struct StateBit {
    std::uint8_t mask;
    std::string_view text;
};

// In the order they are applied: a later set bit overwrites an earlier one.
constexpr StateBit kGroupStates[] = {
    {0x80, " - Not Ready"}, {0x02, " - Exit"},  {0x04, " - Arm"},
    {0x08, " - Entry"},     {0x10, " - ALARM"},
};
// Order matters here: ALARM comes last, so it overrides every other bit. For example, state 0x05
// (Arm and ALARM) reads " - ALARM", and 0x11 reads " - Fault Short".
constexpr StateBit kZoneStates[] = {
    {0x01, " - Arm"},         {0x10, " - Fault Short"},
    {0x20, " - Fault Break"}, {0x40, " - Fault Resistance"},
    {0x02, " - Entry"},       {0x08, " - Manage"},
    {0x04, " - ALARM"},
};

// Walks the table in order and keeps the text of the last entry whose mask is set, returning
// initial when none is set. The table's order therefore acts as the priority.
std::string_view LastSet(std::uint8_t state, std::span<const StateBit> bits,
                         std::string_view initial) {
    std::string_view text = initial;
    for (const StateBit& bit : bits) {
        if ((state & bit.mask) != 0)
            text = bit.text;
    }
    return text;
}

// The block is raw bytes held in chars. The cast keeps values of 0x80 and above from turning
// negative before they are shifted or masked.
std::uint8_t At(std::string_view block, std::size_t index) {
    return static_cast<std::uint8_t>(block[index]);
}

std::string TwoDigits(int n) {
    // Pads 0 to 9 with a leading zero, so labels read 01 to 64.
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// "%2.1f" of byte * 0.068 without the C library, whose decimal point follows the locale. The
// product never ends in exactly 0.05, so rounding half up is the same as printf's rounding.
std::string Voltage(std::uint8_t raw, char decimalSeparator) {
    // Works in whole tenths of a volt. Raw 200 gives 200 * 68 = 13600 mV; adding 50 gives 13650;
    // dividing by 100 gives 136 tenths, shown as 13.6 with the given separator.
    const int tenths = (raw * kVoltageStepMillivolts + 50) / 100;
    return std::to_string(tenths / 10) + decimalSeparator + std::to_string(tenths % 10);
}

}  // namespace

std::optional<std::string_view> StatusBlockFromAnswer(std::string_view answer) {
    // A 154-character answer loses its first 10 characters. The returned view points into answer,
    // so the answer must outlive it.
    if (answer.size() == kStatusAnswerSize)
        return answer.substr(kStatusAnswerSize - kStatusBlockSize);
    if (answer.size() == kStatusBlockSize)
        return answer;
    return std::nullopt;
}

std::string GroupStateText(int group, std::uint8_t state) {
    const std::string number = std::to_string(group);
    // Bit 0 marks the group as in use; without it, the other bits are ignored. With it, 0x85 gives
    // Arm over Not Ready ("1 - Arm"), and 0x01 alone gives "1 - DisArm".
    if ((state & 0x01) == 0)
        return number + " - not used";
    return number + std::string(LastSet(state, kGroupStates, " - DisArm"));
}

std::string ZoneStateText(std::uint8_t state) {
    return std::string(LastSet(state, kZoneStates, " - DisArm"));
}

std::string ZoneReferenceText(std::string_view zoneRecordHex) {
    // When the two characters at 31 cannot be read as a hex byte, the nullopt becomes "?".
    const auto reference = ParseHexByte(zoneRecordHex, kReferenceAt);
    return reference ? std::to_string(*reference) : "?";
}

std::string FaultText(int fault, bool set) {
    // Out-of-range fault numbers give an empty string instead of indexing past kFaults. Example:
    // fault 7 set gives "07 - Tamper: ALARM", and clear gives "07 - Tamper: norm".
    if (fault < 1 || fault > kMonitorFaults)
        return {};
    const Fault& f = kFaults[fault - 1];
    return TwoDigits(fault) + " - " + std::string(f.name) + ": " +
           std::string(set ? f.whenSet : "norm");
}

std::span<const std::string_view> OutputCaptions() {
    return kOutputCaptions;
}

std::optional<MonitorSnapshot> DecodeStatusBlock(std::string_view block,
                                                 std::span<const std::string> zoneRecords,
                                                 char decimalSeparator) {
    // This size check keeps every At call below inside the block; the highest offset read is 80 +
    // 63 = 143.
    if (block.size() != kStatusBlockSize)
        return std::nullopt;
    MonitorSnapshot s;
    s.voltage = "Uin=" + Voltage(At(block, kVoltageAt), decimalSeparator) + "V";
    // Only the low nibble is the charge. A nibble of 7 gives "BAT=70%".
    if (const int charge = At(block, kBatteryAt) & 0x0F; charge <= kBatteryFull)
        s.battery = "BAT=" + std::to_string(charge * 10) + "%";

    const std::uint8_t modem = At(block, kModemAt);
    // The high nibble is the signal level, and it also decides registration: any nonzero level
    // counts as registered.
    const int signal = modem >> 4;
    s.sim = (modem & 0x01) != 0 ? "Вибрана SIM: 2" : "Вибрана SIM: 1";
    s.gprs = (modem & 0x04) != 0 ? "GPRS: відкрито" : "GPRS: закрито";
    s.signal = "Сигнал: " + std::to_string(signal) + " з 4";
    s.registration = signal != 0 ? "Реєстрація: є" : "Реєстрація: нема";
    s.eventsWaiting = "Подій для передачі: " + std::to_string(At(block, kEventsAt));
    // These numeric fields repeat what the texts above encode, so a window can rebuild the texts
    // in its own language without decoding the block again.
    s.selectedSim = (modem & 0x01) != 0 ? 2 : 1;
    s.gprsOpen = (modem & 0x04) != 0;
    s.signalLevel = signal;
    s.waitingCount = At(block, kEventsAt);

    const std::uint8_t outputs = At(block, kOutputsAt);
    for (int k = 0; k < kMonitorOutputs; ++k)
        s.outputs[static_cast<std::size_t>(k)] = ((outputs >> k) & 0x01) != 0;
    for (int g = 1; g <= kMonitorGroups; ++g) {
        const auto index = static_cast<std::size_t>(g - 1);
        s.groups[index] = GroupStateText(g, At(block, kGroupsAt + index));
    }
    const std::uint8_t low = At(block, kFaultsLowAt);
    const std::uint8_t high = At(block, kFaultsHighAt);
    for (int f = 1; f <= kMonitorFaults; ++f) {
        // Faults 1 to 8 take bits 0 to 7 of byte 79, and faults 9 to 12 take bits 0 to 3 of byte
        // 78. Fault 10, for example, is bit 1 of byte 78.
        const bool set = f <= 8 ? ((low >> (f - 1)) & 0x01) != 0 : ((high >> (f - 9)) & 0x01) != 0;
        s.faults[static_cast<std::size_t>(f - 1)] = FaultText(f, set);
    }
    for (int z = 1; z <= kMonitorZones; ++z) {
        const auto index = static_cast<std::size_t>(z - 1);
        const std::uint8_t present = At(block, kMeasurementsAt + index);
        // zoneRecords may hold fewer than 64 records; a missing record only puts "?" in that
        // zone's reference.
        const std::string reference =
            index < zoneRecords.size() ? ZoneReferenceText(zoneRecords[index]) : "?";
        s.measurements[index] = present;
        // Example: zone 5, armed, with present measurement 123 and reference byte 0x7B, gives "05
        // - Arm (123/123)".
        s.zones[index] = TwoDigits(z) + ZoneStateText(At(block, kZoneStatesAt + index)) + " (" +
                         std::to_string(present) + "/" + reference + ")";
    }
    return s;
}

StateSeverity SeverityOfState(std::string_view label) {
    // The words of the tables above: "ALARM" for alarms and tampers, "FAULT" for the fault
    // labels, "Fault ..." for a zone's loop faults.
    if (label.find("ALARM") != std::string_view::npos)
        return StateSeverity::Alarm;
    // This is reached only when no ALARM was found, so ALARM outranks a fault in the same label.
    // The search is case-sensitive, which is why both spellings are tested; "norm", "DisArm" and
    // "Not Ready" fall through to Normal.
    if (label.find("FAULT") != std::string_view::npos ||
        label.find("Fault") != std::string_view::npos)
        return StateSeverity::Fault;
    return StateSeverity::Normal;
}

}  // namespace quorin
