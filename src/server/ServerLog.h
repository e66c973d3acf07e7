#pragma once
// The server's log: one line per event on stderr, which journald keeps with its own time stamp.
// Lines of many session threads never interleave. No caller ever passes a password here.

#include <QString>

namespace quorin::server {

void LogEvent(const QString& line);

}  // namespace quorin::server
