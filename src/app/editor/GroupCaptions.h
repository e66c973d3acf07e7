#pragma once
// Check boxes captioned with the names of groups 1-8 (the group page's dependencies, the zone
// page's groups). Names are data, not texts of a language: the boxes carry no Bi pair, so a
// language switch leaves them alone, and the fill renews them from the document.

#include <QString>

class QAbstractButton;

namespace quorin::config {
class ConfigDocument;
}

namespace quorin::app::editor {

inline constexpr int kGroupCount = 8;

// Group g's (from 0) name up to its first NUL; the group's number when the name is empty, so the
// box never loses its caption.
QString GroupCaption(const config::ConfigDocument& document, int g);

// A caption that is also what a screen reader announces.
void SetGroupCaption(QAbstractButton* box, const QString& caption);

}  // namespace quorin::app::editor
