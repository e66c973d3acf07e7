#pragma once
// The journal's own texts (UTF-8), in the language shown.

#include <string_view>

#include "common/Language.h"

namespace quorin {

enum class JournalText {
    ReadQuestion,     // Yes / No before a read
    ReadDone,         // normal end, also after a stop
    ProgressCaption,  // caption of the reading window
    ReadCountStart,   // Label_ReadQty before the first record
    StopButton,       // sButton_Stop
    SaveDialogTitle,
    OpenDialogTitle,
    FileFilter,  // "description|pattern", the same in both languages
    Saved,
    Opened,
};

std::string_view JournalMessage(JournalText text, Language lang);

}  // namespace quorin
