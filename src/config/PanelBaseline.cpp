#include "PanelBaseline.h"

#include <algorithm>

#include "EventCodes.h"
#include "WritePlan.h"

namespace quorin::config {

namespace {

bool Known(const PanelBaseline& baseline, const MemoryBlock& block) {
    return block.readBytes > 0 && (!block.group || baseline.known.Ticked(*block.group));
}

bool IsIdentity(const MemoryBlock& block) {
    return block.encoding == BlockEncoding::DateStamp || block.encoding == BlockEncoding::Author ||
           block.encoding == BlockEncoding::MacText || block.label == "sLabel_IMEI";
}

// The values a block's write takes from the document, copied from one document to another.
void CopyBlockValues(const ConfigDocument& from, ConfigDocument& to, const MemoryBlock& block) {
    switch (block.encoding) {
        case BlockEncoding::Record:
        case BlockEncoding::Name:
            to.SetEntry(block.array, block.entry, from.Entry(block.array, block.entry));
            return;
        case BlockEncoding::EventCode:
            to.SetEventCode(block.eventRow, from.EventCode(block.eventRow));
            return;
        default:
            break;
    }
    for (const SettingId id : block.settings) {
        if (!id.valid())
            continue;
        switch (Setting(id).kind) {
            case SettingKind::ItemIndex:
                to.SetIndex(id, from.Index(id));
                break;
            case SettingKind::Checked:
                to.SetChecked(id, from.Checked(id));
                break;
            default:
                to.SetText(id, from.Text(id));
                break;
        }
    }
}

}  // namespace

PanelBaseline BaselineOf(const ConfigDocument& read, const Selection& selection) {
    return PanelBaseline{read, selection};
}

bool BaselineHolds(const PanelBaseline& baseline, const MemoryBlock& block,
                   std::string_view dataHex) {
    if (!Known(baseline, block))
        return false;
    const EncodedBlock held = EncodeBlock(baseline.document, block);
    return held.faults.empty() && held.data == dataHex;
}

std::vector<const MemoryBlock*> ProbeBlocks() {
    std::vector<const MemoryBlock*> blocks;
    for (const MemoryBlock& block : AllBlocks()) {
        const bool identity = !block.group && block.readBytes > 0 && IsIdentity(block);
        const bool tableStart = block.encoding == BlockEncoding::EventCode && block.eventRow <= 2;
        if (identity || tableStart)
            blocks.push_back(&block);
    }
    return blocks;
}

BaselineCheck CheckBaseline(const PanelBaseline& baseline, const ConfigDocument& panel) {
    BaselineCheck check{{}, baseline};
    for (const MemoryBlock* block : ProbeBlocks()) {
        if (!IsIdentity(*block))
            continue;
        for (const SettingId id : block->settings) {
            if (!id.valid())
                continue;
            const std::string& known = baseline.document.Text(id);
            if (known == DefaultText(Setting(id)))
                continue;
            if (known != panel.Text(id))
                check.identityChanged.push_back(std::string(Setting(id).name));
        }
    }
    if (EventTableEmpty(panel) && !EventTableEmpty(baseline.document)) {
        check.trusted.known.SetTicked(DataGroup::GroupsZones, false);
        check.trusted.known.SetTicked(DataGroup::Communicator, false);
    }
    return check;
}

void RecordWrite(PanelBaseline& baseline, const ConfigDocument& written,
                 std::span<const WriteFrame> frames, const Selection& selection) {
    for (const WriteFrame& frame : frames) {
        if (frame.block == nullptr)
            continue;
        const MemoryBlock& block = *frame.block;
        if (block.encoding == BlockEncoding::DateStamp || block.encoding == BlockEncoding::Author) {
            // The head's values are the write's own, not the document's: what a read would show.
            DecodeBlock(baseline.document, block, WriteFrameData(frame));
        } else {
            CopyBlockValues(written, baseline.document, block);
        }
    }
    for (std::size_t g = 0; g < kDataGroupCount; ++g) {
        const auto group = static_cast<DataGroup>(g);
        if (selection.Ticked(group))
            baseline.known.SetTicked(group, true);
    }
}

}  // namespace quorin::config
