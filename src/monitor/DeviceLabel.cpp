#include "monitor/DeviceLabel.h"

#include "common/HexText.h"

namespace quorin {

namespace {

// "00", "30" and "40" are the panels of the original range. The codes 31 to 39 and 41 are
// the other members of the family; "41" is the fire variant that the configuration read and
// write check against EN 54-2.
constexpr PanelModel kModels[] = {
    {"00", "QUORIN-64"},       {"30", "QUORIN-64"},          {"31", "QUORIN-32"},
    {"32", "QUORIN-16"},       {"33", "QUORIN-8"},           {"34", "QUORIN-64 LTE"},
    {"35", "QUORIN-64 Wi-Fi"}, {"36", "QUORIN-64 Ethernet"}, {"37", "QUORIN-128"},
    {"38", "QUORIN-Mini"},     {"39", "QUORIN-Radio"},       {"40", "Zephyra"},
    {"41", "Zephyra-F"},
};

}  // namespace

std::span<const PanelModel> PanelModels() {
    return kModels;
}

std::string_view PanelModelName(std::string_view deviceCode) {
    for (const PanelModel& model : kModels) {
        if (model.deviceCode == deviceCode)
            return model.name;
    }
    return {};
}

std::string MonitorDeviceLabel(std::string_view loginAnswer) {
    std::string label = "Device: ";
    label += PanelModelName(Mid(loginAnswer, 8, 2));
    label += ", BootLoader: ";
    label += Mid(loginAnswer, 18, 2);
    label += '.';
    label += Mid(loginAnswer, 16, 2);
    label += '.';
    label += Mid(loginAnswer, 14, 2);
    return label;
}

}  // namespace quorin
