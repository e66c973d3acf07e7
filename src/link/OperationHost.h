#pragma once
// How a device operation talks to whoever started it: the main window, the command-line tool or
// a test. Operations run on the link thread; every method here is called from that thread, so an
// implementation that owns widgets hands the calls over to its own thread.

#include <QString>

namespace quorin {

enum class MessageKind { Information, Warning, Error };

// The Tx / Rx indicators and the TCP wait counter ("Wait: N"; 0 hides it).
struct LinkLamps {
    bool tx = false;
    bool rx = false;
    int tcpWait = 0;
    bool operator==(const LinkLamps&) const = default;
};

class OperationHost {
public:
    virtual ~OperationHost() = default;

    virtual void progress(int value, int maximum) = 0;
    virtual void lamps(LinkLamps lamps) = 0;
    // A message box with its beep; kind chooses the beep and the icon.
    virtual void inform(MessageKind kind, const QString& text) = 0;
    // A Yes / No question; blocks the operation (never the window) until answered.
    virtual bool ask(const QString& question) = 0;
    // Esc, the stop button, Ctrl+C. Must be safe to call from any thread.
    virtual bool stopRequested() const = 0;
    // Operations clear the stop request when they start.
    virtual void clearStopRequest() = 0;
};

}  // namespace quorin
