#include "CommandExchange.h"

#include <algorithm>
#include <thread>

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
        lastRequest_.clear();
        unanswered_ = 0;
    }
    transport_ = transport;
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
    const std::string request = state_.RequestText;
    const bool accepted = InStep(request) && Transact(request, acceptance, readLength);
    if (accepted) {
        state_.RequestText = request;
        SetProgress(progressValue_ + 1);
        if (classic && acceptance == Acceptance::Ordinary)
            Pause(kClassicAfterAcceptDelay);
    } else {
        state_.RequestText = request;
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

bool CommandExchange::Transact(const std::string& request, Acceptance acceptance, int readLength) {
    const bool classic = timing_.profile == TimingProfile::Classic;
    const bool tcp = OverTcp();
    int copies = 0;
    bool accepted = false;
    auto lastHeard = Clock::now();
    for (int attempt = 1; attempt <= timing_.attempts && !transportBroke_; ++attempt) {
        if (trace_)
            trace_('>', request);
        TakeInPending();
        Lamps(true, false);
        if (transport_ != nullptr && transport_->isReady() && transport_->write(request)) {
            ++copies;
        } else if (!tcp && transport_ != nullptr) {
            transportBroke_ = true;  // the serial port is gone: attempts would be wasted
            break;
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
        if (!classic && tcp)
            deadline = std::min(deadline, lastHeard + timing_.tcpSilenceLimit);
        Lamps(false, false);
        Gathered got;
        if (copies > 0 || !inbox_.empty())
            got = Collect(request, acceptance, deadline, sent);
        // Over TCP nothing is lost on the way: once an answer has begun to arrive, waiting for
        // the rest of it always beats sending the request again.
        if (!got.accepted && tcp && !classic && inbox_.find('p') != std::string::npos) {
            const auto rest = std::min(sent + AnswerBound(), lastHeard + timing_.tcpSilenceLimit);
            got = Collect(request, acceptance, std::max(rest, Clock::now()), sent);
        }
        if (got.heard) {
            lastHeard = Clock::now();
            if (classic)
                Pause(kClassicAfterTextDelay);
        }
        if (got.accepted) {
            // Only an answer to a single copy tells the round trip (Karn).
            if (!classic && copies == 1)
                answerTimeout_.sample(
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent));
            accepted = true;
            break;
        }
        if (!classic && !got.frames)
            answerTimeout_.silent();
        // Retrying a silent panel for minutes after the installer asked to stop helps nobody.
        if (host_.stopRequested())
            break;
        if (!classic && tcp && Clock::now() - lastHeard >= timing_.tcpSilenceLimit)
            break;
        if (classic)
            Pause(kClassicBetweenAttempts);
    }
    lastRequest_ = request;
    unanswered_ = copies - (accepted ? 1 : 0);
    return accepted;
}

bool CommandExchange::InStep(const std::string& request) {
    // Even the very same request sent again needs this: its old copies' answers may be old news
    // (a journal pointer read in the operation before).
    if (unanswered_ == 0 || transport_ == nullptr)
        return true;
    Absorb();
    // Answers of another form cannot be taken for this request's, and the panel answers in
    // order: once this request is answered, the older copies are done with.
    if (unanswered_ == 0 || !SameAnswerShape(lastRequest_, request))
        return true;
    return Resync();
}

void CommandExchange::TakeInPending() {
    if (transport_ == nullptr)
        return;
    // Bounded: a peer that streams without a pause must not hold the exchange here.
    for (int i = 0; i < 64 && inbox_.size() < kMaxReplyLength; ++i) {
        if (!transport_->readSome(inbox_, milliseconds(0)))
            break;
    }
    // Whatever is left beyond that bound is a flood, not answers: the transport drops it (and
    // the remote server cuts off a peer that keeps sending).
    transport_->discardInput();
}

void CommandExchange::Absorb() {
    TakeInPending();
    const auto now = Clock::now();
    while (unanswered_ > 0 && Collect(lastRequest_, Acceptance::Ordinary, now, now).accepted)
        --unanswered_;
}

namespace {

// A memory read of one byte at the start of memory (two when the late answers are one-byte
// reads): harmless, and its answer has a form of its own.
std::string ResyncPayload(std::string_view lateRequest) {
    const std::string oneByte = "000A010000";
    return SameAnswerShape(lateRequest, BuildFrame(oneByte)) ? "000A020000" : oneByte;
}

bool IsModuleRequest(std::string_view request) {
    const auto op = Mid(request, 4, 2);
    return op == HexByte(opcode::kModuleReadRegister) ||
           op == HexByte(opcode::kModuleWriteRegister);
}

}  // namespace

bool CommandExchange::Resync() {
    if (IsModuleRequest(lastRequest_)) {
        // An expander module has no memory to read: its late answers are waited for instead,
        // as long as the link may take to answer.
        const auto deadline = Clock::now() + AnswerBound();
        while (unanswered_ > 0 &&
               Collect(lastRequest_, Acceptance::Ordinary, deadline, Clock::now()).accepted)
            --unanswered_;
        return true;
    }
    const std::string probe = BuildFrame(ResyncPayload(lastRequest_));
    return Transact(probe, Acceptance::Ordinary, kReadExchangeReadLength);
}

CommandExchange::Gathered CommandExchange::Collect(const std::string& request,
                                                   Acceptance acceptance,
                                                   Clock::time_point deadline,
                                                   Clock::time_point sent) {
    const bool tcp = OverTcp();
    const bool classic = timing_.profile == TimingProfile::Classic;
    // The wait counter counts in the classic 10 ms polls; the fast wait shows it at most ten
    // times a second.
    const milliseconds slice = !tcp      ? milliseconds::max()
                               : classic ? milliseconds(kTcpPollInterval)
                                         : milliseconds(100);
    int shownPoll = 0;
    // However many frames a peer streams, one wait holds and reads no more than a reply's bound
    // of text, what was already waiting included.
    std::size_t taken = 0;
    Gathered got;
    while (true) {
        while (true) {
            const std::size_t size = inbox_.size();
            auto frame = TakeFrame(inbox_, static_cast<std::size_t>(kMaxGarbageBeforeFrame));
            taken += size - inbox_.size();
            if (!frame)
                break;
            if (frame->empty())
                continue;
            got.frames = true;
            if (trace_)
                trace_('<', *frame);
            state_.AnswerText = std::move(*frame);
            if (Accepted(acceptance, request)) {
                got.accepted = true;
                return got;
            }
        }
        if (transport_ == nullptr)
            return got;
        if (!transport_->isReady()) {
            if (!tcp)
                transportBroke_ = true;
            return got;
        }
        const milliseconds remaining = TimeUntil(deadline);
        if (remaining.count() == 0 || taken + inbox_.size() > kMaxReplyLength)
            return got;
        if (transport_->readSome(inbox_, std::min(remaining, slice))) {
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

bool CommandExchange::Accepted(Acceptance acceptance, const std::string& request) const {
    const std::string& answer = state_.AnswerText;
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

bool CommandExchange::SendWait(int tries) {
    for (int i = 0; i < tries; ++i) {
        if (transport_ == nullptr)
            return false;
        transport_->discardInput();
        inbox_.clear();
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
