#include "CommandExchange.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/Opcodes.h"
#include "link/ReplyRead.h"

namespace quorin {

namespace {

using std::chrono::milliseconds;

void Pause(milliseconds delay) {
    std::this_thread::sleep_for(delay);
}

}  // namespace

CommandExchange::CommandExchange(OperationHost& host, ExchangeTiming timing, Language lang)
    : host_(host), timing_(timing), lang_(lang) {}

void CommandExchange::setTransport(Transport* transport) {
    if (transport != transport_) {
        // Another link: nothing said on the old one belongs to the next request.
        inbox_.clear();
        ledger_.Forget();
    }
    transport_ = transport;
    connection_ = transport_ != nullptr ? transport_->connection() : 0;
}

void CommandExchange::FollowConnection() {
    if (transport_ == nullptr || transport_->connection() == connection_)
        return;
    connection_ = transport_->connection();
    inbox_.clear();
    ledger_.Forget();
}

bool CommandExchange::LinkReady() const {
    return transport_ != nullptr &&
           (transport_->kind() != LinkKind::Serial || transport_->isReady());
}

OperationStatus CommandExchange::BeginOperation(int progressMaximum) {
    if (!LinkReady())
        return OperationStatus::PortNotOpen;
    SetProgressMaximum(progressMaximum);
    SetProgress(0);
    // A stop request made while the operation waited its turn is kept: it is meant for this one.
    stopped_ = false;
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
    // A stop request that came after the last exchange had nothing left to stop; it must not
    // stop the next operation.
    host_.clearStopRequest();
    if (transport_ != nullptr && transport_->kind() == LinkKind::Tcp)
        Lamps(false, false, 0);
}

OperationStatus CommandExchange::FailureStatus() const {
    return stopped_ || host_.stopRequested() ? OperationStatus::Stopped : OperationStatus::Failed;
}

void CommandExchange::HonourStop() {
    stopped_ = true;
    host_.clearStopRequest();
}

void CommandExchange::SetProgressMaximum(int maximum) {
    progressMaximum_ = maximum;
    host_.progress(progressValue_, progressMaximum_);
}

void CommandExchange::SetProgress(int value) {
    progressValue_ = value;
    host_.progress(progressValue_, progressMaximum_);
}

std::optional<std::string> CommandExchange::ExchangeOrdinary(std::string_view payload) {
    return Exchange(payload, Acceptance::Ordinary, kReadExchangeReadLength);
}

std::optional<std::string> CommandExchange::ExchangeStrict(std::string_view payload) {
    return Exchange(payload, Acceptance::Strict, kWriteExchangeReadLength);
}

std::optional<std::string> CommandExchange::Exchange(std::string_view payload,
                                                     Acceptance acceptance, int readLength) {
    state_.LinkFailed = false;
    const std::string request = BuildFrame(payload);
    state_.RequestText = request;
    // A stop request, made now or earlier in the operation, ends it before anything more is sent.
    if (stopped_ || host_.stopRequested()) {
        HonourStop();
        state_.LinkFailed = true;
        return std::nullopt;
    }
    if (timing_.profile == TimingProfile::Classic) {
        Pause(kClassicPreExchangeDelay);
        Pause(kClassicPreExchangeDelay);
    }
    FollowConnection();
    readBudget_ = kMaxReplyLength;
    const auto cap = Clock::now() + ExchangeCap();
    std::optional<std::string> answer;
    Ending ending = InStep(request, cap);
    if (ending == Ending::Answered)
        ending = Transact(request, acceptance, readLength, cap, answer, false);
    Lamps(false, false);
    if (ending == Ending::Answered) {
        SetProgress(progressValue_ + 1);
        if (!host_.stopRequested()) {
            if (timing_.profile == TimingProfile::Classic && acceptance == Acceptance::Ordinary)
                Pause(kClassicAfterAcceptDelay);
            return answer;
        }
    }
    // Whatever this exchange left in flight, the next one fences first.
    ledger_.DemandFence();
    state_.LinkFailed = true;
    if (ending == Ending::Answered || ending == Ending::Stopped) {
        // The installer asked to stop: no failure message. An answer taken just before is
        // dropped with the operation.
        HonourStop();
        return std::nullopt;
    }
    if (ending == Ending::Broken) {
        ReportLinkError();
    } else {
        host_.inform(MessageKind::Error,
                     LinkMessage(acceptance == Acceptance::Ordinary ? LinkText::ReadFailure
                                                                    : LinkText::WriteFailure,
                                 lang_));
    }
    // A panel that has gone silent over TCP may be calling again on a new connection; the old
    // one would hold the server until the system gives up on it.
    if (ending == Ending::Silence && OverTcp())
        transport_->drop();
    SetProgress(0);
    EndOperation();
    return std::nullopt;
}

CommandExchange::Ending CommandExchange::Transact(const std::string& request, Acceptance acceptance,
                                                  int readLength, Clock::time_point cap,
                                                  std::optional<std::string>& answer, bool fence) {
    const bool classic = timing_.profile == TimingProfile::Classic;
    const bool tcp = OverTcp();
    int copies = 0;
    // Silence is counted from the last frame that could answer the request: a panel whose
    // programming task hangs while its radio keeps reporting is silent all the same.
    auto lastFit = Clock::now();
    for (int attempt = 1; attempt <= timing_.attempts; ++attempt) {
        if (trace_)
            trace_('>', request);
        // However many frames a peer streams, one attempt holds and reads no more than a
        // reply's bound of text (the first one shares it with what came in before).
        if (attempt > 1)
            readBudget_ = kMaxReplyLength;
        TakeInPending();
        Lamps(true, false);
        if (transport_ != nullptr && transport_->isReady() && transport_->write(request)) {
            ++copies;
            ledger_.Sent(request);
        } else if (!tcp && transport_ != nullptr) {
            transportBroke_ = true;  // the serial port is gone: attempts would be wasted
            return Ending::Broken;
        }
        // (Over TCP a peer that has left makes every attempt come back empty at once.)
        const auto sent = Clock::now();
        auto deadline = sent + AnswerWait();
        if (classic && !tcp) {
            for (int i = 0; i < 3; ++i)
                Pause(kClassicSettleDelay);
            // The port's read time-outs: 1 ms per character asked for, and 1 ms in all.
            deadline = Clock::now() + kClassicCharTimeout * (readLength + 1);
        }
        if (tcp)
            deadline = std::min(deadline, lastFit + timing_.tcpSilenceLimit);
        deadline = std::min(deadline, cap);
        Lamps(false, false);
        Gathered got;
        if (copies > 0 || !inbox_.empty())
            got = Collect(request, acceptance, deadline, sent, fence);
        // Over TCP nothing is lost on the way: once an answer has begun to arrive, waiting for
        // the rest of it always beats sending the request again.
        if (!got.answer && !got.stopped && tcp && !classic &&
            inbox_.find('p') != std::string::npos) {
            const auto rest =
                std::min({sent + AnswerBound(), lastFit + timing_.tcpSilenceLimit, cap});
            got = Collect(request, acceptance, std::max(rest, Clock::now()), sent, fence);
        }
        if (got.fitting)
            lastFit = Clock::now();
        if (got.heard && classic)
            Pause(kClassicAfterTextDelay);
        if (got.answer) {
            // Only an answer to a single copy tells the round trip (Karn).
            if (!classic && copies == 1)
                answerTimeout_.sample(
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent));
            answer = std::move(got.answer);
            return Ending::Answered;
        }
        if (transportBroke_)
            return Ending::Broken;
        if (!classic && !got.fitting)
            answerTimeout_.silent();
        // Retrying a silent panel for minutes after the installer asked to stop helps nobody.
        if (got.stopped || host_.stopRequested())
            return Ending::Stopped;
        const auto now = Clock::now();
        if (now >= cap || (tcp && now - lastFit >= timing_.tcpSilenceLimit))
            return Ending::Silence;
        if (classic)
            Pause(kClassicBetweenAttempts);
    }
    return Ending::Attempts;
}

CommandExchange::Ending CommandExchange::InStep(const std::string& request, Clock::time_point cap) {
    if (transport_ == nullptr)
        return Ending::Answered;
    Absorb();
    if (!ledger_.NeedsFence(request))
        return Ending::Answered;
    // The fence's answer looks like nothing owed and not like this request's: once it is in,
    // nothing sent before it can still arrive (the panel answers in order), and its own late
    // copies cannot pass for this request's answer.
    const std::string fence = BuildFrame(ledger_.FencePayload(request));
    std::optional<std::string> ignored;
    return Transact(fence, Acceptance::Ordinary, kReadExchangeReadLength, cap, ignored, true);
}

void CommandExchange::TakeInPending() {
    if (transport_ == nullptr)
        return;
    // Bounded: a peer that streams without a pause must not hold the exchange here.
    for (int i = 0; i < 64 && inbox_.size() < kMaxReplyLength; ++i) {
        if (!ReadSome(milliseconds(0)))
            break;
    }
    // Whatever is left beyond that bound is a flood, not answers: the transport drops it (and
    // the remote server cuts off a peer that keeps sending).
    transport_->discardInput();
}

namespace {

// Whether text ends in a frame begun and not finished.
bool HoldsUnfinishedFrame(const std::string& text) {
    const auto start = text.rfind('p');
    return start != std::string::npos && text.find(';', start) == std::string::npos;
}

}  // namespace

void CommandExchange::Absorb() {
    TakeInPending();
    // A frame half arrived may be the second copy of the last answer: it is seen whole before
    // the next request, whose answer it would otherwise pass for. Waited for no longer than the
    // link's least answer wait.
    const auto deadline =
        Clock::now() + (OverTcp() ? timing_.tcpAnswerFloor : timing_.serialAnswerFloor);
    while (HoldsUnfinishedFrame(inbox_) && inbox_.size() < kMaxReplyLength &&
           transport_->isReady() && !host_.stopRequested()) {
        const milliseconds remaining = TimeUntil(deadline);
        if (remaining.count() == 0)
            break;
        ReadSome(std::min(remaining, milliseconds(kStopPollInterval)));
    }
    while (auto frame = TakeFrame(inbox_, static_cast<std::size_t>(kMaxGarbageBeforeFrame))) {
        if (frame->empty())
            continue;
        if (trace_)
            trace_('<', *frame);
        ledger_.Arrived(*frame);
    }
}

CommandExchange::Gathered CommandExchange::Collect(const std::string& request,
                                                   Acceptance acceptance,
                                                   Clock::time_point deadline,
                                                   Clock::time_point sent, bool fence) {
    const bool tcp = OverTcp();
    const bool classic = timing_.profile == TimingProfile::Classic;
    // The wait counter counts in the classic 10 ms polls; the stop request is looked at as often
    // as kStopPollInterval.
    const milliseconds slice =
        tcp && classic ? milliseconds(kTcpPollInterval) : milliseconds(kStopPollInterval);
    const std::string form = AnswerLedger::RequestForm(request);
    int shownPoll = 0;
    bool looked = false;  // an answer already there is taken even when a stop request stands
    Gathered got;
    // Of the answers that have arrived together the last one is the request's own (the panel
    // answers in order); the frames after it are handed to the ledger once it is accepted.
    std::optional<std::string> candidate;
    std::vector<std::string> after;
    while (true) {
        while (true) {
            auto frame = TakeFrame(inbox_, static_cast<std::size_t>(kMaxGarbageBeforeFrame));
            if (!frame)
                break;
            if (frame->empty())
                continue;
            if (trace_)
                trace_('<', *frame);
            if (AnswerLedger::AnswerForm(*frame) == form)
                got.fitting = true;
            if (Accepted(acceptance, request, *frame)) {
                if (candidate)
                    ledger_.Arrived(*candidate);  // an earlier copy's answer
                for (const std::string& older : after)
                    ledger_.Arrived(older);
                after.clear();
                candidate = std::move(*frame);
            } else if (candidate) {
                after.push_back(std::move(*frame));
            } else {
                ledger_.Arrived(*frame);
            }
        }
        if (candidate) {
            if (fence)
                ledger_.Fenced(request);
            else
                ledger_.Accepted(request);
            for (const std::string& later : after)
                ledger_.Arrived(later);
            got.answer = std::move(candidate);
            return got;
        }
        if (transport_ == nullptr)
            return got;
        if (!transport_->isReady()) {
            if (!tcp)
                transportBroke_ = true;
            return got;
        }
        if (looked && host_.stopRequested()) {
            got.stopped = true;
            return got;
        }
        const milliseconds remaining = TimeUntil(deadline);
        if (remaining.count() == 0 || readBudget_ == 0)
            return got;
        looked = true;
        if (ReadSome(std::min(remaining, slice))) {
            got.heard = true;
            Lamps(false, true);
        }
        if (tcp) {
            const int poll = static_cast<int>((Clock::now() - sent) / kTcpPollInterval) + 1;
            if (classic || poll / 10 != shownPoll / 10) {
                shownPoll = poll;
                Lamps(false, got.heard, std::min(poll, kTcpPollCount));
            }
        }
    }
}

bool CommandExchange::ReadSome(milliseconds timeout) {
    if (readBudget_ == 0)
        return false;
    std::string text;
    if (!transport_->readSome(text, timeout))
        return false;
    readBudget_ -= std::min(readBudget_, text.size());
    inbox_ += text;
    return true;
}

bool CommandExchange::Accepted(Acceptance acceptance, const std::string& request,
                               const std::string& answer) const {
    const bool matches = acceptance == Acceptance::Ordinary ? AnswerMatches(answer, request)
                                                            : AnswerMatchesStrict(answer, request);
    return matches && AnswerFitsRequest(answer, request);
}

bool CommandExchange::OverTcp() const {
    return transport_ != nullptr && transport_->kind() == LinkKind::Tcp;
}

std::chrono::milliseconds CommandExchange::AnswerBound() const {
    return OverTcp() ? timing_.tcpAnswerTimeout : timing_.serialAnswerTimeout;
}

std::chrono::milliseconds CommandExchange::AnswerWait() const {
    if (timing_.profile == TimingProfile::Classic)
        return AnswerBound();
    return answerTimeout_.wait(AnswerBound(),
                               OverTcp() ? timing_.tcpAnswerFloor : timing_.serialAnswerFloor);
}

std::chrono::milliseconds CommandExchange::ExchangeCap() const {
    return OverTcp() ? timing_.tcpExchangeCap : timing_.serialExchangeCap;
}

bool CommandExchange::SendWait(std::string_view payload, int tries) {
    const std::string frame = BuildFrame(payload);
    state_.RequestText = frame;
    for (int i = 0; i < tries; ++i) {
        if (transport_ == nullptr)
            return false;
        transport_->discardInput();
        inbox_.clear();
        if (!transport_->isReady())
            return false;
        if (!transport_->write(frame))
            return false;
        ReplyRule rule;
        rule.deadline = Clock::now() + timing_.tcpAnswerTimeout;
        rule.whole = EndsWithSemicolon;
        std::string received;
        if (ReadReply(*transport_, received, rule) == ReplyEnd::Whole)
            return true;
    }
    return false;
}

std::string CommandExchange::ReadHexBlock(std::string_view payload, int count) {
    const auto answer = ExchangeOrdinary(payload);
    if (!answer)
        return {};
    return std::string(AnswerData(*answer).substr(0, 2 * static_cast<std::size_t>(count)));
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
