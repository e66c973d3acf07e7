// Received text from a panel is outside input: the clean-up and the acceptance tests must take
// any bytes without reading out of bounds, and what they accept must be a well-formed frame.

#include <cstddef>
#include <cstdint>
#include <string>

#include "link/FrameCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string received(reinterpret_cast<const char*>(data), size);
    const std::string answer = quorin::CleanAnswer(received);
    const std::string request = quorin::BuildFrame("000A400880");
    const bool ordinary = quorin::AnswerMatches(answer, request);
    const bool strict = quorin::AnswerMatchesStrict(answer, request);
    if (strict && !ordinary) __builtin_trap();  // strict acceptance implies ordinary acceptance
    if (ordinary && (answer.front() != 'p' || answer.back() != ';')) __builtin_trap();
    volatile std::size_t sink = 0;
    for (int k = 1; k <= quorin::AnswerDataByteCount(answer); ++k) {
        sink = sink + quorin::AnswerByte(answer, k).size();
    }
    (void)sink;
    return 0;
}
