#pragma once
// Where the journal lives in the panel's configuration memory and how a read walks it.
//
// The pointer at 0x0001 (two bytes, high first) is the address where the panel will write its
// next record. Records are 16 bytes in the ring 0x3F00..0x7EFF; the newest is the one just below
// the pointer, and the record before the one at 0x3F00 is the one at 0x7EF0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/Language.h"

#include "link/Opcodes.h"

namespace quorin {

inline constexpr std::uint16_t kJournalPointerAddress = 0x0001;
// Reads the two pointer bytes.
inline constexpr std::string_view kJournalPointerRequest = "000A020001";
inline constexpr std::uint16_t kJournalRingStart = 0x3F00;
inline constexpr std::uint16_t kJournalRingEnd = 0x7F00;  // just past the last record
inline constexpr std::uint16_t kJournalRecordStep = 16;
// A read takes at most one full ring.
inline constexpr int kJournalMaxRecords =
    (kJournalRingEnd - kJournalRingStart) / kJournalRecordStep;

enum class JournalPointerProblem {
    NotHex,       // the answer does not carry four hex digits
    OutsideRing,  // below 0x3F00 or above 0x7F00
    NotOnRecord,  // not on a 16-byte record boundary
};

struct JournalPointerError {
    JournalPointerProblem problem = JournalPointerProblem::NotHex;
    std::string asRead;  // the pointer's digits as the panel sent them
};

// The pointer from the pointer read's data bytes (answer positions 8-11). A pointer the walk
// cannot use is refused: the panel's memory is not what the journal read expects, and stepping
// back from an arbitrary address would show whatever lies there as events.
std::optional<std::uint16_t> ParseJournalPointer(std::string_view pointerHex,
                                                 JournalPointerError* error = nullptr);

// The message the read shows when it refuses the pointer.
std::string JournalPointerErrorText(const JournalPointerError& error, Language lang);

// The address of the record before the one at address (the next older one): 0x3F00 wraps to the
// top of the ring before stepping back 16.
std::uint16_t PreviousRecordAddress(std::uint16_t address);

// "000A10" + the address as four upper-case hex digits: 16 bytes from that address.
std::string JournalRecordRequest(std::uint16_t address);

// Records one memory read brings at most: four records are the 64 bytes a panel answers.
inline constexpr int kJournalRecordsPerRead = opcode::kMaxMemoryRead / kJournalRecordStep;

// The records one read brings: `count` records from `lowest` up, the newest of them the one the
// walk asked for.
struct JournalRun {
    std::uint16_t lowest = 0;
    int count = 1;
    bool operator==(const JournalRun&) const = default;
};

// The read for the record at `newest` and the older ones the walk will ask for next: at most
// perRead records, at most `left` (the walk's records still to come, this one included), and
// never across the ring's start, where the walk goes on at its top.
JournalRun JournalRunFrom(std::uint16_t newest, int left, int perRead);

// "000A" + the run's byte count + its lowest address.
std::string JournalRunRequest(const JournalRun& run);

}  // namespace quorin
