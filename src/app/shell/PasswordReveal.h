#pragma once
// The "Показати" buttons: while one is held down, its password edit shows the characters; on
// release it masks them again with "*".

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace quorin::app {

void AttachPasswordReveal(QAbstractButton* button, QLineEdit* edit);

// Wires the window's pairs that exist under root (`BitBtn_PassWiev` with `EeAdr_PassInstalator`,
// `sBitBtn1` with `sEdit_UserPass`, `PNGButtonPinCode` with `AdvEdit_SIM_PIN`); returns how many.
// Pages call it again once they have created their controls.
int AttachPasswordReveals(QWidget* root);

}  // namespace quorin::app
