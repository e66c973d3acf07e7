#pragma once
// A transport whose far end is a virtual panel in the same process: the exchange, the
// operations and the tests run against the real engine and its faults without a port or a
// socket. Each piece the panel sends arrives with its own readSome(), so split answers are
// seen in pieces as they would be on a line.

#include <deque>
#include <memory>
#include <string>

#include "link/Transport.h"
#include "sim/PanelSession.h"

namespace quorin::sim {

class LoopbackTransport final : public Transport {
public:
    // Uses a session owned by the caller, which must outlive the transport.
    explicit LoopbackTransport(PanelSession& session, LinkKind kind = LinkKind::Serial);
    // Owns the session.
    explicit LoopbackTransport(std::unique_ptr<PanelSession> session,
                               LinkKind kind = LinkKind::Serial);

    LinkKind kind() const override { return kind_; }
    bool isReady() const override;
    void discardInput() override;
    bool write(std::string_view text) override;
    // Never waits: everything the panel will say is already queued when write() returns.
    bool readSome(std::string& out, std::chrono::milliseconds timeout) override;
    QString errorText() const override { return errorText_; }

    // The panel connects again after a drop or a restart (TCP).
    void reconnect();

    PanelSession& session() { return *session_; }

private:
    std::unique_ptr<PanelSession> owned_;
    PanelSession* session_;
    LinkKind kind_;
    std::deque<std::string> pending_;
    // Over TCP a restarting panel closes the connection once its last answer is out.
    bool closingAfterPending_ = false;
    bool closed_ = false;
    QString errorText_;
};

}  // namespace quorin::sim
