// The one check of a command's arguments against its row of the command table.

#include "cli/CliOptions.h"
#include "cli/Commands.h"

namespace quorin::cli {

namespace {

// The link options that may also follow a command that takes them there.
constexpr const char* kLinkFlags = "-y --yes -v --verbose";
constexpr const char* kLinkValued = "-p --port --connect-timeout --password --timing --lang";
constexpr const char* kLinkOptionalValue = "-t --tcp";  // [ADDR:]PORT may follow

bool Among(const char* names, const QString& name) {
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(name);
}

bool IsOption(const QString& arg) {
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
}

}  // namespace

bool AsksForHelp(const QStringList& args) {
    return args.contains(QLatin1String("-h")) || args.contains(QLatin1String("--help"));
}

QString UsageLine(const Command& command) {
    QString line = QStringLiteral("usage: quorin ") + QLatin1String(command.name);
    if (command.usage[0] != '\0')
        line += QLatin1Char(' ') + QString::fromUtf8(command.usage);
    return line;
}

std::optional<QString> CheckArguments(const Command& command, const QStringList& args) {
    const ArgumentRules& rules = command.arguments;
    int positional = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!IsOption(arg)) {
            ++positional;
            continue;
        }
        const bool inlineValue = arg.contains(QLatin1Char('='));
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        const bool link = rules.linkOptions;
        if (Among(rules.valued, name) || (link && Among(kLinkValued, name))) {
            if (!inlineValue && ++i >= args.size())
                return name + QStringLiteral(" needs a value");
        } else if (Among(rules.flags, name) || (link && Among(kLinkFlags, name))) {
            if (inlineValue)
                return name + QStringLiteral(" takes no value");
        } else if (link && Among(kLinkOptionalValue, name)) {
            if (!inlineValue && i + 1 < args.size() && LooksLikeEndpoint(args[i + 1]))
                ++i;
        } else {
            return QStringLiteral("unknown option: ") + name;
        }
    }
    if (positional < rules.minPositional)
        return QStringLiteral("missing argument");
    if (rules.maxPositional != kAnyCount && positional > rules.maxPositional)
        return QStringLiteral("unexpected argument");
    return std::nullopt;
}

}  // namespace quorin::cli
