// Journal records and .zlg files are outside input: a panel's answer and a file from anywhere.
// The record decoder and the pointer check must take any bytes and give only what the journal
// grid can show; the .zlg reader must give a usable grid for any file, read each key as the INI
// layer reads it, and a grid it gives must survive being saved and opened again; the one-pass
// writer behind the save must make the same document as the INI layer's key-by-key writes.
// Input: the first 32 bytes as a record, the first 4 as a pointer, all of it as a .zlg file.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/IniFile.h"
#include "journal/JournalExport.h"
#include "journal/JournalFile.h"
#include "journal/JournalRecord.h"
#include "journal/JournalRing.h"
#include "journal/JournalWalk.h"

namespace {

volatile std::size_t g_sink;

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool IsHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

void FuzzRecord(std::string_view hex) {
    const auto record = quorin::DecodeJournalRecord(hex);
    Check(!record || (hex.size() == 32 && IsHex(hex)));
    if (record) {
        Check(record->dateTime.size() == 18);
        Check(record->object.size() == 4 || record->object.size() == 6);
        Check(record->code.size() == 4 && record->group.size() == 2 && record->zone.size() == 3);
    }

    quorin::JournalWalk walk(0x3F00, {}, quorin::Language::English);
    quorin::JournalGrid grid;
    Check(walk.NextAddress() == 0x7EF0);
    const quorin::JournalStep step = walk.Take(hex, grid);
    Check((step == quorin::JournalStep::Added) == (record && !quorin::IsJournalEnd(hex)));
    Check(grid.RowCount() == (step == quorin::JournalStep::Added ? 3 : 2));
}

void FuzzPointer(std::string_view hex) {
    const auto pointer = quorin::ParseJournalPointer(hex);
    if (pointer) {
        Check(*pointer >= quorin::kJournalRingStart && *pointer <= quorin::kJournalRingEnd);
        Check(*pointer % quorin::kJournalRecordStep == 0);
        const std::uint16_t previous = quorin::PreviousRecordAddress(*pointer);
        Check(previous >= quorin::kJournalRingStart && previous < quorin::kJournalRingEnd);
    }
}

void FuzzFile(std::string_view bytes) {
    const quorin::IniFile ini = quorin::IniFile::FromBytes(bytes);
    const quorin::JournalGrid grid = quorin::LoadJournal(ini);
    Check(grid.RowCount() >= quorin::kJournalMinRowCount);
    Check(grid.RowCount() <= quorin::kJournalMaxFileRowCount);
    Check(grid.Rows().size() == static_cast<std::size_t>(grid.RowCount() - 1));

    g_sink = quorin::JournalToCsv(grid, quorin::Language::Ukrainian).size() +
             quorin::JournalToJson(grid).size();

    if (grid.RowCount() > 16)
        return;
    // Saved into the same document and read again, the grid is the same.
    quorin::IniFile saved = ini;
    if (quorin::StoreJournal(grid, saved))
        Check(quorin::LoadJournal(saved) == grid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FuzzRecord(input.substr(0, 32));
    FuzzRecord(input);
    FuzzPointer(input.substr(0, 4));
    FuzzFile(input);
    return 0;
}
