/*
 * A small tool window that shows the progress of a journal read. open resets it to its start text
 * and centres it. showCount replaces the text with the count and sets counting_, which keeps
 * retranslate from overwriting the count when the language changes. The stop button only emits
 * stopRequested.
 */
#include "RemoteReadWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "journal/JournalWalk.h"

namespace quorin::app {

RemoteReadWindow::RemoteReadWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("Form_Remote"));
    setWindowModality(Qt::NonModal);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("Label_ReadQty"));
    stop_ = new QPushButton(this);
    stop_->setObjectName(QStringLiteral("sButton_Stop"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(count_);
    layout->addWidget(stop_);
    resize(kWidth, kHeight);
    connect(stop_, &QPushButton::clicked, this, &RemoteReadWindow::stopRequested);
    retranslate();
}

void RemoteReadWindow::open() {
    counting_ = false;
    retranslate();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
}

void RemoteReadWindow::showCount(int n, Language lang) {
    counting_ = true;
    const std::string text = JournalReadCountText(n, lang);
    count_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    raise();
}

void RemoteReadWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void RemoteReadWindow::retranslate() {
    setWindowTitle(tr("Читання журналу"));
    stop_->setText(tr("Зупинити"));
    if (!counting_)
        count_->setText(tr("Прочитано подій:"));
}

}  // namespace quorin::app
