#include "ServerLog.h"

#include <cstdio>
#include <mutex>

namespace quorin::server {

void LogEvent(const QString& line) {
    static std::mutex mutex;
    // One event, one line: a database's message may span several.
    QString flat = line;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QByteArray text = flat.toUtf8() + '\n';
    const std::lock_guard lock(mutex);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
}

}  // namespace quorin::server
