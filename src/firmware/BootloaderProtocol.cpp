/*
 * Drives one bootloader session over a BootChannel, and every step branches on channel_.Remote().
 * Over serial it sends and then reads with a timed wait; over TCP one Request carries the command
 * and its retries. The caller runs DrainInput if needed, then WakeBootloader, IdentifyBootloader,
 * ReadDescription, FlashImage and LeaveBootloader. state_ holds the next address, the three
 * self-tuning reply delays and the failure count, and FlashImage resets it at the start.
 * RunAttempts and FlashImage share it. Progress goes to host_ and to events_, which is never null.
 */
#include "firmware/BootloaderProtocol.h"

#include <thread>

#include "common/Cp1251.h"
#include "common/HexText.h"
#include "firmware/BootloaderMessages.h"
#include "link/FrameCodec.h"
#include "link/Opcodes.h"

namespace quorin::firmware {

namespace {

// Used when the constructor receives no events, so every events_-> call needs no null check.
BootloaderEvents& Quiet() {
    static BootloaderEvents none;
    return none;
}

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// An empty reply never counts as complete.
bool EndsWithSemicolon(const std::string& text) {
    return !text.empty() && text.back() == ';';
}

}  // namespace

BootloaderProtocol::BootloaderProtocol(BootChannel& channel, OperationHost& host,
                                       BootloaderParameters parameters, BootTiming timing,
                                       BootloaderEvents* events)
    : channel_(channel),
      host_(host),
      parameters_(std::move(parameters)),
      timing_(timing),
      events_(events != nullptr ? events : &Quiet()) {}

// Keeps value and maximum so AdvanceGauge can move by relative steps against the same maximum.
void BootloaderProtocol::SetGauge(int value, int maximum) {
    gauge_ = value;
    gaugeMaximum_ = maximum;
    events_->gauge(gauge_, gaugeMaximum_);
}

void BootloaderProtocol::AdvanceGauge(int step) {
    SetGauge(gauge_ + step, gaugeMaximum_);
}

void BootloaderProtocol::Sound(BootSound::Kind kind) {
    events_->sound(BootSound{kind, 0, {}});
}

// Over TCP there is nothing to drain, so the step is skipped.
void BootloaderProtocol::DrainInput() {
    if (channel_.Remote())
        return;
    channel_.Drain(kDrainReadLength);
    channel_.Drain(kDrainReadLength);
}

// Over serial, each of the wakeUpTexts sends waits wakeUpGap and moves the gauge; e.g. 5 texts at
// a step of 10 bring it to 50. Over TCP one framed enter-bootloader request replaces them and the
// gauge does not move.
void BootloaderProtocol::WakeBootloader() {
    if (channel_.Remote()) {
        channel_.Request(BuildFrame("00" + HexByte(opcode::kEnterBootloader)), kTcpEnterTries);
        return;
    }
    const std::string text = WakeUpText(parameters_.prefix);
    for (int i = 0; i < parameters_.wakeUpTexts; ++i) {
        channel_.Send(text);
        std::this_thread::sleep_for(timing_.wakeUpGap);
        AdvanceGauge(kGaugeWakeUpStep);
    }
}

// Stops at the first reply ending with ';'. If none does after identifyAttempts tries, the last
// reply, possibly empty or partial, is parsed anyway.
IdentifyReply BootloaderProtocol::IdentifyBootloader() {
    const std::string command = IdentifyCommand(parameters_.prefix);
    std::string reply;
    for (int attempt = 0; attempt < parameters_.identifyAttempts; ++attempt) {
        if (channel_.Remote()) {
            reply = channel_.Request(command, kTcpIdentifyTries);
            AdvanceGauge(kGaugeIdentifyStep);
        } else {
            channel_.Send(command);
            // The gauge moves before the blocking read, so the display advances while the device
            // is awaited.
            AdvanceGauge(kGaugeIdentifyStep);
            reply = channel_.Read(timing_.identifyWait, parameters_.identifyReadLength);
        }
        if (EndsWithSemicolon(reply))
            break;
    }
    return ParseIdentifyReply(reply);
}

std::string BootloaderProtocol::ReadDescription() {
    // One fixed step of 20 whether or not the device answers.
    AdvanceGauge(kGaugeDescribeStep);
    const std::string command = DescribeCommand(parameters_.prefix);
    std::string reply;
    if (channel_.Remote()) {
        reply = channel_.Request(command, kTcpDescribeTries);
    } else {
        channel_.Send(command);
        reply = channel_.Read(timing_.describeWait, kDescribeReplyLength);
    }
    // The returned description keeps the device's CP1251 bytes; only the text sent to the box is
    // converted to UTF-8, with the unknown-device text used when the description is empty.
    std::string description = DescriptionFromReply(reply);
    events_->descriptionAppended(
        Text(DescriptionBoxText(Cp1251ToUtf8(description), UnknownDeviceText())));
    return description;
}

// Returns a reference so RunAttempts can use the delay as its read wait and raise it after a
// failure. Program falls through to the final return, which also catches any other value.
int& BootloaderProtocol::DelayOf(PageCommand command) {
    switch (command) {
        case PageCommand::Erase:
            return state_.EraseDelay;
        case PageCommand::Load:
            return state_.LoadDelay;
        case PageCommand::Program:
            break;
    }
    return state_.ProgramDelay;
}

// Up to kCommandAttempts tries. Each failure adds one to FailedAttempts and one millisecond to
// that phase's delay, so an erase failing three times reads with waits of 0, 1 and 2 ms and leaves
// EraseDelay at 3 for every later erase. Exhausted does not end the update by itself: the caller
// compares FailedAttempts with the budget.
BootloaderProtocol::LoopEnd BootloaderProtocol::RunAttempts(PageCommand command,
                                                            const std::string& text) {
    // Built once and logged before every try.
    const QString logLine = Text(AttemptLogLine(command, text));
    for (int attempt = 0; attempt < kCommandAttempts; ++attempt) {
        std::string reply;
        if (channel_.Remote()) {
            events_->descriptionAppended(QStringLiteral(" "));
            events_->descriptionAppended(logLine);
            // No reply delay over TCP: the request itself waits for the reply.
            reply = channel_.Request(text, kTcpPageCommandTries);
            // A panel that brings nothing at all through five tries is gone: the update ends
            // once this command is over.
            if (reply.empty())
                state_.FailedAttempts = kFailedAttemptBudget;
        } else {
            channel_.Send(text);
            events_->descriptionAppended(QStringLiteral(" "));
            events_->descriptionAppended(logLine);
            reply = channel_.Read(std::chrono::milliseconds(DelayOf(command)), kPageReplyLength);
        }
        // An accepted reply returns before the counters change and before the stop check.
        if (ReplyAccepted(reply, parameters_.prefix, command))
            return LoopEnd::Accepted;
        // After an empty TCP reply has set FailedAttempts to the budget, this increment pushes it
        // above the budget, so the caller's overBudget check ends the update.
        ++state_.FailedAttempts;
        ++DelayOf(command);
        events_->calibration(
            Text(CalibrationText(state_.EraseDelay, state_.LoadDelay, state_.ProgramDelay)));
        // The stop request is checked only after a failed try.
        if (host_.stopRequested())
            return LoopEnd::Stopped;
    }
    return LoopEnd::Exhausted;
}

FlashResult BootloaderProtocol::FlashImage(const FirmwareImage& image,
                                           const FlashGeometry& geometry) {
    // The delays and failure count start again from zero for each update, and the calibration
    // display shows 0.0.0.
    state_ = FlashState{};
    host_.clearStopRequest();
    events_->calibration(Text(CalibrationText(0, 0, 0)));
    const char p = parameters_.prefix;
    const int totalBlocks = geometry.TotalBlocks();
    const auto blockSize = static_cast<std::size_t>(geometry.blockSize);
    int blocksDone = 0;
    // Strictly greater: a count equal to kFailedAttemptBudget still lets the update go on.
    const auto overBudget = [this] { return state_.FailedAttempts > kFailedAttemptBudget; };

    // Pages and blocks count from 1. For 2 pages of 4 blocks of 256 bytes, the erases go to 0 and
    // 1024, loads go to 0, 256, … 1792, and the host's progress reaches 8 of 8.
    for (int page = 1; page <= geometry.pageCount; ++page) {
        if (host_.stopRequested())
            return {FlashOutcome::Stopped, state_.Address};
        if (page == 1)
            events_->erasingBegins();
        // The erase takes state_.Address, which at this point is the first block of the page
        // because the address moves only per block.
        if (RunAttempts(PageCommand::Erase, EraseCommand(p, state_.Address)) == LoopEnd::Stopped)
            return {FlashOutcome::Stopped, state_.Address};
        if (overBudget())
            return {FlashOutcome::EraseFailed, state_.Address};
        events_->blockProgress(0, geometry.blocksPerPage);
        for (int block = 1; block <= geometry.blocksPerPage; ++block) {
            const std::string load =
                LoadCommand(p, block, image.ImageBlock(state_.Address, blockSize));
            if (RunAttempts(PageCommand::Load, load) == LoopEnd::Stopped)
                return {FlashOutcome::Stopped, state_.Address};
            // Progress counts the block once its load loop ends, before the budget check decides
            // whether it failed.
            host_.progress(++blocksDone, totalBlocks);
            events_->blockProgress(block, geometry.blocksPerPage);
            if (overBudget())
                return {FlashOutcome::LoadFailed, state_.Address};
            if (RunAttempts(PageCommand::Program, ProgramCommand(p)) == LoopEnd::Stopped)
                return {FlashOutcome::Stopped, state_.Address};
            if (overBudget())
                return {FlashOutcome::ProgramFailed, state_.Address};
            // Advanced only after the program step, so a load or program failure reports the
            // address of the block that failed.
            state_.Address += static_cast<std::uint32_t>(blockSize);
        }
        // One step per page; the update sets the gauge maximum to pageCount before calling.
        AdvanceGauge(1);
    }
    return {FlashOutcome::Done, state_.Address};
}

// Over serial the command is sent twice and both replies are ignored; the second read does not
// wait. Both paths end with the warning beep.
void BootloaderProtocol::LeaveBootloader() {
    const std::string command = LeaveCommand(parameters_.prefix);
    if (channel_.Remote()) {
        channel_.Request(command, kTcpLeaveTries);
    } else {
        // The first may reach a device still busy with the last block; the second makes sure.
        channel_.Send(command);
        channel_.Read(timing_.leaveWait, kLeaveReplyLength);
        channel_.Send(command);
        channel_.Read(std::chrono::milliseconds(0), kLeaveReplyLength);
    }
    Sound(BootSound::Kind::WarningBeep);
}

// The information beep comes first, then the three tones, each lasting kFailureToneLength.
void BootloaderProtocol::SoundFlashFailure() {
    events_->bringToFront();
    Sound(BootSound::Kind::InformationBeep);
    for (const int hz : kFailureTonesHz)
        events_->sound(BootSound{BootSound::Kind::Tone, hz, kFailureToneLength});
}

}  // namespace quorin::firmware
