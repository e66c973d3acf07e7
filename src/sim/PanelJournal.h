#pragma once
// The virtual panel's event journal in its memory: the pointer at 0x0001 (high byte first) and
// the ring of 1024 16-byte records at 0x3F00-0x7EFF. The panel writes each new record at the
// pointer and moves the pointer on; after 0x7EF0 it starts again at 0x3F00, overwriting the
// oldest record.
//
// `--journal N` gives the panel a history of N Contact ID events, as if it had been in service:
// arming and disarming, alarms and their restores, mains and battery troubles, bypasses, test
// reports, programming sessions. The history starts at the beginning of the ring, so more than
// 1024 events have wrapped round and overwritten the oldest.

#include <cstdint>
#include <string>

#include "sim/PanelMemory.h"

namespace quorin::sim {

class PanelJournal {
public:
    static constexpr std::size_t kPointerAddress = 0x0001;
    static constexpr std::uint16_t kRingStart = 0x3F00;
    static constexpr std::uint16_t kRingEnd = 0x7F00;  // just past the last record
    static constexpr std::size_t kRecordSize = 16;
    static constexpr int kCapacity = (kRingEnd - kRingStart) / static_cast<int>(kRecordSize);
    // The account (object) number of every event.
    static constexpr std::uint16_t kAccount = 0x1234;

    // Event `index` of the demo history (0 is the oldest): the 16 record bytes.
    static std::string DemoRecord(int index);

    // The four-digit Contact ID code of that event ("1130"), as the journal grid shows it.
    static std::string DemoCode(int index);

    // Writes events 0..count-1 from the start of the ring, clears the records not written and
    // sets the pointer behind the newest.
    static void Fill(PanelMemory& memory, int count);

    static std::uint16_t Pointer(const PanelMemory& memory);
    static void SetPointer(PanelMemory& memory, std::uint16_t pointer);
};

}  // namespace quorin::sim
