#pragma once
// Expander n (1-7) extends the wired channels 8n+1 to 8n+8. It has two one-byte records, which
// the expander store writes separately:
//
//   `RAM_TYPE_EXT`   expander type 0-3                        `sComboBox_TypeExtender`
//   `RAM_EXT`        options 1-8 in bits 0-7: `EeAdr_SLAVE_OPT_ACT`, `EeAdr_SLAVE_OPT_POW`,
//                    `EeAdr_SLAVE_OPT_BELL`, `EeAdr_SLAVE_OPT_TAMP`, `EeAdr_SLAVE_5` … `8`
//
// What an option means depends on the type (XKP-2 option 1: the keypad reaches only its own
// group, …); the configurator carries the byte to the panel as it is.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/records/RecordCodec.h"

namespace quorin::config {

inline constexpr int kExpanderCount = 7;

struct ExpanderRecord {
    std::uint8_t type = 0;
    std::uint8_t options = 0;  // bit n-1 = option n
    bool operator==(const ExpanderRecord&) const = default;
};

struct ExpanderHex {
    std::string type;     // `RAM_TYPE_EXT` entry
    std::string options;  // `RAM_EXT` entry
    bool operator==(const ExpanderHex&) const = default;
};

Decoded<ExpanderRecord> DecodeExpander(std::string_view typeHex, std::string_view optionsHex);
ExpanderHex Encode(const ExpanderRecord& expander);
std::vector<RecordProblem> Check(const ExpanderRecord& expander);

// The control of option n (1-8); empty outside 1-8.
std::string_view ExpanderOptionControl(int option);

// The page's number label, the same in both languages: "3 (channels 25-32)". `index` from 0.
std::string ExpanderNumberLabel(int index);

std::vector<FieldText> Describe(const ExpanderRecord& expander, int index, Language lang);

}  // namespace quorin::config
