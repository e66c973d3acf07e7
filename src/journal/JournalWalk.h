#pragma once
// The pure part of the journal read: which record to read next, when to stop, and what a record
// read does to the grid. The device operation does the exchanges and the stop button around it:
//
//   JournalWalk walk(pointer, filter, lang);
//   grid.Clear();
//   while (const auto address = walk.NextAddress()) {
//       read 16 bytes with JournalRecordRequest(*address); failed: end at once
//       stop requested: the record just read is dropped; normal end
//       switch (walk.Take(record, grid, &error))
//           End: normal end
//           Added, Hidden: show JournalReadCountText(walk.count(), lang)
//           Malformed: show error and end as after a failed exchange
//   }
//   normal end (also after 1024 records)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/Language.h"
#include "journal/JournalFilter.h"
#include "journal/JournalGrid.h"

namespace quorin {

enum class JournalStep {
    Added,      // the record's row was added to the grid
    Hidden,     // a cleared category: no row, but the count advanced (the numbers show a gap)
    End,        // an all-"0" or all-"F" record: no more records, the read ends normally
    Malformed,  // not 32 hex digits: nothing added; the read cannot trust the panel's answer
};

class JournalWalk {
public:
    // pointer: as ParseJournalPointer accepted it.
    JournalWalk(std::uint16_t pointer, JournalFilter filter, Language lang);

    // Steps back to the next older record and gives its address; nullopt once a full ring of
    // kJournalMaxRecords has been addressed.
    std::optional<std::uint16_t> NextAddress();

    // n of the record last addressed: 1 for the newest.
    int count() const { return count_; }
    // The address last given by NextAddress (before the first call, the pointer).
    std::uint16_t address() const { return address_; }

    // Files the record read from address(). For a Malformed record error (when given) receives
    // the message to show in the language of the walk.
    JournalStep Take(std::string_view recordHex, JournalGrid& grid, std::string* error = nullptr);

private:
    std::uint16_t address_;
    JournalFilter filter_;
    Language lang_;
    int count_ = 0;
};

// Label_ReadQty during a read: "Прочитано подій: " n, or "Events: " n.
std::string JournalReadCountText(int count, Language lang);

}  // namespace quorin
