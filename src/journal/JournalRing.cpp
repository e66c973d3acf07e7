/*
 * Checks the panel's journal pointer and walks the ring backwards, building the memory reads for
 * the records. ParseJournalPointer tests four hex digits, then the ring's bounds, then record
 * alignment, and reports the first failure through Refuse. PreviousRecordAddress steps one record
 * back and wraps at the ring start. JournalRunFrom picks a run of records ending at the newest one
 * without crossing the ring start, and the request functions turn a record or run into a read
 * payload.
 */
#include "journal/JournalRing.h"

#include <algorithm>
#include <utility>

#include "common/HexText.h"
#include "link/FrameCodec.h"

namespace quorin {

namespace {

std::optional<std::uint16_t> Refuse(JournalPointerError* error, JournalPointerProblem problem,
                                    std::string_view asRead) {
    // Without an error to fill, the refusal is only nullopt.
    if (error) {
        // Shown in a message: whatever the answer carried, only printable ASCII goes through.
        std::string shown(asRead);
        for (char& c : shown) {
            // Bytes above 0x7E are replaced whether char is signed or not: signed they are
            // negative and fall below 0x20.
            if (c < 0x20 || c > 0x7E)
                c = '?';
        }
        *error = {problem, std::move(shown)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint16_t> ParseJournalPointer(std::string_view pointerHex,
                                                 JournalPointerError* error) {
    if (pointerHex.size() != 4 || !IsHexText(pointerHex))
        return Refuse(error, JournalPointerProblem::NotHex, pointerHex);
    const std::uint32_t value = ParseHexNumber(pointerHex).value_or(0);
    // Both bounds are inclusive, so kJournalRingEnd itself passes this check.
    if (value < kJournalRingStart || value > kJournalRingEnd)
        return Refuse(error, JournalPointerProblem::OutsideRing, pointerHex);
    // Alignment is tested on the address itself, not on its distance from the ring start.
    if (value % kJournalRecordStep != 0)
        return Refuse(error, JournalPointerProblem::NotOnRecord, pointerHex);
    return static_cast<std::uint16_t>(value);
}

std::string JournalPointerErrorText(const JournalPointerError& error, Language lang) {
    std::string text(Pick(lang, "Неприпустимий покажчик журналу: ", "Invalid journal pointer: "));
    // An empty answer is named, so the message never ends in a bare colon.
    text += error.asRead.empty() ? std::string(Pick(lang, "(порожньо)", "(empty)")) : error.asRead;
    text += "\r\n";
    // Each problem adds its own line between the pointer and the closing sentence.
    switch (error.problem) {
        case JournalPointerProblem::NotHex:
            text += Pick(lang, "прилад не надіслав чотири шістнадцяткові цифри.",
                         "the device did not send four hex digits.");
            break;
        case JournalPointerProblem::OutsideRing:
            text += Pick(lang, "адреса поза областю журналу 3F00-7F00.",
                         "the address lies outside the journal area 3F00-7F00.");
            break;
        case JournalPointerProblem::NotOnRecord:
            text += Pick(lang, "адреса не на межі 16-байтного запису.",
                         "the address is not on a 16-byte record boundary.");
            break;
    }
    text += Pick(lang, "\r\nЖурнал не прочитано.", "\r\nThe journal was not read.");
    return text;
}

std::uint16_t PreviousRecordAddress(std::uint16_t address) {
    // The record before the ring start is the one just below kJournalRingEnd, which the
    // subtraction below gives.
    if (address == kJournalRingStart)
        address = kJournalRingEnd;
    return static_cast<std::uint16_t>(address - kJournalRecordStep);
}

std::string JournalRecordRequest(std::uint16_t address) {
    return MemoryReadPayload(address, kJournalRecordStep);
}

JournalRun JournalRunFrom(std::uint16_t newest, int left, int perRead) {
    // The number of records between the ring start and newest, so newest at the ring start gives
    // 0.
    const int belowInRing = (newest - kJournalRingStart) / kJournalRecordStep;
    // The count is limited by perRead, by left and by the records down to the ring start, so a run
    // never wraps; max keeps one record when left is 0. With perRead 4, left 10 and belowInRing 2
    // the count is 3.
    const int count = std::max(1, std::min({perRead, left, belowInRing + 1}));
    // The run's lowest address is count-1 records below newest; in the example above it is the
    // ring start.
    return {static_cast<std::uint16_t>(newest - kJournalRecordStep * (count - 1)), count};
}

std::string JournalRunRequest(const JournalRun& run) {
    // One read of count records from the lowest, the data coming lowest record first.
    return MemoryReadPayload(run.lowest, run.count * kJournalRecordStep);
}

}  // namespace quorin
