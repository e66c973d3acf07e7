/*
 * Turns a left-button release inside an enabled label into clicked(), then still hands the event
 * to QLabel.
 */
#include "ClickableLabel.h"

#include <QMouseEvent>

namespace quorin::app {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label's rectangle, as when a press is dragged off it, emits nothing.
    if (event->button() == Qt::LeftButton && isEnabled() &&
        rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace quorin::app
