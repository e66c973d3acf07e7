#pragma once
// The panel's identity as the main window's labels show it, read from the header blocks of the
// memory table (the same blocks a configuration read starts with).

#include <optional>

#include <QString>

#include "link/LinkSession.h"

namespace quorin::config {

struct DeviceIdentity {
    QString dateTime;  // "Дата/Час: dd.mm.yy hh:mm:ss"
    QString author;    // computer/user that wrote the configuration
    QString comment;
    QString location;  // "LOC: ..."
    QString imei;      // "IMEI: ..."
    QString mac;       // "MAC: aa:bb:cc:dd:ee:ff"
    QString sim;       // "SIM: ..."
};

// Reads the header blocks; nullopt when an exchange failed (already reported).
std::optional<DeviceIdentity> ReadIdentity(LinkSession& link);

}  // namespace quorin::config
