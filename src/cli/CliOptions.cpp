/*
 * Reads the options that come before the command and offers helpers for reading a command's own
 * arguments. ParseCliOptions walks argv left to right, taking long options as "--name value" or
 * "--name=value", and stops at the first argument that is not an option. That argument becomes the
 * command and everything after it is left unparsed in arguments. The name predicates and
 * LooksLikeEndpoint repeat the parser's rules so that CommandArguments can accept the link options
 * after a command's own arguments.
 */
#include "CliOptions.h"

#include <QRegularExpression>

namespace quorin::cli {

bool LooksLikeEndpoint(const QString& text) {
    // An optional host part with no colon or whitespace and a trailing colon, then only digits:
    // "7755" and "host:7755" match, but "host" and "a:b:1" do not.
    static const QRegularExpression endpoint(QStringLiteral(R"(^([^:\s]+:)?\d+$)"));
    return endpoint.match(text).hasMatch();
}

bool IsLinkValueOption(const QString& name) {
    // These lists must follow the branches of ParseCliOptions; a link option missing here is
    // refused as unknown by commands that take the link options after their arguments.
    static const QStringList names{
        "-p", "--port", "--connect-timeout", "--password", "--timing", "--lang", "--book"};
    return names.contains(name);
}

bool IsLinkFlag(const QString& name) {
    static const QStringList names{"-y", "--yes", "-v", "--verbose", "--no-book"};
    return names.contains(name);
}

bool IsTcpOption(const QString& name) {
    return name == QLatin1String("-t") || name == QLatin1String("--tcp");
}

namespace {

bool SetEndpoint(CliOptions& o, const QString& value, QString* error) {
    // Splits at the last colon: "host:7755" gives host and 7755, and "7755" keeps the default
    // address. The fields are set before the port is checked, but a failure makes the whole parse
    // return nullopt.
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    o.tcpAddress = colon < 0 ? QStringLiteral("0.0.0.0") : value.left(colon);
    o.tcpPort = colon < 0 ? value : value.mid(colon + 1);
    bool ok = false;
    const int port = o.tcpPort.toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        *error = QStringLiteral("--tcp: the port must be a number from 1 to 65535: ") + value;
        return false;
    }
    return true;
}

}  // namespace

std::optional<CliOptions> ParseCliOptions(const QStringList& args, QString* error) {
    CliOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        QString inlineValue;
        bool hasInline = false;
        // Only long options may carry an inline value; section keeps everything after the first
        // '=', so "--password=a=b" gives "a=b".
        if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('='))) {
            inlineValue = arg.section(QLatin1Char('='), 1);
            arg = arg.section(QLatin1Char('='), 0, 0);
            hasInline = true;
        }
        // Without an inline value the next argument is consumed by advancing i, so the loop does
        // not see it again; a value option given last is an error.
        const auto value = [&](QString* out) {
            if (hasInline) {
                *out = inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                *error = arg + QStringLiteral(" needs a value");
                return false;
            }
            *out = args[++i];
            return true;
        };
        QString v;
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            o.help = true;
        } else if (arg == QLatin1String("-p") || arg == QLatin1String("--port")) {
            if (!value(&o.port))
                return std::nullopt;
        } else if (arg == QLatin1String("-t") || arg == QLatin1String("--tcp")) {
            o.tcp = true;
            // --tcp takes a value only inline or when the next argument looks like an endpoint, so
            // "--tcp login" keeps the default endpoint and leaves login as the command.
            if (hasInline || (i + 1 < args.size() && LooksLikeEndpoint(args[i + 1]))) {
                if (!value(&v) || !SetEndpoint(o, v, error))
                    return std::nullopt;
            }
        } else if (arg == QLatin1String("--connect-timeout")) {
            bool ok = false;
            if (!value(&v))
                return std::nullopt;
            o.connectTimeoutSec = v.toInt(&ok);
            // Zero is accepted and means a single short wait before giving up.
            if (!ok || o.connectTimeoutSec < 0) {
                *error = QStringLiteral("--connect-timeout: seconds expected: ") + v;
                return std::nullopt;
            }
        } else if (arg == QLatin1String("--password")) {
            if (!value(&v))
                return std::nullopt;
            o.password = v;
        } else if (arg == QLatin1String("--timing")) {
            if (!value(&v))
                return std::nullopt;
            if (v == QLatin1String("fast")) {
                o.timing = TimingProfile::Fast;
            } else if (v == QLatin1String("classic")) {
                o.timing = TimingProfile::Classic;
            } else {
                *error = QStringLiteral("--timing: fast or classic expected: ") + v;
                return std::nullopt;
            }
        } else if (arg == QLatin1String("-y") || arg == QLatin1String("--yes")) {
            o.yes = true;
        } else if (arg == QLatin1String("--lang")) {
            if (!value(&v))
                return std::nullopt;
            if (v == QLatin1String("uk")) {
                o.language = Language::Ukrainian;
            } else if (v == QLatin1String("en")) {
                o.language = Language::English;
            } else {
                *error = QStringLiteral("--lang: uk or en expected: ") + v;
                return std::nullopt;
            }
        } else if (arg == QLatin1String("-v") || arg == QLatin1String("--verbose")) {
            o.verbose = true;
        } else if (arg == QLatin1String("--book")) {
            if (!value(&o.book))
                return std::nullopt;
        } else if (arg == QLatin1String("--no-book")) {
            o.noBook = true;
        } else if (arg.startsWith(QLatin1Char('-')) && o.command.isEmpty()) {
            *error = QStringLiteral("unknown option: ") + arg;
            return std::nullopt;
        } else {
            // The command; everything after it belongs to the command.
            o.command = args[i];
            o.arguments = args.mid(i + 1);
            break;
        }
    }
    return o;
}

std::optional<QString> OptionValue(const QStringList& args, const QString& name) {
    // The first match wins. The '=' in the prefix test keeps "--names" from matching "--name", and
    // a name given last without a value is passed over. Values are not told apart from names, so
    // an argument that equals the name and was meant as another option's value still counts.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size())
            return args[i + 1];
        if (args[i].startsWith(name + QLatin1Char('=')))
            return args[i].mid(name.size() + 1);
    }
    return std::nullopt;
}

bool HasFlag(const QStringList& args, const QString& name) {
    // Exact match only, so "--json=1" is not the flag.
    return args.contains(name);
}

}  // namespace quorin::cli
