#pragma once
// What a typed field may hold, checked as it is typed, where the installer looks: a character
// the panel cannot take, or a number above what the field holds, is refused at the keystroke
// with a hint beside the field; a value not yet whole (an object number of five digits, an hour
// of one digit) marks the field, with the same hint as its tool tip, until it is. A refused key
// says what the field kept; a server's port above 65535 is not refused but stays, unfinished, so
// that the field never silently holds another whole port. The rule is the field's standing tool tip. The
// rules follow what the panel's memory holds and what the write refuses.
//
//   CheckField(edit, FieldRule::Port);
//   CheckNamedField(edit);   // by its component name, for the settings the rules name

#include <optional>

#include <QString>

class QLineEdit;

namespace quorin::app::editor {

enum class FieldRule {
    Port,          // 0-65535, decimal digits
    PortOrEmpty,   // the same, or nothing (a server slot not used)
    ObjectNumber,  // 4 or 6 hexadecimal digits
    Hour,          // two decimal digits, 00-23
    Minute,        // two decimal digits, 00-59
    EventCode,     // 4 hexadecimal digits, or nothing
};

// The rule of a setting's field, by component name; nullopt for a field no rule covers.
std::optional<FieldRule> RuleOf(const QString& componentName);

void CheckField(QLineEdit* edit, FieldRule rule);
// The field's own hint, shown above its rule's (both in the tool tip); set it again on a language
// switch. A checked field without one shows its rule alone.
void SetOwnHint(QLineEdit* edit, const QString& hint);
// CheckField with the rule of the edit's component name; false when no rule covers it.
bool CheckNamedField(QLineEdit* edit);

// The hint shown at a field whose last keystroke was refused or whose value is not whole yet;
// empty while the field holds a whole value.
QString FieldProblem(const QLineEdit* edit);

}  // namespace quorin::app::editor
