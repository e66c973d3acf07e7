/*
 * Holds the constant table of the seven data groups that a read or write can transfer, and answers
 * whether a Selection's ticks are all set or all clear. GroupInfo and Selection both index by the
 * enumerator's value, so kGroups and the DataGroup enumeration have to stay in the same order.
 */
#include "Selection.h"

#include <algorithm>

namespace quorin::config {

namespace {

// Each entry's position must equal the value of its DataGroup enumerator, because GroupInfo
// indexes this array by casting the enum. Reordering entries without reordering the enum would
// give a group another group's box name and captions.
constexpr DataGroupInfo kGroups[] = {
    {DataGroup::GroupsZones, "Check_GRZN", "Групи/Зони", "Groups/Zones",
     "group records and names, expander names, zone records and names, the three keypad display "
     "lines that describe fire zones 1 to 16"},
    {DataGroup::Outputs, "Check_OUTS", "Виходи", "Outputs",
     "output records, the output event lists, the zone combination mask"},
    {DataGroup::Users, "Check_USERS", "Користувачі", "Users",
     "the installer password, user records and names"},
    {DataGroup::Communicator, "Check_COMMUN", "Комунікатор", "Communicator",
     "event codes, notification settings, notification phone numbers and names, SIM PIN, voice "
     "menu and remote configuration passwords, Telegram bot settings, SMS and bot message texts, "
     "Wi-Fi and Ethernet settings, air-alert settings"},
    {DataGroup::Gprs, "Check_GPRS", "GPRS", "GPRS",
     "object number, monitoring protocols, test periods, access points and server strings of both "
     "SIM cards, the emergency and polling telephone numbers, MQTT settings"},
    {DataGroup::Wireless, "Check_RADIO", "Безпровідка", "Wireless",
     "wireless detector records and names, radio settings"},
    {DataGroup::Other, "Check_ANO", "Інше", "Other",
     "everything else: mains and buzzer timings, RS-485 address and speed, microphone level, "
     "service connector, keypad display lines, expander records, schedules, keypad settings, "
     "option bytes, keypad screensaver pictures"},
};
// The build fails if an entry is added or dropped without changing kDataGroupCount, which also
// sizes Selection's tick array.
static_assert(std::size(kGroups) == kDataGroupCount);

}  // namespace

std::span<const DataGroupInfo> AllDataGroups() {
    return kGroups;
}

const DataGroupInfo& GroupInfo(DataGroup group) {
    // There is no range check here. Only the seven enumerators map into the array.
    return kGroups[static_cast<std::size_t>(group)];
}

bool Selection::AllTicked() const {
    // The array always holds seven ticks, so AllTicked and NoneTicked can never both be true.
    return std::all_of(ticks_.begin(), ticks_.end(), [](bool t) { return t; });
}

bool Selection::NoneTicked() const {
    return std::none_of(ticks_.begin(), ticks_.end(), [](bool t) { return t; });
}

}  // namespace quorin::config
