#pragma once
// The configuration write as an ordered table: the head (opening command, date stamp, author,
// comment), the blocks of every ticked group in memory-map order, the closing command. One
// acknowledged frame per step. Everything a write will send is checked before its first frame:
// with any fault nothing is encoded.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MemoryBlocks.h"
#include "Selection.h"
#include "link/FieldEncoding.h"
#include "link/Timing.h"

namespace quorin::config {

class ConfigDocument;
struct PanelBaseline;

// The write shows this maximum on its progress bar whatever it sends.
inline constexpr int kWriteProgressMaximum = 702;

inline constexpr std::string_view kOpeningCommand = "001C1306000000";
inline constexpr std::string_view kClosingCommand = "0008";
inline constexpr int kMinInstallerPasswordLength = 3;
// The first server string of SIM 1 and the page that shows it.
inline constexpr std::string_view kQuotedServerSetting = "AdvEdit_Sim1Serv1";

struct WriteHead {
    DateTime stamp;      // the computer's clock when the write starts
    std::string author;  // computer name, "/", user name (Windows-1251)
};

enum class WriteStepKind { Opening, DateStamp, Author, Block, Closing };

struct WriteStep {
    WriteStepKind kind;
    const MemoryBlock* block = nullptr;  // DateStamp, Author, Block
};

std::vector<WriteStep> BuildWritePlan(const Selection& selection);

// Frames a ticked group adds to the write.
int GroupFrameCount(DataGroup group);

// A block's bytes inside a frame's data.
struct FramePiece {
    const MemoryBlock* block = nullptr;
    std::size_t offset = 0;  // bytes into the frame's data
    std::size_t bytes = 0;
    bool operator==(const FramePiece&) const = default;
};

struct WriteFrame {
    std::string payload;
    std::string frame;  // BuildFrame(payload)
    // The first block the frame writes, at the frame's address; nullptr for the opening and
    // closing commands.
    const MemoryBlock* block = nullptr;
    // A merged frame: every block it writes, in order; empty for a frame of one block.
    std::vector<FramePiece> merged;
};

// The data bytes a block's frame carries, as hex text (after the opcode and the address).
std::string_view WriteFrameData(const WriteFrame& frame);

// The blocks a frame writes with their bytes: one piece for a frame of one block, none for the
// opening and closing commands.
std::vector<FramePiece> FramePieces(const WriteFrame& frame);

// ---- merging (the fast timing) ----

// The most data bytes a merged frame carries: the largest frame of one block the write sends
// (a server address, an MQTT text), so no panel is sent a frame longer than it always took.
inline constexpr std::size_t kMaxMergedWriteBytes = 48;

enum class WriteMerging {
    None,        // one frame per block, as panels were first written
    Contiguous,  // neighbouring frames of one group whose bytes follow each other
};

// The fast timing merges; the classic one sends every block by itself.
WriteMerging WriteMergingFor(TimingProfile profile);

// Consecutive frames of the same data group whose bytes follow each other without a gap are
// joined into frames of up to kMaxMergedWriteBytes. The head (opening, stamp, author, comment)
// and the closing command stay frames of their own, and every frame keeps its place: the panel
// is left byte for byte as by the frames one by one, and a byte the write leaves alone (a zone
// record's 16th) stays between two frames.
std::vector<WriteFrame> MergeWriteFrames(std::vector<WriteFrame> frames);

// ---- checks ----

// Zones must be used from zone 1 on without a gap: the first zone in use after one that is not
// is the fault (its tree node is zone number + 1).
std::optional<WriteFault> CheckZoneOrder(const ConfigDocument& doc);
// A first server string of SIM 1 that is not empty must begin with a double quote (node 151).
std::optional<WriteFault> CheckServerQuotes(const ConfigDocument& doc);
// The two checks above, in this order: what the write looks at before it asks which groups.
std::vector<WriteFault> ValidateBeforeWrite(const ConfigDocument& doc);
// The installer password the write stores must have at least 3 characters, whatever is ticked.
std::optional<WriteFault> CheckInstallerPassword(const ConfigDocument& doc);
// Every field the write would encode for this selection (the head's comment included).
std::vector<WriteFault> ValidateFields(const ConfigDocument& doc, const Selection& selection);

struct WriteBuild {
    std::vector<WriteFrame> frames;  // empty when there is any fault
    std::vector<WriteFault> faults;  // ValidateBeforeWrite, CheckInstallerPassword, ValidateFields
    int unchanged = 0;               // blocks left out because the panel holds them already
    bool ok() const { return faults.empty(); }
};

// With changesFrom, the blocks the baseline shows the panel holding already are left out; the
// opening, the head and the closing command are always sent. Checks cover the whole selection
// either way.
// With WriteMerging::Contiguous the frames are merged (MergeWriteFrames) after the unchanged
// blocks are left out.
WriteBuild BuildWriteFrames(const ConfigDocument& doc, const Selection& selection,
                            const WriteHead& head, const PanelBaseline* changesFrom = nullptr,
                            WriteMerging merging = WriteMerging::None);

}  // namespace quorin::config
