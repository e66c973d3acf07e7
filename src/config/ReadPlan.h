#pragma once
// The configuration read as an ordered table: the identity and header blocks, then the blocks
// of every ticked group in the order the panel's memory is read. One memory read (opcode 0x0A)
// per step; the first failed exchange ends the read, and what was placed until then stays.

#include <string>
#include <string_view>
#include <vector>

#include "MemoryBlocks.h"
#include "Selection.h"

namespace quorin::config {

class ConfigDocument;

// The read shows this maximum on its progress bar whatever it reads (a full read takes more
// steps, so the bar stands full before the end).
inline constexpr int kReadProgressMaximum = 702;

struct ReadStep {
    const MemoryBlock* block = nullptr;
    std::string payload;  // "000A" + byte count + address
};

std::vector<ReadStep> BuildReadPlan(const Selection& selection);

// "000A", the number of bytes, the address ("000A400880").
std::string ReadPayload(const MemoryBlock& block);

// Data bytes of an accepted answer, as hex text: from position 8 up to the checksum.
std::string_view AnswerData(std::string_view answer);

// Places an accepted answer to the step into the document (see DecodeBlock).
bool ApplyReadAnswer(ConfigDocument& doc, const ReadStep& step, std::string_view answer);

}  // namespace quorin::config
