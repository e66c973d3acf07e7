// quorin-server: serves QUORIN-64 panels calling in over GPRS and runs the jobs the office
// queued for them in the site book. Headless: QtCore, QtNetwork and QtSql; with the office
// console (--http) also QtGui on the offscreen platform, for the configuration sheets.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include "QuorinVersion.h"
#include "book/BookLocation.h"
#include "console/Console.h"
#include "server/FleetServer.h"
#include "server/SealedBox.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"

namespace {

constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;

int gSignalPipe[2] = {-1, -1};

extern "C" void OnStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(gSignalPipe[1], &byte, 1);
}

bool InstallSignalHandlers() {
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return ::sigaction(SIGTERM, &stop, nullptr) == 0 && ::sigaction(SIGINT, &stop, nullptr) == 0 &&
           ::sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

// Qt's own warnings (a database driver's) go to the log as single lines too.
void LogQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    quorin::server::LogEvent(QStringLiteral("qt: ") + message);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace quorin::server;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const ServerCommandLine command = ParseServerCommandLine(arguments);
    // The console lays out configuration sheets, which takes Qt's text engine and with it the
    // GUI application, offscreen; without the console the server stays QtCore only.
    const bool console = command.outcome == ServerCommandLine::Outcome::Run && command.config.http;
    if (console)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        console ? std::make_unique<QGuiApplication>(argc, argv)
                : std::make_unique<QCoreApplication>(argc, argv);
    qInstallMessageHandler(LogQtMessage);
    switch (command.outcome) {
        case ServerCommandLine::Outcome::Help:
            std::fputs(command.message.toUtf8().constData(), stdout);
            return 0;
        case ServerCommandLine::Outcome::Version:
            std::printf("quorin-server %s\n", QUORIN_VERSION);
            return 0;
        case ServerCommandLine::Outcome::Error:
            LogEvent(QStringLiteral("quorin-server: ") + command.message +
                     QStringLiteral(" (see --help)"));
            return kExitUsage;
        case ServerCommandLine::Outcome::Run:
            break;
    }
    const ServerConfig& config = command.config;
    QString error;
    const auto location = quorin::book::ParseBookLocation(config.book, &error);
    if (!location) {
        LogEvent(QStringLiteral("quorin-server: --book: ") + error);
        return kExitUsage;
    }
    auto key = ServerKey::Load(config.keyFile, &error);
    if (!key) {
        LogEvent(QStringLiteral("quorin-server: ") + error);
        return kExitCannotStart;
    }
    if (!InstallSignalHandlers()) {
        LogEvent(QStringLiteral("quorin-server: cannot install signal handlers"));
        return kExitCannotStart;
    }
    FleetServer server(config, *key, *location);
    QSocketNotifier stopSignals(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopSignals, &QSocketNotifier::activated, &server, [&server] {
        char drained[16];
        [[maybe_unused]] const auto ignored = ::read(gSignalPipe[0], drained, sizeof drained);
        server.Stop();
    });
    if (!server.Start(&error)) {
        LogEvent(QStringLiteral("quorin-server: ") + error);
        return kExitCannotStart;
    }
    // The office console, on threads of its own over the same book; it stops when the event
    // loop has ended.
    std::unique_ptr<quorin::console::Console> office;
    if (config.http) {
        office = std::make_unique<quorin::console::Console>(*location, *config.http);
        if (!office->Start(&error)) {
            LogEvent(QStringLiteral("quorin-server: ") + error);
            return kExitCannotStart;
        }
        LogEvent(QStringLiteral("console on http://%1:%2/")
                     .arg(config.http->address)
                     .arg(office->port()));
    }
    return app->exec();
}
