#include "Transcript.h"

namespace quorin::sim {

namespace {

std::string JsonString(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\u00";
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace

Transcript::Transcript(std::ostream& out, Clock::time_point start) : out_(out), start_(start) {}

void Transcript::record(FrameDirection direction, std::string_view frame) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
    out_ << Line(elapsed, direction, frame) << '\n';
    out_.flush();
}

std::string Transcript::Line(std::chrono::milliseconds sinceStart, FrameDirection direction,
                             std::string_view frame) {
    return "{\"t_ms\": " + std::to_string(sinceStart.count()) + ", \"dir\": \"" +
           (direction == FrameDirection::Received ? "rx" : "tx") +
           "\", \"frame\": " + JsonString(frame) + "}";
}

}  // namespace quorin::sim
