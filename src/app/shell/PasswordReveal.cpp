/*
 * Connects each named button to its named line edit so that holding the button shows the edit's
 * text and releasing it masks the text again. A property on the button marks it as already
 * connected, so repeated passes over the same window connect each pair only once.
 */
#include "PasswordReveal.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace quorin::app {

namespace {

constexpr const char* kMarker = "quorinPasswordReveal";

struct Pair {
    const char* button;
    const char* edit;
};

constexpr Pair kPairs[] = {
    {"BitBtn_PassWiev", "EeAdr_PassInstalator"},
    {"sBitBtn1", "sEdit_UserPass"},
    {"PNGButtonPinCode", "AdvEdit_SIM_PIN"},
};

}  // namespace

void AttachPasswordReveal(QAbstractButton* button, QLineEdit* edit) {
    // A button that is already marked returns at once, so a second call adds no second pair of
    // connections.
    if (button->property(kMarker).toBool())
        return;
    button->setProperty(kMarker, true);
    edit->setEchoMode(QLineEdit::Password);
    QObject::connect(button, &QAbstractButton::pressed, edit,
                     [edit] { edit->setEchoMode(QLineEdit::Normal); });
    QObject::connect(button, &QAbstractButton::released, edit,
                     [edit] { edit->setEchoMode(QLineEdit::Password); });
}

int AttachPasswordReveals(QWidget* root) {
    int count = 0;
    for (const Pair& pair : kPairs) {
        auto* button = root->findChild<QAbstractButton*>(QLatin1String(pair.button));
        auto* edit = root->findChild<QLineEdit*>(QLatin1String(pair.edit));
        // A pair whose button or edit is not found under root is skipped and not counted; a pair
        // that was already connected is still counted.
        if (button != nullptr && edit != nullptr) {
            AttachPasswordReveal(button, edit);
            ++count;
        }
    }
    return count;
}

}  // namespace quorin::app
