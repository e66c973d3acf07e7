#include "PanelBaseline.h"

#include "WritePlan.h"

namespace quorin::config {

namespace {

bool IsIdentity(const MemoryBlock& block) {
    return block.encoding == BlockEncoding::DateStamp || block.encoding == BlockEncoding::Author ||
           block.encoding == BlockEncoding::MacText || block.label == "sLabel_IMEI";
}

std::size_t Count(const MemoryBlock& block) {
    return static_cast<std::size_t>(block.readBytes);
}

}  // namespace

PanelBaseline BaselineOf(const PanelImage& received, const Selection& selection) {
    return PanelBaseline{received, selection};
}

bool BaselineHolds(const PanelBaseline& baseline, const MemoryBlock& block,
                   std::string_view dataHex) {
    if (block.group && !baseline.sections.Ticked(*block.group))
        return false;
    return baseline.memory.HoldsHex(block.address, dataHex);
}

std::vector<const MemoryBlock*> ProbeBlocks() {
    std::vector<const MemoryBlock*> blocks;
    for (const MemoryBlock& block : AllBlocks()) {
        if (!block.group && block.readBytes > 0 && IsIdentity(block))
            blocks.push_back(&block);
    }
    return blocks;
}

std::vector<std::string> IdentityUnknown(const PanelBaseline& baseline) {
    std::vector<std::string> unknown;
    for (const MemoryBlock* block : ProbeBlocks()) {
        if (!baseline.memory.Known(block->address, Count(*block)))
            unknown.push_back(block->label);
    }
    return unknown;
}

std::vector<std::string> IdentityChanged(const PanelBaseline& baseline, const PanelImage& panel) {
    std::vector<std::string> changed;
    for (const MemoryBlock* block : ProbeBlocks()) {
        const auto known = baseline.memory.Bytes(block->address, Count(*block));
        if (!known || known != panel.Bytes(block->address, Count(*block)))
            changed.push_back(block->label);
    }
    return changed;
}

void RecordWrite(PanelBaseline& baseline, std::span<const WriteFrame> frames,
                 const Selection& selection) {
    for (const WriteFrame& frame : frames) {
        if (frame.block != nullptr)
            baseline.memory.PutHex(frame.block->address, WriteFrameData(frame));
    }
    for (std::size_t g = 0; g < kDataGroupCount; ++g) {
        const auto group = static_cast<DataGroup>(g);
        if (selection.Ticked(group))
            baseline.sections.SetTicked(group, true);
    }
}

}  // namespace quorin::config
