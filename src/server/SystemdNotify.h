#pragma once
// Tells systemd how the service stands (Type=notify): "READY=1" once it listens, "STOPPING=1"
// when it begins to stop, "STATUS=..." lines. The protocol is one datagram to the socket named
// by $NOTIFY_SOCKET, so it is written here rather than linking libsystemd for one call. Without
// the variable (not started by systemd) nothing happens.

#include <QString>

namespace quorin::server {

void NotifySystemd(const QString& state);

}  // namespace quorin::server
