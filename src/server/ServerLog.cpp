#include "ServerLog.h"

#include <cstdio>
#include <mutex>

namespace quorin::server {

void LogEvent(const QString& line) {
    static std::mutex mutex;
    const QByteArray text = line.toUtf8() + '\n';
    const std::lock_guard lock(mutex);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
}

}  // namespace quorin::server
