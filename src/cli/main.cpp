// quorin: the command-line tool over the same core as the configurator.

#include <cstdio>
#include <memory>
#include <string_view>

#include <QGuiApplication>
#include <QLoggingCategory>

#include "QuorinVersion.h"
#include "cli/BookRecording.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/ExitCode.h"

using namespace quorin::cli;

namespace {

void PrintHelp() {
    std::printf(
        "usage: quorin [link options] COMMAND [ARGS]\n"
        "       quorin --version | --help\n\n"
        "Link options:\n"
        "  -p, --port NAME          serial port: COM3, /dev/ttyUSB0, a pseudo-terminal path\n"
        "  -t, --tcp [ADDR:]PORT    run the remote programming server and wait for a panel\n"
        "                           (default 0.0.0.0:7755)\n"
        "  --connect-timeout SEC    how long --tcp waits for the panel (default 300)\n"
        "  --password TEXT          installer password (default: $QUORIN_PASSWORD, else 580417)\n"
        "  --timing fast|classic    exchange timing (default fast)\n"
        "  -y, --yes                answer every confirmation with Yes\n"
        "  --lang uk|en             language of messages and of the texts of show, diff, print\n"
        "                           and journal (default uk, whatever the locale)\n"
        "  -v, --verbose            every frame sent and received on stderr\n"
        "  --book FILE|postgresql://USER@HOST/DB\n"
        "                           the site book every operation on a panel is recorded in\n"
        "                           (default: $QUORIN_BOOK, else site-book.sqlite in the user's\n"
        "                           data folder)\n"
        "  --no-book                record nothing in the site book\n\n"
        "Commands:\n");
    for (const Command& c : AllCommands()) {
        std::printf("  %s %s\n      %s\n", c.name, c.usage, c.summary);
    }
    std::printf(
        "\nExit codes: 0 done; 1 the device failed; 2 usage or bad input; 3 stopped by the user;\n"
        "4 a confirmation was declined.\n");
}

// Reports (print, journal --pdf) are laid out with fonts, which take the GUI library; on its
// offscreen platform it needs no display. Every other command keeps to the core library.
bool LaysOutReports(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "print" || arg == "--pdf")
            return true;
    }
    return false;
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
    if (!LaysOutReports(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app = MakeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORIN_VERSION));
    if (QCoreApplication::arguments().mid(1) == QStringList{QStringLiteral("--version")}) {
        std::printf("quorin %s\n", QUORIN_VERSION);
        return kExitDone;
    }
    QString error;
    const auto options = ParseCliOptions(QCoreApplication::arguments().mid(1), &error);
    if (!options) {
        std::fprintf(stderr, "quorin: %s (see --help)\n", error.toUtf8().constData());
        return kExitBadInput;
    }
    if (options->help || options->command.isEmpty()) {
        PrintHelp();
        return options->help ? kExitDone : kExitBadInput;
    }
    const Command* command = FindCommand(options->command);
    if (command == nullptr) {
        std::fprintf(stderr, "quorin: unknown command: %s (see --help)\n",
                     options->command.toUtf8().constData());
        return kExitBadInput;
    }
    // Every argument is checked before anything is opened: an option the command does not know
    // (a typo such as "--dryrun") must never run the command as if it had not been given.
    if (AsksForHelp(options->arguments)) {
        std::printf("%s\n    %s\n", UsageLine(*command).toUtf8().constData(), command->summary);
        return kExitDone;
    }
    if (const auto wrong = CheckArguments(*command, options->arguments)) {
        std::fprintf(stderr, "quorin %s: %s\n%s\n", command->name, wrong->toUtf8().constData(),
                     UsageLine(*command).toUtf8().constData());
        return kExitBadInput;
    }
    // The core's diagnostics are for -v; messages meant for the user come through the host.
    if (!options->verbose) {
        QLoggingCategory::setFilterRules(
            QStringLiteral("quorin.*.debug=false\nquorin.*.info=false"));
    }
    TerminalHost::InstallInterruptHandler();
    CliContext ctx(*options);
    const int code = command->run(ctx);
    RecordActivity(ctx, *command, code);
    DisconnectLink(ctx);
    return code;
}
