#pragma once
// Group record (`RAM_GROUPES`, 16 bytes). The zones of a group live in the zone records (zone
// byte 3), not here.
//
//   byte 0   options: bit 0 `sCheckBox_GR_OnArm`, bit 1 `_ee_gr_EnDep`, bit 2 `_ee_gr_DepAND`,
//            bit 3 `_ee_gr_InStayDel`, bit 4 `_ee_gr_i_home`
//   byte 1   exit time, seconds               `sComboBox_GR_OUT`
//   byte 2   entry time, seconds              `sComboBox_GR_VHID`
//   byte 3   groups this group depends on, bit k = group k+1   `sCheckBox_DEP_GR_1` … `8`
// Bytes 4-15 are not set.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kGroupRecordBytes = 16;

struct GroupRecord {
    bool armAfterWrite = false;  // "Поставити на охор. після запису"
    bool dependent = false;      // "Залежна група"
    bool dependencyAnd = false;  // "Працює по AND (знято OR)": clear means OR
    bool entryDelayWhenPartial = false;  // "При частковій з затримкою на вхід"
    bool imHomeMode = false;             // "Режим "Я дома""
    std::uint8_t exitSeconds = 0;
    std::uint8_t entrySeconds = 0;
    std::uint8_t dependsOn = 0;
    bool operator==(const GroupRecord&) const = default;
};

Decoded<GroupRecord> DecodeGroup(std::string_view hex);
std::string Encode(const GroupRecord& group);

// Always empty: every field is a byte or a bit. Kept so that all record kinds check alike.
std::vector<RecordProblem> Check(const GroupRecord& group);

std::vector<FieldText> Describe(const GroupRecord& group, int index, Language lang);

}  // namespace quorin::config
