/*
 * Serves journal records one by one from a cached run read in a single exchange. Record checks
 * whether the address is a record inside the held run; if not, it asks JournalRunFrom for a new
 * run ending at that address, reads it, and slices the record's hex from the data. On a link
 * failure the cache is emptied so the next call reads again.
 */
#include "journal/JournalReads.h"

namespace quorin {

// A count below 1 is taken as 1, so every read brings at least the record asked for.
JournalReads::JournalReads(CommandExchange& exchange, int perRead)
    : exchange_(exchange), perRead_(perRead < 1 ? 1 : perRead) {}

std::string JournalReads::Record(std::uint16_t address, int left) {
    constexpr std::size_t kRecordHex = 2 * kJournalRecordStep;
    // Held means on a record boundary at or above lowest and below lowest + count records: lowest
    // 0x4000 with count 4 holds 0x4000 to 0x4030.
    const int index = (address - held_.lowest) / kJournalRecordStep;
    const bool held = address >= held_.lowest && index < held_.count &&
                      (address - held_.lowest) % kJournalRecordStep == 0;
    if (!held) {
        held_ = JournalRunFrom(address, left, perRead_);
        // A record alone is asked for exactly as it always was.
        const std::string request =
            held_.count == 1 ? JournalRecordRequest(address) : JournalRunRequest(held_);
        heldHex_ = exchange_.ReadHexBlock(request, held_.count * kJournalRecordStep);
        if (exchange_.state().LinkFailed) {
            // An emptied run has count 0 and holds no address.
            held_ = {0, 0};
            heldHex_.clear();
            return {};
        }
    }
    const auto offset =
        static_cast<std::size_t>(address - held_.lowest) / kJournalRecordStep * kRecordHex;
    // An answer shorter than asked gives an empty string for the records it did not bring.
    if (offset >= heldHex_.size())
        return {};
    return heldHex_.substr(offset, kRecordHex);
}

int JournalRecordsPerRead(TimingProfile profile) {
    // Any profile other than Fast reads one record per exchange.
    return profile == TimingProfile::Fast ? kJournalRecordsPerRead : 1;
}

}  // namespace quorin
