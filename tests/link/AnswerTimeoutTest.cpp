// The fast timing's answer wait: the whole bound until a round trip is known, then the smoothed
// round trip and four times its variation, never under the floor nor over the bound; every silent
// attempt doubles it, up to the bound, until the next sample.

#include <gtest/gtest.h>

#include <vector>

#include "link/AnswerTimeout.h"
#include "link/Timing.h"

namespace quorin {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr milliseconds kFloor = kTcpAnswerFloor;

struct WaitCase {
    const char* what;
    milliseconds bound;
    std::vector<milliseconds> samples;
    int silentAttempts;
    milliseconds expected;
};

TEST(AnswerTimeout, WaitFollowsTheMeasuredLink) {
    const std::vector<WaitCase> cases = {
        {"nothing measured: the whole bound", kTcpAnswerTimeout, {}, 0, kTcpAnswerTimeout},
        {"a fast link waits the floor", kTcpAnswerTimeout, {20ms, 21ms, 20ms}, 0, kFloor},
        // One sample of 300 ms: srtt 300, rttvar 150, 300 + 600.
        {"a slow link waits its round trip and its variation",
         kTcpAnswerTimeout,
         {300ms},
         0,
         900ms},
        {"a silent attempt doubles the wait", kTcpAnswerTimeout, {20ms}, 1, 2 * kFloor},
        {"every silent attempt doubles it again", kTcpAnswerTimeout, {20ms}, 3, 8 * kFloor},
        {"until the bound", kTcpAnswerTimeout, {20ms}, 12, kTcpAnswerTimeout},
        {"the bound caps everything", kSerialAnswerTimeout, {200ms}, 1, kSerialAnswerTimeout},
        {"a bound under the floor wins", 5ms, {1ms}, 0, 5ms},
        {"a very slow link is held at the bound",
         kTcpAnswerTimeout,
         {5000ms},
         0,
         kTcpAnswerTimeout},
    };
    for (const WaitCase& c : cases) {
        AnswerTimeout timeout;
        timeout.reset();
        for (milliseconds sample : c.samples)
            timeout.sample(sample);
        for (int i = 0; i < c.silentAttempts; ++i)
            timeout.silent();
        EXPECT_EQ(timeout.wait(c.bound, kFloor), c.expected) << c.what;
    }
}

TEST(AnswerTimeout, AnAnswerAfterSilenceEndsTheBackoffAndAResetForgetsTheLink) {
    AnswerTimeout timeout;
    timeout.reset();
    timeout.sample(20ms);
    timeout.silent();
    timeout.sample(20ms);
    EXPECT_EQ(timeout.wait(kTcpAnswerTimeout, kFloor), kFloor);
    timeout.reset();
    EXPECT_FALSE(timeout.measured());
    EXPECT_EQ(timeout.wait(kTcpAnswerTimeout, kFloor), kTcpAnswerTimeout);
}

TEST(AnswerTimeout, TheEstimateSmoothsAsTcpDoes) {
    AnswerTimeout timeout;
    timeout.reset();
    timeout.sample(microseconds(80'000));
    timeout.sample(microseconds(160'000));
    // srtt = 7/8 * 80 + 1/8 * 160 = 90; rttvar = 3/4 * 40 + 1/4 * 80 = 50.
    EXPECT_EQ(timeout.smoothed(), microseconds(90'000));
    EXPECT_EQ(timeout.variation(), microseconds(50'000));
    EXPECT_EQ(timeout.wait(kTcpAnswerTimeout, 200ms), 290ms);
}

// A step from 150 ms to 1.5 s (a fall back to 2G): the first exchange after it doubles its way
// past the new round trip, its answer is no sample, the doubled wait holds, and the next exchange
// is answered within its first wait and teaches the estimate.
TEST(AnswerTimeout, AStepUpInRoundTripIsLearned) {
    AnswerTimeout timeout;
    for (int i = 0; i < 20; ++i)
        timeout.sample(150ms);
    milliseconds waited{0};
    while (waited < 1500ms) {
        waited += timeout.wait(kTcpAnswerTimeout, kFloor);
        timeout.silent();
    }
    EXPECT_GE(timeout.wait(kTcpAnswerTimeout, kFloor), 1500ms);
    timeout.sample(1500ms);
    timeout.sample(1500ms);
    EXPECT_GE(timeout.wait(kTcpAnswerTimeout, kFloor), 1500ms);
}

}  // namespace
}  // namespace quorin
