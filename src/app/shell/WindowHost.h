#pragma once
// The main window's side of OperationHost. Operations call it on the link thread; everything that
// touches a widget is handed to the window's thread: progress, lamps and messages are queued and
// the operation goes on; a question waits for the installer's answer (the operation waits, the
// window does not). The stop request is an atomic flag that Esc sets from the window's thread; an
// operation that must not be cut short (a firmware update once erasing has begun) makes it refuse
// requests until it ends.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include <QObject>

#include "link/OperationHost.h"

namespace quorin::app {

class WindowHost final : public QObject, public OperationHost {
    Q_OBJECT
public:
    // Handlers, all called on the window's (this object's) thread.
    struct Handlers {
        std::function<void(int value, int maximum)> progress;
        std::function<void(LinkLamps)> lamps;
        std::function<void(MessageKind, const QString&)> inform;
        std::function<bool(const QString&)> ask;
    };

    explicit WindowHost(Handlers handlers, QObject* parent = nullptr);
    ~WindowHost() override;

    void progress(int value, int maximum) override;
    void lamps(LinkLamps lamps) override;
    void inform(MessageKind kind, const QString& text) override;
    bool ask(const QString& question) override;
    bool stopRequested() const override { return stop_.load() == Stop::Requested; }
    void clearStopRequest() override;

    // Esc, "CLOSE" and the window's close: the running operation ends after the exchange under
    // way. Returns false (and changes nothing) while stopping is forbidden.
    bool requestStop();
    // Link thread: from here on the running operation goes to its end; a stop requested a moment
    // before is dropped, since the loop that would obey it has already passed its last check.
    void forbidStop();
    // The operation that forbade stopping has ended.
    void allowStop();
    bool stopForbidden() const { return stop_.load() == Stop::Forbidden; }

    // The window is going: a question still waiting is answered No, and nothing more reaches the
    // handlers. Called before the link thread is stopped, which waits for the operation.
    void shutdown();

private:
    bool onWindowThread() const;

    // One atomic for both, so that a request racing forbidStop() can never slip in after it.
    enum class Stop { None, Requested, Forbidden };

    Handlers handlers_;
    std::atomic<Stop> stop_{Stop::None};
    std::atomic<bool> shutDown_{false};
    std::mutex mutex_;
    std::condition_variable answered_;
};

}  // namespace quorin::app
