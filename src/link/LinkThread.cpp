#include "LinkThread.h"

namespace quorin {

LinkThread::LinkThread(OperationHost& host, LinkSettings settings) {
    thread_.setObjectName(QStringLiteral("quorin-link"));
    anchor_ = new QObject;
    anchor_->moveToThread(&thread_);
    thread_.start();
    // Sockets and the serial port must be created on the thread that uses them.
    QMetaObject::invokeMethod(
        anchor_, [&] { session_ = std::make_unique<LinkSession>(host, std::move(settings)); },
        Qt::BlockingQueuedConnection);
}

LinkThread::~LinkThread() {
    QMetaObject::invokeMethod(
        anchor_,
        [this] {
            for (const auto& hook : sessionEndHooks_)
                hook(*session_);
            session_.reset();
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    // The thread has ended, so its last object may go from here.
    delete anchor_;
}

void LinkThread::post(std::function<void(LinkSession&)> job) {
    QMetaObject::invokeMethod(
        anchor_, [this, job = std::move(job)] { job(*session_); }, Qt::QueuedConnection);
}

void LinkThread::runBlocking(const std::function<void(LinkSession&)>& job) {
    QMetaObject::invokeMethod(
        anchor_, [this, &job] { job(*session_); }, Qt::BlockingQueuedConnection);
}

}  // namespace quorin
