#pragma once
// Records the book could not take (a server down or restarting, a lock held past the time-out),
// kept on the user's own computer until it can: an append-only file of one JSON line a record,
// mode 0600 from its creation, each line synced to the disk before the operation goes on. At the
// next open of that book the waiting records are written in the order they were made, each under
// its operation key, so a record written before (a commit whose answer was lost) is kept once.
// A record is marked done by a line of its own; the file is emptied once nothing waits.
//
// A record names its book by its address without the password, and holds what the book would
// store: no secret (the snapshot's .zor, memory image and frames are cleaned before they are
// written here).

#include <optional>
#include <vector>

#include <QString>

#include "book/BookLocation.h"
#include "book/SiteBook.h"

namespace quorin::book {

// In the user's application data folder, beside the default book.
QString DefaultOutboxFile();

// A new operation key.
QString NewOperationKey();

struct WaitingRecord {
    QString key;
    QString book;  // BookLocation::Describe()
    QString at;
    QString operation;
    QString outcome;
    QString panel;  // its key
    QString detail;
    bool snapshot = false;
    int events = 0;
};

struct ReplayResult {
    int written = 0;  // kept now or found kept already
    int left = 0;     // still waiting for this book
    QString why;      // why the first that is left could not be written
};

class BookOutbox {
public:
    explicit BookOutbox(QString file = DefaultOutboxFile());

    // The record (its key and time set when empty) appended and synced; false with the reason.
    bool Append(const BookLocation& book, OperationRecord record, QString* why);
    // Every record still waiting, of every book, oldest first.
    std::optional<std::vector<WaitingRecord>> Waiting(QString* why) const;
    // Writes this book's waiting records in order, stopping at the first that fails.
    ReplayResult Replay(SiteBook& book);

    const QString& file() const { return file_; }

private:
    QString file_;
};

}  // namespace quorin::book
