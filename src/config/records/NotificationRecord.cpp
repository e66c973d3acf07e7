/*
 * Maps the 16-byte notification record to NotificationRecord and back. The type and the three
 * group masks are single bytes. Eight consecutive bytes are packed into one 64-bit zone mask, and
 * one byte holds the service events. Decoding ends with the type's list check. Describe turns each
 * mask into mask text of 8 or 64 positions.
 */
#include "config/records/NotificationRecord.h"

#include "config/records/ValueTables.h"

namespace quorin::config {

namespace {

constexpr std::string_view kType = "EeAdr_PH_USER";
constexpr std::string_view kGroupAlarms = "sCheckBox_ALGR_1..8";
constexpr std::string_view kArmingLeft = "sCheckBox_GRPOP_1..8";
constexpr std::string_view kArmingRight = "sCheckBox_GRP_1..8";
constexpr std::string_view kZones = "sCheckBox_ZP_1..64";
constexpr std::string_view kService = "sCheckBox_SPP_1..8";

// The zone alarms start at byte 5 and take eight bytes, one byte for each block of eight zones.
constexpr int kZoneByte = 5;
constexpr int kZoneBytes = 8;

}  // namespace

Decoded<NotificationRecord> DecodeNotification(std::string_view hex) {
    Decoded<NotificationRecord> result;
    RecordReader in(hex, kNotificationRecordBytes, result.problems);
    NotificationRecord& n = result.fields;
    n.type = in.Byte(0, kType);
    n.groupAlarms = in.Byte(2, kGroupAlarms);
    n.armingLeft = in.Byte(3, kArmingLeft);
    n.armingRight = in.Byte(4, kArmingRight);
    for (int k = 0; k < kZoneBytes; ++k)
        n.zoneAlarms |= std::uint64_t{in.Byte(kZoneByte + k, kZones)} << (8 * k);
    n.serviceEvents = in.Byte(13, kService);
    in.Finish();
    AddListProblems(result.problems, Check(n));
    return result;
}

std::string Encode(const NotificationRecord& notification) {
    RecordWriter out(kNotificationRecordBytes);
    out.Byte(0, notification.type);
    out.Byte(2, notification.groupAlarms);
    out.Byte(3, notification.armingLeft);
    out.Byte(4, notification.armingRight);
    for (int k = 0; k < kZoneBytes; ++k)
        out.Byte(kZoneByte + k, static_cast<std::uint8_t>(notification.zoneAlarms >> (8 * k)));
    out.Byte(13, notification.serviceEvents);
    return out.Text();
}

std::vector<RecordProblem> Check(const NotificationRecord& notification) {
    std::vector<RecordProblem> problems;
    // As for the other record kinds, the Ukrainian list only answers whether the type has an item.
    // A type without one is NotInList at position 1.
    if (!ItemText(ValueList::NotificationType, notification.type, Language::Ukrainian))
        problems.push_back({ProblemKind::NotInList, kType, 1});
    return problems;
}

std::vector<FieldText> Describe(const NotificationRecord& notification, int, Language lang) {
    return {
        {kType, ValueText(ValueList::NotificationType, notification.type, lang)},
        {kGroupAlarms, MaskText(notification.groupAlarms, 8)},
        {kArmingLeft, MaskText(notification.armingLeft, 8)},
        {kArmingRight, MaskText(notification.armingRight, 8)},
        {kZones, MaskText(notification.zoneAlarms, 64)},
        {kService, MaskText(notification.serviceEvents, 8)},
    };
}

}  // namespace quorin::config
