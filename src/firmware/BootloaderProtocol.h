#pragma once
// The bootloader protocol, parameterised by `Prefix`: wake-up, identify, describe, the page by
// page flashing with its attempt loops and self-tuning reply delays, and leave-bootloader.
// Runs on the link thread; every wait is bounded by BootTiming, and the stop request of the
// host is the update's `StopFlag`. The steps report through the host and the events and return
// what happened; the messages that end an update are left to the operation that runs the steps
// (the configurator's update and the bootloader program each show them in their own order).

#include <cstdint>
#include <string>

#include "firmware/BootChannel.h"
#include "firmware/BootloaderCommands.h"
#include "firmware/BootloaderEvents.h"
#include "firmware/BootloaderParameters.h"
#include "firmware/FirmwareImage.h"
#include "link/OperationHost.h"

namespace quorin::firmware {

// Tries of each TCP request; a protocol attempt of a page command is one request.
inline constexpr int kTcpEnterTries = 3;     ///< "p003BD5;" instead of the wake-up texts
inline constexpr int kTcpIdentifyTries = 1;  ///< per identify attempt
inline constexpr int kTcpDescribeTries = 3;
inline constexpr int kTcpPageCommandTries = 5;
inline constexpr int kTcpLeaveTries = 3;
// Gauge steps out of 100 before the flashing.
inline constexpr int kGaugeMaximum = 100;
inline constexpr int kGaugeWakeUpStep = 10;
inline constexpr int kGaugeIdentifyStep = 10;
inline constexpr int kGaugeDescribeStep = 20;
// The failure alarm: three falling tones.
inline constexpr int kFailureTonesHz[] = {1200, 800, 500};
inline constexpr std::chrono::milliseconds kFailureToneLength{200};

// The update state, named as the protocol names it.
struct FlashState {
    std::uint32_t Address = 0;  ///< byte address in the image of the next block
    int EraseDelay = 0;         ///< ms between an erase and its reply
    int LoadDelay = 0;
    int ProgramDelay = 0;
    int FailedAttempts = 0;  ///< failed attempts of all kinds during this update
    friend bool operator==(const FlashState&, const FlashState&) = default;
};

enum class FlashOutcome {
    Done,
    EraseFailed,  // the budget ran out in an erase; address = the page's start
    LoadFailed,   // in a load; address = the block's
    ProgramFailed,
    Stopped,  // `StopFlag`: ended at once, no messages, no closing command
};

struct FlashResult {
    FlashOutcome outcome = FlashOutcome::Done;
    std::uint32_t address = 0;
};

class BootloaderProtocol {
public:
    // events may be null. The channel and the host must outlive the protocol.
    BootloaderProtocol(BootChannel& channel, OperationHost& host, BootloaderParameters parameters,
                       BootTiming timing = {}, BootloaderEvents* events = nullptr);

    const BootloaderParameters& parameters() const { return parameters_; }
    bool remote() const { return channel_.Remote(); }

    // Two reads of up to 140 characters that empty the input (serial only).
    void DrainInput();
    // Serial: the wake-up text sent the parameters' number of times, 50 ms apart, each
    // advancing the gauge. TCP: the panel's frame "p003BD5;" switches it to its bootloader.
    void WakeBootloader();
    // `IdentifyBootloader`: up to the parameters' attempts, stopping at a reply ending with ";".
    IdentifyReply IdentifyBootloader();
    // `ReadDescription`: the description as the device sent it; the description box receives
    // DescriptionBoxText of it.
    std::string ReadDescription();
    // `FlashImage`: erases, loads and programs every page of the geometry from the image. The
    // geometry must have passed CheckGeometry for the image.
    FlashResult FlashImage(const FirmwareImage& image, const FlashGeometry& geometry);
    // `LeaveBootloader`: over the serial port twice, over TCP once; then the warning beep.
    void LeaveBootloader();
    // What every failure of FlashImage starts with: the window to the front, the information
    // beep and the three tones.
    void SoundFlashFailure();

    void SetGauge(int value, int maximum);
    const FlashState& state() const { return state_; }

private:
    enum class LoopEnd { Accepted, Exhausted, Stopped };
    LoopEnd RunAttempts(PageCommand command, const std::string& text);
    int& DelayOf(PageCommand command);
    void AdvanceGauge(int step);
    void Sound(BootSound::Kind kind);

    BootChannel& channel_;
    OperationHost& host_;
    BootloaderParameters parameters_;
    BootTiming timing_;
    BootloaderEvents* events_;
    FlashState state_;
    int gauge_ = 0;
    int gaugeMaximum_ = kGaugeMaximum;
};

}  // namespace quorin::firmware
