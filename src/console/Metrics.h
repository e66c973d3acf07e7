#pragma once
// The console's own measures (requests by status, how long the book took per route), kept in
// memory; the rest of /metrics (sessions, jobs, overdue panels) is asked of the book when
// scraped. Prometheus text format.

#include <QString>

namespace quorin::console {

struct ConsoleBook;

// Counts a request's answer and the time its handler spent (on the book, mostly).
void NoteRequest(const char* route, int status, double seconds);

// The whole /metrics page; empty when the book failed.
QString MetricsText(ConsoleBook& book, qint64 idleMs);

}  // namespace quorin::console
