// The fast timing's answer wait: the whole bound until a round trip is known, then the smoothed
// round trip and four times its variation, never under the floor nor over the bound; a silent
// attempt doubles it once until the next sample.

#include <gtest/gtest.h>

#include <vector>

#include "link/AnswerTimeout.h"
#include "link/Timing.h"

namespace quorin {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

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
        {"a fast link waits the floor",
         kTcpAnswerTimeout,
         {20ms, 21ms, 20ms},
         0,
         AnswerTimeout::kFloor},
        // One sample of 300 ms: srtt 300, rttvar 150, 300 + 600.
        {"a slow link waits its round trip and its variation",
         kTcpAnswerTimeout,
         {300ms},
         0,
         900ms},
        {"a silent attempt doubles the wait",
         kTcpAnswerTimeout,
         {20ms},
         1,
         2 * AnswerTimeout::kFloor},
        {"further silence doubles it no more",
         kTcpAnswerTimeout,
         {20ms},
         5,
         2 * AnswerTimeout::kFloor},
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
        EXPECT_EQ(timeout.wait(c.bound), c.expected) << c.what;
    }
}

TEST(AnswerTimeout, AnAnswerAfterSilenceEndsTheBackoffAndAResetForgetsTheLink) {
    AnswerTimeout timeout;
    timeout.reset();
    timeout.sample(20ms);
    timeout.silent();
    timeout.sample(20ms);
    EXPECT_EQ(timeout.wait(kTcpAnswerTimeout), AnswerTimeout::kFloor);
    timeout.reset();
    EXPECT_FALSE(timeout.measured());
    EXPECT_EQ(timeout.wait(kTcpAnswerTimeout), kTcpAnswerTimeout);
}

TEST(AnswerTimeout, TheEstimateSmoothsAsTcpDoes) {
    AnswerTimeout timeout;
    timeout.reset();
    timeout.sample(microseconds(80'000));
    timeout.sample(microseconds(160'000));
    // srtt = 7/8 * 80 + 1/8 * 160 = 90; rttvar = 3/4 * 40 + 1/4 * 80 = 50.
    EXPECT_EQ(timeout.smoothed(), microseconds(90'000));
    EXPECT_EQ(timeout.variation(), microseconds(50'000));
    EXPECT_EQ(timeout.wait(kTcpAnswerTimeout), 290ms);
}

}  // namespace
}  // namespace quorin
