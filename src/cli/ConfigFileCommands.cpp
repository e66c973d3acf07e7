// Configuration file commands: new (open, save, show and diff join it).

#include <filesystem>
#include <string>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "config/ConfigFile.h"
#include "config/StandardConfiguration.h"

namespace quorin::cli {

namespace {

// Goes through a UTF-8 u8string so that non-ASCII file names reach the file system whatever the
// narrow encoding of the locale.
std::filesystem::path ToPath(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The length is passed explicitly, so text containing zero bytes is not cut short.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Writes the standard configuration to a new file after reporting where it came from and any
// warnings.
int RunNew(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    auto output = OptionValue(a, QStringLiteral("-o"));
    // -o is looked up before --output, so -o is used when both are given.
    if (!output)
        output = OptionValue(a, QStringLiteral("--output"));
    if (!output || output->isEmpty()) {
        ctx.Say(QStringLiteral("usage: new -o FILE.zor"));
        return kExitBadInput;
    }
    const Language lang = ctx.options.language;
    const config::StandardConfiguration standard = config::LoadStandardConfiguration();
    for (const QString& problem : standard.unreadable)
        ctx.host.inform(MessageKind::Warning, problem);
    // The warning makes it visible that a built-in fallback was used in place of a standard file.
    if (standard.source == config::StandardSource::BuiltIn)
        ctx.host.inform(MessageKind::Warning, config::StandardFileMissingMessage());
    ctx.Say(QStringLiteral("standard configuration: ") + config::DescribeSource(standard));
    for (const config::LoadWarning& w : standard.loaded.warnings)
        ctx.host.inform(MessageKind::Warning, FromUtf8(config::LoadWarningMessage(w, lang)));
    ctx.host.inform(MessageKind::Information, FromUtf8(config::NewMessage(lang)));

    // Like the save dialog: an existing file is written over in place (atomically), keeping
    // the sections it holds that a configuration does not.
    const config::FileStamp stamp = config::FileStampOf(config::LocalDateTimeNow());
    std::string error;
    // A path that cannot be written gives bad input, with the saver's own message.
    if (!config::SaveConfigurationFile(standard.loaded.document, ToPath(*output), stamp.date,
                                       stamp.time, &error)) {
        ctx.host.inform(MessageKind::Error, QString::fromStdString(error));
        return kExitBadInput;
    }
    ctx.host.inform(MessageKind::Information, FromUtf8(config::SavedMessage(lang)));
    return kExitDone;
}

}  // namespace quorin::cli
