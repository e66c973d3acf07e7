#pragma once
// A record of the frames a virtual panel received and sent, one JSON object per line:
// {"t_ms": 12, "dir": "rx", "frame": "p000A40088005;"}

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>

namespace quorin::sim {

enum class FrameDirection { Received, Sent };

class Transcript {
public:
    using Clock = std::chrono::steady_clock;

    // Time stamps count from start. The stream must outlive the transcript.
    explicit Transcript(std::ostream& out, Clock::time_point start = Clock::now());

    // Writes one line and flushes it, so a reader sees the frame as soon as the peer does.
    void record(FrameDirection direction, std::string_view frame);

    // The line for one frame, without the line break. Bytes outside printable ASCII are
    // escaped as \u00XX, so the line stays valid JSON whatever noise arrived.
    static std::string Line(std::chrono::milliseconds sinceStart, FrameDirection direction,
                            std::string_view frame);

private:
    std::ostream& out_;
    Clock::time_point start_;
};

}  // namespace quorin::sim
