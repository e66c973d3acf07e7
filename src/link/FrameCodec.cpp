/*
 * Builds request frames and takes apart the panel's answers as ASCII text, using 1-based positions
 * through Mid and ParseHexByte. Received text is split into frames by TakeFrame or trimmed by
 * CleanAnswer, checked with AnswerChecksumOk and the AnswerMatches tests, then read through
 * AnswerData.
 */
#include "FrameCodec.h"

#include "common/HexText.h"
#include "link/Opcodes.h"

namespace quorin {

// "003C" sums to 0x30+0x30+0x33+0x43 = 0xD6, which gives the frame "p003CD6;". Because "p" and ";"
// are skipped, the sum is the same whether or not they are included.
std::string FrameChecksum(std::string_view text) {
    if (text.empty())
        return {};
    unsigned sum = 0;
    for (char c : text) {
        if (c == 'p' || c == ';')
            continue;
        sum += static_cast<unsigned char>(c);
    }
    return HexByte(static_cast<std::uint8_t>(sum & 0xFF));
}

std::string BuildFrame(std::string_view payload) {
    std::string frame;
    // An empty payload yields "p;", since its checksum is empty.
    frame.reserve(payload.size() + 4);
    frame += 'p';
    frame += payload;
    frame += FrameChecksum(payload);
    frame += ';';
    return frame;
}

std::string CleanAnswer(std::string_view received) {
    // Short texts come back as received, noise included; HoldsCompleteFrame needs five characters,
    // so it rejects them.
    if (received.size() < 5)
        return std::string(received);
    const auto start = received.find('p');
    if (start == std::string_view::npos)
        return {};
    std::string_view text = received.substr(start);
    const auto end = text.find(';');
    if (end != std::string_view::npos)
        text = text.substr(0, end + 1);
    return std::string(text);
}

bool AnswerChecksumOk(std::string_view answer) {
    const long length = static_cast<long>(answer.size());
    // A text cut short before its ";" must not pass: its last characters would be read as the
    // checksum and, one time in 256, match.
    if (length < 5 || answer.back() != ';')
        return false;
    // Positions L-2 and L-1 hold the checksum. The summed part runs from position 2 for L-4
    // characters, which ends at L-3.
    return Mid(answer, length - 2, 2) == FrameChecksum(Mid(answer, 2, length - 4));
}

bool AnswerMatches(std::string_view answer, std::string_view requestFrame) {
    return !answer.empty() && AnswerChecksumOk(answer) &&
           Mid(answer, 6, 2) == Mid(requestFrame, 4, 2);
}

bool AnswerMatchesStrict(std::string_view answer, std::string_view requestFrame) {
    if (!AnswerChecksumOk(answer))
        return false;
    const std::string expected = "p0000" + std::string(Mid(requestFrame, 4, 2));
    return Mid(answer, 1, 7) == expected;
}

std::string MemoryReadPayload(std::uint16_t address, int bytes) {
    return "000A" + HexByte(static_cast<std::uint8_t>(bytes)) + HexWord(address);
}

std::string_view AnswerData(std::string_view answer) {
    // "p0000" + opcode before the data, the checksum and ";" after it.
    constexpr std::size_t kHead = 7;
    constexpr std::size_t kTail = 3;
    if (answer.size() <= kHead + kTail)
        return {};
    // A 15-character answer gives (15-10)/2 = 2 bytes and drops the odd character; an answer of
    // ten characters or fewer carries no data.
    const std::size_t bytes = (answer.size() - kHead - kTail) / 2;
    return answer.substr(kHead, 2 * bytes);
}

std::string AnswerByte(std::string_view answer, int k) {
    const std::string_view data = AnswerData(answer);
    const auto at = 2 * static_cast<std::size_t>(k - 1);
    if (k < 1 || at >= data.size())
        return {};
    return std::string(data.substr(at, 2));
}

int AnswerDataByteCount(std::string_view answer) {
    return static_cast<int>(AnswerData(answer).size() / 2);
}

bool HoldsCompleteFrame(std::string_view cleaned) {
    return cleaned.size() >= 5 && cleaned.front() == 'p' && cleaned.back() == ';';
}

namespace {

std::string_view Opcode(std::string_view frame, long position) {
    return Mid(frame, position, 2);
}

}  // namespace

std::optional<int> MemoryReadLength(std::string_view requestFrame) {
    if (Opcode(requestFrame, 4) != HexByte(opcode::kMemoryRead))
        return std::nullopt;
    const auto count = ParseHexByte(requestFrame, 6);
    return count ? std::optional<int>(*count) : std::nullopt;
}

bool IsUnpromptedFrame(std::string_view frame) {
    const auto op = Opcode(frame, 6);
    return op == HexByte(opcode::kTouchMemoryReport) || op == HexByte(opcode::kWirelessReport);
}

bool AnswerFitsRequest(std::string_view answer, std::string_view requestFrame) {
    if (IsUnpromptedFrame(answer))
        return false;
    const auto count = MemoryReadLength(requestFrame);
    // An answer has seven head characters, 2n data characters and three tail characters, so a
    // 16-byte read needs a 42-character answer. Any other request passes unless the answer is
    // unprompted.
    return !count || answer.size() == static_cast<std::size_t>(10 + 2 * *count);
}

bool SameAnswerShape(std::string_view requestFrame, std::string_view otherFrame) {
    // Two non-read requests with the same opcode match, because both lengths are nullopt.
    return Opcode(requestFrame, 4) == Opcode(otherFrame, 4) &&
           MemoryReadLength(requestFrame) == MemoryReadLength(otherFrame);
}

std::optional<std::string> TakeFrame(std::string& text, std::size_t maxNoise) {
    const auto end = text.find(';');
    if (end == std::string::npos) {
        // Without a ";", only the text from the last "p" on can still become a frame; if even that
        // exceeds maxNoise, nothing is kept.
        if (text.size() > maxNoise) {
            const auto start = text.rfind('p');
            text.erase(0, start == std::string::npos ? text.size() : start);
            if (text.size() > maxNoise)
                text.clear();
        }
        return std::nullopt;
    }
    // The "p" nearest the first ";" starts the frame, so any stray "p" before it is dropped along
    // with the noise.
    const auto start = text.rfind('p', end);
    std::optional<std::string> frame;
    if (start != std::string::npos)
        frame = text.substr(start, end + 1 - start);
    else
        frame = std::string();  // noise closed by a ";": no frame, but consumed
    text.erase(0, end + 1);
    return frame;
}

}  // namespace quorin
