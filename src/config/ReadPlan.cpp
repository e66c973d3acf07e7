#include "ReadPlan.h"

#include <algorithm>

#include "PanelImage.h"
#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/Opcodes.h"

namespace quorin::config {

namespace {

int End(const MemoryBlock& block) {
    return block.address + block.readBytes;
}

}  // namespace

std::vector<ReadStep> BuildReadPlan(const Selection& selection) {
    std::vector<ReadStep> plan;
    for (const MemoryBlock& block : AllBlocks()) {
        if (block.readBytes == 0)
            continue;
        if (block.group && !selection.Ticked(*block.group))
            continue;
        plan.push_back({&block, ReadPayload(block)});
    }
    return plan;
}

std::vector<ReadRun> PlanReads(std::span<const ReadStep> plan, ReadMerging merging) {
    constexpr int kMemoryEnd = static_cast<int>(PanelImage::kSize);
    std::vector<ReadRun> runs;
    std::size_t first = 0;
    while (first < plan.size()) {
        int low = plan[first].block->address;
        int high = std::min(End(*plan[first].block), kMemoryEnd);
        std::size_t next = first + 1;
        // A step joins the read while the bytes of all its steps still fit in one answer; it
        // may lie below the ones before it (the blocks of a section are not always in address
        // order), the read then starts lower.
        while (merging == ReadMerging::Neighbours && next < plan.size()) {
            const MemoryBlock& block = *plan[next].block;
            const int newLow = std::min(low, static_cast<int>(block.address));
            const int newHigh = std::max(high, std::min(End(block), kMemoryEnd));
            if (newHigh - newLow > opcode::kMaxMemoryRead)
                break;
            low = newLow;
            high = newHigh;
            ++next;
        }
        ReadRun run;
        run.steps = plan.subspan(first, next - first);
        if (run.steps.size() == 1) {
            // A read of its own is the block's read exactly as the plan asks for it.
            run.address = plan[first].block->address;
            run.bytes = plan[first].block->readBytes;
            run.payload = plan[first].payload;
        } else {
            run.address = static_cast<std::uint16_t>(low);
            run.bytes = high - low;
            run.payload = MemoryReadPayload(run.address, run.bytes);
        }
        runs.push_back(std::move(run));
        first = next;
    }
    return runs;
}

std::string ReadPayload(const MemoryBlock& block) {
    return MemoryReadPayload(block.address, block.readBytes);
}

std::string_view StepData(const ReadRun& run, const ReadStep& step, std::string_view runData) {
    const auto offset = 2 * static_cast<std::size_t>(step.block->address - run.address);
    if (offset >= runData.size())
        return {};
    return runData.substr(offset, 2 * static_cast<std::size_t>(step.block->readBytes));
}

bool ApplyReadAnswer(ConfigDocument& doc, const ReadStep& step, std::string_view answer) {
    if (!step.block)
        return false;
    return DecodeBlock(doc, *step.block, AnswerData(answer));
}

}  // namespace quorin::config
