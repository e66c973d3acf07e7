// The one check of a command's arguments against its row of the command table.

#include "cli/CliOptions.h"
#include "cli/Commands.h"

namespace quorin::cli {

namespace {

bool Among(const char* names, const QString& name) {
    // The names are one space-separated list: Among("-o --sections", "-o") is true and Among("",
    // "-o") is false.
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(name);
}

bool IsOption(const QString& arg) {
    // A lone "-" is not an option, so it is sorted as positional.
    return arg.size() > 1 && arg.startsWith(QLatin1Char('-'));
}

// Sorts args by the command's rules: what is neither an option nor an option's value goes to
// positional, in order. The first argument the rules do not allow ends the walk: what is wrong.
std::optional<QString> Walk(const Command& command, const QStringList& args,
                            QStringList& positional) {
    const ArgumentRules& rules = command.arguments;
    const bool link = rules.linkOptions;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!IsOption(arg)) {
            positional << arg;
            continue;
        }
        const bool inlineValue = arg.contains(QLatin1Char('='));
        // The rules are matched by the text before '=', so "--sections=all" is checked as
        // "--sections".
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        if (Among(rules.valued, name) || (link && IsLinkValueOption(name))) {
            // A valued option takes the next argument whatever it looks like, so in "-o --json"
            // the value of -o is "--json".
            if (!inlineValue && ++i >= args.size())
                return name + QStringLiteral(" needs a value");
        } else if (Among(rules.flags, name) || (link && IsLinkFlag(name))) {
            if (inlineValue)
                return name + QStringLiteral(" takes no value");
        } else if (link && IsTcpOption(name)) {
            // Same rule as ParseCliOptions uses for --tcp, so both parsers agree on which argument
            // is its endpoint.
            if (!inlineValue && i + 1 < args.size() && LooksLikeEndpoint(args[i + 1]))
                ++i;
        } else {
            return QStringLiteral("unknown option: ") + name;
        }
    }
    return std::nullopt;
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
    QStringList positional;
    if (auto wrong = Walk(command, args, positional))
        return wrong;
    const ArgumentRules& rules = command.arguments;
    // The counts are checked only after the walk accepted every option, and they cover only what
    // the walk sorted as positional.
    if (positional.size() < rules.minPositional)
        return QStringLiteral("missing argument");
    if (rules.maxPositional != kAnyCount && positional.size() > rules.maxPositional)
        return QStringLiteral("unexpected argument");
    return std::nullopt;
}

QStringList PositionalArguments(const Command& command, const QStringList& args) {
    QStringList positional;
    // The walk's verdict is ignored, so the list is complete only for arguments that
    // CheckArguments has accepted.
    Walk(command, args, positional);
    return positional;
}

}  // namespace quorin::cli
