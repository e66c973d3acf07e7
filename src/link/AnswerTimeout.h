#pragma once
// How long the fast timing waits for an answer: it follows the link instead of always waiting the
// longest a panel may take. Each answer to a first attempt is a round-trip sample; a smoothed
// estimate and its variation are kept as TCP keeps them for its retransmission time-out
// (RFC 6298), and an attempt waits max(floor, srtt + 4 * rttvar), never more than the link's
// bound. Until a round trip has been measured (the first exchange of every operation) it waits
// the whole bound.
//
// An answer that took a retry is no sample: it may be the late answer to an earlier attempt
// (Karn). Every silent attempt doubles the wait, up to the bound, and the doubled wait holds
// until the next sample (RFC 6298, 5.5 and 5.7): a link that stalls or has stepped up to a longer
// round trip gets longer and longer waits until one answer comes back to a single request, which
// then teaches the estimate the new round trip.

#include <chrono>

namespace quorin {

class AnswerTimeout {
public:
    // Forgets every sample: the next wait is the whole bound.
    void reset();

    // The wait for an attempt on a link that may take up to bound to answer and is never given
    // less than floor.
    std::chrono::milliseconds wait(std::chrono::milliseconds bound,
                                   std::chrono::milliseconds floor) const;

    // An answer to a first attempt came after this long.
    void sample(std::chrono::microseconds roundTrip);
    // An attempt got no answer within its wait.
    void silent();

    bool measured() const { return measured_; }
    std::chrono::microseconds smoothed() const { return srtt_; }
    std::chrono::microseconds variation() const { return rttvar_; }
    int backoff() const { return backoff_; }

private:
    // Far beyond any bound divided by any floor; only keeps the product from overflowing.
    static constexpr int kMaxBackoff = 1 << 16;

    bool measured_ = false;
    std::chrono::microseconds srtt_{0};
    std::chrono::microseconds rttvar_{0};
    int backoff_ = 1;
};

}  // namespace quorin
