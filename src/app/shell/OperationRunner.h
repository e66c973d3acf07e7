#pragma once
// How the window runs a device operation without waiting for it: the job runs on the link thread
// (over a snapshot the caller captured), and its result comes back with a queued call and is
// applied on the window's thread. One operation at a time; busy() says whether one is running.
//
//   runner.run([snapshot](LinkSession& s) { return ReadJournal(s, snapshot); },
//              [this](JournalResult r) { applyJournal(std::move(r)); });

#include <type_traits>

#include <QObject>

#include "link/LinkThread.h"

namespace quorin::app {

class OperationRunner final : public QObject {
    Q_OBJECT
public:
    OperationRunner(LinkThread& link, QObject* parent = nullptr) : QObject(parent), link_(link) {}

    bool busy() const { return running_; }

    // job: Result(LinkSession&), run on the link thread. apply: void(Result), run on the
    // window's thread once job has returned; not run when the window has gone.
    template <class Job, class Apply>
    void run(Job job, Apply apply) {
        using Result = std::invoke_result_t<Job&, LinkSession&>;
        setBusy(true);
        link_.post([this, job, apply](LinkSession& session) mutable {
            Result result = job(session);
            QMetaObject::invokeMethod(
                this,
                [this, apply, result]() mutable {
                    setBusy(false);
                    apply(std::move(result));
                },
                Qt::QueuedConnection);
        });
    }

    // A job that needs no busy state and gives nothing back to apply (opening a port, switching
    // the link); still run in order with the operations.
    template <class Job>
    void post(Job job) {
        link_.post(std::move(job));
    }

    LinkThread& link() { return link_; }

signals:
    void busyChanged(bool busy);

private:
    void setBusy(bool busy) {
        if (running_ == busy)
            return;
        running_ = busy;
        emit busyChanged(busy);
    }

    LinkThread& link_;
    bool running_ = false;
};

}  // namespace quorin::app
