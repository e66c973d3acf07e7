/*
 * Holds the fixed table of record arrays and answers lookups into it. Info indexes the table by
 * the enum's numeric value, so the rows must stay in ArrayId order. The static_assert checks only
 * the row count, not each row's position. DefaultEntry builds an entry's first content from its
 * row.
 */
#include "RecordArrays.h"

namespace quorin::config {

namespace {

constexpr std::string_view kZeros32 = "00000000000000000000000000000000";
constexpr std::string_view kZeros16 = "0000000000000000";

constexpr ArrayInfo kArrays[] = {
    {ArrayId::RAM_GROUPES, "RAM_GROUPES", 8, 16, kZeros32},
    {ArrayId::RAM_GROUPES_TEXT, "RAM_GROUPES_TEXT", 8, 0, "Group "},
    {ArrayId::RAM_ZONES, "RAM_ZONES", 64, 16, "00000000001130313000000000000000"},
    {ArrayId::RAM_ZONES_TEXT, "RAM_ZONES_TEXT", 64, 0, "Zone "},
    {ArrayId::RAM_OUTPUTS, "RAM_OUTPUTS", 8, 16, kZeros32},
    {ArrayId::RAM_OUT_EV_ON, "RAM_OUT_EV_ON", 1, 16, kZeros32},
    {ArrayId::RAM_OUT_EV_OFF, "RAM_OUT_EV_OFF", 1, 16, kZeros32},
    {ArrayId::RAM_ZN_AND, "RAM_ZN_AND", 1, 8, kZeros16},
    {ArrayId::RAM_USERS, "RAM_USERS", 64, 16, kZeros32},
    {ArrayId::RAM_USERS_TEXT, "RAM_USERS_TEXT", 64, 0, "User "},
    {ArrayId::RAM_TUNES_PH, "RAM_TUNES_PH", 8, 16, kZeros32},
    {ArrayId::RAM_PHONES, "RAM_PHONES", 8, 16, kZeros32},
    {ArrayId::RAM_PHONES_TEXT, "RAM_PHONES_TEXT", 8, 0, "Name "},
    {ArrayId::RAM_WIRELESS, "RAM_WIRELESS", 64, 16, kZeros32},
    {ArrayId::RAM_SENSORS_TEXT, "RAM_SENSORS_TEXT", 64, 0, "Sensor "},
    {ArrayId::RAM_EXT, "RAM_EXT", 7, 1, "00"},
    {ArrayId::RAM_TYPE_EXT, "RAM_TYPE_EXT", 7, 1, "00"},
    {ArrayId::RAM_EXTENDERS_TEXT, "RAM_EXTENDERS_TEXT", 7, 0, "Extender "},
    {ArrayId::RAM_SHEDULS, "RAM_SHEDULS", 24, 8, "0000000014120000"},
};
// A row added to or missing from the table fails here, but two swapped rows still compile.
static_assert(std::size(kArrays) == kArrayCount);

}  // namespace

std::span<const ArrayInfo> AllArrays() {
    return kArrays;
}

const ArrayInfo& Info(ArrayId id) {
    return kArrays[static_cast<std::size_t>(id)];
}

std::string DefaultEntry(ArrayId id, int index) {
    const ArrayInfo& info = Info(id);
    if (!info.isName())
        return std::string(info.defaultRecord);
    // DefaultEntry(RAM_ZONES_TEXT, 4) gives "Zone 5", six characters; resize then adds ten NULs to
    // reach the slot's 16. A longer prefix and number would be cut at 16.
    std::string name = std::string(info.defaultRecord) + std::to_string(index + 1);
    name.resize(kNameSlotLength, '\0');
    return name;
}

}  // namespace quorin::config
