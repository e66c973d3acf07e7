#pragma once
// Migration steps that rewrite what older programs stored.

#include <QString>

#include "book/BookSchema.h"

namespace quorin::book {

// Every snapshot's .zor and raw bytes cleaned of secrets (BookSecrets), row by row.
QString ScrubSecrets(QSqlDatabase& db, Dialect dialect);

// Panels an older rule merged or named wrongly (by object number; by an IMEI or MAC address of
// erased bytes): each snapshot whose stored configuration names a well-formed IMEI or MAC goes
// to that panel; what cannot be told apart (journal events, activity, snapshots without one)
// stays under the old row, which becomes "unidentified" with its old key as its source. Every
// such row gets an activity row saying what was moved and what was not.
QString SplitMergedPanels(QSqlDatabase& db, Dialect dialect);

}  // namespace quorin::book
