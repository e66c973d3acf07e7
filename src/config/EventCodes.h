#pragma once
// The system event code table: the panel's 87 system events with the code each one reports to a
// monitoring station ("0000" = not reported), the standard Contact ID codes, the codes of the
// Lun-9T receiver, and the two presets that fill the table, the entry event code and the codes of
// zones 1-8 for one of those formats.

#include <span>
#include <string_view>

#include "common/Language.h"

namespace quorin::config {

class ConfigDocument;

struct EventRow {
    int row;                     // 1..87
    std::string_view name;       // fixed English text, ending with its Contact ID code if any
    std::string_view nameUk;     // the same in Ukrainian (UTF-8), with the same code
    std::string_view contactId;  // standard code, also the start-up default
    std::string_view lun9t;      // code the Lun-9T preset puts in
};

std::span<const EventRow> EventRows();

// The row's event in the language shown; `name` stays the row's name in scripts' terms.
inline std::string_view EventRowName(const EventRow& row, Language lang) {
    return Pick(lang, row.nameUk, row.name);
}

// Headings of the event code grid (columns 0-2), Ukrainian and English.
inline constexpr std::string_view kEventGridHeadings[] = {"№", "Код", "Подія"};
inline constexpr std::string_view kEventGridHeadingsEn[] = {"№", "Code", "Event"};

// Zone alarm and restore codes inside a zone record's hex text (1-based character positions,
// four characters each).
inline constexpr int kZoneAlarmCodePos = 11;
inline constexpr int kZoneRestoreCodePos = 15;
inline constexpr int kPresetZones = 8;

inline constexpr std::string_view kContactIdEntryCode = "7819";
inline constexpr std::string_view kLun9TEntryCode = "BE00";

inline constexpr std::string_view kContactIdButton = "Встановити стандартні коди\r\nContact ID";
inline constexpr std::string_view kLun9TButton = "Встановити стандартні коди\r\nЛунь-9Т";
inline constexpr std::string_view kContactIdPresetDone =
    "Охоронні коди подій Contact ID встановлені (в т.ч. зони 1-8)";
inline constexpr std::string_view kLun9TPresetDone =
    "Охоронні коди подій Лунь-9Т встановлені (в т.ч. зони 1-8)";

// The table counts as empty when rows 1 and 2 both hold "0000".
bool EventTableEmpty(const ConfigDocument& doc);

// After a read from the panel and after a file load: when the table is empty, the Contact ID
// codes go into every row, "1130"/"3130" into zones 1-8 and "7819" into the entry event code.
// Returns whether it applied.
bool ApplyStandardCodesWhenEmpty(ConfigDocument& doc);

// The Contact ID button: empties rows 1 and 2 and applies the rule above, which then always
// applies. The caller shows kContactIdPresetDone.
void ApplyContactIdPreset(ConfigDocument& doc);

// The Lun-9T button: zone k (1-8) gets alarm "Bk00" and restore "1k00" ("B100"/"1100" to
// "B800"/"1800", the receiver's alarm and restore pair as for its other events, B9/19, 5F/1F),
// the entry event code "BE00", every row its Lun-9T code. The caller shows kLun9TPresetDone.
void ApplyLun9TPreset(ConfigDocument& doc);

}  // namespace quorin::config
