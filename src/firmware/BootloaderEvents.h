#pragma once
// What a firmware update shows besides its messages: the description box and its log, the
// delays label, the gauge and the block bar, the sounds, and the controls the update frees.
// Messages and questions go through the OperationHost; a message box brings its own beep, so
// the sounds here are those the update makes apart from a message box. Called on the link
// thread, like the host; a window hands the calls over to its own thread. Every method does
// nothing by default, so a command-line tool or a test overrides only what it wants.

#include <chrono>

#include <QString>

namespace quorin::firmware {

struct BootSound {
    enum class Kind { InformationBeep, WarningBeep, ErrorBeep, Tone };
    Kind kind = Kind::InformationBeep;
    int frequencyHz = 0;                   // Tone only
    std::chrono::milliseconds duration{};  // Tone only
    friend bool operator==(const BootSound&, const BootSound&) = default;
};

class BootloaderEvents {
public:
    virtual ~BootloaderEvents() = default;

    virtual void sound(const BootSound& /*sound*/) {}
    virtual void bringToFront() {}
    // The description box (`MemoAbout`): emptied, or text appended as lines (CR LF inside).
    virtual void descriptionCleared() {}
    virtual void descriptionAppended(const QString& /*text*/) {}
    // "Автокалібровка: e.l.p" after every change of the delays.
    virtual void calibration(const QString& /*text*/) {}
    // The gauge: wake-up and identify steps of 10 out of 100, then pages out of `PageCount`.
    virtual void gauge(int /*value*/, int /*maximum*/) {}
    // Blocks written within the current page, out of `BlocksPerPage`.
    virtual void blockProgress(int /*value*/, int /*maximum*/) {}
    // The first erase is about to be sent: from here on an interrupted update leaves the device
    // without a whole firmware.
    virtual void erasingBegins() {}
    // The update is over: the port and rate lists may be used again.
    virtual void portListsEnabled() {}
    // A remote update stopped the server: the server button's caption and the state label.
    virtual void remoteServerStopped(const QString& /*buttonCaption*/, const QString& /*label*/) {}
    // The status bar's bootloader version panel.
    virtual void statusText(const QString& /*text*/) {}
};

}  // namespace quorin::firmware
