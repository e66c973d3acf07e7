/*
 * Turns a document and a selection of groups into the frames a write sends, checking everything
 * first. BuildWritePlan orders the steps: opening command, then each written block in AllBlocks
 * order, then the closing command. BuildWriteFrames first collects every fault from the
 * validators. If there is any fault, it returns them with no frames. Otherwise it encodes each
 * step, drops blocks the baseline already holds, and can join contiguous blocks of one group into
 * one frame. FramePieces records which block each byte of a joined frame belongs to.
 */
#include "WritePlan.h"

#include <algorithm>

#include "ConfigDocument.h"
#include "PanelBaseline.h"
#include "common/HexText.h"
#include "link/FrameCodec.h"

namespace quorin::config {

namespace {

// A block with no write bytes is never written, a block with no group is always written, and a
// grouped block is written only if its group is ticked.
bool Written(const MemoryBlock& block, const Selection& selection) {
    if (block.writeBytes == 0)
        return false;
    return !block.group || selection.Ticked(*block.group);
}

// The data follows an opcode and HexWord(address); WriteFrameData strips those same 8 characters,
// so both must change together.
std::string WritePayload(const MemoryBlock& block, std::string_view data) {
    return "000B" + HexWord(block.address) + std::string(data);
}

void AddUnique(std::vector<WriteFault>& faults, const WriteFault& fault) {
    // A picture's chunks may each find the same fault.
    if (std::find(faults.begin(), faults.end(), fault) == faults.end())
        faults.push_back(fault);
}

}  // namespace

// The opening and closing commands are always present, even when nothing is ticked; they have no
// block.
std::vector<WriteStep> BuildWritePlan(const Selection& selection) {
    std::vector<WriteStep> plan;
    plan.push_back({WriteStepKind::Opening, nullptr});
    for (const MemoryBlock& block : AllBlocks()) {
        if (!Written(block, selection))
            continue;
        WriteStepKind kind = WriteStepKind::Block;
        if (block.encoding == BlockEncoding::DateStamp)
            kind = WriteStepKind::DateStamp;
        else if (block.encoding == BlockEncoding::Author)
            kind = WriteStepKind::Author;
        plan.push_back({kind, &block});
    }
    plan.push_back({WriteStepKind::Closing, nullptr});
    return plan;
}

// Counts blocks, not merged frames, so it can be higher than the frames actually sent when merging
// is on.
int GroupFrameCount(DataGroup group) {
    return static_cast<int>(std::count_if(
        AllBlocks().begin(), AllBlocks().end(),
        [group](const MemoryBlock& b) { return b.writeBytes > 0 && b.group == group; }));
}

// Zones must be used from the first one without holes. The first unused record is the gap, and any
// used record after it is the fault. Example: used, used, free, used gives gap index 2 and next
// index 3, so zone 4 and the fault names "RAM_ZONES3". An empty list, or one with no gap, passes.
std::optional<WriteFault> CheckZoneOrder(const ConfigDocument& doc) {
    const auto zones = doc.Entries(ArrayId::RAM_ZONES);
    const auto inUse = [](const std::string& record) { return Mid(record, 1, 2) != "00"; };
    const auto gap = std::find_if_not(zones.begin(), zones.end(), inUse);
    const auto next = std::find_if(gap, zones.end(), inUse);
    if (next == zones.end())
        return std::nullopt;
    const int zone = static_cast<int>(next - zones.begin()) + 1;
    // The third field gets zone + 1, where the other checks pass a tree node.
    return WriteFault{FaultKind::ZonesNotConsecutive, "RAM_ZONES" + std::to_string(zone - 1),
                      zone + 1, 0};
}

// Passes when the setting is missing or empty; otherwise only the first character is checked for a
// double quote.
std::optional<WriteFault> CheckServerQuotes(const ConfigDocument& doc) {
    const std::string server = doc.Text(kQuotedServerSetting).value_or(std::string{});
    if (server.empty() || server.front() == '"')
        return std::nullopt;
    return WriteFault{FaultKind::QuotesNotDouble, std::string(kQuotedServerSetting), tree::kGprs,
                      0};
}

std::vector<WriteFault> ValidateBeforeWrite(const ConfigDocument& doc) {
    std::vector<WriteFault> faults;
    if (auto f = CheckZoneOrder(doc))
        faults.push_back(std::move(*f));
    if (auto f = CheckServerQuotes(doc))
        faults.push_back(std::move(*f));
    return faults;
}

// A missing password counts as empty, so it fails whenever the minimum length is above zero; the
// node is -1 when the setting is not found.
std::optional<WriteFault> CheckInstallerPassword(const ConfigDocument& doc) {
    constexpr std::string_view kName = "EeAdr_PassInstalator";
    const std::string password = doc.Text(kName).value_or(std::string{});
    if (static_cast<int>(password.size()) >= kMinInstallerPasswordLength)
        return std::nullopt;
    const auto id = FindSetting(kName);
    return WriteFault{FaultKind::InstallerPasswordTooShort, std::string(kName),
                      id ? Setting(*id).treeNode : -1, kMinInstallerPasswordLength};
}

std::vector<WriteFault> ValidateFields(const ConfigDocument& doc, const Selection& selection) {
    std::vector<WriteFault> faults;
    for (const WriteStep& step : BuildWritePlan(selection)) {
        // Date stamp and author steps are encoded from the head, not from the document, so
        // EncodeBlock is not asked about them.
        if (step.kind != WriteStepKind::Block)
            continue;
        for (const WriteFault& fault : EncodeBlock(doc, *step.block).faults)
            AddUnique(faults, fault);
    }
    return faults;
}

std::string_view WriteFrameData(const WriteFrame& frame) {
    constexpr std::size_t kOpcodeAndAddress = 8;  // "000B" and four hex digits
    // The min keeps payloads shorter than 8 characters, such as the opening command, from
    // throwing; they give empty data.
    return std::string_view(frame.payload)
        .substr(std::min(kOpcodeAndAddress, frame.payload.size()));
}

std::vector<FramePiece> FramePieces(const WriteFrame& frame) {
    if (!frame.merged.empty())
        return frame.merged;
    if (frame.block == nullptr)
        return {};
    // Hex text has two characters per byte, so the single piece covers the whole data from offset
    // 0.
    return {{frame.block, 0, WriteFrameData(frame).size() / 2}};
}

WriteMerging WriteMergingFor(TimingProfile profile) {
    return profile == TimingProfile::Fast ? WriteMerging::Contiguous : WriteMerging::None;
}

std::vector<WriteFrame> MergeWriteFrames(std::vector<WriteFrame> frames) {
    const auto dataBytes = [](const WriteFrame& f) { return WriteFrameData(f).size() / 2; };
    // Frames without a block never join, so the opening and closing commands stay alone.
    // last.block stays the first block of a joined run, so its address plus the growing data
    // length still marks where the next block must start. Example: 16 bytes at 0x100 then 8 bytes
    // at 0x110 in the same group join, if 24 is within kMaxMergedWriteBytes.
    const auto joins = [&](const WriteFrame& last, const WriteFrame& next) {
        if (last.block == nullptr || next.block == nullptr || !last.block->group ||
            last.block->group != next.block->group)
            return false;
        const std::size_t lastBytes = dataBytes(last);
        const std::size_t nextBytes = dataBytes(next);
        return lastBytes > 0 && nextBytes > 0 &&
               last.block->address + lastBytes == next.block->address &&
               lastBytes + nextBytes <= kMaxMergedWriteBytes;
    };
    std::vector<WriteFrame> out;
    for (WriteFrame& frame : frames) {
        if (out.empty() || !joins(out.back(), frame)) {
            out.push_back(std::move(frame));
            continue;
        }
        WriteFrame& last = out.back();
        // The new piece's offset is taken from last before its payload grows, which gives the byte
        // where the appended data starts; the order of these lines matters.
        std::vector<FramePiece> pieces = FramePieces(last);
        pieces.push_back({frame.block, dataBytes(last), dataBytes(frame)});
        last.payload += WriteFrameData(frame);
        // The frame is rebuilt from the grown payload so the frame and the payload stay in step.
        last.frame = BuildFrame(last.payload);
        last.merged = std::move(pieces);
    }
    return out;
}

WriteBuild BuildWriteFrames(const ConfigDocument& doc, const Selection& selection,
                            const WriteHead& head, const PanelBaseline* changesFrom,
                            WriteMerging merging) {
    WriteBuild build;
    build.faults = ValidateBeforeWrite(doc);
    if (auto f = CheckInstallerPassword(doc))
        build.faults.push_back(std::move(*f));
    for (WriteFault& fault : ValidateFields(doc, selection))
        build.faults.push_back(std::move(fault));
    // Every fault is collected before returning, so one report can list them all. No frame is
    // built while any fault remains.
    if (!build.ok())
        return build;

    for (const WriteStep& step : BuildWritePlan(selection)) {
        std::string payload;
        switch (step.kind) {
            case WriteStepKind::Opening:
                payload = kOpeningCommand;
                break;
            case WriteStepKind::DateStamp:
                payload = WritePayload(*step.block, EncodeDateTime(head.stamp));
                break;
            case WriteStepKind::Author:
                payload = WritePayload(*step.block, EncodeAuthor(head.author));
                break;
            case WriteStepKind::Block: {
                const std::string data = EncodeBlock(doc, *step.block).data;
                // Only document blocks are compared with the baseline; the head's date stamp and
                // author are always sent. The continue skips the frame for this step.
                if (changesFrom != nullptr && BaselineHolds(*changesFrom, *step.block, data)) {
                    ++build.unchanged;
                    continue;
                }
                payload = WritePayload(*step.block, data);
                break;
            }
            case WriteStepKind::Closing:
                payload = kClosingCommand;
                break;
        }
        std::string frame = BuildFrame(payload);
        build.frames.push_back({std::move(payload), std::move(frame), step.block, {}});
    }
    if (merging == WriteMerging::Contiguous)
        build.frames = MergeWriteFrames(std::move(build.frames));
    return build;
}

}  // namespace quorin::config
