#pragma once
// A transport whose answers are scripted per request: each write takes the next script entry and
// queues its chunks (one chunk per read). Records every request written.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "link/Transport.h"

namespace quorin::test {

class ScriptedTransport final : public Transport {
public:
    explicit ScriptedTransport(LinkKind kind = LinkKind::Serial) : kind_(kind) {}

    // Answers for the following writes, in order; an empty entry is silence.
    void script(std::vector<std::string> chunks) { script_.push_back(std::move(chunks)); }
    // Called on every write, before the script is consulted (e.g. to press "Esc").
    std::function<void(const std::string&)> onWrite;

    LinkKind kind() const override { return kind_; }
    bool isReady() const override { return ready; }
    void discardInput() override { pending_.clear(); }
    bool write(std::string_view text) override {
        if (!ready)
            return false;
        writes.emplace_back(text);
        if (onWrite)
            onWrite(writes.back());
        if (!script_.empty()) {
            for (auto& c : script_.front())
                pending_.push_back(c);
            script_.pop_front();
        }
        return true;
    }
    bool readSome(std::string& out, std::chrono::milliseconds) override {
        if (pending_.empty())
            return false;
        out += pending_.front();
        pending_.pop_front();
        return true;
    }

    bool ready = true;
    std::vector<std::string> writes;

private:
    LinkKind kind_;
    std::deque<std::vector<std::string>> script_;
    std::deque<std::string> pending_;
};

}  // namespace quorin::test
