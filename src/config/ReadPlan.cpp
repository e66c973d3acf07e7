#include "ReadPlan.h"

#include "common/HexText.h"
#include "link/FrameCodec.h"

namespace quorin::config {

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

std::string ReadPayload(const MemoryBlock& block) {
    return "000A" + HexByte(static_cast<std::uint8_t>(block.readBytes)) + HexWord(block.address);
}

std::string_view AnswerData(std::string_view answer) {
    const auto bytes = static_cast<std::size_t>(AnswerDataByteCount(answer));
    if (bytes == 0)
        return {};
    return answer.substr(7, 2 * bytes);
}

bool ApplyReadAnswer(ConfigDocument& doc, const ReadStep& step, std::string_view answer) {
    if (!step.block)
        return false;
    return DecodeBlock(doc, *step.block, AnswerData(answer));
}

}  // namespace quorin::config
