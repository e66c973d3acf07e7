#pragma once
// The journal's records as the walk asks for them, newest first, fetched up to four at a time:
// the record asked for and the older ones just below it come in one memory read, and the walk
// takes them one by one from what that read brought. Over GPRS a full ring then costs 256 round
// trips instead of 1024. With one record per read every record is its own exchange, as panels
// were first read.

#include <cstdint>
#include <string>

#include "journal/JournalRing.h"
#include "link/CommandExchange.h"

namespace quorin {

class JournalReads {
public:
    JournalReads(CommandExchange& exchange, int perRead);

    // The record at address as 32 hex digits, read now or brought by an earlier read; `left`
    // counts the records the walk may still ask for, this one included. Empty (and LinkFailed
    // set) when the read failed.
    std::string Record(std::uint16_t address, int left);

private:
    CommandExchange& exchange_;
    int perRead_;
    JournalRun held_{0, 0};
    std::string heldHex_;  // the data of the last read, lowest record first
};

// The records per read a link's timing uses: four in the fast timing, one in the classic.
int JournalRecordsPerRead(TimingProfile profile);

}  // namespace quorin
