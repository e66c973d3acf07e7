#pragma once
// The texts of the live monitor and the service commands (UTF-8). Most exist in Ukrainian only;
// where a text has an English form the language picks it.

#include <string>
#include <string_view>

#include "common/Language.h"

namespace quorin {

enum class MonitorText {
    // Live monitor.
    DelaysWarning,  // shown when monitoring is switched on
    SerialOnly,     // switched on with the TCP link selected
    // Service commands: confirmation (Yes / No) and success.
    ClockQuestion,
    ClockDone,
    ZoneResistanceQuestion,
    ZoneResistanceDone,
    DeleteAllDetectorsQuestion,
    DeleteAllDetectorsDone,
    DeleteDetectorDone,
    AddDetectorQuestion,
    AddDetectorDone,
    DetectorParametersQuestion,
    DetectorParametersDone,
    MemoryReadDone,
    MemoryWriteDone,
};

std::string_view MonitorMessage(MonitorText text, Language lang);

// "Видалити сповіщувач " + ID + "?"
std::string DeleteDetectorQuestion(std::string_view id);
// "Некоректний ID: " + ID + "!"
std::string DetectorIdRefusedMessage(std::string_view id);

}  // namespace quorin
