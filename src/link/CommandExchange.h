#pragma once
// The command exchange: one request at a time through the selected transport, up to 40 attempts
// until an answer is accepted; a failure is reported once and raises LinkFailed. Only an accepted
// answer ever leaves it. Runs on the link thread and reports progress, lamps and messages through
// the operation host.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/Language.h"
#include "link/AnswerLedger.h"
#include "link/AnswerTimeout.h"
#include "link/LinkState.h"
#include "link/OperationHost.h"
#include "link/Timing.h"
#include "link/Transport.h"

namespace quorin {

// How a device operation ended. Failures have already been reported through the host.
enum class OperationStatus {
    Done,
    Failed,       // the device did not answer, refused, or the link broke
    Stopped,      // stop requested by the user
    PortNotOpen,  // serial link selected and the port closed: the caller prompts to open it
    Declined,     // the user answered No to a confirmation
    BadInput,     // a file or field that cannot be used; nothing was sent
};

class CommandExchange {
public:
    CommandExchange(OperationHost& host, ExchangeTiming timing = {},
                    Language lang = Language::Ukrainian);

    void setTransport(Transport* transport);
    Transport* transport() const { return transport_; }
    void setTiming(ExchangeTiming timing) { timing_ = timing; }
    const ExchangeTiming& timing() const { return timing_; }
    void setLanguage(Language lang) { lang_ = lang; }
    Language language() const { return lang_; }
    OperationHost& host() const { return host_; }

    // Sees every request sent ('>') and every text received in an attempt ('<'), for -v.
    using FrameTrace = std::function<void(char direction, std::string_view text)>;
    void setTrace(FrameTrace trace) { trace_ = std::move(trace); }

    // The fast timing's answer wait as the link has shown itself in this operation.
    const AnswerTimeout& answerTimeout() const { return answerTimeout_; }
    // What the connection's panel still owes, across operations.
    const AnswerLedger& ledger() const { return ledger_; }

    LinkState& state() { return state_; }
    const LinkState& state() const { return state_; }

    // The prologue of every device operation: with no usable serial port it returns
    // PortNotOpen and touches nothing; otherwise it sets the progress maximum, sets LinkBusy and
    // returns Done. A stop request made before it stands: the operation's first exchange ends it.
    OperationStatus BeginOperation(int progressMaximum);
    // Whether BeginOperation would start (an operation checks this before asking questions).
    bool LinkReady() const;
    // Clears LinkBusy (and the TCP wait counter) and a stop request that came too late to stop
    // anything; called when an operation finishes.
    void EndOperation();
    // The link was opened again: a failure of the old one no longer holds (the live monitor
    // reopens the port without beginning an operation).
    void ClearLinkFailure();
    // Status for an operation that ended after LinkFailed: Stopped when an exchange of it ended
    // on the user's stop request.
    OperationStatus FailureStatus() const;

    void SetProgressMaximum(int maximum);
    void SetProgress(int value);
    int progressValue() const { return progressValue_; }

    // Frames the payload, sends it and returns the accepted answer frame, or nullopt (the failure
    // is reported, LinkFailed set). Ordinary acceptance: checksum right and the opcode echoed;
    // strict acceptance: "p0000" and the opcode. Either way the answer must have the form every
    // answer to the request has (AnswerFitsRequest), and nothing else is ever returned.
    std::optional<std::string> ExchangeOrdinary(std::string_view payload);
    std::optional<std::string> ExchangeStrict(std::string_view payload);

    // Data bytes 1..count of the ordinarily accepted answer as hex text; empty on failure.
    std::string ReadHexBlock(std::string_view payload, int count);

    // TcpSendWait: sends the payload's frame up to tries times until text ending with ";"
    // arrives; the answer is not looked at (remote programming ends, the connection goes).
    bool SendWait(std::string_view payload, int tries);

private:
    using Clock = std::chrono::steady_clock;
    enum class Acceptance { Ordinary, Strict };
    // Why an exchange gave up without an accepted answer.
    enum class Ending { Answered, Attempts, Silence, Stopped, Broken };
    // What one wait for an answer brought.
    struct Gathered {
        std::optional<std::string> answer;  // the accepted answer
        bool fitting = false;               // a frame of the request's answer's form arrived
        bool heard = false;                 // any text arrived
        bool stopped = false;               // the stop request was seen
    };

    std::optional<std::string> Exchange(std::string_view payload, Acceptance acceptance,
                                        int readLength);
    // Sends request until an answer that belongs to it is accepted, the attempts run out, the
    // panel has been silent too long or the exchange's wall-clock bound passes.
    Ending Transact(const std::string& request, Acceptance acceptance, int readLength,
                    Clock::time_point cap, std::optional<std::string>& answer, bool fence);
    // Before request goes out: what has arrived is counted off, and when an owed answer could
    // be taken for request's (or the step is in doubt) a fence goes first.
    Ending InStep(const std::string& request, Clock::time_point cap);
    // Moves what has arrived into the inbox, up to a reply's bound, and lets the transport drop
    // the rest; then hands every whole frame in it to the ledger. An unfinished frame is waited
    // for a moment: a second copy of an answer must not be half seen.
    void Absorb();
    void TakeInPending();
    // Reads what the transport has into the inbox, within the attempt's reading budget.
    bool ReadSome(std::chrono::milliseconds timeout);
    // Reads until an answer that belongs to request is accepted or the deadline passes; every
    // other frame goes to the ledger and the read goes on. Of several answers already arrived
    // the last one is taken (the panel answers in order).
    Gathered Collect(const std::string& request, Acceptance acceptance, Clock::time_point deadline,
                     Clock::time_point sent, bool fence);
    bool Accepted(Acceptance acceptance, const std::string& request,
                  const std::string& answer) const;
    // The stop request is honoured: the operation ends as stopped, and the request is used up.
    void HonourStop();
    void ReportLinkError();
    bool OverTcp() const;
    // The longest the current link may take to answer.
    std::chrono::milliseconds AnswerBound() const;
    // The fast timing's wait for this attempt; the classic one always waits the bound.
    std::chrono::milliseconds AnswerWait() const;
    // The most one exchange (its fence included) may take on this link, whatever it hears.
    std::chrono::milliseconds ExchangeCap() const;
    // A connection other than the one the ledger knows: nothing owed on the old one matters.
    void FollowConnection();
    void Lamps(bool tx, bool rx, int tcpWait = 0);

    OperationHost& host_;
    ExchangeTiming timing_;
    Language lang_;
    Transport* transport_ = nullptr;
    LinkState state_;
    // Text received and not yet taken as a frame: what came after an accepted answer is kept
    // for the next exchange, which sorts it out (late answers, unprompted frames).
    std::string inbox_;
    AnswerLedger ledger_;
    std::uint64_t connection_ = 0;
    std::size_t readBudget_ = 0;  // what the current attempt may still read  // the transport's
                                  // connection the ledger belongs to
    bool stopped_ = false;        // an exchange of this operation ended on the stop request
    int progressValue_ = 0;
    int progressMaximum_ = 0;
    bool transportBroke_ = false;
    AnswerTimeout answerTimeout_;
    LinkLamps lastLamps_;
    FrameTrace trace_;
};

}  // namespace quorin
