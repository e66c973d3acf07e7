#pragma once
// What quorin-server is told: a configuration file ("name = value" lines, the options' names
// without the dashes, '#' comments) and command-line options, which override the file.

#include <chrono>
#include <optional>

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include "console/HttpOptions.h"

namespace quorin::server {

inline constexpr char kDefaultConfigFile[] = "/etc/quorin/server.conf";
inline constexpr quint16 kDefaultListenPort = 7755;

struct ServerConfig {
    QHostAddress listenAddress = QHostAddress::Any;
    quint16 listenPort = kDefaultListenPort;
    QString book;  // a site book address (BookLocation); PostgreSQL for more than one process
    int maxSessions = 64;
    int maxPerAddress = 4;
    bool enrol = false;
    // Several processes on one machine listen on one port (SO_REUSEPORT): the system spreads the
    // callers among them, and a caller redialling after one process died reaches another.
    bool reusePort = false;
    QString keyFile = QStringLiteral("/etc/quorin/server.key");
    // A caller that has not answered with one whole frame by then is no panel: dropped.
    std::chrono::milliseconds firstFrameDeadline{10000};
    // How long data may stay unacknowledged before the system drops the connection.
    std::chrono::milliseconds userTimeout{30000};
    // Leases of panels and jobs; the heartbeat renews them several times within one.
    std::chrono::milliseconds lease{30000};
    std::chrono::milliseconds heartbeat{5000};
    // The first back-off after a failed attempt, doubled per attempt.
    std::chrono::milliseconds retryAfter{60000};
    // After SIGTERM, how long sessions may finish the job under way before it is stopped and
    // handed back.
    std::chrono::milliseconds stopGrace{20000};
    // The installer password an enrolled panel is given until the office sets its own.
    QString enrolPassword = QStringLiteral("580417");
    // The office console; off unless asked for.
    std::optional<console::HttpOptions> http;
    bool httpBehindProxy = false;
    int httpMaxConnections = 64;
};

struct ServerCommandLine {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Error;
    ServerConfig config;
    QString message;  // help text or what is wrong
};

// arguments[0] is the program name. Reads the configuration file named by --config (an error
// when it cannot be read), else kDefaultConfigFile when it exists.
ServerCommandLine ParseServerCommandLine(const QStringList& arguments);

QString ServerHelpText();

}  // namespace quorin::server
