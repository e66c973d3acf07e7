/*
 * Carries calls from the link thread to the GUI thread. Each event method wraps its handler in
 * post, which queues a lambda to run on this object's thread. The atomic shutDown_ flag is read
 * when the lambda runs, so anything still queued after shutdown is dropped, and an empty handler
 * is skipped.
 */
#include "bootloader/WindowBridge.h"

namespace quorin::bootloader {

WindowBridge::WindowBridge(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {}

// Also sets the shutdown flag when no owner called shutdown first.
WindowBridge::~WindowBridge() {
    shutdown();
}

void WindowBridge::post(std::function<void()> call) {
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call)] {
            // The flag is read at delivery, not when the call is queued, so a shutdown between the
            // two still drops the call.
            if (!shutDown_.load())
                call();
        },
        Qt::QueuedConnection);
}

void WindowBridge::inform(MessageKind kind, const QString& text) {
    post([this, kind, text] {
        if (handlers_.inform)
            handlers_.inform(kind, text);
    });
}

void WindowBridge::sound(const firmware::BootSound& s) {
    post([this, s] {
        if (handlers_.sound)
            handlers_.sound(s);
    });
}

void WindowBridge::bringToFront() {
    post([this] {
        if (handlers_.bringToFront)
            handlers_.bringToFront();
    });
}

void WindowBridge::descriptionCleared() {
    post([this] {
        if (handlers_.descriptionCleared)
            handlers_.descriptionCleared();
    });
}

void WindowBridge::descriptionAppended(const QString& text) {
    post([this, text] {
        if (handlers_.descriptionAppended)
            handlers_.descriptionAppended(text);
    });
}

void WindowBridge::calibration(const QString& text) {
    post([this, text] {
        if (handlers_.calibration)
            handlers_.calibration(text);
    });
}

void WindowBridge::gauge(int value, int maximum) {
    post([this, value, maximum] {
        if (handlers_.gauge)
            handlers_.gauge(value, maximum);
    });
}

void WindowBridge::blockProgress(int value, int maximum) {
    post([this, value, maximum] {
        if (handlers_.blockProgress)
            handlers_.blockProgress(value, maximum);
    });
}

}  // namespace quorin::bootloader
