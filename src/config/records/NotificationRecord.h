#pragma once
// Notification record (`RAM_TUNES_PH`, 16 bytes; recipient n is entry n-1).
//
//   byte 0       notification type 0-4                      `EeAdr_PH_USER`
//   byte 2       group alarms, bit k = group k+1            `sCheckBox_ALGR_1` … `8`
//   byte 3       arming/disarming, left column              `sCheckBox_GRPOP_1` … `8`
//   byte 4       arming/disarming, right column             `sCheckBox_GRP_1` … `8`
//   bytes 5-12   zone alarms, zone z in byte 5+(z-1)/8, bit (z-1)%8   `sCheckBox_ZP_1` … `64`
//   byte 13      service events: bit 0 mains, bit 1 tamper, bit 2 fault, bits 3-7 uncaptioned
//                                                           `sCheckBox_SPP_1` … `8`
// Bytes 1, 14 and 15 are not set. The two arming columns and the uncaptioned service bits are
// carried to the panel as they are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kNotificationRecordBytes = 16;

struct NotificationRecord {
    std::uint8_t type = 0;
    std::uint8_t groupAlarms = 0;
    std::uint8_t armingLeft = 0;
    std::uint8_t armingRight = 0;
    std::uint64_t zoneAlarms = 0;  // bit z-1 = zone z
    std::uint8_t serviceEvents = 0;
    bool operator==(const NotificationRecord&) const = default;
};

Decoded<NotificationRecord> DecodeNotification(std::string_view hex);
std::string Encode(const NotificationRecord& notification);
std::vector<RecordProblem> Check(const NotificationRecord& notification);

std::vector<FieldText> Describe(const NotificationRecord& notification, int index, Language lang);

}  // namespace quorin::config
