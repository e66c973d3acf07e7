#pragma once
// Runs a virtual panel on its link: a pseudo-terminal or a TCP connection to the remote
// programming server. Everything happens on the main thread's event loop; an answer (its
// latency and its wire time included) is written before the next request is read, as a
// real panel does.

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/PanelSession.h"
#include "sim/SimOptions.h"
#include "sim/WirePacer.h"

class QSocketNotifier;
class QTcpSocket;

namespace quorin::sim {

class PtyLink;

class SimRunner {
public:
    // A panel connects again this long after a disconnect (--reconnect).
    static constexpr std::chrono::milliseconds kReconnectDelay{1000};
    // A connection attempt that has not completed by then counts as failed.
    static constexpr std::chrono::milliseconds kConnectTimeout{5000};
    // Pause between the pieces of a split answer without wire timing, so that the peer reads
    // them separately. With wire timing the line itself spaces them: a modem cuts the panel's
    // continuous output into segments and adds no pause of its own.
    static constexpr std::chrono::milliseconds kSplitPieceGap{2};
    // Bound on handing an answer to the TCP stack before the connection is dropped.
    static constexpr std::chrono::milliseconds kTcpFlushTimeout{5000};

    SimRunner(SimOptions options, PanelSession& session);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    // Creates the link (pty) or starts connecting (TCP). False with error when the link
    // cannot be created. Ends the event loop through QCoreApplication::exit() later on.
    bool start(std::string& error);

    // What happens when the panel is done (the link ended without --reconnect, or the first
    // connection failed): by default the program's event loop ends with that code. A fleet of
    // panels in one process ends only that panel's loop.
    void setFinished(std::function<void(int code)> finished) { finished_ = std::move(finished); }
    // The pause before connecting again (--reconnect; a fleet's panels call in on their own
    // rhythm).
    void setReconnectDelay(std::chrono::milliseconds delay) { reconnectDelay_ = delay; }

private:
    void onBytes(std::string_view bytes);
    bool deliver(const std::vector<PanelSession::TimedAnswer>& answers);
    bool writeToLink(std::string_view text);
    void persistMemory();
    void persistFlash();

    bool startPty(std::string& error);
    void onPtyReadable();
    void hangUpPty(const std::string& why);

    void connectToServer();
    void onConnected();
    void onConnectFailed(const QString& why);
    void onConnectionEnded();
    void dropConnection(bool graceful);

    SimOptions options_;
    PanelSession& session_;
    WirePacer pacer_;
    WirePacer inboundPacer_;  // a request is taken only once its last character has arrived
    std::uint64_t savedWrites_ = 0;
    std::uint64_t savedLeaves_ = 0;

    std::unique_ptr<PtyLink> pty_;
    std::unique_ptr<QSocketNotifier> ptyNotifier_;

    std::unique_ptr<QTcpSocket> socket_;
    QTimer connectTimer_;
    bool connecting_ = false;
    bool connected_ = false;
    std::function<void(int)> finished_ = [](int code) { QCoreApplication::exit(code); };
    std::chrono::milliseconds reconnectDelay_ = kReconnectDelay;
};

}  // namespace quorin::sim
