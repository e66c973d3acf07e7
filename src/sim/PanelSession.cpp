#include "PanelSession.h"

namespace quorin::sim {

PanelSession::PanelSession(PanelOptions options, FaultOptions faults, PanelMemory memory)
    : engine_(std::move(options), std::move(memory)), injector_(faults) {}

std::vector<std::string> PanelSession::receive(std::string_view bytes) {
    std::vector<std::string> pieces;
    for (auto& answer : receiveAnswers(bytes)) {
        for (auto& piece : answer)
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<std::vector<std::string>> PanelSession::receiveAnswers(std::string_view bytes) {
    std::vector<std::vector<std::string>> answers;
    if (disconnected_)
        return answers;
    for (const auto& frame : engine_.takeFrames(bytes)) {
        ++framesReceived_;
        log(FrameDirection::Received, frame);
        if (injector_.dropsLinkAt(framesReceived_)) {
            // Whatever followed the frame in this read is lost with the link.
            disconnected_ = true;
            break;
        }
        auto answer = engine_.answer(frame);
        if (!answer)
            continue;
        auto delivered = injector_.deliver(framesReceived_, std::move(*answer));
        if (delivered.empty())
            continue;
        std::string sent;
        for (const auto& piece : delivered)
            sent += piece;
        log(FrameDirection::Sent, sent);
        answers.push_back(std::move(delivered));
    }
    return answers;
}

void PanelSession::resetLink() {
    engine_.resetLink();
    disconnected_ = false;
}

}  // namespace quorin::sim
