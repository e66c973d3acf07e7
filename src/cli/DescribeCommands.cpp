// Commands that put a configuration file into words: show, diff.

#include "cli/Commands.h"
#include "cli/DescribeSupport.h"
#include "cli/ExitCode.h"
#include "config/ConfigDescription.h"
#include "config/SecretSettings.h"

namespace quorin::cli {

// Prints every value of one file, one line each, or a single JSON document with --json.
int RunShow(CliContext& ctx) {
    const QStringList files =
        PositionalArguments(*FindCommand(ctx.options.command), ctx.options.arguments);
    const auto lang = TextLanguage(ctx);
    // A bad --lang stops the command before any file is loaded.
    if (!lang)
        return kExitBadInput;
    // A missing argument gives an empty name, which LoadConfigurationArgument refuses silently.
    const auto loaded = LoadConfigurationArgument(ctx, files.value(0));
    if (!loaded)
        return kExitBadInput;
    const bool names = HasFlag(ctx.options.arguments, QStringLiteral("--names"));
    const bool json = HasFlag(ctx.options.arguments, QStringLiteral("--json"));
    // --json always uses the Names style, as if --names had been given too.
    auto values = config::DescribeDocument(
        loaded->document, *lang,
        names || json ? config::ValueStyle::Names : config::ValueStyle::Words);
    // What is printed ends up in terminals, scroll-back and tickets: no secret in the clear.
    config::WithholdSecrets(values);
    if (json) {
        // JSON is written to stdout exactly as DescriptionJson returns it, with no newline added
        // here.
        std::fputs(config::DescriptionJson(values).c_str(), stdout);
        return kExitDone;
    }
    for (const config::DescribedValue& v : values)
        CliContext::Print(QString::fromStdString(config::DescriptionLine(v, !names)));
    return kExitDone;
}

// Lists the differences between two files, in the same styles and language as show.
int RunDiff(CliContext& ctx) {
    const QStringList files =
        PositionalArguments(*FindCommand(ctx.options.command), ctx.options.arguments);
    const auto lang = TextLanguage(ctx);
    if (!lang)
        return kExitBadInput;
    const auto first = LoadConfigurationArgument(ctx, files.value(0));
    // Both files are loaded before either result is checked, so the problems of each are reported
    // in a single run.
    const auto second = LoadConfigurationArgument(ctx, files.value(1));
    if (!first || !second)
        return kExitBadInput;
    const bool names = HasFlag(ctx.options.arguments, QStringLiteral("--names"));
    const bool json = HasFlag(ctx.options.arguments, QStringLiteral("--json"));
    auto differences = config::DiffDocuments(
        first->document, second->document, *lang,
        names || json ? config::ValueStyle::Names : config::ValueStyle::Words);
    // Differences are masked in the same way as show's values before anything is printed.
    config::WithholdSecrets(differences);
    if (json) {
        std::fputs(config::DifferencesJson(differences).c_str(), stdout);
        return kExitDone;
    }
    for (const config::Difference& d : differences)
        CliContext::Print(QString::fromStdString(config::DifferenceLine(d, !names, *lang)));
    return kExitDone;
}

}  // namespace quorin::cli
