#include "CommandExchange.h"

#include <algorithm>
#include <thread>

#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/ReplyRead.h"

namespace quorin {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

void Pause(milliseconds delay) {
    std::this_thread::sleep_for(delay);
}

milliseconds Remaining(Clock::time_point deadline) {
    return std::max(milliseconds(0),
                    std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

}  // namespace

CommandExchange::CommandExchange(OperationHost& host, ExchangeTiming timing, Language lang)
    : host_(host), timing_(timing), lang_(lang) {}

bool CommandExchange::LinkReady() const {
    return transport_ != nullptr &&
           (transport_->kind() != LinkKind::Serial || transport_->isReady());
}

OperationStatus CommandExchange::BeginOperation(int progressMaximum) {
    if (!LinkReady())
        return OperationStatus::PortNotOpen;
    SetProgressMaximum(progressMaximum);
    SetProgress(0);
    host_.clearStopRequest();
    answerTimeout_.reset();
    transportBroke_ = false;
    state_.LinkFailed = false;
    state_.LinkBusy = true;
    return OperationStatus::Done;
}

void CommandExchange::ClearLinkFailure() {
    transportBroke_ = false;
    state_.LinkFailed = false;
}

void CommandExchange::EndOperation() {
    state_.LinkBusy = false;
    if (transport_ != nullptr && transport_->kind() == LinkKind::Tcp)
        Lamps(false, false, 0);
}

OperationStatus CommandExchange::FailureStatus() const {
    return host_.stopRequested() ? OperationStatus::Stopped : OperationStatus::Failed;
}

void CommandExchange::SetProgressMaximum(int maximum) {
    progressMaximum_ = maximum;
    host_.progress(progressValue_, progressMaximum_);
}

void CommandExchange::SetProgress(int value) {
    progressValue_ = value;
    host_.progress(progressValue_, progressMaximum_);
}

bool CommandExchange::ReadExchange(std::string_view payload) {
    state_.RequestText = std::string(payload);
    return ReadExchange();
}

bool CommandExchange::ReadExchange() {
    state_.LinkFailed = false;
    if (timing_.profile == TimingProfile::Classic) {
        Pause(kClassicPreExchangeDelay);
        Pause(kClassicPreExchangeDelay);
    }
    state_.RequestText = BuildFrame(state_.RequestText);
    return Exchange(Acceptance::Ordinary, kReadExchangeReadLength);
}

bool CommandExchange::WriteExchange(std::string_view frame) {
    state_.RequestText = std::string(frame);
    return WriteExchange();
}

bool CommandExchange::WriteExchange() {
    state_.LinkFailed = false;
    if (timing_.profile == TimingProfile::Classic) {
        Pause(kClassicPreExchangeDelay);
        Pause(kClassicPreExchangeDelay);
    }
    state_.AnswerText.clear();
    return Exchange(Acceptance::Strict, kWriteExchangeReadLength);
}

bool CommandExchange::Exchange(Acceptance acceptance, int readLength) {
    // A stop request between exchanges ends the operation before anything more is sent.
    if (host_.stopRequested()) {
        state_.LinkFailed = true;
        return false;
    }
    const bool classic = timing_.profile == TimingProfile::Classic;
    bool accepted = false;
    for (int attempt = 1; attempt <= timing_.attempts && !transportBroke_; ++attempt) {
        state_.AnswerText.clear();
        if (trace_)
            trace_('>', state_.RequestText);
        Attempt(readLength);
        const bool timedOut = attemptTimedOut_;
        if (trace_ && !state_.AnswerText.empty())
            trace_('<', state_.AnswerText);
        if (!state_.AnswerText.empty()) {
            Lamps(false, true);
            if (classic)
                Pause(kClassicAfterTextDelay);
        }
        state_.AnswerText = CleanAnswer(state_.AnswerText);
        if (Accepted(acceptance)) {
            // Only an answer to a single attempt tells the round trip (a retry's answer may be
            // the late one of an earlier attempt).
            if (!classic && attempt == 1)
                answerTimeout_.sample(attemptRoundTrip_);
            SetProgress(progressValue_ + 1);
            if (classic && acceptance == Acceptance::Ordinary)
                Pause(kClassicAfterAcceptDelay);
            accepted = true;
            break;
        }
        if (!classic && timedOut)
            answerTimeout_.silent();
        // Retrying a silent panel for minutes after the installer asked to stop helps nobody.
        if (host_.stopRequested())
            break;
        if (classic)
            Pause(kClassicBetweenAttempts);
    }
    if (!accepted) {
        const bool stopped = host_.stopRequested() && !transportBroke_;
        EndOperation();
        if (transportBroke_) {
            ReportLinkError();
        } else if (!stopped) {
            host_.inform(MessageKind::Error,
                         LinkMessage(acceptance == Acceptance::Ordinary ? LinkText::ReadFailure
                                                                        : LinkText::WriteFailure,
                                     lang_));
        }
        SetProgress(0);
        state_.LinkFailed = true;
        state_.LinkBusy = false;
    }
    Lamps(false, false);
    if (host_.stopRequested())
        state_.LinkFailed = true;
    return !state_.LinkFailed;
}

bool CommandExchange::Accepted(Acceptance acceptance) const {
    return acceptance == Acceptance::Ordinary
               ? AnswerMatches(state_.AnswerText, state_.RequestText)
               : AnswerMatchesStrict(state_.AnswerText, state_.RequestText);
}

std::chrono::milliseconds CommandExchange::AnswerBound() const {
    const bool tcp = transport_ != nullptr && transport_->kind() == LinkKind::Tcp;
    return tcp ? timing_.tcpAnswerTimeout : timing_.serialAnswerTimeout;
}

std::chrono::milliseconds CommandExchange::AnswerWait() const {
    if (timing_.profile == TimingProfile::Classic)
        return AnswerBound();
    return answerTimeout_.wait(AnswerBound());
}

void CommandExchange::Attempt(int readLength) {
    attemptTimedOut_ = false;
    attemptRoundTrip_ = {};
    if (transport_ == nullptr)
        return;
    if (transport_->kind() == LinkKind::Tcp) {
        AttemptTcp();
    } else if (timing_.profile == TimingProfile::Classic) {
        AttemptSerialClassic(readLength);
    } else {
        AttemptSerialFast();
    }
}

void CommandExchange::AttemptSerialFast() {
    // Text left over from an earlier attempt can only be a late or unprompted frame.
    transport_->discardInput();
    carry_.clear();
    Lamps(true, false);
    if (!transport_->write(state_.RequestText)) {
        transportBroke_ = true;
        return;
    }
    Lamps(false, false);
    std::string received;
    const auto sent = Clock::now();
    const auto deadline = sent + AnswerWait();
    bool whole = false;
    while (true) {
        const auto remaining = Remaining(deadline);
        if (remaining.count() == 0 || !transport_->readSome(received, remaining))
            break;
        if (HoldsCompleteFrame(CleanAnswer(received))) {
            whole = true;
            break;
        }
        if (received.size() > static_cast<std::size_t>(kMaxGarbageBeforeFrame))
            break;
    }
    attemptTimedOut_ = !whole;
    attemptRoundTrip_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
    if (!transport_->isReady())
        transportBroke_ = true;
    state_.AnswerText = std::move(received);
}

void CommandExchange::AttemptSerialClassic(int readLength) {
    Lamps(true, false);
    if (!transport_->write(state_.RequestText)) {
        transportBroke_ = true;
        return;
    }
    for (int i = 0; i < 3; ++i)
        Pause(kClassicSettleDelay);
    Lamps(false, false);
    // The port's read time-outs: 1 ms per requested character plus 1 ms in all, and 1 ms of
    // silence between characters ends the read early.
    std::string received = std::move(carry_);
    carry_.clear();
    const auto length = static_cast<std::size_t>(readLength);
    const auto deadline = Clock::now() + kClassicCharTimeout * (readLength + 1);
    while (received.size() < length) {
        auto wait = Remaining(deadline);
        if (wait.count() == 0)
            break;
        if (!received.empty())
            wait = std::min(wait, milliseconds(kClassicCharTimeout));
        if (!transport_->readSome(received, wait))
            break;
    }
    if (received.size() > length) {
        carry_ = received.substr(length);
        received.resize(length);
    }
    if (!transport_->isReady())
        transportBroke_ = true;
    state_.AnswerText = std::move(received);
}

void CommandExchange::AttemptTcp() {
    transport_->discardInput();
    if (!transport_->isReady())
        return;
    Lamps(true, false);
    if (!transport_->write(state_.RequestText))
        return;  // the peer left: the attempt gets nothing
    Lamps(false, false);
    const bool classic = timing_.profile == TimingProfile::Classic;
    const auto start = Clock::now();
    ReplyRule rule;
    rule.deadline = start + AnswerWait();
    rule.maxLength = static_cast<std::size_t>(kMaxGarbageBeforeFrame);
    if (classic) {
        // The classic wait polls every 10 ms and takes the text once it ends with ";".
        rule.whole = EndsWithSemicolon;
        rule.slice = kTcpPollInterval;
    } else {
        rule.whole = [](std::string_view text) { return HoldsCompleteFrame(CleanAnswer(text)); };
        rule.slice = milliseconds(100);
    }
    // The wait counter counts in the classic 10 ms polls; the fast wait shows it at most ten
    // times a second.
    int shownPoll = 0;
    rule.between = [&] {
        const int poll = static_cast<int>((Clock::now() - start) / kTcpPollInterval) + 1;
        if (classic || poll / 10 != shownPoll / 10) {
            shownPoll = poll;
            Lamps(false, false, std::min(poll, kTcpPollCount));
        }
    };
    std::string received;
    const ReplyEnd end = ReadReply(*transport_, received, rule);
    attemptTimedOut_ = end == ReplyEnd::TimedOut;
    attemptRoundTrip_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    state_.AnswerText = std::move(received);
}

bool CommandExchange::SendWait(int tries) {
    for (int i = 0; i < tries; ++i) {
        if (transport_ == nullptr)
            return false;
        transport_->discardInput();
        if (!transport_->isReady())
            return false;
        if (!transport_->write(state_.RequestText))
            return false;
        ReplyRule rule;
        rule.deadline = Clock::now() + timing_.tcpAnswerTimeout;
        rule.whole = EndsWithSemicolon;
        std::string received;
        if (ReadReply(*transport_, received, rule) == ReplyEnd::Whole) {
            state_.AnswerText = std::move(received);
            return true;
        }
    }
    return false;
}

std::string CommandExchange::ReadHexBlock(std::string_view payload, int count) {
    if (!ReadExchange(payload))
        return {};
    std::string hex;
    const std::string& answer = state_.AnswerText;
    for (int k = 1; k <= count; ++k) {
        const auto pos = static_cast<std::size_t>(8 + 2 * (k - 1));  // 1-based
        // A byte is taken only when both its digits precede the checksum and ";".
        if (pos + 1 + 3 > answer.size())
            break;
        hex += answer.substr(pos - 1, 2);
    }
    return hex;
}

std::string CommandExchange::ReadTextBlock(std::string_view payload) {
    const auto ll = ParseHexByte(payload, 5).value_or(0);
    if (!ReadExchange(payload))
        return {};
    std::string text;
    const std::string& answer = state_.AnswerText;
    for (int k = 1; k <= ll; ++k) {
        const auto pos = static_cast<std::size_t>(8 + 2 * (k - 1));
        if (pos + 1 + 3 > answer.size())
            break;
        const auto byte = ParseHexByte(answer, pos);
        if (!byte || *byte == 0)
            break;
        text.push_back(static_cast<char>(*byte));
    }
    return text;
}

bool CommandExchange::WriteHexBlock(std::string_view prefix, std::string_view hex, int start,
                                    int count) {
    std::string payload(prefix);
    payload += Mid(hex, start, 2L * count);
    return WriteExchange(BuildFrame(payload));
}

bool CommandExchange::WriteTextBlock(std::string_view prefix, std::string_view text) {
    std::string payload(prefix);
    payload += BytesToHex(text);
    payload += "00";
    return WriteExchange(BuildFrame(payload));
}

void CommandExchange::ReportLinkError() {
    QString text = transport_ != nullptr ? transport_->errorText() : QString();
    if (text.isEmpty())
        text = LinkMessage(LinkText::ReadFailure, lang_);
    host_.inform(MessageKind::Error, text);
}

void CommandExchange::Lamps(bool tx, bool rx, int tcpWait) {
    const LinkLamps lamps{tx, rx, tcpWait};
    if (lamps == lastLamps_)
        return;
    lastLamps_ = lamps;
    host_.lamps(lamps);
}

}  // namespace quorin
