#pragma once
// A configuration queued to be written at a panel's next call-in: checked as the write will check
// it, then sealed to the server's key, since a configuration carries passwords and codes the book
// must not keep in the clear. `quorin job add PANEL write FILE` and the window's site book both
// queue a write through here, so both refuse the same configurations.

#include <vector>

#include <QByteArray>
#include <QString>

#include "config/MemoryBlocks.h"

namespace quorin::book {
class JobQueue;
}

namespace quorin::server {

enum class SealFailure {
    None,
    Faults,       // the write would refuse the configuration: see faults
    NoServerKey,  // no quorin-server has opened the book yet, so there is no key to seal to
    BookFailed,   // the key could not be read: see detail
    NotSealed,    // libsodium refused
};

struct SealedWrite {
    QByteArray payload;  // the job's payload; empty unless failure is None
    SealFailure failure = SealFailure::None;
    std::vector<config::WriteFault> faults;
    QString detail;
};

// zor: the configuration file's bytes. A secret left blank (a configuration from the site book)
// is no fault: the server gives it the panel's own value before it writes.
SealedWrite SealWriteJob(book::JobQueue& queue, const QByteArray& zor);

}  // namespace quorin::server
