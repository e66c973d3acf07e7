#pragma once
// What a panel is known to hold: the bytes it answered to a read, or was sent by a write it
// acknowledged, and the data groups those bytes cover. A write "of the changes only" sends the
// head and every block whose write data is not known to be in the panel already, compared byte
// for byte with the panel's own bytes, never with a document encoded again (a value the read
// does not take, a text the read cuts would otherwise pass for held); a block whose value is the
// one the panel's own bytes give is held too, so a value the document shows in its own form
// (an erased text, a name after its NUL) is never sent back in that form.
// Before it trusts the baseline the write reads the panel's identity and its last write's stamp
// and author: another panel, or a write by anybody else since, refuses the write with nothing
// sent.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MemoryBlocks.h"
#include "PanelImage.h"
#include "Selection.h"

namespace quorin::config {

class ConfigDocument;
struct WriteFrame;

struct PanelBaseline {
    PanelImage memory;
    // The groups whose blocks were read or written whole; the blocks of the other groups are
    // always sent, whatever bytes of them happen to be known.
    Selection sections = Selection::None();
    // From a read that stopped or failed: a block of a covered group whose bytes did not arrive
    // is not known to the document either, and a write of the changes leaves it out (the
    // document holds no value of the panel's to send there).
    bool partial = false;
    bool operator==(const PanelBaseline&) const = default;
};

// After a read of the selection: the bytes it received; partial when it did not end.
PanelBaseline BaselineOf(const PanelImage& received, const Selection& selection,
                         bool partial = false);

// The blocks of the selection a read did not receive (their field names), in transfer order.
std::vector<const MemoryBlock*> BlocksNotReceived(const PanelImage& received,
                                                  const Selection& selection);

// Whether the panel already holds what a write of this block would send (dataHex, its data
// bytes): every byte known and equal, or the block's bytes as the panel holds them, decoded and
// encoded again, give the same data (the installer left the value as the panel holds it). Blocks
// of groups the baseline does not cover are never held; a partial baseline holds the blocks its
// read did not receive.
bool BaselineHolds(const PanelBaseline& baseline, const MemoryBlock& block,
                   std::string_view dataHex);

// The blocks that tell which panel it is and who wrote it last, in the order a write of the
// changes only reads them: the date stamp, the author, the IMEI, the MAC address.
std::vector<const MemoryBlock*> ProbeBlocks();

// The probe blocks the baseline does not hold whole (a file without provenance, a baseline from
// a write alone): such a baseline cannot be checked against the panel.
std::vector<std::string> IdentityUnknown(const PanelBaseline& baseline);

// The probe blocks (their field names) in which the panel, as just read into `panel`, differs
// from the baseline. Unknown ones count as differing.
std::vector<std::string> IdentityChanged(const PanelBaseline& baseline, const PanelImage& panel);

// After a write that was acknowledged whole: the panel now holds every frame's data (the head's
// stamp and author as sent), and the groups of the selection are covered.
void RecordWrite(PanelBaseline& baseline, std::span<const WriteFrame> frames,
                 const Selection& selection);

// The blocks no write sends (the panel's IMEI, MAC address, SIM number and location) as the panel
// holds them, put into a document that is about to be kept as what a write left in the panel: the
// written file's own values of them were never sent, and would stand in the history as a change
// of the panel. Blocks the image does not hold whole are left as they are. Answers how many
// blocks were taken.
int TakePanelOwnBlocks(ConfigDocument& doc, const PanelImage& panel);

}  // namespace quorin::config
