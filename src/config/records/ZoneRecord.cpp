/*
 * Converts the 16-byte zone record between hex text and ZoneRecord, checks its values against the
 * lists, and offers the edits the zone page makes. DecodeZone reads every field, byte 15 included,
 * and then appends Check's list problems. Encode writes every field except adcNorm. WithAlgorithm
 * and the algorithm helpers go through ValueTables, because the stored algorithm code and its list
 * position differ. ToggleZoneInGroup edits the hex text directly, so it keeps every byte, byte 15
 * included.
 */
#include "config/records/ZoneRecord.h"

#include "common/HexText.h"
#include "config/records/ValueTables.h"

namespace quorin::config {

namespace {

constexpr std::string_view kType = "sComboBox_TY_SH";
constexpr std::string_view kChannel = "sComboBox_PLACE_ZN";
constexpr std::string_view kAlgorithm = "sComboBox_AlgoritmZone";
constexpr std::string_view kGroups = "sCheckBox_GR_1..8";
constexpr std::string_view kAlarm = "sEdit_CID_TREVOGA";
constexpr std::string_view kRestore = "sEdit_CID_RESTORE";
constexpr std::string_view kTourMinutes = "sComboBox_KNS_M";
constexpr std::string_view kTourSeconds = "sComboBox_KNS_S";
constexpr std::string_view kAdc = "LblChAdc";

// One-based hex character positions: byte 5 starts at 2·5+1 = 11 and byte 7 at 15, and each code
// spans four characters, which is two bytes.
constexpr int kAlarmPos = 11;
constexpr int kRestorePos = 15;
constexpr int kCodeWidth = 4;

}  // namespace

Decoded<ZoneRecord> DecodeZone(std::string_view hex) {
    Decoded<ZoneRecord> result;
    RecordReader in(hex, kZoneRecordBytes, result.problems);
    ZoneRecord& z = result.fields;
    z.circuitType = in.Byte(0, kType);
    z.channel = in.Byte(1, kChannel);
    z.algorithmCode = in.Byte(2, kAlgorithm);
    z.groups = in.Byte(3, kGroups);
    z.alarmCode = in.Chars(kAlarmPos, kCodeWidth, kAlarm);
    z.restoreCode = in.Chars(kRestorePos, kCodeWidth, kRestore);
    z.tourCheckInMinutes = in.Byte(9, kTourMinutes);
    z.tourWarningSeconds = in.Byte(10, kTourSeconds);
    // Byte 15 is decoded for display only and is never passed to the writer below.
    z.adcNorm = in.Byte(15, kAdc);
    in.Finish();
    AddListProblems(result.problems, Check(z));
    return result;
}

// adcNorm is not written, so encoding a decoded record does not carry byte 15 back.
std::string Encode(const ZoneRecord& zone) {
    RecordWriter out(kZoneRecordBytes);
    out.Byte(0, zone.circuitType);
    out.Byte(1, zone.channel);
    out.Byte(2, zone.algorithmCode);
    out.Byte(3, zone.groups);
    out.Chars(kAlarmPos, zone.alarmCode, kCodeWidth);
    out.Chars(kRestorePos, zone.restoreCode, kCodeWidth);
    out.Byte(9, zone.tourCheckInMinutes);
    out.Byte(10, zone.tourWarningSeconds);
    return out.Text();
}

std::vector<RecordProblem> Check(const ZoneRecord& zone) {
    std::vector<RecordProblem> problems;
    if (!ItemText(ValueList::CircuitType, zone.circuitType, Language::Ukrainian))
        problems.push_back({ProblemKind::NotInList, kType, 1});
    // The code itself is looked up, not its list position, because the two differ.
    if (!AlgorithmByCode(zone.algorithmCode))
        problems.push_back({ProblemKind::NotInList, kAlgorithm, 5});
    CheckTyped(zone.alarmCode, kCodeWidth, kAlarmPos, kAlarm, problems);
    CheckTyped(zone.restoreCode, kCodeWidth, kRestorePos, kRestore, problems);
    return problems;
}

ZoneRecord AsShownOnPage(ZoneRecord zone, int index) {
    zone.channel = static_cast<std::uint8_t>(ShownNumber(zone.channel, index));
    return zone;
}

// Both event codes are overwritten with the algorithm's defaults, so any codes typed before are
// lost. An unknown position leaves the zone unchanged.
ZoneRecord WithAlgorithm(ZoneRecord zone, int position) {
    if (const ZoneAlgorithm* algorithm = AlgorithmAtPosition(position)) {
        zone.algorithmCode = algorithm->code;
        zone.alarmCode = algorithm->alarmCode;
        zone.restoreCode = algorithm->restoreCode;
    }
    return zone;
}

std::optional<int> AlgorithmPosition(std::uint8_t code) {
    if (const ZoneAlgorithm* algorithm = AlgorithmByCode(code))
        return algorithm->position;
    return std::nullopt;
}

std::string AlgorithmMessage(std::uint8_t code) {
    return "Algorithm = " + HexByte(code);
}

std::string AlgorithmText(std::uint8_t code, Language lang) {
    if (const ZoneAlgorithm* algorithm = AlgorithmByCode(code))
        return std::string(Pick(lang, algorithm->uk, algorithm->en));
    return AlgorithmMessage(code);
}

std::string AdcNormText(std::uint8_t value) {
    return "ADC norm: " + std::to_string(value);
}

// For a code with no position, the optional is nullopt and compares unequal to both 7 and 8, so
// the result is false.
bool UsesGuardTour(std::uint8_t algorithmCode) {
    const auto position = AlgorithmPosition(algorithmCode);
    return position == 7 || position == 8;
}

std::vector<FieldText> Describe(const ZoneRecord& zone, int index, Language lang) {
    return {
        {kType, ValueText(ValueList::CircuitType, zone.circuitType, lang)},
        {kChannel, std::to_string(ShownNumber(zone.channel, index))},
        {kAlgorithm, AlgorithmText(zone.algorithmCode, lang)},
        {kGroups, MaskText(zone.groups, 8)},
        {kAlarm, zone.alarmCode},
        {kRestore, zone.restoreCode},
        {kTourMinutes, std::to_string(zone.tourCheckInMinutes)},
        {kTourSeconds, std::to_string(zone.tourWarningSeconds)},
        {kAdc, AdcNormText(zone.adcNorm)},
    };
}

// Character 7 is the one-based start of byte 3. The byte is parsed before the group range is
// tested, and either failure gives nullopt; for example, group 2 XORs the byte with 04.
std::optional<std::string> ToggleZoneInGroup(std::string_view zoneHex, int group) {
    constexpr std::size_t kGroupsPos = 7;
    const auto groups = ParseHexByte(zoneHex, kGroupsPos);
    if (!groups || group < 0 || group > 7)
        return std::nullopt;
    std::string toggled(zoneHex);
    toggled.replace(kGroupsPos - 1, 2, HexByte(static_cast<std::uint8_t>(*groups ^ (1u << group))));
    return toggled;
}

}  // namespace quorin::config
