#pragma once
// The operation host of one call-in session: nobody sits at a server, so messages go to the log
// (prefixed with the session), a question is answered by policy and progress is not shown.
// Policy: every job was asked for by the office, so the operation's own confirmation ("read the
// journal?") is answered yes; the question is logged. The stop request is the server's: set
// when a stopping server's grace has run out, never cleared by an operation.

#include <atomic>

#include <QString>

#include "link/OperationHost.h"

namespace quorin::server {

class SessionHost final : public OperationHost {
public:
    SessionHost(QString prefix, const std::atomic<bool>& stopNow)
        : prefix_(std::move(prefix)), stopNow_(stopNow) {}

    void setPrefix(QString prefix) { prefix_ = std::move(prefix); }
    // The last error or warning an operation reported, for the job's detail.
    const QString& lastProblem() const { return lastProblem_; }
    void clearProblem() { lastProblem_.clear(); }

    void progress(int, int) override {}
    void lamps(LinkLamps) override {}
    void inform(MessageKind kind, const QString& text) override;
    bool ask(const QString& question) override;
    bool stopRequested() const override { return stopNow_.load(); }
    void clearStopRequest() override {}

private:
    QString prefix_;
    const std::atomic<bool>& stopNow_;
    QString lastProblem_;
};

}  // namespace quorin::server
