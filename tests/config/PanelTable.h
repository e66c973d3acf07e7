#pragma once
// The panels a read must give back exactly as they are: erased memory, cleared memory, the
// standard configuration, a panel in service, bytes no list item stands for, no installer
// password. Each row is the panel's whole configuration memory, as the virtual panel holds it;
// the window's and the command-line tool's tests read each one and write it back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigDocument.h"
#include "config/ConfigFile.h"
#include "config/SampleConfiguration.h"
#include "config/StandardConfiguration.h"
#include "config/WritePlan.h"
#include "sim/PanelMemory.h"
#include "sim/PanelSession.h"

namespace quorin::test {

struct PanelRow {
    std::string name;
    std::string memory;  // every byte of the panel's memory
    bool password;       // whether the panel holds an installer password a write can keep
};

// Bytes patched into a panel: {address, bytes}.
struct Patch {
    std::uint16_t address;
    std::string bytes;
};

inline constexpr std::uint16_t kInstallerPasswordAt = 0x00F0;

inline config::ConfigDocument StandardDocument() {
    return config::LoadConfigurationBytes(config::BuiltInStandardConfiguration()).document;
}

// The memory a panel holds after a whole write of doc over base.
inline std::string WrittenOver(const config::ConfigDocument& doc, sim::PanelMemory base) {
    sim::PanelSession panel({}, {}, std::move(base));
    const config::WriteHead head{{2025, 6, 5, 10, 30, 0}, "BENCH/installer"};
    for (const config::WriteFrame& frame :
         config::BuildWriteFrames(doc, config::Selection::All(), head).frames)
        panel.receive(frame.frame);
    const auto& bytes = panel.memory().bytes();
    return std::string(bytes.begin(), bytes.end());
}

inline std::string Patched(std::string memory, const std::vector<Patch>& patches) {
    for (const Patch& p : patches)
        memory.replace(p.address, p.bytes.size(), p.bytes);
    return memory;
}

inline std::vector<PanelRow> PanelTable() {
    const std::size_t size = sim::PanelMemory::kSize;
    const std::string standard = WrittenOver(StandardDocument(), sim::PanelMemory::DefaultImage());
    const std::string inService = WrittenOver(config::SampleConfiguration(StandardDocument()),
                                              sim::PanelMemory::DefaultImage());
    return {
        {"BlankFF", std::string(size, '\xFF'), false},
        {"Cleared00", std::string(size, '\0'), false},
        {"Standard", standard, true},
        {"InService", inService, true},
        // A wireless system, a microphone level and a bus address of a newer firmware, zone 1 on
        // channel 0 (its own number) with a byte no control shows.
        {"OutOfListBytes",
         Patched(inService, {{0x00E0, "\x50"},
                             {0x00D3, "\xFF"},
                             {0x0401, std::string(1, '\0')},
                             {0x0404, "\x5A"},
                             {0x040B, "\xC3\x3C"}}),
         true},
        {"NoPassword", Patched(standard, {{kInstallerPasswordAt, std::string(15, '\0')}}), false},
    };
}

}  // namespace quorin::test
