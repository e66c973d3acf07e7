/*
 * Implements OperationHost by storing every progress report, lamp state, message and question in
 * public fields, each under one mutex, so an operation on another thread can report while a test
 * reads the results. ask records the question and returns the preset answer. The stop request is
 * atomic.
 */
#pragma once
// An operation host that records what an operation shows, for assertions such as "the failure
// message is shown exactly once".

#include <atomic>
#include <mutex>
#include <vector>

#include <QString>
#include <QStringList>

#include "link/OperationHost.h"

namespace quorin::test {

class RecordingHost final : public OperationHost {
public:
    struct Message {
        MessageKind kind;
        QString text;
    };

    void progress(int value, int maximum) override {
        std::lock_guard lock(mutex_);
        progressValue = value;
        progressMaximum = maximum;
        // progressValue and progressMaximum keep only the latest report, while progressHistory
        // keeps every value in order.
        progressHistory.push_back(value);
    }
    void lamps(LinkLamps l) override {
        std::lock_guard lock(mutex_);
        lampHistory.push_back(l);
    }
    void inform(MessageKind kind, const QString& text) override {
        std::lock_guard lock(mutex_);
        messages.push_back({kind, text});
    }
    bool ask(const QString& question) override {
        std::lock_guard lock(mutex_);
        questions << question;
        return answer;
    }
    bool stopRequested() const override { return stop.load(); }
    void clearStopRequest() override {
        // When keepStopOnClear is set, clearing leaves stop as it was, so a stop raised before the
        // clear still holds.
        if (!keepStopOnClear)
            stop = false;
    }

    QStringList texts() const {
        std::lock_guard lock(mutex_);
        QStringList list;
        for (const Message& m : messages)
            list << m.text;
        return list;
    }
    // Counts whole-text matches across all messages, so a text shown twice gives 2; texts() copies
    // the texts under the lock.
    int count(const QString& text) const { return static_cast<int>(texts().count(text)); }

    std::atomic<bool> stop{false};
    bool keepStopOnClear = false;
    bool answer = true;
    int progressValue = 0;
    int progressMaximum = 0;
    std::vector<int> progressHistory;
    std::vector<LinkLamps> lampHistory;
    std::vector<Message> messages;
    QStringList questions;

private:
    // Mutable so that the const texts() can lock it.
    mutable std::mutex mutex_;
};

}  // namespace quorin::test
