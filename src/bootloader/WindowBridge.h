#pragma once
// The window's side of a device step: the OperationHost and the BootloaderEvents that the
// protocol calls on the link thread. Each call is handed to the window's thread with a queued
// call, in the order made, so the step goes on and the window never waits. The stop request
// (Ctrl+Delete, the window closing) is an atomic flag set from the window's thread.

#include <atomic>
#include <functional>

#include <QObject>

#include "firmware/BootloaderEvents.h"
#include "link/OperationHost.h"

namespace quorin::bootloader {

class WindowBridge final : public QObject, public OperationHost, public firmware::BootloaderEvents {
    Q_OBJECT
public:
    // Handlers, all called on the window's (this object's) thread; any may be empty.
    struct Handlers {
        std::function<void(MessageKind, const QString&)> inform;
        std::function<void(const firmware::BootSound&)> sound;
        std::function<void()> bringToFront;
        std::function<void()> descriptionCleared;
        std::function<void(const QString&)> descriptionAppended;
        std::function<void(const QString&)> calibration;
        std::function<void(int value, int maximum)> gauge;
        std::function<void(int value, int maximum)> blockProgress;
    };

    explicit WindowBridge(Handlers handlers, QObject* parent = nullptr);
    ~WindowBridge() override;

    // Runs call on the window's thread later, unless the window has gone by then.
    void post(std::function<void()> call);

    // OperationHost. The gauge follows the protocol's events, so the host's block count and the
    // link lamps have nothing to show in this window.
    void progress(int /*value*/, int /*maximum*/) override {}
    void lamps(LinkLamps /*lamps*/) override {}
    void inform(MessageKind kind, const QString& text) override;
    // The program's steps ask nothing; a question answers No.
    bool ask(const QString& /*question*/) override { return false; }
    bool stopRequested() const override { return stop_.load() || shutDown_.load(); }
    void clearStopRequest() override { stop_.store(false); }

    // BootloaderEvents.
    void sound(const firmware::BootSound& sound) override;
    void bringToFront() override;
    void descriptionCleared() override;
    void descriptionAppended(const QString& text) override;
    void calibration(const QString& text) override;
    void gauge(int value, int maximum) override;
    void blockProgress(int value, int maximum) override;

    // Ctrl+Delete: the update ends at its next check.
    void requestStop() { stop_.store(true); }
    // The window is going: a running step stops at its next check, steps still queued do
    // nothing, and nothing more reaches the handlers.
    void shutdown() { shutDown_.store(true); }
    bool isShutDown() const { return shutDown_.load(); }

private:
    Handlers handlers_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> shutDown_{false};
};

}  // namespace quorin::bootloader
