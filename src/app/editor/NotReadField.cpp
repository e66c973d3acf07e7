#include "NotReadField.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace quorin::app::editor {

namespace {

constexpr const char* kMark = "quorinNotRead";
constexpr const char* kKeptTip = "quorinToolTipBeforeNotRead";
constexpr const char* kKeptPlaceholder = "quorinPlaceholderBeforeNotRead";

// A checked radio button (or a button of an exclusive group) cannot be unchecked on its own:
// its exclusivity is lifted for the moment.
void Untick(QAbstractButton* button) {
    QButtonGroup* group = button->group();
    const bool groupExclusive = group != nullptr && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

}  // namespace

QString NotReadText(Language lang) {
    return lang == Language::English ? QStringLiteral("not read") : QStringLiteral("не прочитано");
}

void ShowNotRead(QWidget* field, Language lang) {
    const QString text = NotReadText(lang);
    if (!field->property(kMark).toBool()) {
        field->setProperty(kKeptTip, field->toolTip());
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            field->setProperty(kKeptPlaceholder, edit->placeholderText());
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            field->setProperty(kKeptPlaceholder, plain->placeholderText());
    }
    field->setProperty(kMark, true);
    // The value first: a field's own check may set its tip as the text changes.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->clear();
        edit->setPlaceholderText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->clear();
        plain->setPlaceholderText(text);
    } else if (auto* label = qobject_cast<QLabel*>(field)) {
        label->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        combo->setCurrentIndex(-1);
        combo->setPlaceholderText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(field)) {
        Untick(button);
    }
    field->setToolTip(text);
    field->setEnabled(false);
}

void ClearNotRead(QWidget* field) {
    if (!field->property(kMark).toBool())
        return;
    field->setProperty(kMark, false);
    field->setEnabled(true);
    field->setToolTip(field->property(kKeptTip).toString());
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setPlaceholderText(field->property(kKeptPlaceholder).toString());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setPlaceholderText(field->property(kKeptPlaceholder).toString());
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->setPlaceholderText({});
}

}  // namespace quorin::app::editor
