#pragma once
// A benchmark's scale from its command line: "--panels 1000" and the like.

#include <QStringList>

namespace quorin::bench {

// The number after `name`, or fallback where it is not given.
inline int ArgValue(const QStringList& args, const char* name, int fallback) {
    const qsizetype i = args.indexOf(QLatin1String(name));
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

}  // namespace quorin::bench
