/*
 * Implements the notice that freezes the configuration pages during a read, a write or a memory
 * clear. hold disables the page stack's contents, writes the reason into the label and announces
 * it as an accessibility alert; release enables them again and hides the notice. The text is
 * rebuilt on every language change, so a notice still shown follows the language.
 */
#include "EditorLock.h"

#include <QAccessible>
#include <QEvent>

#include "app/PageStack.h"

namespace quorin::app {

EditorLock::EditorLock(PageStack& pages, QWidget* parent) : QLabel(parent), pages_(pages) {
    setObjectName(QStringLiteral("EditorLockNotice"));
    setWordWrap(true);
    setMargin(6);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    hide();
}

void EditorLock::hold(Reason reason) {
    reason_ = reason;
    held_ = true;
    pages_.setContentsEnabled(false);
    retranslate();
    show();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

// Returns at once when not held, so calling it at the end of every operation, including one that
// never held the lock, leaves the pages' enabled state alone.
void EditorLock::release() {
    if (!held_)
        return;
    held_ = false;
    pages_.setContentsEnabled(true);
    hide();
}

void EditorLock::retranslate() {
    QString what;
    switch (reason_) {
        case Reason::Read:
            what = tr("Триває читання конфігурації.");
            break;
        case Reason::Write:
            what = tr("Триває запис конфігурації.");
            break;
        case Reason::ClearMemory:
            what = tr("Триває очищення пам`яті панелі.");
            break;
    }
    setText(what + QLatin1Char(' ') + tr("Редагування недоступне, доки операція не завершиться."));
    setAccessibleName(text());
}

void EditorLock::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}

}  // namespace quorin::app
