#pragma once
// The configuration read as an ordered table: the identity and header blocks, then the blocks
// of every ticked group in the order the panel's memory is read. The first failed exchange ends
// the read, and what was placed until then stays.
//
// The classic timing asks for every block with a memory read (opcode 0x0A) of its own. The fast
// timing merges neighbouring steps of the same table into reads of up to 64 bytes, the most a
// panel answers: over GPRS a round trip costs far more than the bytes between two blocks, which
// are read and ignored. Each block is then decoded from its own slice of the merged answer, so
// it receives exactly the bytes its own read would have brought.

#include <cstdint>
#include <span>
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

// One memory read of the plan as sent: the bytes [address, address + bytes) and the steps it
// answers, a view into the plan it was built from.
struct ReadRun {
    std::uint16_t address = 0;
    int bytes = 0;
    std::span<const ReadStep> steps;
    std::string payload;  // "000A" + byte count + address
};

enum class ReadMerging {
    None,        // one read per block (the classic timing)
    Neighbours,  // consecutive steps whose bytes fit in one read (opcode::kMaxMemoryRead)
};

// The reads that carry out the plan, in its order. Merged reads never reach past the end of the
// panel's memory, and never take a step out of its place in the plan: a failure still leaves
// every block before it placed and every block after it untouched.
std::vector<ReadRun> PlanReads(std::span<const ReadStep> plan, ReadMerging merging);

// The block's memory read (MemoryReadPayload).
std::string ReadPayload(const MemoryBlock& block);

// The data bytes of one step inside the data of its run's answer (hex text): what the step's own
// read would have answered. Shorter when the answer is.
std::string_view StepData(const ReadRun& run, const ReadStep& step, std::string_view runData);

// Places an accepted answer to the step into the document (see DecodeBlock).
bool ApplyReadAnswer(ConfigDocument& doc, const ReadStep& step, std::string_view answer);

}  // namespace quorin::config
