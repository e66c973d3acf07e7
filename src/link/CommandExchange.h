#pragma once
// The command exchange: one request at a time through the selected transport, up to 40 attempts
// until an answer is accepted; a failure is reported once and raises LinkFailed. Runs on the link
// thread and reports progress, lamps and messages through the operation host.

#include <functional>
#include <string>
#include <string_view>

#include "common/Language.h"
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
    // Copies of the last request sent that have had no answer yet (their answers may still come).
    int unansweredCopies() const { return unanswered_; }

    LinkState& state() { return state_; }
    const LinkState& state() const { return state_; }

    // The prologue of every device operation: with no usable serial port it returns
    // PortNotOpen and touches nothing; otherwise it sets the progress maximum, clears the stop
    // request, sets LinkBusy and returns Done.
    OperationStatus BeginOperation(int progressMaximum);
    // Whether BeginOperation would start (an operation checks this before asking questions).
    bool LinkReady() const;
    // Clears LinkBusy (and the TCP wait counter); called when an operation finishes.
    void EndOperation();
    // The link was opened again: a failure of the old one no longer holds (the live monitor
    // reopens the port without beginning an operation).
    void ClearLinkFailure();
    // Status for an operation that ended after LinkFailed: Stopped when the user asked for it.
    OperationStatus FailureStatus() const;

    void SetProgressMaximum(int maximum);
    void SetProgress(int value);
    int progressValue() const { return progressValue_; }

    // RequestText holds the payload; it is framed, sent and answered with the ordinary test.
    bool ReadExchange();
    bool ReadExchange(std::string_view payload);
    // RequestText holds a whole frame; answered with the strict test.
    bool WriteExchange();
    bool WriteExchange(std::string_view frame);

    // Data bytes 1..count of the answer as hex text; empty on failure.
    std::string ReadHexBlock(std::string_view payload, int count);
    // Data bytes as characters up to the first 00 byte, the ";" or LL bytes; empty on failure.
    std::string ReadTextBlock(std::string_view payload);
    // prefix + count bytes of hex starting at 1-based character position start.
    bool WriteHexBlock(std::string_view prefix, std::string_view hex, int start, int count);
    // prefix + the text's character codes + "00".
    bool WriteTextBlock(std::string_view prefix, std::string_view text);

    // TcpSendWait: sends RequestText (a whole frame) up to tries times until an answer ending
    // with ";" arrives; the answer is left in AnswerText untested.
    bool SendWait(int tries);

private:
    using Clock = std::chrono::steady_clock;
    enum class Acceptance { Ordinary, Strict };
    // What one wait for an answer brought.
    struct Gathered {
        bool accepted = false;  // an answer that belongs to the request is in AnswerText
        bool heard = false;     // any text arrived
        bool frames = false;    // a whole frame arrived (accepted or not)
    };

    bool Exchange(Acceptance acceptance, int readLength);
    // Sends request until an answer that belongs to it is taken (AnswerText) or the attempts run
    // out; counts the copies left unanswered.
    bool Transact(const std::string& request, Acceptance acceptance, int readLength);
    // Before request goes out: the late answers to copies of the last request are absorbed, and
    // when they could be mistaken for answers to this one the panel is brought back in step.
    bool InStep(const std::string& request);
    // A request whose answer cannot be mistaken for the last one's, answered: the panel answers
    // in order, so nothing sent before it can arrive after its answer.
    bool Resync();
    // Takes in the text that has already arrived, counting the answers to the last request.
    void Absorb();
    // Moves what has arrived into the inbox, up to a reply's bound, and lets the transport drop
    // the rest; done before every copy of a request is sent.
    void TakeInPending();
    // Reads until an answer that belongs to request is taken or the deadline passes; frames
    // that do not belong to it are dropped and the read goes on.
    Gathered Collect(const std::string& request, Acceptance acceptance, Clock::time_point deadline,
                     Clock::time_point sent);
    bool Accepted(Acceptance acceptance, const std::string& request) const;
    void ReportLinkError();
    bool OverTcp() const;
    // The longest the current link may take to answer.
    std::chrono::milliseconds AnswerBound() const;
    // The fast timing's wait for this attempt; the classic one always waits the bound.
    std::chrono::milliseconds AnswerWait() const;
    void Lamps(bool tx, bool rx, int tcpWait = 0);

    OperationHost& host_;
    ExchangeTiming timing_;
    Language lang_;
    Transport* transport_ = nullptr;
    LinkState state_;
    // Text received and not yet taken as a frame: what came after an accepted answer is kept
    // for the next exchange, which sorts it out (late answers, unprompted frames).
    std::string inbox_;
    // The last request sent and how many of its copies have had no answer yet.
    std::string lastRequest_;
    int unanswered_ = 0;
    int progressValue_ = 0;
    int progressMaximum_ = 0;
    bool transportBroke_ = false;
    AnswerTimeout answerTimeout_;
    LinkLamps lastLamps_;
    FrameTrace trace_;
};

}  // namespace quorin
