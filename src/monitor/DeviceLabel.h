#pragma once
// The device label of the monitoring page (`Label_MonitorInfoDev`), filled from the login answer
// when monitoring starts: "Device: " + model + ", BootLoader: " + the bootloader's date.

#include <span>
#include <string>
#include <string_view>

namespace quorin {

struct PanelModel {
    std::string_view deviceCode;  // answer positions 8-9
    std::string_view name;
};

// The models of the maker's range by device code.
std::span<const PanelModel> PanelModels();

// The model name for a device code, empty for a code not in the range.
std::string_view PanelModelName(std::string_view deviceCode);

// "Device: " + model name + ", BootLoader: " + positions 18-19 + "." + 16-17 + "." + 14-15 of a
// login answer. An answer too short for a field gives that field as far as it reaches.
std::string MonitorDeviceLabel(std::string_view loginAnswer);

}  // namespace quorin
