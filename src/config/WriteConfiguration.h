#pragma once
// "Записати": a document into the panel. Everything the write will send is checked before the
// first frame; then the login, the head, the ticked groups and the closing command, each frame
// acknowledged singly. The progress bar counts blocks, however many a frame carries.

#include <optional>
#include <string>
#include <vector>

#include "config/ConfigDocument.h"
#include "config/PanelBaseline.h"
#include "config/Selection.h"
#include "config/WritePlan.h"
#include "link/LinkSession.h"

namespace quorin::config {

struct WriteOptions {
    // Only the blocks whose data differs from what this baseline shows the panel holding; the
    // panel's identity and last write must match the baseline's, or nothing is written.
    const PanelBaseline* changesFrom = nullptr;
    // Every byte written is read back before the closing command and compared.
    bool verify = false;
    // Reads the panel's identity and last-write blocks even without a baseline, so that what
    // the panel holds after the write can be recorded as a baseline (WriteResult::probed).
    bool readIdentity = false;
    // How the frames are merged; nullopt: as the link's timing says (WriteMergingFor).
    std::optional<WriteMerging> merging = std::nullopt;
};

// A block the panel did not store as it was sent.
struct VerifyMismatch {
    std::string field;  // the block's field name: component name, "RAM_ZONES3", "SG_Events row 5"
    int treeNode = -1;
    int byte = 0;        // the first byte that differs, from 1
    std::string sent;    // hex of that byte as sent
    std::string stored;  // as read back ("" when the answer was shorter)
};

struct WriteResult {
    OperationStatus status = OperationStatus::Failed;
    // BadInput: what stopped the write before anything was sent; the first names the field and
    // the tree node the window selects.
    std::vector<WriteFault> faults;
    int framesAcknowledged = 0;
    // Blocks those frames wrote (as many as frames unless frames were merged).
    int blocksAcknowledged = 0;
    bool serverStopped = false;  // a write over the remote link ends remote programming
    // The panel refused the installer password; the comment it left (Windows-1251) replaces the
    // editor's when it could be read, and the focus goes back into the password field.
    bool wrongPassword = false;
    std::optional<std::string> leftComment;
    // Changes only: blocks left out, and the identity fields in which the panel no longer
    // matches the baseline (the write was then refused, nothing sent after the login).
    int blocksUnchanged = 0;
    std::vector<std::string> identityChanged;
    // Verify: blocks read back, and those that differ (the write then counts as failed). A
    // mismatch names the block the differing byte belongs to, also in a merged frame.
    int blocksVerified = 0;
    std::vector<VerifyMismatch> mismatches;
    // The frames sent (the baseline's record of what the panel now holds).
    std::vector<WriteFrame> written;
    // The identity and last-write blocks as read before the first frame (changesFrom or
    // readIdentity).
    PanelImage probed;
};

// "Sent 1A, stored 00" message for a mismatch, in the language.
std::string VerifyMismatchMessage(const VerifyMismatch& mismatch, Language lang);

// Checks that need no panel and no selection (zone order, the server quotes): the window runs
// them before it shows the selection dialog. Reports the first fault through the host.
std::vector<WriteFault> PrecheckWrite(OperationHost& host, const ConfigDocument& doc,
                                      Language lang);

WriteResult WriteConfiguration(LinkSession& link, const ConfigDocument& doc,
                               const Selection& selection, const WriteHead& head,
                               const WriteOptions& options = {});

}  // namespace quorin::config
