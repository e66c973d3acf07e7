#pragma once
// The journal's own texts (UTF-8). Where a text exists in one language only, both give it.

#include <string_view>

#include "common/Language.h"

namespace quorin {

enum class JournalText {
    ReadQuestion,     // Yes / No before a read
    ReadDone,         // normal end, also after a stop
    ProgressCaption,  // caption of the reading window
    ReadCountStart,   // Label_ReadQty before the first record
    StopButton,       // sButton_Stop
    SaveDialogTitle,  // Ukrainian only
    OpenDialogTitle,  // Ukrainian only
    FileFilter,       // "description|pattern"
    Saved,            // the same in both languages
    Opened,           // the same in both languages
};

std::string_view JournalMessage(JournalText text, Language lang);

}  // namespace quorin
