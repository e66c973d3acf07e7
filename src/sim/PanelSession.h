#pragma once
// One virtual panel on one link: the engine, the faults of the line and a transcript hook.
// A transport feeds it the bytes it received and sends back the pieces it returns.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/FaultInjector.h"
#include "sim/PanelEngine.h"
#include "sim/Transcript.h"

namespace quorin::sim {

class PanelSession {
public:
    using TranscriptHook = std::function<void(FrameDirection, std::string_view frame)>;

    explicit PanelSession(PanelOptions options = {}, FaultOptions faults = {},
                          PanelMemory memory = PanelMemory::DefaultImage());

    // Feeds received bytes; returns the pieces to send back, in order, each one a separate
    // delivery. Nothing once the link has dropped.
    std::vector<std::string> receive(std::string_view bytes);

    // The same, grouped by answer: the pieces of each answer, for a link that waits before
    // every answer.
    std::vector<std::vector<std::string>> receiveAnswers(std::string_view bytes);

    // The same, each answer with how late it is due (the bootloader's late-reply fault).
    struct TimedAnswer {
        std::vector<std::string> pieces;
        std::chrono::milliseconds delay{0};
        int frame = 0;  // the panel frame answered (counted from 1); 0 for the bootloader
    };
    std::vector<TimedAnswer> receiveTimed(std::string_view bytes);

    // The bootloader runs: entered by the wake-up text ("aaaaa") or a 0x3B frame, left by its
    // leave command; a stand-alone device (--bootloader-only) never leaves it.
    bool inBootloader() const { return inBootloader_; }
    const BootloaderEngine& bootloader() const { return bootloader_; }

    // The link dropped (disconnect fault): the peer should see the connection end.
    bool disconnectRequested() const { return disconnected_; }

    // A 0x08 was answered: the panel restarts; over TCP the connection ends.
    bool restartRequested() const { return engine_.restartRequested(); }

    // A new connection: clears the drop and the restart, forgets a partial frame. Frames keep
    // their numbers, so a fault at frame N happens once per run.
    void resetLink();

    // Frames received so far, counted from 1 across connections.
    int framesReceived() const { return framesReceived_; }

    // Memory writes carried out so far; compare to persist the memory after each one.
    std::uint64_t writeCount() const { return engine_.writeCount(); }

    // Called for every frame received and every answer sent (the pieces joined, faults
    // applied), at the moment the answer is made: before any latency or wire time.
    void setTranscriptHook(TranscriptHook hook) { transcript_ = std::move(hook); }

    PanelMemory& memory() { return engine_.memory(); }
    const PanelMemory& memory() const { return engine_.memory(); }
    const PanelOptions& options() const { return engine_.options(); }
    // The panel's state behind the commands: status and keypad, service commands, module.
    PanelEngine& engine() { return engine_; }
    const PanelEngine& engine() const { return engine_; }
    const FaultOptions& faults() const { return injector_.options(); }

    // A report the panel sends of its own accord (--chatter-ms), logged as sent.
    std::string chatter() {
        std::string report = injector_.wirelessReport();
        log(FrameDirection::Sent, report);
        return report;
    }

private:
    void log(FrameDirection direction, std::string_view frame) {
        if (transcript_)
            transcript_(direction, frame);
    }

    void panelAnswers(std::string_view bytes, std::vector<TimedAnswer>& answers);
    void bootloaderAnswers(std::string_view bytes, std::vector<TimedAnswer>& answers,
                           std::size_t& taken);

    PanelEngine engine_;
    BootloaderEngine bootloader_;
    bool inBootloader_ = false;
    int wakeLetters_ = 0;  // the panel's bootloader letter received in a row
    FaultInjector injector_;
    TranscriptHook transcript_;
    int framesReceived_ = 0;
    bool disconnected_ = false;
};

}  // namespace quorin::sim
