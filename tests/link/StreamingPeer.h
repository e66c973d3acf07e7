#pragma once
// A peer that never stops sending: every read brings another chunk, ";" inside it but never at
// its end, so no reply is ever whole. Its own bound on reads keeps a faulty reader from running
// forever; a sound one stops long before it.

#include <chrono>
#include <string>
#include <thread>

#include "link/Transport.h"

namespace quorin::test {

class StreamingPeer final : public Transport {
public:
    StreamingPeer(std::string chunk, std::chrono::milliseconds pause, int readLimit)
        : chunk_(std::move(chunk)), pause_(pause), readLimit_(readLimit) {}

    LinkKind kind() const override { return LinkKind::Tcp; }
    bool isReady() const override { return true; }
    void discardInput() override {}
    bool write(std::string_view) override {
        ++writes;
        return true;
    }
    bool readSome(std::string& out, std::chrono::milliseconds) override {
        if (reads >= readLimit_)
            return false;
        if (pause_.count() > 0)
            std::this_thread::sleep_for(pause_);
        ++reads;
        out += chunk_;
        longest = std::max(longest, out.size());
        return true;
    }

    int reads = 0;
    int writes = 0;
    std::size_t longest = 0;  // the most text a reader held at once

private:
    std::string chunk_;
    std::chrono::milliseconds pause_;
    int readLimit_;
};

}  // namespace quorin::test
