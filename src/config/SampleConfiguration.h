#pragma once
// A configuration as a panel in service holds it: a flat with a garage, named zones, groups,
// users, recipients, detectors, an expander and schedules, and the monitoring station's object
// number and GPRS server, over the standard settings. The
// screenshots show it and the tests use it wherever a configuration with records other than the
// defaults shows a fault.

#include "config/ConfigDocument.h"

namespace quorin::config {

// base: usually the standard configuration; its settings (but the station's) and event codes
// are kept.
ConfigDocument SampleConfiguration(ConfigDocument base = ConfigDocument());

}  // namespace quorin::config
