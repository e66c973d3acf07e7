/*
 * Turns the command line and an optional settings file into a ServerConfig through one table of
 * settings, which serves both sources and the help text. Each Setting carries an Apply function
 * that parses its value, writes one field and returns an error text, or nothing on success;
 * Number, Milliseconds and Count build these for bounded integers. ParseServerCommandLine makes
 * two passes. The first finds --help, --version and --config, then the file is applied, and the
 * second pass applies each option on top. Checks that span several settings, such as the console's
 * loopback rule, run only after both sources are read.
 */
#include "ServerConfig.h"

#include <functional>

#include <QFile>
#include <QFileInfo>

namespace quorin::server {

namespace {

using Apply = std::function<std::optional<QString>(ServerConfig&, const QString& value)>;

// One setting: its name (the option without "--", the file's key), whether it takes a value,
// what it means, and how its value is applied (an error text when it is not one).
struct Setting {
    const char* name;
    const char* value;  // nullptr: a switch
    const char* help;
    Apply apply;
};

std::optional<QString> Number(const QString& text, int least, int most, int* out) {
    bool ok = false;
    // The text is trimmed and read in base 10. Anything that is not a whole int, or lies outside
    // least..most inclusive, returns the message and leaves *out untouched.
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok || n < least || n > most)
        return QStringLiteral("a whole number %1-%2 expected: %3").arg(least).arg(most).arg(text);
    *out = n;
    return std::nullopt;
}

// A pointer-to-member lets one Apply serve any milliseconds field. For example,
// Milliseconds(&ServerConfig::lease, 1000, 3600000) given "45000" sets lease to 45 s, while "500"
// is refused as below 1000.
Apply Milliseconds(std::chrono::milliseconds ServerConfig::*field, int least, int most) {
    return [=](ServerConfig& c, const QString& v) -> std::optional<QString> {
        int n = 0;
        if (auto e = Number(v, least, most, &n))
            return e;
        c.*field = std::chrono::milliseconds(n);
        return std::nullopt;
    };
}

Apply Count(int ServerConfig::*field, int least, int most) {
    return [=](ServerConfig& c, const QString& v) -> std::optional<QString> {
        // Number writes straight into the field only on success, so a rejected value leaves the
        // earlier one (the default or the file's) in place.
        return Number(v, least, most, &(c.*field));
    };
}

std::optional<QString> Listen(ServerConfig& c, const QString& v) {
    // Splitting at the last colon lets a bracketed IPv6 address keep its own colons: "[::1]:7755"
    // gives host ::1 and port 7755.
    const int colon = v.lastIndexOf(QLatin1Char(':'));
    QString host = colon < 0 ? QString() : v.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    int port = 0;
    // Number returns an error text on a bad port, so a true result here means failure. A value
    // without any colon is refused too; port 0 passes the range.
    if (colon < 0 || Number(v.mid(colon + 1), 0, 65535, &port))
        return QStringLiteral("ADDRESS:PORT expected: ") + v;
    QHostAddress address;
    // An empty host (":7755") or "*" listens on every address.
    if (host.isEmpty() || host == QLatin1String("*"))
        address = QHostAddress::Any;
    else if (!address.setAddress(host))
        return QStringLiteral("not an IP address: ") + host;
    c.listenAddress = address;
    c.listenPort = static_cast<quint16>(port);
    return std::nullopt;
}

// The console's address: a loopback one unless a proxy stands in front (checked once all
// settings are read).
std::optional<QString> Http(ServerConfig& c, const QString& v) {
    const int colon = v.lastIndexOf(QLatin1Char(':'));
    QString host = colon < 0 ? v : v.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    int port = console::kDefaultHttpPort;
    if (colon >= 0 && Number(v.mid(colon + 1), 1, 65535, &port))
        return QStringLiteral("ADDRESS:PORT expected: ") + v;
    // localhost is the only name accepted; anything else must parse as an IP address. Loopback is
    // not checked here, because --http-behind-proxy may come later.
    if (host != QLatin1String("localhost") && QHostAddress(host).isNull())
        return QStringLiteral("not an IP address: ") + host;
    // Starting from any options already set means a later --http replaces only the address and
    // port.
    console::HttpOptions options = c.http.value_or(console::HttpOptions{});
    options.address = host;
    options.port = static_cast<quint16>(port);
    c.http = options;
    return std::nullopt;
}

std::optional<QString> Switch(bool* field, const QString& v) {
    const QString t = v.trimmed().toLower();
    // Matching ignores case and surrounding spaces. An empty value means yes, which is what a
    // switch receives when given without a value in the file or on the command line.
    if (t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("1") ||
        t.isEmpty()) {
        *field = true;
    } else if (t == QLatin1String("no") || t == QLatin1String("false") || t == QLatin1String("0")) {
        *field = false;
    } else {
        return QStringLiteral("yes or no expected: ") + v;
    }
    return std::nullopt;
}

const std::vector<Setting>& Settings() {
    // Built once, on first use. The order here is the order of the help text.
    static const std::vector<Setting> settings = {
        {"listen", "ADDR:PORT", "where panels call in (default *:7755)", Listen},
        {"book", "ADDRESS", "the site book: postgresql://user@host/db (SQLite: one process only)",
         [](ServerConfig& c, const QString& v) -> std::optional<QString> {
             c.book = v;
             return std::nullopt;
         }},
        {"max-sessions", "N", "panels served at once (default 64)",
         Count(&ServerConfig::maxSessions, 1, 4096)},
        {"max-per-address", "N", "sessions from one remote address (default 4)",
         Count(&ServerConfig::maxPerAddress, 1, 4096)},
        {"enrol", nullptr, "serve panels the book does not know: add them, first job a full read",
         [](ServerConfig& c, const QString& v) { return Switch(&c.enrol, v); }},
        {"reuse-port", nullptr,
         "share the port with other quorin-server processes on this machine (SO_REUSEPORT)",
         [](ServerConfig& c, const QString& v) { return Switch(&c.reusePort, v); }},
        {"http", "ADDR:PORT",
         "serve the office console there (off unless given; 127.0.0.1:8480 is the usual one)",
         Http},
        {"http-behind-proxy", nullptr,
         "the console sits behind a reverse proxy holding TLS: it may listen on any address, its "
         "cookie is Secure and the client's address comes from X-Real-IP",
         [](ServerConfig& c, const QString& v) { return Switch(&c.httpBehindProxy, v); }},
        {"http-max-connections", "N", "console connections served at once; more are refused",
         [](ServerConfig& c, const QString& v) {
             return Number(v, 1, 1000, &c.httpMaxConnections);
         }},
        {"key", "FILE", "the server's secret key (mode 0600; made when missing)",
         [](ServerConfig& c, const QString& v) -> std::optional<QString> {
             c.keyFile = v;
             return std::nullopt;
         }},
        {"first-frame-ms", "MS", "a caller silent this long after connecting is dropped",
         Milliseconds(&ServerConfig::firstFrameDeadline, 100, 600000)},
        {"user-timeout-ms", "MS", "TCP_USER_TIMEOUT of every panel's connection",
         Milliseconds(&ServerConfig::userTimeout, 1000, 600000)},
        {"lease-ms", "MS", "lease of a panel and of a running job",
         Milliseconds(&ServerConfig::lease, 1000, 3600000)},
        {"heartbeat-ms", "MS", "how often the leases are renewed",
         Milliseconds(&ServerConfig::heartbeat, 100, 600000)},
        {"retry-after-ms", "MS", "first back-off after a failed attempt (doubles per attempt)",
         Milliseconds(&ServerConfig::retryAfter, 0, 86400000)},
        {"stop-grace-ms", "MS", "after SIGTERM, time to finish the job under way",
         Milliseconds(&ServerConfig::stopGrace, 0, 600000)},
    };
    return settings;
}

const Setting* FindSetting(const QString& name) {
    for (const Setting& s : Settings()) {
        // An exact, case-sensitive match on the name; an unknown name gives nullptr.
        if (name == QLatin1String(s.name))
            return &s;
    }
    return nullptr;
}

std::optional<QString> ReadConfigFile(const QString& path, ServerConfig& config) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return path + QStringLiteral(": ") + file.errorString();
    int number = 0;
    while (!file.atEnd()) {
        // number counts every line, blank and comment lines included, so error messages point at
        // the line as an editor shows it.
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        // A line without '=' is taken whole as the name with an empty value, which suits a switch.
        // A setting that takes a value is refused in that case, while "name =" passes an empty
        // value to apply.
        const QString name = (equals < 0 ? line : line.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        const Setting* s = FindSetting(name);
        const auto where = QStringLiteral("%1:%2: ").arg(path).arg(number);
        // The first error stops the reading. Settings applied before it stay in config, but the
        // caller then returns the error.
        if (s == nullptr)
            return where + QStringLiteral("unknown setting ") + name;
        if (s->value != nullptr && equals < 0)
            return where + name + QStringLiteral(" needs a value");
        // A setting given twice keeps its last value, since each apply simply writes its field.
        if (auto e = s->apply(config, value))
            return where + name + QStringLiteral(": ") + *e;
    }
    return std::nullopt;
}

}  // namespace

QString ServerHelpText() {
    QString text = QStringLiteral(
        "usage: quorin-server [--config FILE] [options]\n"
        "Serves QUORIN-64 panels calling in over GPRS: runs the jobs queued for them in the site "
        "book.\n\n"
        "  --config FILE  settings file (default /etc/quorin/server.conf when it exists);\n"
        "                 options given here override it\n");
    for (const Setting& s : Settings()) {
        const QString option =
            QStringLiteral("  --%1%2")
                .arg(QLatin1String(s.name),
                     s.value ? QStringLiteral(" ") + QLatin1String(s.value) : QString());
        // leftJustified(26) pads the option column so the help texts line up. A longer option is
        // not truncated; it only pushes its text to the right.
        text += option.leftJustified(26) + QLatin1String(s.help) + QLatin1Char('\n');
    }
    text += QStringLiteral(
        "  --help                  this text\n"
        "  --version               the program's version\n\n"
        "Stops cleanly on SIGTERM: no new caller, no further job, the job under way finished\n"
        "within the stop grace or handed back, every panel told that remote programming ends.\n\n"
        "Exit codes: 0 stopped cleanly; 1 could not start (book, key, port); 2 bad command line\n"
        "or settings file.\n");
    return text;
}

ServerCommandLine ParseServerCommandLine(const QStringList& arguments) {
    ServerCommandLine result;
    // Every failure leaves through this lambda, which marks the outcome, sets the message and
    // returns a copy of result.
    const auto error = [&](const QString& message) {
        result.outcome = ServerCommandLine::Outcome::Error;
        result.message = message;
        return result;
    };
    // The file first, so that every option overrides it, wherever --config stands.
    QString configFile;
    // This first pass returns at once on --help or --version, even when other arguments are
    // invalid. If --config is given twice, the last file wins.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--help") || arguments[i] == QLatin1String("-h")) {
            result.outcome = ServerCommandLine::Outcome::Help;
            result.message = ServerHelpText();
            return result;
        }
        if (arguments[i] == QLatin1String("--version")) {
            result.outcome = ServerCommandLine::Outcome::Version;
            return result;
        }
        if (arguments[i] == QLatin1String("--config")) {
            if (i + 1 >= arguments.size())
                return error(QStringLiteral("--config needs a file"));
            configFile = arguments[++i];
        }
    }
    // The default file is read only when it exists, whereas a --config file that cannot be read is
    // an error.
    if (configFile.isEmpty() && QFileInfo::exists(QLatin1String(kDefaultConfigFile)))
        configFile = QLatin1String(kDefaultConfigFile);
    if (!configFile.isEmpty()) {
        if (auto e = ReadConfigFile(configFile, result.config))
            return error(*e);
    }
    // In the second pass, --config and its file are skipped, and each other argument must be
    // "--name" from the table. A setting that takes a value consumes the next argument whatever it
    // is, so "--lease-ms --enrol" fails as a number.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--config")) {
            ++i;
            continue;
        }
        // Single-dash and bare arguments find no setting and are refused as unknown options.
        const Setting* s = a.startsWith(QLatin1String("--")) ? FindSetting(a.mid(2)) : nullptr;
        if (s == nullptr)
            return error(QStringLiteral("unknown option ") + a);
        QString value;
        if (s->value != nullptr) {
            if (i + 1 >= arguments.size())
                return error(a + QStringLiteral(" needs ") + QLatin1String(s->value));
            value = arguments[++i];
        }
        if (auto e = s->apply(result.config, value))
            return error(a + QStringLiteral(": ") + *e);
    }
    // The book has no default, so it must come from one of the two sources.
    if (result.config.book.isEmpty())
        return error(QStringLiteral("no site book: give --book or book = in the settings file"));
    if (result.config.http) {
        console::HttpOptions& http = *result.config.http;
        // The proxy switch and connection limit are copied into the console options only now, so
        // their order relative to --http does not matter, and they have no effect when --http is
        // absent.
        http.behindProxy = result.config.httpBehindProxy;
        http.maxConnections = result.config.httpMaxConnections;
        // Without a proxy in front, a console address that is not loopback stops the start.
        if (!http.behindProxy && !console::IsLoopback(http.address))
            return error(QStringLiteral("--http %1: not a loopback address; the console serves "
                                        "other machines only behind a reverse proxy holding TLS "
                                        "(--http-behind-proxy)")
                             .arg(http.address));
    }
    result.outcome = ServerCommandLine::Outcome::Run;
    return result;
}

}  // namespace quorin::server
