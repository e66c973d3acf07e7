#pragma once
// `ShowStudioVersion`: the program version and the firmware date recorded in the configuration
// file last opened. Nothing is sent to the panel.

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// The values of the key "Text" in the sections "VerStudio", "Ver_Day", "Ver_Mon" and "Ver_Yer";
// nullopt for a value the file does not have.
struct StudioVersionStamp {
    std::optional<std::string> version;
    std::optional<std::string> day;
    std::optional<std::string> month;
    std::optional<std::string> year;
};

// "QUORIN Studio v." + version + ", Bootloader " + day + "." + month + "." + year, each
// missing value shown as "-".
std::string StudioVersionText(const StudioVersionStamp& stamp);

}  // namespace quorin
