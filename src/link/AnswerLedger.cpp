#include "AnswerLedger.h"

#include <optional>

#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/Opcodes.h"

namespace quorin {

namespace {

// Memory-read answers are told apart by their length as well: "0A" + two digits.
std::string Form(std::string_view opcodeDigits, std::optional<int> length) {
    std::string form(opcodeDigits);
    if (length)
        form += HexByte(static_cast<std::uint8_t>(*length));
    return form;
}

}  // namespace

std::string AnswerLedger::RequestForm(std::string_view requestFrame) {
    if (requestFrame.size() < 7)
        return {};
    return Form(Mid(requestFrame, 4, 2), MemoryReadLength(requestFrame));
}

std::string AnswerLedger::AnswerForm(std::string_view answerFrame) {
    if (!AnswerChecksumOk(answerFrame) || answerFrame.size() < 10 || IsUnpromptedFrame(answerFrame))
        return {};
    const std::string_view op = Mid(answerFrame, 6, 2);
    std::optional<int> length;
    if (op == HexByte(opcode::kMemoryRead))
        length = static_cast<int>(AnswerData(answerFrame).size() / 2);
    return Form(op, length);
}

void AnswerLedger::Sent(std::string_view requestFrame) {
    ++owed_[RequestForm(requestFrame)];
}

void AnswerLedger::Accepted(std::string_view requestFrame) {
    const std::string form = RequestForm(requestFrame);
    const auto it = owed_.find(form);
    const int left = it != owed_.end() && it->second > 1 ? it->second - 1 : 0;
    owed_.clear();
    if (left > 0)
        owed_[form] = left;
}

void AnswerLedger::Fenced(std::string_view fenceFrame) {
    Accepted(fenceFrame);
    fenceDue_ = false;
}

void AnswerLedger::Arrived(std::string_view frame) {
    const std::string form = AnswerForm(frame);
    if (form.empty())
        return;  // noise, a damaged frame, a report of the panel's own: no answer to anything
    const auto it = owed_.find(form);
    if (it == owed_.end()) {
        // An answer nobody is waiting for: a copy the panel sent twice, or one the ledger never
        // saw go out. The answers after it may belong to earlier requests than they seem.
        fenceDue_ = true;
        return;
    }
    if (--it->second == 0)
        owed_.erase(it);
}

void AnswerLedger::Forget() {
    owed_.clear();
    fenceDue_ = false;
}

bool AnswerLedger::NeedsFence(std::string_view requestFrame) const {
    return fenceDue_ || owed(requestFrame) > 0;
}

std::string AnswerLedger::FencePayload(std::string_view nextRequestFrame) const {
    const std::string next = RequestForm(nextRequestFrame);
    // At most a few forms are ever owed, so a free length is found among the first few.
    for (int length = 1; length <= opcode::kMaxMemoryRead; ++length) {
        const std::string payload = MemoryReadPayload(0x0000, length);
        const std::string form = RequestForm(BuildFrame(payload));
        if (form != next && owed_.find(form) == owed_.end())
            return payload;
    }
    return MemoryReadPayload(0x0000, 1);  // unreachable: 64 lengths, never 64 forms owed
}

int AnswerLedger::owed() const {
    int total = 0;
    for (const auto& [form, count] : owed_)
        total += count;
    return total;
}

int AnswerLedger::owed(std::string_view requestFrame) const {
    const auto it = owed_.find(RequestForm(requestFrame));
    return it != owed_.end() ? it->second : 0;
}

}  // namespace quorin
