// Reading a reply against a peer that never stops sending: every request of the link ends at
// its deadline and holds at most the size bound, whatever arrives and however fast.

#include "link/ReplyRead.h"

#include <gtest/gtest.h>

#include <functional>

#include "../support/RecordingHost.h"
#include "StreamingPeer.h"
#include "link/CommandExchange.h"
#include "link/FrameCodec.h"

namespace quorin {
namespace {

using namespace std::chrono_literals;
using test::RecordingHost;
using test::StreamingPeer;

constexpr auto kShortTimeout = 20ms;

// One request of the link against the peer, with the given answer time-out.
struct Request {
    const char* name;
    std::function<void(Transport&, std::chrono::milliseconds)> run;
};

void RunExchange(Transport& peer, std::chrono::milliseconds timeout, TimingProfile profile) {
    RecordingHost host;
    ExchangeTiming timing;
    timing.profile = profile;
    timing.attempts = 1;
    timing.tcpAnswerTimeout = timeout;
    CommandExchange exchange(host, timing);
    exchange.setTransport(&peer);
    ASSERT_EQ(exchange.BeginOperation(1), OperationStatus::Done);
    EXPECT_FALSE(exchange.ExchangeOrdinary("000A030880"));
}

const Request kRequests[] = {
    {"FastExchange",
     [](Transport& peer, auto timeout) { RunExchange(peer, timeout, TimingProfile::Fast); }},
    {"ClassicExchange",
     [](Transport& peer, auto timeout) { RunExchange(peer, timeout, TimingProfile::Classic); }},
    {"SendWait",
     [](Transport& peer, auto timeout) {
         RecordingHost host;
         ExchangeTiming timing;
         timing.tcpAnswerTimeout = timeout;
         CommandExchange exchange(host, timing);
         exchange.setTransport(&peer);
         EXPECT_FALSE(exchange.SendWait("003C", 1));
     }},
    {"ReadReply",
     [](Transport& peer, auto timeout) {
         peer.write("a0202;");
         std::string text;
         ReplyRule rule;
         rule.deadline = std::chrono::steady_clock::now() + timeout;
         rule.whole = EndsWithSemicolon;
         EXPECT_NE(ReadReply(peer, text, rule), ReplyEnd::Whole);
     }},
};

class EndlessPeer : public ::testing::TestWithParam<Request> {};

// Text arriving faster than it can be looked at: the size bound ends the read.
TEST_P(EndlessPeer, AFloodIsCutAtTheSizeBound) {
    const std::string chunk = std::string(255, 'x') + ";" + std::string(256, 'y');
    StreamingPeer peer(chunk, 0ms, 20000);  // 10 MB if nothing stopped the reader
    GetParam().run(peer, 10s);
    EXPECT_EQ(peer.writes, 1);
    EXPECT_LE(peer.longest, kMaxReplyLength + chunk.size());
    EXPECT_LE(peer.reads, static_cast<int>(kMaxReplyLength / chunk.size()) + 1);
}

// A trickle that never pauses long enough for a wait to run out: the deadline ends the read
// long before the size bound could.
TEST_P(EndlessPeer, ATrickleIsCutAtTheDeadline) {
    StreamingPeer peer("x;y", 1ms, 3000);  // 3000 reads if the deadline were not held
    GetParam().run(peer, kShortTimeout);
    EXPECT_EQ(peer.writes, 1);
    EXPECT_LT(peer.reads, 1000) << "the size bound would have taken " << kMaxReplyLength / 3;
}

INSTANTIATE_TEST_SUITE_P(Requests, EndlessPeer, ::testing::ValuesIn(kRequests),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ReadReply, SaysHowTheReadEnded) {
    struct Case {
        const char* name;
        std::string chunk;
        ReplyEnd end;
    } cases[] = {
        {"whole", "a0101;", ReplyEnd::Whole},
        {"too long", std::string(kMaxReplyLength + 1, 'x'), ReplyEnd::TooLong},
    };
    for (const Case& c : cases) {
        StreamingPeer peer(c.chunk, 0ms, 1);
        std::string text;
        ReplyRule rule;
        rule.deadline = std::chrono::steady_clock::now() + 10s;
        rule.whole = EndsWithSemicolon;
        EXPECT_EQ(ReadReply(peer, text, rule), c.end) << c.name;
        EXPECT_EQ(text, c.chunk) << c.name;
    }
    // Silence until the deadline.
    StreamingPeer silent("", 0ms, 0);
    std::string text;
    ReplyRule rule;
    rule.deadline = std::chrono::steady_clock::now() + 1ms;
    EXPECT_EQ(ReadReply(silent, text, rule), ReplyEnd::TimedOut);
}

}  // namespace
}  // namespace quorin
