/*
 * Writes an operation's messages and questions to the server log, one line each, prefixed with the
 * session. Errors and warnings are also kept as the job's last problem, and every question is
 * answered yes.
 */
#include "SessionHost.h"

#include "server/ServerLog.h"

namespace quorin::server {

namespace {

// Newlines become spaces and simplified() collapses runs of whitespace, so a message can never
// split a log line.
QString OneLine(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.simplified();
}

}  // namespace

void SessionHost::inform(MessageKind kind, const QString& text) {
    const char* level = kind == MessageKind::Error     ? "error"
                        : kind == MessageKind::Warning ? "warning"
                                                       : "info";
    if (kind != MessageKind::Information)
        lastProblem_ = OneLine(text);
    LogEvent(QStringLiteral("%1 %2: %3").arg(prefix_, QLatin1String(level), OneLine(text)));
}

bool SessionHost::ask(const QString& question) {
    LogEvent(QStringLiteral("%1 asked \"%2\": yes (the job was queued for it)")
                 .arg(prefix_, OneLine(question)));
    return true;
}

}  // namespace quorin::server
