#pragma once
// A configuration queued to be written: checked as a write would check it, then sealed to the
// server's key, since a configuration carries passwords and codes the book must not keep in the
// clear. Used by whoever queues (the CLI, the office console).

#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

#include "common/Language.h"

namespace quorin::server {

struct SealedWrite {
    QByteArray sealed;                // empty when refused
    std::vector<std::string> faults;  // why it was refused, in the language asked for
};

// zor: the .zor file's bytes; serverKey: the server's public key from the book.
SealedWrite SealWritePayload(const QByteArray& zor, const QByteArray& serverKey, Language lang);

}  // namespace quorin::server
