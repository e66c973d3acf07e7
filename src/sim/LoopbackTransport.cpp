/*
 * Connects a client to an in-process PanelSession. write() hands the text to the session and
 * queues each returned piece, and readSome() gives back one queued piece per call without waiting.
 * Over TCP a requested restart marks the link to close once the queue drains. reconnect() clears
 * that flag and the session's link state.
 */
#include "LoopbackTransport.h"

#include <QCoreApplication>

namespace quorin::sim {

LoopbackTransport::LoopbackTransport(PanelSession& session, LinkKind kind)
    : session_(&session), kind_(kind) {}

LoopbackTransport::LoopbackTransport(std::unique_ptr<PanelSession> session, LinkKind kind)
    : owned_(std::move(session)), session_(owned_.get()), kind_(kind) {}

bool LoopbackTransport::isReady() const {
    return !closed_ && !session_->disconnectRequested();
}

void LoopbackTransport::discardInput() {
    // Dropping the last pieces of a closing link closes the link at once.
    pending_.clear();
    if (closingAfterPending_)
        closed_ = true;
}

bool LoopbackTransport::write(std::string_view text) {
    if (!isReady()) {
        errorText_ = QCoreApplication::translate("LoopbackTransport",
                                                 "Віртуальна панель розірвала з'єднання");
        return false;
    }
    for (auto& piece : session_->receive(text))
        pending_.push_back(std::move(piece));
    if (kind_ == LinkKind::Tcp && session_->restartRequested()) {
        closingAfterPending_ = true;
        if (pending_.empty())
            closed_ = true;
    }
    return true;
}

bool LoopbackTransport::readSome(std::string& out, std::chrono::milliseconds) {
    if (pending_.empty())
        return false;
    out += pending_.front();
    pending_.pop_front();
    if (closingAfterPending_ && pending_.empty())
        closed_ = true;
    return true;
}

void LoopbackTransport::reconnect() {
    session_->resetLink();
    pending_.clear();
    closingAfterPending_ = false;
    closed_ = false;
    errorText_.clear();
}

}  // namespace quorin::sim
