#pragma once
// The firmware page (`sTabSheet_Boot`, "BootLoader"): the warning `sLabel_AbBoot`, the change
// history `sMemo1`, "Прошити" (`PNGButton_BootWrite`), the page, block and overall bars, and the
// invisible description box `MemoAbout`. It also wires the Tools menu's version commands:
// "Версія BootLoader QUORIN" (`Site3`) and "Версія студії в конфігурації"
// (`BootLoaderQUORIN1`).

#include <memory>

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace quorin::firmware {
class BootloaderEvents;
}

namespace quorin::app {

class MainWindow;

class FirmwarePage final : public QWidget {
    Q_OBJECT
public:
    explicit FirmwarePage(MainWindow& window);
    ~FirmwarePage() override;

    // `UpdateFirmware`: the built-in firmware into the panel.
    void updateFirmware();
    // `ShowBootloaderVersion`: asks the panel, shows it and puts it into status panel 3.
    void showBootloaderVersion();
    // `ShowStudioVersion`: what the configuration file last opened records; nothing is sent.
    void showStudioVersion();

    QProgressBar* gauge() const { return gauge_; }
    QProgressBar* blockBar() const { return blocks_; }
    QPlainTextEdit* description() const { return about_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class WindowBootloaderEvents;
    void retranslate();

    MainWindow& window_;
    QLabel* warning_ = nullptr;
    QPlainTextEdit* history_ = nullptr;
    QPushButton* flash_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QProgressBar* blocks_ = nullptr;
    QProgressBar* overall_ = nullptr;
    QLabel* pageCaption_ = nullptr;
    QLabel* blockCaption_ = nullptr;
    QLabel* overallCaption_ = nullptr;
    bool flashing_ = false;
    QLabel* calibration_ = nullptr;
    QPlainTextEdit* about_ = nullptr;
    std::shared_ptr<firmware::BootloaderEvents> events_;
};

}  // namespace quorin::app
