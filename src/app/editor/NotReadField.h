#pragma once
// A field whose value a stopped read did not receive shows no value at all: no earlier value may
// pass for the panel's. Its text, list choice or tick is cleared, "не прочитано" / "not read"
// stands as its placeholder and tip, and it takes no input. The field's own placeholder and tip
// come back with its value once the panel is read again.

#include <QString>

#include "common/Language.h"

class QWidget;

namespace quorin::app::editor {

QString NotReadText(Language lang);

// Blanks a value field (edit, text, list, check box or radio button, value label) as not read.
void ShowNotRead(QWidget* field, Language lang);
// Undoes ShowNotRead: its placeholder, tip and input back; nothing for a field not so shown. The
// value itself is the caller's fill.
void ClearNotRead(QWidget* field);

}  // namespace quorin::app::editor
