/*
 * Exposes two firmware byte arrays defined elsewhere in the build as string_views over those
 * arrays, sized by their length constants, so no copy is made and no terminating null is needed.
 */
#include "firmware/BuiltInFirmware.h"

#include <cstddef>

namespace quorin::firmware {

namespace embedded {
extern const unsigned char kConfigurator[];
extern const std::size_t kConfiguratorSize;
extern const unsigned char kBootloader[];
extern const std::size_t kBootloaderSize;
}  // namespace embedded

std::string_view BuiltInConfiguratorFirmware() {
    return {reinterpret_cast<const char*>(embedded::kConfigurator), embedded::kConfiguratorSize};
}

std::string_view BuiltInBootloaderFirmware() {
    return {reinterpret_cast<const char*>(embedded::kBootloader), embedded::kBootloaderSize};
}

}  // namespace quorin::firmware
