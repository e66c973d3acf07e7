#pragma once
// The edits of wireless detector IDs. An ID is digit text: each typed character becomes one hex
// digit of the record, so the edit takes hex digits only, shown and kept in upper case.

#include "app/editor/Bilingual.h"

class QLineEdit;
class QWidget;

namespace quorin::app::editor {

// A labelled row of box, as AddEdit makes it, taking at most width hex digits.
QLineEdit* AddDetectorIdEdit(QWidget* box, const char* name, Bi label, int width);

}  // namespace quorin::app::editor
