/*
 * Turns the engine's answer to each received frame into what a faulty panel or line would deliver.
 * deliver applies the faults in a fixed order: withholding, the panel's own frame, dropping,
 * duplication, checksum, opcode, noise and splitting. One seeded generator draws the noise and the
 * split points, so a run repeats for a given seed when the calls come in the same order.
 */
#include "FaultInjector.h"

#include <algorithm>
#include <iterator>

#include "common/HexText.h"
#include "link/FrameCodec.h"

namespace quorin::sim {

namespace {

// Answer frame: "p" + payload + two checksum digits + ";". The opcode is payload byte 3.
constexpr std::size_t kFrameOverhead = 4;
constexpr std::size_t kOpcodeInPayload = 4;  // 0-based offset of the echoed opcode

// Both bounds are included in the range.
int Uniform(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

std::string CorruptChecksum(std::string answer) {
    // The answer needs at least one character beyond the frame overhead. The checksum digits sit
    // just before the final ';', and a sum of FF wraps to 00.
    if (answer.size() < kFrameOverhead + 1)
        return answer;
    const std::size_t at = answer.size() - 3;
    const auto sum = ParseHexByte(answer, at + 1).value_or(0);
    answer.replace(at, 2, HexByte(static_cast<std::uint8_t>(sum + 1)));
    return answer;
}

std::string EchoOtherOpcode(const std::string& answer) {
    // Ten characters is the least that holds the opcode's two digits. Flipping the low bit turns
    // 0x47 into 0x46, and the payload is framed again.
    if (answer.size() < kFrameOverhead + kOpcodeInPayload + 2)
        return answer;
    std::string payload = answer.substr(1, answer.size() - kFrameOverhead);
    const auto op = ParseHexByte(payload, kOpcodeInPayload + 1).value_or(0);
    payload.replace(kOpcodeInPayload, 2, HexByte(static_cast<std::uint8_t>(op ^ 0x01)));
    return BuildFrame(payload);
}

}  // namespace

FaultInjector::FaultInjector(FaultOptions options) : options_(options), random_(options.seed) {}

bool FaultInjector::dropsLinkAt(int frame) const {
    // Only that one frame drops the link; 0 disables it.
    return options_.disconnectAt > 0 && frame == options_.disconnectAt;
}

namespace {

const char* const kWireless[] = {
    "000048"
    "00"
    "05",
    "000048"
    "01"
    "0305",
    "000048"
    "02"
    "30",
    "000048"
    "03"
    "3830363731323334353637",
};

}  // namespace

std::string FaultInjector::wirelessReport() {
    const int n = reportsSent_++;
    // This counter is separate from the one in unpromptedFrame, so the two cycles through the
    // table run independently.
    return BuildFrame(kWireless[static_cast<std::size_t>(n) % std::size(kWireless)]);
}

std::string FaultInjector::unpromptedFrame() {
    static const char* const kTouchMemory =
        "000047"
        "0123456789AB";
    const int n = unpromptedSent_++;
    // Even calls send the touch-memory key and odd calls send the next report: call 1 takes entry
    // 0, and call 3 takes entry 1.
    return BuildFrame(n % 2 == 0
                          ? kTouchMemory
                          : kWireless[static_cast<std::size_t>(n / 2) % std::size(kWireless)]);
}

std::vector<std::string> FaultInjector::deliver(int frame, std::string answer) {
    // From this frame on, even the panel's own frames are withheld, unlike with a hang or a drop.
    if (options_.stopAckingAt > 0 && frame >= options_.stopAckingAt)
        return {};
    const std::string own = Hits(options_.unpromptedEvery, frame) ? unpromptedFrame() : "";
    const bool hung = options_.hangAt > 0 && frame >= options_.hangAt;
    if (hung || Hits(options_.dropEvery, frame))
        return own.empty() ? std::vector<std::string>{} : std::vector<std::string>{own};
    if (Hits(options_.duplicateEvery, frame))
        answer += answer;  // the second copy right behind the first, as a panel that repeats
    // The panel's own frame goes in front after any duplication, so it is sent only once.
    answer = own + answer;
    // The checksum changed is the last one in the text.
    if (Hits(options_.corruptEvery, frame))
        answer = CorruptChecksum(std::move(answer));
    if (Hits(options_.wrongOpcodeEvery, frame))
        answer = EchoOtherOpcode(answer);
    if (options_.noise)
        answer = noise() + answer;
    if (options_.split)
        return splitUp(answer);
    return {std::move(answer)};
}

std::string FaultInjector::noise() {
    std::string text;
    const int length = Uniform(random_, kMinNoise, kMaxNoise);
    // A 'p' is drawn again rather than counted, so the burst has exactly the drawn length.
    while (static_cast<int>(text.size()) < length) {
        // Printable ASCII except "p", which would look like the start of a frame.
        const char c = static_cast<char>(Uniform(random_, '!', '~'));
        if (c != 'p')
            text.push_back(c);
    }
    return text + "\r\n";
}

std::vector<std::string> FaultInjector::splitUp(const std::string& text) {
    const int pieces = std::min(Uniform(random_, 2, 3), static_cast<int>(text.size()));
    // A one-character text cannot be cut and goes out whole; an empty text gives a single empty
    // piece.
    if (pieces < 2)
        return {text};
    // Distinct cut points strictly inside the text, so no piece is empty.
    std::vector<std::size_t> cuts;
    // There are always enough distinct cut points, because the number of pieces never exceeds the
    // text's length.
    while (static_cast<int>(cuts.size()) < pieces - 1) {
        const auto cut =
            static_cast<std::size_t>(Uniform(random_, 1, static_cast<int>(text.size()) - 1));
        if (std::find(cuts.begin(), cuts.end(), cut) == cuts.end())
            cuts.push_back(cut);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::string> out;
    std::size_t from = 0;
    for (auto cut : cuts) {
        out.push_back(text.substr(from, cut - from));
        from = cut;
    }
    out.push_back(text.substr(from));
    return out;
}

}  // namespace quorin::sim
