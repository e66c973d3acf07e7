// Status answers come from the panel: any bytes at all, of any length. The monitor takes a block
// only from an answer of 144 or 154 characters, and the decoder must give every label of the
// page for any 144 bytes and any zone records, reading nothing outside them.
// Input: all of it as a status answer; the first 144 bytes as a block, with zone records cut from
// the rest; the first bytes as a login answer and as module registers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/DeviceLabel.h"
#include "monitor/ExpanderModule.h"
#include "monitor/ServicePayloads.h"
#include "monitor/StatusBlock.h"

namespace {

volatile std::size_t g_sink;

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

void CheckSnapshot(std::string_view block, const quorin::MonitorSnapshot& s) {
    Check(s.voltage.starts_with("Uin=") && s.voltage.ends_with("V"));
    const int charge = static_cast<std::uint8_t>(block[1]) & 0x0F;
    Check(s.battery.has_value() == (charge <= 10));
    Check(!s.sim.empty() && !s.gprs.empty() && !s.signal.empty() && !s.registration.empty());
    for (int g = 0; g < quorin::kMonitorGroups; ++g)
        Check(s.groups[static_cast<std::size_t>(g)].starts_with(std::to_string(g + 1) + " - "));
    for (const std::string& fault : s.faults)
        Check(fault.ends_with(": FAULT") || fault.ends_with(": ALARM") ||
              fault.ends_with(": norm"));
    for (int z = 0; z < quorin::kMonitorZones; ++z) {
        const std::string& zone = s.zones[static_cast<std::size_t>(z)];
        Check(zone.size() > 6 && zone.ends_with(")"));
        Check(s.measurements[static_cast<std::size_t>(z)] ==
              static_cast<std::uint8_t>(block[14 + static_cast<std::size_t>(z)]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto block = quorin::StatusBlockFromAnswer(input);
    Check(block.has_value() ==
          (size == quorin::kStatusBlockSize || size == quorin::kStatusAnswerSize));
    if (block) {
        const auto snapshot = quorin::DecodeStatusBlock(*block, {});
        Check(snapshot.has_value());
        CheckSnapshot(*block, *snapshot);
    }

    if (size >= quorin::kStatusBlockSize) {
        const std::string_view first = input.substr(0, quorin::kStatusBlockSize);
        // Zone records of any length and content from the rest, some missing.
        std::vector<std::string> records;
        std::string_view rest = input.substr(quorin::kStatusBlockSize);
        while (!rest.empty() && records.size() < 70) {
            const std::size_t take = std::min<std::size_t>(rest.size(), 1 + (rest[0] & 0x3F));
            records.emplace_back(rest.substr(0, take));
            rest.remove_prefix(take);
        }
        const auto snapshot = quorin::DecodeStatusBlock(first, records, ',');
        Check(snapshot.has_value());
        CheckSnapshot(first, *snapshot);
    } else {
        Check(!quorin::DecodeStatusBlock(input, {}).has_value());
    }

    g_sink = quorin::MonitorDeviceLabel(input).size() + quorin::ServiceReadData(input).size();
    if (size >= 3) {
        const std::uint8_t option = quorin::OptionByteFromRegisters(data[0], data[1], data[2]);
        Check((option & 0xF0) == 0);
        const auto writes = quorin::OptionRegisterWrites(data[0]);
        Check(quorin::OptionByteFromRegisters(writes[0].value, writes[1].value, writes[2].value) ==
              (data[0] & 0x0F));
    }
    return 0;
}
