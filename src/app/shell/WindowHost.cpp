/*
 * Carries calls from the link thread to the window's thread. Notices are posted to this object's
 * event queue and dropped on delivery once shutdown() has run. ask() blocks its caller until the
 * window answers or shuts down.
 */
#include "WindowHost.h"

#include <memory>
#include <optional>

#include <QThread>

namespace quorin::app {

WindowHost::WindowHost(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {}

WindowHost::~WindowHost() {
    // Releases a waiting ask() and stops handler calls before the members go.
    shutdown();
}

bool WindowHost::onWindowThread() const {
    return QThread::currentThread() == thread();
}

void WindowHost::progress(int value, int maximum) {
    QMetaObject::invokeMethod(
        this,
        [this, value, maximum] {
            // Checked at delivery, not when posted, so a notice queued before shutdown() never
            // reaches the handler.
            if (!shutDown_ && handlers_.progress)
                handlers_.progress(value, maximum);
        },
        Qt::QueuedConnection);
}

void WindowHost::lamps(LinkLamps l) {
    QMetaObject::invokeMethod(
        this,
        [this, l] {
            if (!shutDown_ && handlers_.lamps)
                handlers_.lamps(l);
        },
        Qt::QueuedConnection);
}

void WindowHost::inform(MessageKind kind, const QString& text) {
    QMetaObject::invokeMethod(
        this,
        [this, kind, text] {
            if (!shutDown_ && handlers_.inform)
                handlers_.inform(kind, text);
        },
        Qt::QueuedConnection);
}

bool WindowHost::ask(const QString& question) {
    if (shutDown_)
        return false;
    // On the window's own thread the handler runs directly, since posting and then waiting would
    // block the thread that must run it.
    if (onWindowThread())
        return handlers_.ask && handlers_.ask(question);

    // A question waits on a condition rather than a blocking queued call, so that the window can
    // release it when it closes while the question is still queued.
    struct Pending {
        std::optional<bool> answer;
    };
    // Shared with the posted lambda, so the lambda can still store its answer after ask() has
    // returned No on shutdown.
    auto pending = std::make_shared<Pending>();
    QMetaObject::invokeMethod(
        this,
        [this, pending, question] {
            const bool yes = !shutDown_ && handlers_.ask && handlers_.ask(question);
            {
                std::lock_guard lock(mutex_);
                pending->answer = yes;
            }
            answered_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    // Wakes on an answer or on shutdown(). shutDown_ is set under this mutex, so the notify cannot
    // fall between the check and the sleep.
    answered_.wait(lock, [&] { return pending->answer.has_value() || shutDown_.load(); });
    return pending->answer.value_or(false);
}

void WindowHost::clearStopRequest() {
    Stop requested = Stop::Requested;
    // Only Requested becomes None; Forbidden is left as it is.
    stop_.compare_exchange_strong(requested, Stop::None);
}

bool WindowHost::requestStop() {
    Stop current = stop_.load();
    while (current != Stop::Forbidden) {
        // On failure current is reloaded, so the loop retries until it wins or sees Forbidden.
        if (stop_.compare_exchange_weak(current, Stop::Requested))
            return true;
    }
    return false;
}

void WindowHost::forbidStop() {
    // A plain store, which overwrites a pending Requested.
    stop_.store(Stop::Forbidden);
}

void WindowHost::allowStop() {
    Stop forbidden = Stop::Forbidden;
    stop_.compare_exchange_strong(forbidden, Stop::None);
}

void WindowHost::shutdown() {
    {
        std::lock_guard lock(mutex_);
        shutDown_ = true;
    }
    // An operation that may not be cut short still runs to its end; the window then waits for it.
    requestStop();
    answered_.notify_all();
}

}  // namespace quorin::app
