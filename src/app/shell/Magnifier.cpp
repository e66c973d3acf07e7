/*
 * Shows the screen around the mouse pointer enlarged. While the window is shown, a timer fires
 * every kIntervalMs and grabs a patch kZoom times smaller than the window, centred on the pointer.
 * The patch is scaled up by kZoom to fill the fixed-size window and repainted with a red cross at
 * the middle. Hiding the window stops the timer, so no grabbing happens while it is hidden.
 */
#include "app/shell/Magnifier.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace quorin::app {

Magnifier::Magnifier(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Magnifier"));
    setWindowTitle(tr("Лупа"));
    setFixedSize(kViewWidth, kViewHeight);
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { grabAround(QCursor::pos()); });
}

void Magnifier::grabAround(QPoint globalPos) {
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        view_ = QPixmap();
        update();
        return;
    }
    // With 320×200 and a zoom of 2 the patch is 160×100 pixels, taken from 80 pixels left of and
    // 50 above the pointer.
    const int w = kViewWidth / kZoom;
    const int h = kViewHeight / kZoom;
    // grabWindow takes coordinates relative to the screen, so the screen's top-left corner is
    // subtracted from the global position.
    const QPoint local = globalPos - screen->geometry().topLeft();
    const QPixmap shot = screen->grabWindow(0, local.x() - w / 2, local.y() - h / 2, w, h);
    view_ = shot.isNull() ? QPixmap()
                          : shot.scaled(shot.width() * kZoom, shot.height() * kZoom,
                                        Qt::IgnoreAspectRatio, Qt::FastTransformation);
    update();
}

void Magnifier::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Лупа"));
    QWidget::changeEvent(event);
}

void Magnifier::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // One grab at once, so the first paint already has a picture before the timer's first tick.
    grabAround(QCursor::pos());
    timer_.start();
}

void Magnifier::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void Magnifier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!view_.isNull())
        painter.drawPixmap(0, 0, view_);
    // The pointer's place: a small cross in the middle.
    painter.setPen(QPen(Qt::red, 1));
    const QPoint c = rect().center();
    painter.drawLine(c.x() - 6, c.y(), c.x() + 6, c.y());
    painter.drawLine(c.x(), c.y() - 6, c.x(), c.y() + 6);
}

}  // namespace quorin::app
