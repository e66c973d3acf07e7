/*
 * Formats a version stamp read from a configuration file as one line of text, putting a dash for
 * every value the file lacks.
 */
#include "monitor/StudioVersion.h"

namespace quorin {

std::string StudioVersionText(const StudioVersionStamp& stamp) {
    const auto shown = [](const std::optional<std::string>& value) {
        return value ? *value : std::string("-");
    };
    return "QUORIN Studio v." + shown(stamp.version) + ", Bootloader " + shown(stamp.day) + "." +
           shown(stamp.month) + "." + shown(stamp.year);
}

}  // namespace quorin
