#pragma once
// What the end-to-end benchmarks share: a host that answers Yes and stays quiet, and the two
// ways of reaching the virtual panel (its pseudo-terminal, or the server it calls in to).

#include <chrono>
#include <cstdio>

#include <QHostAddress>
#include <QString>

#include "link/LinkThread.h"

namespace quorin::bench {

inline constexpr int kBaud = 115200;

class QuietHost final : public OperationHost {
public:
    void progress(int, int) override {}
    void lamps(LinkLamps) override {}
    void inform(MessageKind kind, const QString& text) override {
        if (kind != MessageKind::Information)
            std::fprintf(stderr, "  message: %s\n", text.toUtf8().constData());
    }
    bool ask(const QString&) override { return true; }
    bool stopRequested() const override { return false; }
    void clearStopRequest() override {}
};

inline bool OpenPty(LinkThread& link, const QString& path) {
    QString error;
    if (link.call([&](LinkSession& s) { return s.OpenPort(path, &error); }))
        return true;
    std::fprintf(stderr, "open %s: %s\n", path.toUtf8().constData(), error.toUtf8().constData());
    return false;
}

// Starts the remote server on a free loopback port and returns the port.
inline quint16 StartLocalServer(LinkThread& link) {
    return link.call([](LinkSession& s) {
        s.SelectTcpLink();
        QString error;
        s.server().start(QHostAddress::LocalHost, 0, Language::Ukrainian, &error);
        return s.server().listeningPort();
    });
}

inline bool WaitForPanel(LinkThread& link, std::chrono::milliseconds timeout) {
    return link.call([&](LinkSession& s) { return s.server().waitForPanel(timeout); });
}

}  // namespace quorin::bench
