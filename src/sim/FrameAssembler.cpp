#include "FrameAssembler.h"

namespace quorin::sim {

std::vector<std::string> FrameAssembler::push(std::string_view bytes) {
    std::vector<std::string> frames;
    for (char c : bytes) {
        if (c == 'p') {
            // Payloads are hex digits only, so a "p" always starts a frame: whatever was pending
            // was a frame cut short by the sender.
            pending_.assign(1, c);
        } else if (pending_.empty()) {
            continue;  // noise between frames
        } else if (c == ';') {
            pending_.push_back(c);
            frames.push_back(std::move(pending_));
            pending_.clear();
        } else if (pending_.size() >= kMaxFrameLength) {
            pending_.clear();
        } else {
            pending_.push_back(c);
        }
    }
    return frames;
}

}  // namespace quorin::sim
