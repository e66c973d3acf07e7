// print: the configuration sheet of a file as a PDF, the same sheet the window prints.

#include <QDateTime>

#include "cli/Commands.h"
#include "cli/DescribeSupport.h"
#include "cli/ExitCode.h"
#include "config/StandardConfiguration.h"
#include "report/ConfigurationSheet.h"
#include "report/PanelHeader.h"
#include "report/ReportDocument.h"

namespace quorin::cli {

// The file is the first positional argument, or an empty string when there is none;
// LoadConfigurationArgument decides what that means. -o must name a non-empty path. The standard
// configuration is passed alongside the file, and the options tell the sheet about --non-default
// and --include-codes. A PDF write failure is reported with the writer's own error text. With
// --include-codes, the warning follows only a successful write.
int RunPrint(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    const QString file = PositionalArguments(*FindCommand(ctx.options.command), a).value(0);
    const auto output = OptionValue(a, QStringLiteral("-o"));
    if (!output || output->isEmpty()) {
        ctx.Say(QStringLiteral("print: -o SHEET.pdf expected"));
        return kExitBadInput;
    }
    const auto lang = TextLanguage(ctx);
    if (!lang)
        return kExitBadInput;
    const auto loaded = LoadConfigurationArgument(ctx, file);
    if (!loaded)
        return kExitBadInput;

    report::SheetOptions options;
    options.language = *lang;
    options.nonDefaultOnly = HasFlag(a, QStringLiteral("--non-default"));
    options.includeCodes = HasFlag(a, QStringLiteral("--include-codes"));
    options.source = file;
    options.printedAt = QDateTime::currentDateTime();
    options.printedBy = report::PrintingUser();
    const config::StandardConfiguration standard = config::LoadStandardConfiguration();
    const QString html =
        report::ConfigurationSheetHtml(loaded->document, standard.loaded.document, options);
    QString error;
    if (!report::WritePdf(html, report::SheetTitle(*lang), *output, &error)) {
        ctx.host.inform(MessageKind::Error, error);
        return kExitBadInput;
    }
    if (options.includeCodes) {
        ctx.host.inform(MessageKind::Warning,
                        QStringLiteral("%1 holds codes and passwords").arg(*output));
    }
    return kExitDone;
}

}  // namespace quorin::cli
