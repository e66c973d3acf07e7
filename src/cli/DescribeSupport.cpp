/*
 * Shared helpers for the commands that describe configuration files. TextLanguage picks the
 * language of the output from the command's own --lang, falling back to the global setting.
 * LoadConfigurationArgument turns a file argument into a loaded configuration. It reports a
 * missing file, a load failure and every loader warning through the host, and only a failure to
 * load gives nullopt.
 */
#include "DescribeSupport.h"

#include <filesystem>

#include "cli/CliOptions.h"

namespace quorin::cli {

std::optional<Language> TextLanguage(CliContext& ctx) {
    // Only exactly "en" or "uk" is accepted, so "EN" or "ua" is refused.
    if (const auto given = OptionValue(ctx.options.arguments, QStringLiteral("--lang"))) {
        if (*given == QLatin1String("en"))
            return Language::English;
        if (*given == QLatin1String("uk"))
            return Language::Ukrainian;
        ctx.Say(QStringLiteral("--lang: uk or en expected: ") + *given);
        return std::nullopt;
    }
    // Messages and texts for people speak one language: what a script or a ticket shows
    // does not change with the locale of the terminal that ran it.
    return ctx.options.language;
}

std::optional<config::LoadedConfiguration> LoadConfigurationArgument(CliContext& ctx,
                                                                     const QString& file) {
    // An empty name, as from a missing positional argument, gives nullopt with no message.
    if (file.isEmpty())
        return std::nullopt;
    const QByteArray utf8 = file.toUtf8();
    const std::filesystem::path path(std::u8string(utf8.begin(), utf8.end()));
    // With the error_code overload, a bad or inaccessible path does not throw: it counts as not a
    // regular file, and so does a directory.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        ctx.host.inform(MessageKind::Error, QStringLiteral("No such configuration file: ") + file);
        return std::nullopt;
    }
    std::string error;
    auto loaded = config::LoadConfigurationFile(path, &error);
    if (!loaded) {
        ctx.host.inform(MessageKind::Error,
                        file + QStringLiteral(": ") + QString::fromStdString(error));
        return std::nullopt;
    }
    // Warnings are reported but never make the load fail.
    for (const config::LoadWarning& w : loaded->warnings) {
        ctx.host.inform(MessageKind::Warning, file + QStringLiteral(": ") +
                                                  QString::fromStdString(config::LoadWarningMessage(
                                                      w, ctx.options.language)));
    }
    return loaded;
}

}  // namespace quorin::cli
