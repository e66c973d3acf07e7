/*
 * Gives all boot channels a shared count of characters sent and received, plus an optional trace,
 * and implements the transport-backed channel's serial and TCP paths. Send, Read and Drain serve
 * the serial form. Under fast timing, Send throws away pending input and ReadFast reads until the
 * text ends with ";" or a deadline passes. Under classic timing, ReadClassic sleeps the protocol's
 * wait, then reads up to a limit with per-character time-outs and keeps the surplus in carry_ for
 * the next read. Request is the TCP path: discard input, send, read until the reply is whole,
 * retrying up to the number of tries.
 */
#include "firmware/BootChannel.h"

#include <algorithm>
#include <thread>

#include "link/ReplyRead.h"

namespace quorin::firmware {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void BootChannel::Sent(std::string_view text) {
    // The count grows whether or not a trace is set.
    sent_ += text.size();
    if (trace_)
        trace_('>', text);
}

void BootChannel::Received(std::string_view text) {
    received_ += text.size();
    // Empty replies still add nothing to the count but are kept out of the trace.
    if (trace_ && !text.empty())
        trace_('<', text);
}

TransportBootChannel::TransportBootChannel(Transport& transport, TimingProfile profile,
                                           BootTiming timing, LinkState* state)
    : transport_(transport), profile_(profile), timing_(timing), state_(state) {}

bool TransportBootChannel::Send(std::string_view text) {
    // Fast timing reads a reply the moment it is whole, so whatever is still waiting can only
    // be the late reply of an earlier attempt; classic timing reads what comes, as it comes.
    if (profile_ == TimingProfile::Fast) {
        transport_.discardInput();
        carry_.clear();
    }
    Sent(text);
    return transport_.write(text);
}

std::string TransportBootChannel::Read(milliseconds wait, int maxCharacters) {
    // A negative maxCharacters becomes 0, so nothing new is read. A classic read then keeps all of
    // carry_ for later.
    const auto limit = static_cast<std::size_t>(std::max(0, maxCharacters));
    std::string reply =
        profile_ == TimingProfile::Fast ? ReadFast(wait, limit) : ReadClassic(wait, limit);
    Received(reply);
    return reply;
}

void TransportBootChannel::Drain(int maxCharacters) {
    // Dropped input is neither counted nor traced.
    if (profile_ == TimingProfile::Fast) {
        transport_.discardInput();
        carry_.clear();
        return;
    }
    Received(ReadClassic(std::chrono::milliseconds(0),
                         static_cast<std::size_t>(std::max(0, maxCharacters))));
}

std::string TransportBootChannel::ReadFast(milliseconds wait, std::size_t limit) {
    std::string text;
    // For example, a 100 ms wait with the default fastReplyTimeout of 250 ms gives 350 ms from
    // this call.
    const auto deadline = Clock::now() + wait + timing_.fastReplyTimeout;
    // What has arrived is always looked at, even once the time is up.
    while (text.size() < limit) {
        // Once the deadline has passed, TimeUntil gives no more wait, but readSome still gets one
        // look at what has arrived.
        if (!transport_.readSome(text, TimeUntil(deadline)) || EndsWithSemicolon(text))
            break;
    }
    // The surplus is dropped rather than carried, because the next fast Send discards input
    // anyway.
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

std::string TransportBootChannel::ReadClassic(milliseconds wait, std::size_t limit) {
    if (wait.count() > 0)
        std::this_thread::sleep_for(wait);
    // carry_ is cleared after the move because a moved-from string is left in an unspecified
    // state.
    std::string text = std::move(carry_);
    carry_.clear();
    const auto perCharacter = timing_.classicCharTimeout;
    // For example, a limit of 20 gives an overall budget of 21 per-character time-outs.
    const auto deadline = Clock::now() + perCharacter * static_cast<long>(limit + 1);
    while (text.size() < limit) {
        auto slice = TimeUntil(deadline);
        // Once something has arrived, a gap longer than one per-character time-out ends the read
        // early.
        if (!text.empty())
            slice = std::min(slice, perCharacter);
        if (!transport_.readSome(text, slice))
            break;
    }
    if (text.size() > limit) {
        // The surplus is kept in carry_, so nothing is lost between classic reads.
        carry_ = text.substr(limit);
        text.resize(limit);
    }
    return text;
}

std::string TransportBootChannel::Request(std::string_view text, int tries) {
    if (state_ != nullptr)
        state_->RequestText = std::string(text);
    std::string received;
    for (int attempt = 0; attempt < tries; ++attempt) {
        received.clear();
        // Stale input is cleared on each try so a late reply to an earlier try cannot pass as this
        // one's.
        transport_.discardInput();
        // With no panel connected nothing is sent and nothing can come back.
        if (!transport_.isReady())
            continue;
        Sent(text);
        if (!transport_.write(text))
            continue;
        ReplyRule rule;
        // Each try gets its own deadline, counted from its send.
        rule.deadline = Clock::now() + timing_.tcpAnswerTimeout;
        rule.whole = EndsWithSemicolon;
        const ReplyEnd end = ReadReply(transport_, received, rule);
        // Partial or timed-out text is also counted and traced.
        Received(received);
        if (end == ReplyEnd::Whole)
            break;
    }
    // If the last try was skipped, received was cleared at its start, so the result is empty even
    // when an earlier try got text.
    return received;
}

}  // namespace quorin::firmware
