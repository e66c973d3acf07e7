/*
 * Runs one virtual panel over a byte stream, handing each read either to the panel engine or to
 * the bootloader engine. receiveTimed does the work: it splits the bytes between the two, watches
 * for the wake-up run of letters and collects answers with their delays, while receive and
 * receiveAnswers only flatten or regroup its result. Every frame received and answer sent passes
 * through the transcript hook. The fault injector decides, by frame number, whether the link
 * drops, an answer stalls or an answer is altered.
 */
#include "PanelSession.h"

namespace quorin::sim {

namespace {

// The panel's bootloader answers to "a"; the wake-up text is five of them.
constexpr char kPanelBootloaderLetter = 'a';
constexpr int kWakeUpLetters = 5;
constexpr const char* kDefaultFirmwareVersion = "250605";

BootloaderOptions BootloaderFor(const PanelOptions& panel) {
    BootloaderOptions boot = panel.bootloader;
    // A stand-alone device's letter replaces the panel's own, and the constructor then starts the
    // session in the bootloader.
    boot.prefix = panel.bootloaderOnly.value_or(kPanelBootloaderLetter);
    boot.description =
        panel.firmwareVersion.empty() ? kDefaultFirmwareVersion : panel.firmwareVersion;
    return boot;
}

}  // namespace

PanelSession::PanelSession(PanelOptions options, FaultOptions faults, PanelMemory memory)
    : engine_(options, std::move(memory)),
      bootloader_(BootloaderFor(options)),
      inBootloader_(options.bootloaderOnly.has_value()),
      injector_(faults) {}

std::vector<std::string> PanelSession::receive(std::string_view bytes) {
    std::vector<std::string> pieces;
    for (auto& answer : receiveTimed(bytes)) {
        for (auto& piece : answer.pieces)
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<std::vector<std::string>> PanelSession::receiveAnswers(std::string_view bytes) {
    std::vector<std::vector<std::string>> answers;
    for (auto& answer : receiveTimed(bytes))
        answers.push_back(std::move(answer.pieces));
    return answers;
}

std::vector<PanelSession::TimedAnswer> PanelSession::receiveTimed(std::string_view bytes) {
    std::vector<TimedAnswer> answers;
    // Each pass gives one engine a prefix of the bytes; after a switch of engine the rest goes
    // round again, so one read can carry the wake-up text and a first bootloader command.
    while (!bytes.empty() && !disconnected_) {
        std::size_t taken = bytes.size();
        if (inBootloader_) {
            bootloaderAnswers(bytes, answers, taken);
        } else {
            // The panel's firmware looks out for the wake-up text between its frames.
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                // Any other byte resets the run, so the letters must come in a row, though the run
                // may span reads because wakeLetters_ persists.
                wakeLetters_ = bytes[i] == kPanelBootloaderLetter ? wakeLetters_ + 1 : 0;
                if (wakeLetters_ == kWakeUpLetters) {
                    // For "xaaaaab", taken is 6: the panel engine gets "xaaaaa" and "b" goes to
                    // the bootloader on the next pass.
                    taken = i + 1;
                    break;
                }
            }
            panelAnswers(bytes.substr(0, taken), answers);
            // The switch happens only after this slice's answers are collected; resetInput
            // discards any half-received bootloader input.
            if (wakeLetters_ == kWakeUpLetters || engine_.bootloaderRequested()) {
                wakeLetters_ = 0;
                engine_.clearBootloaderRequest();
                bootloader_.resetInput();
                inBootloader_ = true;
            }
        }
        bytes.remove_prefix(taken);
    }
    return answers;
}

void PanelSession::bootloaderAnswers(std::string_view bytes, std::vector<TimedAnswer>& answers,
                                     std::size_t& taken) {
    std::vector<BootloaderEngine::Reply> replies;
    const std::uint64_t leavesBefore = bootloader_.leaveCount();
    // Only as many bytes as the bootloader reports consuming are removed before the next pass.
    taken = bootloader_.receive(bytes, replies);
    for (auto& reply : replies) {
        log(FrameDirection::Received, reply.command);
        // A command without reply text is logged as received but yields no answer.
        if (!reply.text)
            continue;
        log(FrameDirection::Sent, *reply.text);
        answers.push_back({{std::move(*reply.text)}, reply.delay});
    }
    // The new firmware starts; a stand-alone device's is not simulated, so it stays here.
    if (bootloader_.leaveCount() != leavesBefore && !engine_.options().bootloaderOnly)
        inBootloader_ = false;
}

void PanelSession::panelAnswers(std::string_view bytes, std::vector<TimedAnswer>& answers) {
    for (const auto& frame : engine_.takeFrames(bytes)) {
        ++framesReceived_;
        log(FrameDirection::Received, frame);
        // Frame numbers run across connections, so a drop at frame N happens once; the dropping
        // frame is logged but never answered.
        if (injector_.dropsLinkAt(framesReceived_)) {
            // Whatever followed the frame in this read is lost with the link.
            disconnected_ = true;
            break;
        }
        const std::chrono::milliseconds stall(injector_.stallBefore(framesReceived_));
        auto answer = engine_.answer(frame);
        auto delivered = answer ? injector_.deliver(framesReceived_, std::move(*answer))
                                : std::vector<std::string>{};
        // A stalled answer with no pieces is still queued, so the link waits; only empty,
        // unstalled answers are skipped.
        if (delivered.empty() && stall.count() == 0)
            continue;
        std::string sent;
        for (const auto& piece : delivered)
            sent += piece;
        if (!sent.empty())
            log(FrameDirection::Sent, sent);
        answers.push_back({std::move(delivered), stall, framesReceived_});
    }
}

void PanelSession::resetLink() {
    engine_.resetLink();
    // Only the drop is cleared here; the frame count and the bootloader state carry over to the
    // next connection.
    disconnected_ = false;
}

}  // namespace quorin::sim
