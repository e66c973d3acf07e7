#pragma once
// The link thread: one QThread with its own event loop that owns the LinkSession (serial port,
// server, exchange) and runs device operations on it, one at a time, in the order posted.
// The window posts and never waits; the command-line tool calls and waits.

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <QObject>
#include <QThread>

#include "link/LinkSession.h"

namespace quorin {

class LinkThread {
public:
    // Starts the thread and creates the session on it.
    LinkThread(OperationHost& host, LinkSettings settings);
    // Destroys the session on its own thread, then ends the thread.
    ~LinkThread();

    LinkThread(const LinkThread&) = delete;
    LinkThread& operator=(const LinkThread&) = delete;

    // Runs job on the link thread later; returns at once.
    void post(std::function<void(LinkSession&)> job);

    // Runs job on the link thread and waits for its result. Never call from the link thread.
    template <class Job>
    auto call(Job&& job) -> std::invoke_result_t<Job, LinkSession&> {
        using Result = std::invoke_result_t<Job, LinkSession&>;
        if constexpr (std::is_void_v<Result>) {
            runBlocking([&](LinkSession& s) { job(s); });
        } else {
            std::optional<Result> result;
            runBlocking([&](LinkSession& s) { result.emplace(job(s)); });
            return std::move(*result);
        }
    }

    // Runs on the link thread when the thread ends, before the session is destroyed, in the
    // order added: what holds the session (a monitor with its own timer) goes first. Add from
    // the thread that owns this object.
    void atSessionEnd(std::function<void(LinkSession&)> hook) {
        sessionEndHooks_.push_back(std::move(hook));
    }

    QThread* thread() { return &thread_; }
    // The object that lives on the link thread (a context for queued connections).
    QObject* anchor() { return anchor_; }

private:
    void runBlocking(const std::function<void(LinkSession&)>& job);

    QThread thread_;
    QObject* anchor_ = nullptr;
    std::unique_ptr<LinkSession> session_;
    std::vector<std::function<void(LinkSession&)>> sessionEndHooks_;
};

}  // namespace quorin
