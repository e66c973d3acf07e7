#pragma once
// `TMainForm`: the bootloader program's window. One button writes the image (built in, or a HEX
// file opened in the lower part) into the device; the lower part, shown by Ctrl+Shift+E, also
// identifies the device and chooses the rate. Every device step runs on the link thread; the
// window only starts steps and shows what they report, so its keys work during an update.

#include <functional>
#include <memory>
#include <string_view>

#include <QWidget>

#include "firmware/BootChannel.h"
#include "firmware/BootloaderEvents.h"
#include "firmware/FirmwareImage.h"
#include "link/LinkSession.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace quorin {
class LinkThread;
}

namespace quorin::bootloader {

class AboutWindow;
class MessageQueue;
class WindowBridge;
struct DeviceResult;
struct PortChoice;

inline constexpr int kClientWidth = 329;
inline constexpr int kClientHeight = 127;
inline constexpr int kExpandedHeight = 340;  ///< Ctrl+Shift+E shows the lower part

struct MainFormOptions {
    firmware::BootTiming timing;
    LinkSettings link;
    // Where messages go; empty: message boxes, one after another.
    std::function<void(MessageKind, const QString&)> messages;
    // The beeps and tones; empty: the platform's beep.
    std::function<void(const firmware::BootSound&)> sounds;
    // Opens a web address or a system tool; empty: the platform's way.
    std::function<void(const QString&)> openExternal;
    // The firmware loaded at start-up; empty view: the program's built-in image.
    std::string_view builtInHex;
};

class MainForm final : public QWidget {
    Q_OBJECT
public:
    explicit MainForm(MainFormOptions options = {}, QWidget* parent = nullptr);
    ~MainForm() override;

    // "Відкрити" after the open dialog: loads the file, or keeps the image in force and says why.
    bool openHexFile(const QString& path);
    // The image "Прошити" writes.
    const firmware::FirmwareImage& image() const { return image_; }

signals:
    // A device step has ended and the window shows its outcome.
    void stepFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void fillPorts();
    void loadBuiltInImage(std::string_view hex);
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    void identify();
    void chooseHexFile();
    void write();
    void stop();
    void reset();
    void showAbout();
    void openDeviceManager();

    PortChoice portChoice() const;
    void runStep(std::function<DeviceResult(LinkSession&)> step,
                 std::function<void(const DeviceResult&)> finished);
    void identified(const DeviceResult& result);
    void flashingStarted();
    void written(const DeviceResult& result);
    void setListsAndIdentifyEnabled(bool enabled);

    void inform(MessageKind kind, const QString& text);
    void sound(const firmware::BootSound& sound);
    void openExternal(const QString& target);

    MainFormOptions options_;
    firmware::FirmwareImage image_;
    QString lastFileName_;  ///< the last HEX file opened, without folder; empty: built in

    QLabel* label1_ = nullptr;
    QComboBox* cbPort_ = nullptr;
    QPushButton* buttonWrite_ = nullptr;
    QLabel* labelNameOfHex_ = nullptr;
    QProgressBar* progressReadWrite_ = nullptr;
    QLabel* label3_ = nullptr;
    QProgressBar* progressWrite_ = nullptr;
    QComboBox* cbBaudRate_ = nullptr;
    QPushButton* buttonConect_ = nullptr;
    QPushButton* buttonOpenHex_ = nullptr;
    QToolButton* sButton2_ = nullptr;
    QToolButton* sButton3_ = nullptr;
    QPlainTextEdit* memoAbout_ = nullptr;

    AboutWindow* about_ = nullptr;
    MessageQueue* messageBoxes_ = nullptr;
    WindowBridge* bridge_ = nullptr;
    std::unique_ptr<LinkThread> link_;
};

}  // namespace quorin::bootloader
