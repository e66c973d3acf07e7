#pragma once
// The record arrays of a configuration: every repeated entity (zone, group, user, output,
// notification recipient, wireless detector, expander, schedule), its names and the zone-wide
// masks, each record held as hex text exactly as the panel memory holds it. Names are held as
// 16 raw Windows-1251 characters (a name slot), not as hex.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quorin::config {

enum class ArrayId {
    RAM_GROUPES,
    RAM_GROUPES_TEXT,
    RAM_ZONES,
    RAM_ZONES_TEXT,
    RAM_OUTPUTS,
    RAM_OUT_EV_ON,
    RAM_OUT_EV_OFF,
    RAM_ZN_AND,
    RAM_USERS,
    RAM_USERS_TEXT,
    RAM_TUNES_PH,
    RAM_PHONES,
    RAM_PHONES_TEXT,
    RAM_WIRELESS,
    RAM_SENSORS_TEXT,
    RAM_EXT,
    RAM_TYPE_EXT,
    RAM_EXTENDERS_TEXT,
    RAM_SHEDULS,
};
inline constexpr std::size_t kArrayCount = 19;

inline constexpr int kNameSlotLength = 16;

struct ArrayInfo {
    ArrayId id;
    std::string_view name;  // also the key in configuration files
    int entries;
    int bytes;                       // record length in bytes; 0 for a name slot
    std::string_view defaultRecord;  // hex text; for names the prefix ("Zone ") before the number
    bool isName() const { return bytes == 0; }
};

std::span<const ArrayInfo> AllArrays();
const ArrayInfo& Info(ArrayId id);

// The default content of entry i (from 0): a record's default hex text, or for a name slot the
// prefix and the entry number from 1 followed by NUL characters up to 16.
std::string DefaultEntry(ArrayId id, int index);

}  // namespace quorin::config
