#pragma once
// Cuts request frames out of a byte stream: a frame runs from a "p" to the next ";".
// Noise between frames is dropped and a frame split across several reads is joined.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::sim {

class FrameAssembler {
public:
    // Longest frame accepted; a started frame that grows past it is noise and is dropped, so a
    // peer that never sends ";" cannot make the buffer grow without bound.
    static constexpr std::size_t kMaxFrameLength = 4096;

    // Appends bytes; returns the frames they complete, in order ("p" ... ";").
    std::vector<std::string> push(std::string_view bytes);

    // Forgets a partly received frame (a new connection starts clean).
    void reset() { pending_.clear(); }

    bool hasPartialFrame() const { return !pending_.empty(); }

private:
    std::string pending_;  // empty, or a started frame beginning with "p"
};

}  // namespace quorin::sim
