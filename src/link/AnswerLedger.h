#pragma once
// What a connection's panel still owes: every request sent and not answered, by the form of its
// answer, kept from one operation to the next for as long as the connection lasts. A memory-read
// answer carries no address and every write acknowledgement looks alike, so the form is all an
// exchange can tell answers apart by; the ledger says when the next answer could be mistaken for
// an owed one, and a fence has to go first.
//
// The rule (the proof sketch is in docs/ARCHITECTURE.md, Link):
//  - every copy sent is owed until an answer of its form arrives or a later request's answer is
//    accepted: the panel answers in order, so an accepted answer settles everything sent before;
//  - a request is sent only when no owed answer has its answer's form and no fence is due;
//    otherwise a fence goes first: a memory read whose length no owed answer and not the next
//    request's answer has;
//  - a fence is due after every failed or stopped exchange, and when an answer arrives that
//    nothing owes (a second copy of an answer: a loss of step).

#include <map>
#include <string>
#include <string_view>

namespace quorin {

class AnswerLedger {
public:
    // The form every answer to the request frame has: its opcode, and for a memory read the
    // length asked for. Empty for a text that is no frame.
    static std::string RequestForm(std::string_view requestFrame);
    // The form of an answer frame as it arrived (opcode echoed, memory-read data length); empty
    // when the frame is no answer at all (checksum wrong, or a report the panel sends unasked).
    static std::string AnswerForm(std::string_view answerFrame);

    // A copy of the request went out.
    void Sent(std::string_view requestFrame);
    // An answer to the request was accepted: everything sent before it is settled; the request's
    // other copies may still be answered.
    void Accepted(std::string_view requestFrame);
    // The fence's answer was accepted: as Accepted, and the step is known again.
    void Fenced(std::string_view fenceFrame);
    // A frame arrived that no request took. An answer of an owed form counts one of them off; an
    // answer nothing owes means the exchange has lost step with the panel: a fence is due.
    void Arrived(std::string_view frame);
    // The exchange failed or was stopped: whatever it left in flight is not known.
    void DemandFence() { fenceDue_ = true; }
    // A new connection: nothing said on the old one will arrive on it.
    void Forget();

    // Whether a fence must go before the request: a fence is due, or an owed answer has the form
    // of the request's.
    bool NeedsFence(std::string_view requestFrame) const;
    // The fence's payload: a memory read at 0x0000 whose answer looks like no owed answer and
    // not like the next request's.
    std::string FencePayload(std::string_view nextRequestFrame) const;

    bool fenceDue() const { return fenceDue_; }
    // Answers owed in all, and of the request's form.
    int owed() const;
    int owed(std::string_view requestFrame) const;

private:
    std::map<std::string, int, std::less<>> owed_;
    bool fenceDue_ = false;
};

}  // namespace quorin
