#pragma once
// How long the fast timing waits for an answer: it follows the link instead of always waiting the
// longest a panel may take. Each answer to a first attempt is a round-trip sample; a smoothed
// estimate and its variation are kept as TCP keeps them for its retransmission time-out, and an
// attempt waits max(floor, srtt + 4 * rttvar), never more than the link's bound. Until a round
// trip has been measured (the first exchange of every operation) it waits the whole bound.
//
// An answer that took a retry is no sample: it may be the late answer to an earlier attempt.
// A silent attempt doubles the wait until the next sample, at most once: a panel that is slow
// for a moment gets the time, a dead one is still reported after 40 short waits.

#include <chrono>

namespace quorin {

class AnswerTimeout {
public:
    // Generous beside any answer a panel gives: the virtual panel's slowest answer at 115200 baud,
    // its wire time included, takes under 20 ms in a full read or write (config_bench prints it),
    // and 200 ms is also the least a TCP stack waits before it sends a segment again.
    static constexpr std::chrono::milliseconds kFloor{200};
    static constexpr int kMaxBackoff = 2;

    // Forgets every sample: the next wait is the whole bound.
    void reset();

    // The wait for an attempt on a link that may take up to bound to answer.
    std::chrono::milliseconds wait(std::chrono::milliseconds bound) const;

    // An answer to a first attempt came after this long.
    void sample(std::chrono::microseconds roundTrip);
    // An attempt got no answer within its wait.
    void silent();

    bool measured() const { return measured_; }
    std::chrono::microseconds smoothed() const { return srtt_; }
    std::chrono::microseconds variation() const { return rttvar_; }

private:
    bool measured_ = false;
    std::chrono::microseconds srtt_{0};
    std::chrono::microseconds rttvar_{0};
    int backoff_ = 1;
};

}  // namespace quorin
