#pragma once
// Fire panels (device code "41") must keep output 5 as the FIRE relay (type 9) and output 6 as
// the FAULT relay (type 29) to comply with EN 54-2. The read and the write only warn.

#include <string>
#include <vector>

#include "config/ConfigDocument.h"

namespace quorin::config {

inline constexpr char kFirePanelDeviceCode[] = "41";

// The warnings for this document and device code, in the order they are shown.
std::vector<std::string> FireStandardWarnings(const ConfigDocument& doc,
                                              const std::string& deviceCode);

}  // namespace quorin::config
