// The ledger of unanswered requests: what it owes after each event, and when a fence must go
// before a request and which one.

#include "link/AnswerLedger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/FrameCodec.h"

namespace quorin {
namespace {

// The frames are built once through BuildFrame, so each Sent, Accepted and Arrived event and each
// expected request hands the ledger the same framed text. kRead1 and kRead1b differ only in their
// last byte, while kRead2 differs from kRead1 earlier in the payload.
const std::string kRead1 = BuildFrame("000A010880");   // answered with one byte
const std::string kRead1b = BuildFrame("000A010881");  // the same form, another address
const std::string kRead2 = BuildFrame("000A020880");
const std::string kWrite = BuildFrame("000B088041");
const std::string kLogin = BuildFrame("00390406");
// These are frames that come in rather than requests. kReport is an unprompted frame, and the
// ledger must not count it against any owed copy.
const std::string kAnswer1 = BuildFrame("00000A41");
const std::string kAck = BuildFrame("00000B");
const std::string kReport = BuildFrame("0000480005");

// Failed carries no frame and maps to DemandFence, so its Step is written with an empty string.
enum class Event { Sent, Accepted, Arrived, Fenced, Failed };

struct Step {
    Event event;
    std::string frame;
};

// fence and fencePayload have defaults, so a case that expects no fence lists only name, steps and
// next. fencePayload is checked only when fence is true.
struct LedgerCase {
    const char* name;
    std::vector<Step> steps;
    std::string next;            // the request about to go out
    bool fence = false;          // whether a fence must go first
    std::string fencePayload{};  // and which (when it must)
};

// Worked case, "a copy unanswered": kRead1 is Sent twice and Accepted once, which leaves one
// copy's answer owed. kRead1b has the same form, so that stray answer could pass for its own, and
// a fence "000A020000" of another form must go first. kRead2 needs none. Once kAnswer1 arrives the
// debt is paid and kRead1b goes out plain. In the failed-read case, owed forms 01 and 02 and the
// next 03 push the expected fence to 04.
TEST(AnswerLedger, FencesExactlyWhenAnOwedAnswerCouldPassForTheNextOne) {
    const LedgerCase cases[] = {
        {"nothing sent", {}, kRead1},
        {"answered at once", {{Event::Sent, kRead1}, {Event::Accepted, kRead1}}, kRead1b},
        {"a copy unanswered, the next of its form",
         {{Event::Sent, kRead1}, {Event::Sent, kRead1}, {Event::Accepted, kRead1}},
         kRead1b,
         true,
         "000A020000"},
        {"a copy unanswered, the next of another form",
         {{Event::Sent, kRead1}, {Event::Sent, kRead1}, {Event::Accepted, kRead1}},
         kRead2},
        {"the late copy has arrived",
         {{Event::Sent, kRead1},
          {Event::Sent, kRead1},
          {Event::Accepted, kRead1},
          {Event::Arrived, kAnswer1}},
         kRead1b},
        // The old request's copy is remembered across the request of another form that went
        // unanswered in between (an older design forgot it).
        {"an older request's copy outlives a newer failed request",
         {{Event::Sent, kRead1},
          {Event::Sent, kRead1},
          {Event::Accepted, kRead1},
          {Event::Sent, kLogin},
          {Event::Sent, kLogin}},
         kRead1b,
         true,
         "000A020000"},
        {"an accepted answer settles everything sent before it",
         {{Event::Sent, kRead1},
          {Event::Sent, kRead1},
          {Event::Accepted, kRead1},
          {Event::Sent, kWrite},
          {Event::Accepted, kWrite}},
         kRead1b},
        {"a failed exchange calls for a fence whatever is owed",
         {{Event::Sent, kWrite}, {Event::Failed, ""}},
         kRead2,
         true,
         "000A010000"},
        {"the fence avoids the next request's length and every owed one",
         {{Event::Sent, kRead1},
          {Event::Sent, kRead1},
          {Event::Accepted, kRead1},
          {Event::Sent, kRead2},
          {Event::Failed, ""}},
         BuildFrame("000A030000"),
         true,
         "000A040000"},
        {"an answer nothing owes is a loss of step",
         {{Event::Sent, kRead1}, {Event::Accepted, kRead1}, {Event::Arrived, kAnswer1}},
         kRead1b,
         true,
         "000A020000"},
        {"a report of the panel's own is no answer",
         {{Event::Sent, kRead1}, {Event::Accepted, kRead1}, {Event::Arrived, kReport}},
         kRead1b},
        {"the fence's answer puts the link back in step",
         {{Event::Sent, kWrite},
          {Event::Failed, ""},
          {Event::Sent, BuildFrame("000A010000")},
          {Event::Fenced, BuildFrame("000A010000")}},
         kWrite},
        {"an acknowledgement arriving late counts its write off",
         {{Event::Sent, kWrite},
          {Event::Sent, kWrite},
          {Event::Accepted, kWrite},
          {Event::Arrived, kAck}},
         kWrite},
    };
    // Each case starts from a fresh ledger, so no owed copy or demanded fence carries over from
    // the case before.
    for (const LedgerCase& c : cases) {
        AnswerLedger ledger;
        for (const Step& step : c.steps) {
            // Every Event maps onto exactly one ledger call. Failed becomes DemandFence, which the
            // "whatever is owed" case shows forces a fence even when nothing is owed.
            switch (step.event) {
                case Event::Sent:
                    ledger.Sent(step.frame);
                    break;
                case Event::Accepted:
                    ledger.Accepted(step.frame);
                    break;
                case Event::Arrived:
                    ledger.Arrived(step.frame);
                    break;
                case Event::Fenced:
                    ledger.Fenced(step.frame);
                    break;
                case Event::Failed:
                    ledger.DemandFence();
                    break;
            }
        }
        // All cases share one TEST, so the case name goes out with each failure to say which
        // history broke.
        EXPECT_EQ(ledger.NeedsFence(c.next), c.fence) << c.name;
        // FencePayload is asked only when a fence is expected. What it returns for a request that
        // needs none is not pinned here.
        if (c.fence) {
            EXPECT_EQ(ledger.FencePayload(c.next), c.fencePayload) << c.name;
        }
    }
}

// Two unanswered kRead1 copies and a demanded fence are both in place before Forget. The checks
// show Forget clears the owed count and the demand alike.
TEST(AnswerLedger, ANewConnectionOwesNothing) {
    AnswerLedger ledger;
    ledger.Sent(kRead1);
    ledger.Sent(kRead1);
    ledger.DemandFence();
    ledger.Forget();
    EXPECT_EQ(ledger.owed(), 0);
    EXPECT_FALSE(ledger.NeedsFence(kRead1));
}

}  // namespace
}  // namespace quorin
