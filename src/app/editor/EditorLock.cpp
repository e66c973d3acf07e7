/*
 * Shows a notice above the editor's pages while an operation holds the open configuration, and
 * disables the pages' contents for that time. The configuration's hold signal drives follow, which
 * locks or unlocks the pages and shows or hides the notice. retranslate builds the notice from
 * whichever operation holds the configuration.
 */
#include "EditorLock.h"

#include <QAccessible>
#include <QEvent>

#include "app/editor/PageStack.h"

namespace quorin::app {

EditorLock::EditorLock(PageStack& pages, const OpenConfiguration& configuration, QWidget* parent)
    : QLabel(parent), pages_(pages), configuration_(configuration) {
    setObjectName(QStringLiteral("EditorLockNotice"));
    setWordWrap(true);
    setMargin(6);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    hide();
    connect(&configuration, &OpenConfiguration::holdChanged, this, &EditorLock::follow);
}

void EditorLock::follow(bool held) {
    // Enabling or disabling comes first on both paths, so the pages follow the hold even when the
    // notice only hides.
    pages_.setContentsEnabled(!held);
    if (!held) {
        hide();
        return;
    }
    retranslate();
    show();
    // Raised after show, so a screen reader announces the notice's current text as an alert.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void EditorLock::retranslate() {
    QString what;
    switch (configuration_.heldBy()) {
        case OpenConfiguration::Operation::Read:
            what = tr("Триває читання конфігурації.");
            break;
        case OpenConfiguration::Operation::Write:
            what = tr("Триває запис конфігурації.");
            break;
        case OpenConfiguration::Operation::ClearMemory:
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
