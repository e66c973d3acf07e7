#pragma once
// `ReadJournal`: the journal read as a device operation on the link thread. It asks
// "Прочитати журнал?", reads the pointer at 0x0001 and then the records one by one from the
// newest backwards (JournalWalk), until an empty record, a full ring of 1024, or a stop request;
// the fast timing fetches up to four records per read (JournalReads).
//
// The stop request (the reading window's "Зупинити", Esc, Ctrl+C) ends the read after the
// exchange under way; the record that exchange brought is dropped. The operation then shows the
// stop message itself, followed by the normal end message, so the window's stop button only
// raises the host's stop flag.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "journal/JournalFilter.h"
#include "journal/JournalGrid.h"
#include "link/CommandExchange.h"
#include "link/LinkSession.h"

namespace quorin {

// What the reading window (`Form_Remote`) follows during a read. Called on the link thread.
struct JournalReadEvents {
    // The pointer was accepted: show the reading window.
    std::function<void()> opened;
    // Record n was read (also when its category is hidden): `Label_ReadQty` shows
    // JournalReadCountText(n).
    std::function<void(int n)> counted;
    // A row was added to the grid.
    std::function<void(const JournalRow& row)> added;
    // The pointer was accepted, no record read yet: whoever files the journal learns here which
    // panel it is (a declined read or a refused pointer sends nothing more). False ends the read
    // as after a failed exchange (already reported).
    std::function<bool()> beforeRecords;
    // A read that knows the archive: true for a record the archive already holds. The read ends
    // there normally, since everything behind it is older and was archived with it.
    std::function<bool(const JournalRecord& record)> alreadyKept;
};

// Where a record of the grid was read and its 32 hex digits, as the panel sent them.
struct JournalRawRecord {
    std::uint16_t address = 0;
    std::string hex;
};

struct JournalReadResult {
    // Done: the normal end. Stopped: the normal end after a stop request. Failed: an exchange
    // failed (reported by the exchange), or the pointer or a record could not be used (reported
    // here). PortNotOpen, Declined: nothing was sent.
    OperationStatus status = OperationStatus::Failed;
    // The rows read, the heading row and the empty bottom row included; after a failure the
    // rows read before it.
    JournalGrid grid;
    // The last n shown in `Label_ReadQty` (0 before the first record).
    int counted = 0;
    // One for every row added to the grid, in the same order.
    std::vector<JournalRawRecord> records;
    // The read ended at a record the archive already holds (JournalReadEvents::alreadyKept).
    bool reachedArchive = false;
};

// recordsPerRead: records one memory read brings at most; 0 takes the link timing's
// (JournalRecordsPerRead). Rows, their order and their numbers do not depend on it.
JournalReadResult ReadJournal(LinkSession& link, const JournalFilter& filter,
                              const JournalReadEvents& events = {}, int recordsPerRead = 0);

}  // namespace quorin
