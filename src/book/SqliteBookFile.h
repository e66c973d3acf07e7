#pragma once
// The SQLite book's file on disk. A new book is made whole under a name of its own in the same
// folder (mode 0600 from its first byte, its schema in place) and then linked to its name in one
// step that fails when the name exists. So programs starting at once never meet a half-made book,
// the one that loses the race simply uses the winner's, and a file of zero bytes at the book's
// name is always a damaged book, never one being made.

#include <functional>

#include <QString>

namespace quorin::book {

// Makes the schema in the fresh (empty, 0600) file; false with the reason.
using BookInitialiser = std::function<bool(const QString& fresh, QString* why)>;

// True when file is (now) there to be opened; false with the reason when it cannot be made or
// is refused (an empty file, a folder).
bool EnsureSqliteBook(const QString& file, const BookInitialiser& initialise, QString* why);

}  // namespace quorin::book
