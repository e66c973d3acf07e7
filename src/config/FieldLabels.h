#pragma once
// Where the editor shows each field of a record, and what it calls it: the group box and the
// label of every control a record codec names (ZoneRecord's "sComboBox_AlgoritmZone" is
// "Зона › Алгоритм роботи"), with what kind of value it holds, so that a value can be shown as
// the editor shows it (a tick as a word, a group number with the group's name). Texts UTF-8.

#include <optional>
#include <span>
#include <string_view>

#include "config/SettingsCatalogue.h"

namespace quorin::config {

// How a record field's text reads in words.
enum class FieldValue {
    Plain,      // as the codec gives it
    Flag,       // "1" / "0": a tick
    GroupMask,  // "1, 3": group numbers
    ZoneMask,   // "1, 3": zone numbers
    DayMask,    // "1, 3": days of the week from Monday
    ZoneNumber  // one zone number (0: none)
};

struct FieldLabel {
    std::string_view field;  // component name, as the record codecs name it
    TextPair box;            // caption of the group box around it
    TextPair label;          // its label; empty: the box names it
    FieldValue value = FieldValue::Plain;
};

// nullopt for a name no record page shows.
std::optional<FieldLabel> FindFieldLabel(std::string_view field);
// Every record field the pages show.
std::span<const FieldLabel> AllFieldLabels();

}  // namespace quorin::config
