#include "PanelJournal.h"

#include <array>
#include <chrono>

namespace quorin::sim {

namespace {

struct DemoEvent {
    std::uint16_t code;  // qualifier and event number as four hex digits: 0x1130
    std::uint8_t group;
    std::uint16_t zone;  // zone or user, three digits as hex digits: 0x003
};

// One week of a small shop, over and over: the first digit of the event number covers the
// categories the journal page filters (1 alarms ... 6 test), 0x1750 is a code without a
// description.
constexpr DemoEvent kHistory[] = {
    {0x1401, 0x01, 0x001}, {0x1627, 0x00, 0x000}, {0x1628, 0x00, 0x000}, {0x3401, 0x01, 0x001},
    {0x1130, 0x01, 0x003}, {0x3130, 0x01, 0x003}, {0x1401, 0x01, 0x002}, {0x1301, 0x00, 0x000},
    {0x3301, 0x00, 0x000}, {0x1570, 0x02, 0x007}, {0x3402, 0x02, 0x002}, {0x1602, 0x00, 0x000},
    {0x1137, 0x01, 0x005}, {0x3137, 0x01, 0x005}, {0x1402, 0x02, 0x002}, {0x3570, 0x02, 0x007},
    {0x1302, 0x00, 0x000}, {0x3302, 0x00, 0x000}, {0x1461, 0x01, 0x000}, {0x3401, 0x01, 0x001},
    {0x1200, 0x02, 0x009}, {0x3200, 0x02, 0x009}, {0x1110, 0x02, 0x008}, {0x3110, 0x02, 0x008},
    {0x1750, 0x01, 0x010},
};
constexpr int kHistoryLength = static_cast<int>(std::size(kHistory));

// The first event: 1 March 2025, 08:00:00; each next one 47 minutes and 13 seconds later.
constexpr std::chrono::sys_days kFirstDay{std::chrono::year(2025) / 3 / 1};
constexpr std::chrono::seconds kFirstTime = std::chrono::hours(8);
constexpr std::chrono::seconds kEventGap = std::chrono::minutes(47) + std::chrono::seconds(13);

// A byte whose hex digits are the decimal digits of value (25 -> 0x25).
char Decimal(int value) {
    return static_cast<char>((value / 10) * 16 + value % 10);
}

char Byte(unsigned value) {
    return static_cast<char>(value & 0xFF);
}

}  // namespace

std::string PanelJournal::DemoRecord(int index) {
    using namespace std::chrono;
    const DemoEvent& e = kHistory[index % kHistoryLength];
    const seconds at = kFirstTime + kEventGap * index;
    const auto day = floor<days>(at);
    const year_month_day date{kFirstDay + day};
    const hh_mm_ss time{at - day};

    std::string record(kRecordSize, '\0');
    record[0] = Decimal(static_cast<int>(static_cast<unsigned>(date.day())));
    record[1] = Decimal(static_cast<int>(static_cast<unsigned>(date.month())));
    record[2] = Decimal(static_cast<int>(date.year()) % 100);
    record[3] = Decimal(static_cast<int>(time.hours().count()));
    record[4] = Decimal(static_cast<int>(time.minutes().count()));
    record[5] = Decimal(static_cast<int>(time.seconds().count()));
    record[7] = 0;  // a four-digit account
    record[8] = Byte(kAccount >> 8);
    record[9] = Byte(kAccount);
    record[10] = Byte(e.code >> 8u);
    record[11] = Byte(e.code);
    record[12] = Byte(e.group);
    record[13] = Byte(e.zone >> 4u);
    record[14] = Byte((e.zone & 0x0Fu) << 4u);
    return record;
}

std::string PanelJournal::DemoCode(int index) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const std::uint16_t code = kHistory[index % kHistoryLength].code;
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4)
        text.push_back(kDigits[(code >> shift) & 0x0F]);
    return text;
}

void PanelJournal::Fill(PanelMemory& memory, int count) {
    if (count <= 0)
        return;
    memory.write(kRingStart, std::string(static_cast<std::size_t>(kRingEnd - kRingStart), '\0'));
    // Only the last full ring of a longer history survives in the ring.
    const int first = count > kCapacity ? count - kCapacity : 0;
    for (int i = first; i < count; ++i) {
        const auto slot = static_cast<std::size_t>(i % kCapacity);
        memory.write(kRingStart + slot * kRecordSize, DemoRecord(i));
    }
    SetPointer(memory, static_cast<std::uint16_t>(kRingStart + (count % kCapacity) * kRecordSize));
}

std::uint16_t PanelJournal::Pointer(const PanelMemory& memory) {
    return static_cast<std::uint16_t>(memory.at(kPointerAddress) << 8 |
                                      memory.at(kPointerAddress + 1));
}

void PanelJournal::SetPointer(PanelMemory& memory, std::uint16_t pointer) {
    const char bytes[2] = {Byte(pointer >> 8u), Byte(pointer)};
    memory.write(kPointerAddress, std::string_view(bytes, 2));
}

}  // namespace quorin::sim
