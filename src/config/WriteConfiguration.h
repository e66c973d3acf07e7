#pragma once
// "Записати": a document into the panel. Everything the write will send is checked before the
// first frame; then the login, the head, the ticked groups and the closing command, each frame
// acknowledged singly.

#include <optional>
#include <string>
#include <vector>

#include "config/ConfigDocument.h"
#include "config/Selection.h"
#include "config/WritePlan.h"
#include "link/LinkSession.h"

namespace quorin::config {

struct WriteResult {
    OperationStatus status = OperationStatus::Failed;
    // BadInput: what stopped the write before anything was sent; the first names the field and
    // the tree node the window selects.
    std::vector<WriteFault> faults;
    int framesAcknowledged = 0;
    bool serverStopped = false;  // a write over the remote link ends remote programming
    // The panel refused the installer password; the comment it left (Windows-1251) replaces the
    // editor's when it could be read, and the focus goes back into the password field.
    bool wrongPassword = false;
    std::optional<std::string> leftComment;
};

// Checks that need no panel and no selection (zone order, the server quotes): the window runs
// them before it shows the selection dialog. Reports the first fault through the host.
std::vector<WriteFault> PrecheckWrite(OperationHost& host, const ConfigDocument& doc,
                                      Language lang);

WriteResult WriteConfiguration(LinkSession& link, const ConfigDocument& doc,
                               const Selection& selection, const WriteHead& head);

}  // namespace quorin::config
