/*
 * Builds the unframed payloads of the one-shot service commands and holds the fixed lists whose
 * positions those payloads carry. Each builder checks list positions or date fields before it
 * builds anything. On bad input it returns nullopt or an empty string, never a partial payload.
 * Text typed by the user, such as detector IDs, counts and addresses, is appended as it stands.
 * The accessors hand out spans over the same constant tables that the builders index, so a window
 * position and the byte sent come from one array.
 */
#include "monitor/ServicePayloads.h"

#include <chrono>

#include "common/HexText.h"
#include "link/FrameCodec.h"

namespace quorin {

namespace {

// The window position is the index into this array, and ZoneResistancePayload sends the code of
// that entry, so reordering entries changes what the panel receives.
constexpr ResistanceValue kResistanceValues[] = {
    {"Поміряне", "Actual", 0x00, "actual"}, {"1 kOm", "1 kOm", 0x31, "1k"},
    {"2 kOm", "2 kOm", 0x49, "2k"},         {"2,2 kOm", "2,2 kOm", 0x4C, "2.2k"},
    {"3 kOm", "3 kOm", 0x58, "3k"},         {"3.2 kOm", "3.2 kOm", 0x5B, "3.2k"},
    {"5.1 kOm", "5.1 kOm", 0x6A, "5.1k"},   {"5.6 kOm", "5.6 kOm", 0x6D, "5.6k"},
};

// The first letter of "Сombi Protect" is the Cyrillic С, as the list has it.
constexpr DetectorTypeItem kDetectorTypes[] = {
    {"Motion Protect", DetectorType::Motion, "motion"},
    {"Door Protect", DetectorType::Door, "door"},
    {"Glass Protect", DetectorType::Glass, "glass"},
    {"Сombi Protect", DetectorType::Combi, "combi"},
};

// For the Motion, Door and Glass types the position itself is the byte sent, so these lists must
// keep this order.
constexpr std::string_view kSensitivityItems[] = {"low", "normal", "high"};
constexpr std::string_view kMode24Items[] = {"off", "on"};

// Unlike the plain lists, the byte sent is the code field. For example, position 4 sends 0x05:
// motion level 1 plus 4 times glass level 1.
constexpr CombiSensitivity kCombiSensitivities[] = {
    {"Motion=low, Glass=low", 0x00},       {"Motion=nornal, Glass=low", 0x01},
    {"Motion=high, Glass=low", 0x02},      {"Motion=low, Glass=normal", 0x04},
    {"Motion=nornal, Glass=normal", 0x05}, {"Motion=high, Glass=normal", 0x06},
    {"Motion=low, Glass=high", 0x08},      {"Motion=nornal, Glass=high", 0x09},
    {"Motion=high, Glass=high", 0x0A},     {"Motion=off, Glass=min", 0x10},
    {"Motion=off, Glass=normal", 0x14},    {"Motion=off, Glass=max", 0x18},
};

// Position bit 0: 24-hour motion, bit 1: glass, bit 2: 24-hour glass.
constexpr std::string_view kCombiMode24Items[] = {
    "24 Motion=off, Glass=off, 24 Glass=off", "24 Motion=on, Glass=off, 24 Glass=off",
    "24 Motion=off, Glass=on, 24 Glass=off",  "24 Motion=on, Glass=on, 24 Glass=off",
    "24 Motion=off, Glass=off, 24 Glass=on",  "24 Motion=on, Glass=off, 24 Glass=on",
    "24 Motion=off, Glass=on, 24 Glass=on",   "24 Motion=on, Glass=on, 24 Glass=on",
};

// True only for 0 <= position < list.size(). Every table lookup below is guarded by it, so an
// out-of-range combo position yields nullopt instead of reading past the array.
template <class T>
bool InList(std::span<const T> list, int position) {
    return position >= 0 && static_cast<std::size_t>(position) < list.size();
}

}  // namespace

std::string WeekdayByte(int year, int month, int day) {
    using namespace std::chrono;
    // The range checks come before the casts to unsigned, so a negative month or day cannot wrap
    // into a large value. ok() below then rejects days the month lacks, such as 30 February.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    const year_month_day date{std::chrono::year(year),
                              std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok())
        return {};
    // ISO numbering: Monday 1 ... Sunday 7; Monday is bit 0.
    const unsigned iso = weekday(sys_days(date)).iso_encoding();
    // Example: a Sunday has ISO code 7, so the bit is 1 << 6 = 0x40 and the text is "40". A Monday
    // gives 1 << 0, which is "01".
    return HexByte(static_cast<std::uint8_t>(1u << (iso - 1)));
}

std::optional<std::string> ClockPayload(const DateTime& now) {
    const std::string weekday = WeekdayByte(now.year, now.month, now.day);
    // An empty weekday already covers an impossible year, month or day, so only the time fields
    // need their own checks. A second of 60 is refused too.
    if (weekday.empty() || now.hour < 0 || now.hour > 23 || now.minute < 0 || now.minute > 59 ||
        now.second < 0 || now.second > 59) {
        return std::nullopt;
    }
    return "004F" + EncodeDateTime(now) + weekday;
}

std::string ZoneListItem(int position, Language lang) {
    // Position 0 gives the all-zones text in the chosen language, 1 to 64 give the zone number in
    // decimal, and any other position gives an empty string.
    if (position == 0)
        return std::string(Pick(lang, "ВСІ зони", "All zones"));
    if (position > 0 && position < kZoneListSize)
        return std::to_string(position);
    return {};
}

std::span<const ResistanceValue> ResistanceValues() {
    return kResistanceValues;
}

std::optional<std::string> ZoneResistancePayload(int zonePosition, int valuePosition) {
    if (zonePosition < 0 || zonePosition >= kZoneListSize ||
        !InList(ResistanceValues(), valuePosition)) {
        return std::nullopt;
    }
    // Example: zone position 5 with value position 1 gives "003E" + "05" + "31". Position 0 sends
    // zone byte 00, which stands for all zones.
    return "003E" + HexByte(static_cast<std::uint8_t>(zonePosition)) +
           HexByte(kResistanceValues[valuePosition].code);
}

bool DetectorIdRefused(std::string_view id) {
    // substr clamps to the ID's length, so an ID shorter than four characters, including an empty
    // one, is not refused here.
    return id.substr(0, 4) == "0000";
}

std::string DeleteDetectorPayload(std::string_view id) {
    // No length or hex check is made. The ID goes out exactly as typed, and refusing "0000" IDs is
    // left to DetectorIdRefused.
    return "004E02" + std::string(id);
}

std::span<const DetectorTypeItem> DetectorTypes() {
    return kDetectorTypes;
}

std::span<const std::string_view> SensitivityItems() {
    return kSensitivityItems;
}

std::span<const std::string_view> Mode24Items() {
    return kMode24Items;
}

std::span<const CombiSensitivity> CombiSensitivities() {
    return kCombiSensitivities;
}

std::span<const std::string_view> CombiMode24Items() {
    return kCombiMode24Items;
}

std::optional<std::uint8_t> DetectorSensitivityByte(DetectorType type, int position) {
    if (type == DetectorType::Combi) {
        if (!InList(CombiSensitivities(), position))
            return std::nullopt;
        return kCombiSensitivities[position].code;
    }
    if (!InList(SensitivityItems(), position))
        return std::nullopt;
    // Motion, Door and Glass share the three-item list, so their byte is 0, 1 or 2.
    return static_cast<std::uint8_t>(position);
}

std::optional<std::uint8_t> DetectorMode24Byte(DetectorType type, int position) {
    // Combi takes the eight-item list, whose position packs three flags. The other types take the
    // two-item off/on list. In both cases the position is the byte.
    const auto list = type == DetectorType::Combi ? CombiMode24Items() : Mode24Items();
    if (!InList(list, position))
        return std::nullopt;
    return static_cast<std::uint8_t>(position);
}

std::optional<std::string> DetectorParametersPayload(const DetectorParameters& parameters) {
    const auto sensitivity = DetectorSensitivityByte(parameters.type, parameters.sensitivity);
    const auto mode24 = DetectorMode24Byte(parameters.type, parameters.mode24);
    // Both bytes are computed before either is checked, and a bad position in either list stops
    // the whole payload.
    if (!sensitivity || !mode24)
        return std::nullopt;
    // Example: a Combi detector with sensitivity position 4 and 24-hour position 3 appends "05"
    // and then "03" after the typed ID.
    return "004E04" + parameters.id + HexByte(*sensitivity) + HexByte(*mode24);
}

std::string ServiceReadPayload(std::string_view count, std::string_view address) {
    // Neither field is validated or padded here; whatever was typed goes straight into the
    // payload.
    return "000A" + std::string(count) + std::string(address);
}

std::string ServiceWritePayload(std::string_view address, std::string_view data) {
    return "000B" + std::string(address) + std::string(data);
}

std::string ServiceReadData(std::string_view answer) {
    return std::string(AnswerData(answer));
}

}  // namespace quorin
