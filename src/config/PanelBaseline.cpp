#include "PanelBaseline.h"

#include "ConfigDocument.h"
#include "WritePlan.h"
#include "common/HexText.h"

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

PanelBaseline BaselineOf(const PanelImage& received, const Selection& selection, bool partial) {
    return PanelBaseline{received, selection, partial};
}

std::vector<const MemoryBlock*> BlocksNotReceived(const PanelImage& received,
                                                  const Selection& selection) {
    std::vector<const MemoryBlock*> blocks;
    for (const MemoryBlock& block : AllBlocks()) {
        if (block.readBytes == 0 || (block.group && !selection.Ticked(*block.group)))
            continue;
        if (!received.Known(block.address, Count(block)))
            blocks.push_back(&block);
    }
    return blocks;
}

bool BaselineHolds(const PanelBaseline& baseline, const MemoryBlock& block,
                   std::string_view dataHex) {
    if (block.group && !baseline.sections.Ticked(*block.group))
        return false;
    if (baseline.memory.HoldsHex(block.address, dataHex))
        return true;
    if (block.readBytes == 0)
        return false;
    const auto bytes = baseline.memory.Bytes(block.address, Count(block));
    if (!bytes)
        return baseline.partial;
    // The read takes every value as the panel holds it and fills nothing in, so a block the
    // installer did not change encodes as the panel's own bytes, read again, do: such a block
    // is the panel's (an erased text, a name's bytes after its NUL, the tail of a text longer
    // than the read takes), and sending it would only put the document's form in its place.
    ConfigDocument asRead;
    DecodeBlock(asRead, block, BytesToHex(*bytes));
    const EncodedBlock again = EncodeBlock(asRead, block);
    return again.faults.empty() && again.data == dataHex;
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

int TakePanelOwnBlocks(ConfigDocument& doc, const PanelImage& panel) {
    int taken = 0;
    for (const MemoryBlock& block : AllBlocks()) {
        if (block.writeBytes != 0 || block.readBytes == 0)
            continue;
        const auto bytes = panel.Bytes(block.address, static_cast<std::size_t>(block.readBytes));
        if (bytes && DecodeBlock(doc, block, BytesToHex(*bytes)))
            ++taken;
    }
    return taken;
}

}  // namespace quorin::config
