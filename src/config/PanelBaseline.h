#pragma once
// What a panel is known to hold: the document last read from it or written to it, and the data
// groups that document holds as the panel does. A write "of the changes only" sends the head
// and the blocks whose write data differs from what the baseline would send; before it trusts
// the baseline it checks that the panel is the same one and nobody has written it since (its
// identity blocks and the stamp and author of its last write are as the baseline has them).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ConfigDocument.h"
#include "MemoryBlocks.h"
#include "Selection.h"

namespace quorin::config {

struct WriteFrame;

struct PanelBaseline {
    ConfigDocument document;
    Selection known = Selection::None();
};

// After a complete read of the selection.
PanelBaseline BaselineOf(const ConfigDocument& read, const Selection& selection);

// Whether the panel already holds what a write of this block would send (dataHex, its data
// bytes). Blocks no read covers (never read, or a group the baseline does not know) are never
// held: they are always sent.
bool BaselineHolds(const PanelBaseline& baseline, const MemoryBlock& block,
                   std::string_view dataHex);

// What a write of the changes only reads before it trusts a baseline: the blocks that tell which
// panel it is and who wrote it last (the date stamp, the author, the IMEI, the MAC address), and
// the first two rows of the event code table, which tell whether the panel's table is empty.
std::vector<const MemoryBlock*> ProbeBlocks();

struct BaselineCheck {
    // The identity settings in which the panel differs from the baseline: a write of the changes
    // only would be wrong. Settings the baseline holds at their defaults are not compared (a
    // configuration file keeps the IMEI and the MAC address but not the stamp and the author).
    std::vector<std::string> identityChanged;
    // The baseline as far as it can be trusted. A read fills an empty event code table with the
    // standard codes (and the preset zones' codes and the entry code with it) that the panel
    // does not hold: when the panel's table is empty and the baseline's is not, the groups the
    // standard codes touch are no longer known.
    PanelBaseline trusted;
};

// `panel` is a copy of the baseline's document with the probe blocks just read placed into it.
BaselineCheck CheckBaseline(const PanelBaseline& baseline, const ConfigDocument& panel);

// After a write of `written` that was acknowledged whole: the panel now holds the written
// frames' data (the head's stamp and author as sent), and every group of the selection is known.
void RecordWrite(PanelBaseline& baseline, const ConfigDocument& written,
                 std::span<const WriteFrame> frames, const Selection& selection);

}  // namespace quorin::config
