#pragma once
// "Прочитати": the panel's configuration into a document. Runs on the link thread over a
// snapshot of the window's document and hands the result back.

#include <cstdint>
#include <vector>

#include "config/ConfigDocument.h"
#include "config/PanelImage.h"
#include "config/ReadPlan.h"
#include "config/Selection.h"
#include "link/LinkSession.h"

namespace quorin::config {

struct ReadResult {
    OperationStatus status = OperationStatus::Failed;
    // The document as far as the read got: blocks read before a failure stay, the rest keeps
    // what the snapshot held (the window applies it in every case but a refused login).
    ConfigDocument document;
    // Every answer's data bytes at the address it was read from, as the panel sent them: what
    // the panel holds, whatever the document makes of it.
    PanelImage received;
    // The address of every block the read received and placed in the document, in the order read
    // (the blocks of the configuration's memory table, MemoryBlock::address).
    std::vector<std::uint16_t> receivedBlocks;
    // The read ended (failed or stopped) before every block of its selection arrived: the
    // document holds the received blocks and, for every other block, what the snapshot held.
    // The window shows such a document as partial; it is no write's source unless the installer
    // chooses so.
    bool partial = false;
    bool documentChanged = false;
    bool refreshTreeCaptions = false;  // after a complete read
    // The panel refused the installer password: the window puts the focus back into the
    // password field (the comment left on the panel is in the document already).
    bool wrongPassword = false;
};

// Logs in (mode 04), reads the header and the ticked sections block by block, warns about the
// fire relays of a "41" panel and shows "Прочитано успішно". The document holds the panel's
// values as they are: nothing is filled in (the window proposes the standard event codes for an
// empty table as an edit of its own). The progress bar counts blocks (its maximum is the number of
// blocks the selection reads), also when one read brings several of them. The reads are merged as
// the link's timing asks (MergingFor).
ReadResult ReadConfiguration(LinkSession& link, ConfigDocument snapshot,
                             const Selection& selection);
// The same with the merging given: both plans over one link, for comparison.
ReadResult ReadConfiguration(LinkSession& link, ConfigDocument snapshot, const Selection& selection,
                             ReadMerging merging);

// The fast timing merges neighbouring blocks into fuller reads; the classic timing reads every
// block by itself, as panels were first read.
ReadMerging MergingFor(TimingProfile profile);

}  // namespace quorin::config
