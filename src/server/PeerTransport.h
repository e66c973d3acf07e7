#pragma once
// One calling panel's connection as the exchange's transport, owned by the session's thread.
// Each session has its own: its own socket, buffer and bounds, nothing shared with another.
//  - The text held between two requests is bounded (kPeerReceiveLimit); a peer that sends more
//    is cut off.
//  - A caller that has not answered with one whole frame by the first-frame deadline is not a
//    panel (a port scanner, a half-open line): every read and write fails from then on.
//  - The socket acknowledges every segment at once, probes an idle peer (keepalive) and gives
//    up on data the peer does not acknowledge (TCP_USER_TIMEOUT), so a vanished panel frees its
//    session within seconds rather than the system's quarter of an hour.

#include <chrono>
#include <string>

#include <QTcpSocket>

#include "link/Transport.h"

namespace quorin::server {

inline constexpr std::size_t kPeerReceiveLimit = 64 * 1024;
inline constexpr std::chrono::milliseconds kPeerWriteTimeout{10000};

class PeerTransport final : public Transport {
public:
    using Clock = std::chrono::steady_clock;
    PeerTransport(QTcpSocket& socket, Clock::time_point firstFrameDeadline);

    LinkKind kind() const override { return LinkKind::Tcp; }
    bool isReady() const override;
    void discardInput() override;
    bool write(std::string_view text) override;
    bool readSome(std::string& out, std::chrono::milliseconds timeout) override;
    QString errorText() const override { return error_; }

    // Whether the peer has sent a whole frame since it connected (it is a panel).
    bool spoken() const { return spoken_; }
    // Why the connection was given up; empty while it holds.
    const QString& cutReason() const { return error_; }
    std::size_t peakHeld() const { return peakHeld_; }

private:
    bool Usable();
    void Cut(const QString& why);
    // Takes in what the socket holds; false when the peer went over a bound.
    bool Take(std::string& into);

    QTcpSocket& socket_;
    Clock::time_point firstFrameDeadline_;
    bool spoken_ = false;
    std::string scan_;  // the peer's text since its last frame end, until it has spoken
    std::size_t sinceDiscard_ = 0;
    std::size_t peakHeld_ = 0;
    QString error_;
};

}  // namespace quorin::server
