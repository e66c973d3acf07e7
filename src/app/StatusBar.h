#pragma once
// The status bar (`StatusBar1`) with its six panels: the port label `Label_OpenPort`, the date
// and time, the bootloader version, the label `sLabel_ID`, the language of the keyboard layout,
// and an empty one.

#include <QStatusBar>

class QDateTime;
class QLabel;

namespace quorin::app {

class ClickableLabel;

class StatusBar final : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QLabel* portLabel() const { return port_; }
    QLabel* clockPanel() const;
    QLabel* bootloaderPanel() const { return bootloader_; }
    QLabel* idLabel() const { return id_; }
    QLabel* keyboardPanel() const { return keyboard_; }

    // "dd.mm.yy", three blanks, "hh:mm:ss".
    void showClock(const QDateTime& now);
    static QString ClockText(const QDateTime& now);

signals:
    // A click on the date and time: set the panel's clock.
    void clockClicked();

private:
    QLabel* port_ = nullptr;
    ClickableLabel* clock_ = nullptr;
    QLabel* bootloader_ = nullptr;
    QLabel* id_ = nullptr;
    QLabel* keyboard_ = nullptr;
    QLabel* empty_ = nullptr;
};

}  // namespace quorin::app
