#pragma once
// The status bar (`StatusBar1`) with its six panels: the port label `Label_OpenPort`, the date
// and time, the bootloader version, the label `sLabel_ID`, the language of the keyboard layout,
// and an empty one. A notice for the installer takes the room on the right for a while.

#include <QStatusBar>
#include <QTimer>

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
    QLabel* noticePanel() const { return notice_; }

    // A notice beside the panels (never over them, as a status message would be), cleared after
    // kNoticeShownMs or by the next one; hidden while empty.
    static constexpr int kNoticeShownMs = 30000;
    void showNotice(const QString& text);
    QString notice() const;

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
    QLabel* notice_ = nullptr;
    QTimer noticeTimer_;
};

}  // namespace quorin::app
