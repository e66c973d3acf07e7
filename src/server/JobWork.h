#pragma once
// Carries out one claimed job on the panel in the line, with the existing operations unchanged,
// and records what it did in the book (a snapshot, journal events, the activity row) in one
// transaction, as the window and the CLI record theirs.
//  - read: the whole configuration, kept as a snapshot with the panel's own bytes.
//  - journal: from the newest event back to the first one the book already holds.
//  - clock: the panel's clock set to the server's.
//  - write: the queued configuration, changes only. The base is the panel's last snapshot when
//    that is a complete read and nothing was written since; otherwise, and on every attempt
//    after a failed one, a fresh read of the panel. The write checks the panel's identity and
//    last write against the base (a refusal reads afresh and writes once more) and reads every
//    byte back. The panel restarts afterwards, so the call ends.
//  - flash: only when the panel's status says every group is disarmed (the time window was
//    checked when the job was claimed). The panel restarts into the new firmware; the call ends.

#include <QString>

#include "book/BookEntries.h"
#include "book/JobQueue.h"
#include "link/LinkSession.h"

namespace quorin::book {
class SiteBook;
}

namespace quorin::server {

class SessionHost;

struct JobEnd {
    bool done = false;
    bool callEnds = false;  // the panel restarts or hung up: no further job in this call
    bool stopped = false;   // the server's stop cut it short: hand it back
    QString detail;
};

JobEnd RunJob(LinkSession& link, SessionHost& host, book::SiteBook& book,
              const book::PanelIdentity& panel, const book::JobRow& job);

}  // namespace quorin::server
