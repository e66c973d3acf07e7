/*
 * Keeps a smoothed round trip and its variation. Sample updates both and clears the backoff,
 * silent doubles the backoff, and wait turns them into a wait that never exceeds the bound.
 */
#include "AnswerTimeout.h"

#include <algorithm>

namespace quorin {

using std::chrono::microseconds;
using std::chrono::milliseconds;

void AnswerTimeout::reset() {
    measured_ = false;
    srtt_ = rttvar_ = microseconds(0);
    backoff_ = 1;
}

milliseconds AnswerTimeout::wait(milliseconds bound, milliseconds floor) const {
    if (!measured_)
        return bound;
    // For example, srtt 20 ms and rttvar 5 ms give 40 ms; with a lower floor and backoff 4 this
    // becomes 160 ms, unless the bound is smaller.
    const auto estimate = std::chrono::ceil<milliseconds>(srtt_ + 4 * rttvar_);
    return std::min(bound, std::max(floor, estimate) * backoff_);
}

void AnswerTimeout::sample(microseconds roundTrip) {
    // RFC 6298: gains 1/8 for the mean and 1/4 for the deviation.
    if (!measured_) {
        srtt_ = roundTrip;
        rttvar_ = roundTrip / 2;
        measured_ = true;
    } else {
        const microseconds deviation = srtt_ > roundTrip ? srtt_ - roundTrip : roundTrip - srtt_;
        rttvar_ = (3 * rttvar_ + deviation) / 4;
        srtt_ = (7 * srtt_ + roundTrip) / 8;
    }
    backoff_ = 1;
}

void AnswerTimeout::silent() {
    backoff_ = std::min(kMaxBackoff, backoff_ * 2);
}

}  // namespace quorin
