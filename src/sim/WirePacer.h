#pragma once
// Wire time of a serial line: a character of 10 bits (start, 8 data, stop) reaches the peer
// only after 10/baud seconds. Pseudo-terminals and sockets deliver at once, so the virtual
// panel holds each character back until its time.

#include <chrono>
#include <functional>
#include <string_view>

namespace quorin::sim {

class WirePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Sink = std::function<bool(std::string_view)>;

    static constexpr long long kBitsPerCharacter = 10;

    // baud 0: no pacing.
    explicit WirePacer(int baud) : baud_(baud) {}

    // Sends text through sink, each character when its last bit would have arrived. Times
    // come from the moment the line became free, never from the previous sleep, so rounding
    // of sleeps does not add up and the average rate is the baud rate exactly. Characters
    // already due go out together in one write.
    bool send(std::string_view text, const Sink& sink);

private:
    // Time from the start of a burst until character count has fully arrived.
    Clock::duration wireTime(long long characters) const;

    int baud_;
    Clock::time_point lineFreeAt_{};
};

}  // namespace quorin::sim
