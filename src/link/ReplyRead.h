#pragma once
// Reading the reply to a request that has just been sent: the one loop behind every
// "send, then read until the reply is whole" of the link and the bootloader channel. However
// much the peer keeps sending, the read ends at its deadline, and it never holds more than its
// size bound: a peer streaming text (even text with ";" in it) cannot keep an operation reading
// or make it hold its stream.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "link/Timing.h"
#include "link/Transport.h"

namespace quorin {

enum class ReplyEnd {
    Whole,     // the completion test held
    TimedOut,  // the deadline passed first
    TooLong,   // more than the size bound arrived without the reply being whole
    LinkLost,  // the transport is no longer ready
};

struct ReplyRule {
    std::chrono::steady_clock::time_point deadline;
    std::size_t maxLength = kMaxReplyLength;
    // Whether the text read so far is a whole reply.
    std::function<bool(std::string_view)> whole;
    // The longest single wait; between waits `between` runs (the wait counter of the TCP lamp).
    std::chrono::milliseconds slice = std::chrono::milliseconds::max();
    std::function<void()> between;
};

// Appends what arrives to text until the rule ends the read. Text already in `text` counts
// toward the size bound and is tested first.
ReplyEnd ReadReply(Transport& transport, std::string& text, const ReplyRule& rule);

// The usual completion test of the TCP requests: the last character is ";".
bool EndsWithSemicolon(std::string_view text);

// The time left until deadline, rounded up so that a wait never ends before it; 0 once it has
// passed.
std::chrono::milliseconds TimeUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace quorin
