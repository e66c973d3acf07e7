#pragma once
// The office console's tables in the site book: its users (with their password hashes, roles
// and languages), the installers' panel groups, sessions and script tokens (kept as hashes of
// the tokens, never the tokens), failed logins (for the lock-out) and the audit trail.

#include "book/BookSchema.h"

namespace quorin::book {

Migration ConsoleMigration(int version);

}  // namespace quorin::book
