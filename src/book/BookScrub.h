#pragma once
// Migration steps that rewrite what older programs stored.

#include <QString>

#include "book/BookSchema.h"

namespace quorin::book {

// Every snapshot's .zor and raw bytes cleaned of secrets (BookSecrets), row by row.
QString ScrubSecrets(QSqlDatabase& db, Dialect dialect);

}  // namespace quorin::book
