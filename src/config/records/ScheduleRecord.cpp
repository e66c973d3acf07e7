/*
 * Decodes, encodes and checks the schedule record, and converts the hour and minute between their
 * stored bytes and the page's edit text. The decode and the encode mirror each other: the flags
 * byte, the days byte cut to seven bits, the hour and minute as plain bytes, and the event code as
 * four characters from position 9. Check covers only the typed event code. AsShownOnPage runs the
 * hour and the minute through TimeText and TimeFromEdit, giving what a store of the page would
 * keep.
 */
#include "config/records/ScheduleRecord.h"

namespace quorin::config {

namespace {

// Control names that problems and Describe carry; the field of a problem selects the page that
// shows it.
constexpr std::string_view kFlags = "Ss_bit_On";
constexpr std::string_view kDays = "sCheckBox_SHED_0..6";
constexpr std::string_view kHour = "AdvEdit_SHE_HOU";
constexpr std::string_view kMinute = "AdvEdit_SHE_MIN";
constexpr std::string_view kEvent = "sEdit_EvShedul";

constexpr std::uint8_t kWeek = 0x7F;  // seven day check boxes; bit 7 has none
// Position 9 is the first character of byte 4, and four characters cover bytes 4-5.
constexpr int kEventPos = 9;
constexpr int kEventWidth = 4;

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte letter
    // counts once.
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

Decoded<ScheduleRecord> DecodeSchedule(std::string_view hex) {
    Decoded<ScheduleRecord> result;
    RecordReader in(hex, kScheduleRecordBytes, result.problems);
    ScheduleRecord& s = result.fields;
    // Flag bits above bit 1 are ignored.
    const std::uint8_t flags = in.Byte(0, kFlags);
    s.enabled = Bit(flags, 0);
    s.skipDuringAirRaidAlert = Bit(flags, 1);
    // A stored 0xFF gives 0x7F, because bit 7 is dropped.
    s.days = static_cast<std::uint8_t>(in.Byte(1, kDays) & kWeek);
    // The hour and minute are taken with no range check; any byte value is kept.
    s.hour = in.Byte(2, kHour);
    s.minute = in.Byte(3, kMinute);
    s.eventCode = in.Chars(kEventPos, kEventWidth, kEvent);
    // Finish runs after every read, so non-hex characters in the unset bytes 6-7 are reported.
    in.Finish();
    return result;
}

std::string Encode(const ScheduleRecord& schedule) {
    RecordWriter out(kScheduleRecordBytes);
    out.Bit(0, 0, schedule.enabled);
    out.Bit(0, 1, schedule.skipDuringAirRaidAlert);
    out.Byte(1, static_cast<std::uint8_t>(schedule.days & kWeek));
    out.Byte(2, schedule.hour);
    out.Byte(3, schedule.minute);
    // A shorter code leaves the rest "0", so "14" is stored as "1400"; a longer one is cut at four
    // characters.
    out.Chars(kEventPos, schedule.eventCode, kEventWidth);
    return out.Text();
}

std::vector<RecordProblem> Check(const ScheduleRecord& schedule) {
    std::vector<RecordProblem> problems;
    CheckTyped(schedule.eventCode, kEventWidth, kEventPos, kEvent, problems);
    return problems;
}

std::string TimeText(std::uint8_t value) {
    // Only one-digit values are padded; 123 stays "123".
    std::string text = std::to_string(value);
    if (text.size() < 2)
        text.insert(0, 1, '0');
    return text;
}

std::optional<std::uint8_t> TimeFromEdit(std::string_view text) {
    // The character count is tested first, so "abc" gives 0 rather than failing. Two characters
    // where one is a multi-byte letter, such as "7ю", pass this test but fail the byte-size test
    // below.
    if (Utf8Length(text) != 2)
        return std::uint8_t{0};
    if (text.size() != 2 || !IsDecimal(text[0]) || !IsDecimal(text[1]))
        return std::nullopt;
    return static_cast<std::uint8_t>(10 * (text[0] - '0') + (text[1] - '0'));
}

ScheduleRecord AsShownOnPage(ScheduleRecord schedule) {
    // TimeText gives decimal digits only, so the conversion always takes a value.
    schedule.hour = TimeFromEdit(TimeText(schedule.hour)).value_or(0);
    schedule.minute = TimeFromEdit(TimeText(schedule.minute)).value_or(0);
    return schedule;
}

// The index and language are not used. Days print as numbers from 1, so Monday plus Sunday gives
// "1, 7".
std::vector<FieldText> Describe(const ScheduleRecord& schedule, int, Language) {
    return {
        {kFlags, FlagText(schedule.enabled)},
        {"Ss_bit_Zephyra", FlagText(schedule.skipDuringAirRaidAlert)},
        {kDays, MaskText(schedule.days, 7)},
        {kHour, TimeText(schedule.hour)},
        {kMinute, TimeText(schedule.minute)},
        {kEvent, schedule.eventCode},
    };
}

}  // namespace quorin::config
