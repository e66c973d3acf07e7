#pragma once
// The virtual panel's side of the one-shot service commands: the clock (0x4F), a zone loop's
// reference resistance (0x3E) and the wireless detectors of its Ajax uartBridge receiver (0x4E).
// Each handler takes the operands after the opcode and returns the answer's data bytes as hex
// text (empty: a plain acknowledgement), or nullopt for operands the panel does not take, which
// it leaves unanswered.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/PanelMemory.h"
#include "sim/PanelStatus.h"

namespace quorin::sim {

class PanelServices {
public:
    // Zone records: 16 bytes each from 0x0400; the last byte is the loop's reference measurement.
    static constexpr std::size_t kZoneRecords = 0x0400;
    static constexpr std::size_t kZoneRecordSize = 16;
    // Wireless detector records: 16 bytes each from 0x1C00, 64 of them.
    static constexpr std::size_t kWirelessRecords = 0x1C00;
    static constexpr std::size_t kWirelessRecordsSize = 64 * 16;

    struct DetectorParameters {
        std::uint8_t sensitivity = 0;
        std::uint8_t mode24 = 0;
    };

    PanelServices();

    // "DD MM YY hh mm ss WW": a real date and time, and the weekday bit that goes with it.
    std::optional<std::string> setClock(std::string_view operands);
    // "ZZ VV": zone 00 (all) to 40, value code 00 (the present measurement) or a nominal value.
    std::optional<std::string> zoneResistance(std::string_view operands, PanelMemory& memory,
                                              const PanelStatus& status);
    // "01" all, "02" + ID one, "03" enrol, "04" + ID + sensitivity + 24-hour mode. The answer
    // echoes the sub-code.
    std::optional<std::string> wireless(std::string_view operands, PanelMemory& memory);

    // The clock last set, as its 14 digits "DDMMYYhhmmssWW"; empty until then.
    const std::string& clock() const { return clock_; }
    // The detectors the receiver knows, by their 12-digit IDs.
    const std::vector<std::string>& detectors() const { return detectors_; }
    // Whether the receiver waits for a detector to announce itself (after "03").
    bool enrolling() const { return enrolling_; }
    const std::map<std::string, DetectorParameters>& parameters() const { return parameters_; }

private:
    void Enrol(PanelMemory& memory);

    std::string clock_;
    std::vector<std::string> detectors_;
    bool enrolling_ = false;
    std::map<std::string, DetectorParameters> parameters_;
};

}  // namespace quorin::sim
