#pragma once
// Output record (`RAM_OUTPUTS`, 16 bytes; output n is entry n-1), and the switch-on and
// switch-off event codes of all eight outputs (`RAM_OUT_EV_ON`, `RAM_OUT_EV_OFF`).
//
//   byte 0        output type 0-43                        `sComboBox_OUT_TY`
//   byte 1        options: bit 0 `_ee_out_onArmBeep`, bit 1 `_ee_out_PassBeep`,
//                 bit 2 `_ee_out_Invert`, bit 3 `_ee_out_Flash`
//   byte 2        active time, seconds, 0 = unlimited     `sComboBox_OUT_D1`
//   byte 3        switch-on delay, seconds                `sComboBox_OUT_D2`
//   bytes 8-9     activating event code, digit text (4)   `sEdit_CID_ACT_EV`
//   bytes 10-11   activating group (1) and zone or user (3), digit text
//                                                         `sEdit_CID_ACT_GR`, `sEdit_CID_ACT_ZN`
//   bytes 12-13   deactivating event code                 `sEdit_CID_DEA_EV`
//   bytes 14-15   deactivating group and zone or user     `sEdit_CID_DEA_GR`, `sEdit_CID_DEA_ZN`
// Bytes 4-7 are not set. Bytes 8-15 serve type 41; the store writes them whatever the type. An
// "A" in any position of those codes makes the panel ignore that position.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kOutputRecordBytes = 16;
inline constexpr int kOutputCount = 8;

struct OutputRecord {
    std::uint8_t type = 0;
    bool briefOnArming = false;  // on briefly at arming and disarming
    bool briefOnCode = false;    // on briefly when a code is accepted
    bool inverted = false;
    bool pulsing = false;  // 500 ms
    std::uint8_t activeSeconds = 0;
    std::uint8_t onDelaySeconds = 0;
    std::string activateEvent = "0000";
    std::string activateGroup = "0";
    std::string activateZone = "000";
    std::string deactivateEvent = "0000";
    std::string deactivateGroup = "0";
    std::string deactivateZone = "000";
    bool operator==(const OutputRecord&) const = default;
};

Decoded<OutputRecord> DecodeOutput(std::string_view hex);
std::string Encode(const OutputRecord& output);
std::vector<RecordProblem> Check(const OutputRecord& output);

// `index` from 0; it picks the output's caption.
std::vector<FieldText> Describe(const OutputRecord& output, int index, Language lang);

// The caption of the output page's `sLabel_NameOut`, "1 - BELL (Kvt.-6 - S1, Kvt.8 - OUT1)";
// empty for an index outside 0-7.
std::string_view OutputCaption(int index);

// The event code of output `index` (from 0) in `RAM_OUT_EV_ON` or `RAM_OUT_EV_OFF`: the four
// characters at 4*index+1, as stored (fewer when the record is short).
std::string OutputEventCode(std::string_view eventsHex, int index);

// The events record with output `index`'s code replaced (a digit text of 4, filled up with "0"),
// every other output's code kept. The result has the record's full 32 characters; an index outside
// 0-7 replaces no code.
std::string WithOutputEventCode(std::string_view eventsHex, int index, std::string_view code);

}  // namespace quorin::config
