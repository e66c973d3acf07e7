/*
 * Steps through the ring and files each record read. NextAddress moves the address back one record
 * and counts it, and Take decides what the record just read from that address does to the grid.
 * Call them in turn, NextAddress first, so that count and address name the record Take receives.
 */
#include "journal/JournalWalk.h"

#include "common/HexText.h"
#include "journal/JournalRecord.h"
#include "journal/JournalRing.h"

namespace quorin {

JournalWalk::JournalWalk(std::uint16_t pointer, JournalFilter filter, Language lang)
    : address_(pointer), filter_(filter), lang_(lang) {}

std::optional<std::uint16_t> JournalWalk::NextAddress() {
    // The walk stops after 1024 addresses, the ring's 0x4000 bytes divided by 16, even if no end
    // record has come.
    if (count_ >= kJournalMaxRecords)
        return std::nullopt;
    ++count_;
    address_ = PreviousRecordAddress(address_);
    return address_;
}

JournalStep JournalWalk::Take(std::string_view recordHex, JournalGrid& grid, std::string* error) {
    if (IsJournalEnd(recordHex))
        return JournalStep::End;
    const auto record = DecodeJournalRecord(recordHex);
    if (!record) {
        if (error) {
            *error = std::string(Pick(lang_, "Прилад надіслав пошкоджений запис журналу (адреса ",
                                      "The device sent a damaged journal record (address ")) +
                     HexWord(address_) + ").";
        }
        return JournalStep::Malformed;
    }
    // A hidden record keeps the count it took in NextAddress, so the numbers on the rows skip it.
    if (!filter_.Shows(record->category()))
        return JournalStep::Hidden;
    grid.AddEvent(JournalRecordRow(count_, *record, lang_));
    return JournalStep::Added;
}

std::string JournalReadCountText(int count, Language lang) {
    return std::string(Pick(lang, "Прочитано подій: ", "Events: ")) + std::to_string(count);
}

}  // namespace quorin
