// quorin-panel-sim: a virtual QUORIN-64 panel on a pseudo-terminal or a TCP connection.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "sim/FleetRunner.h"
#include "sim/PanelSession.h"
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"
#include "sim/Transcript.h"

namespace {

// Exit code 1 is for a failed link or signal setup. Code 2 is for a wrong command line, a memory
// file that cannot be loaded or created, a transcript that cannot be opened, or a fleet that fails
// to start.
constexpr int kExitLinkFailed = 1;
constexpr int kExitUsage = 2;

// Index 0 is the read end that wakes the event loop, and index 1 is the write end used by the
// handler; write() is the only work the handler does.
int gSignalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
    const char byte = 1;
    // Nothing to do about a full pipe: one pending byte is enough to end the loop.
    [[maybe_unused]] const auto ignored = ::write(gSignalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop normally, so the link is removed on the way out.
bool InstallSignalHandlers() {
    // Non-blocking, so the handler never stalls on a full pipe; close-on-exec keeps both ends out
    // of child processes.
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    // With SIGPIPE ignored, a write to a peer that has closed returns an error instead of ending
    // the process. SIGHUP is handled like SIGINT and SIGTERM.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0 &&
           ::sigaction(SIGHUP, &action, nullptr) == 0 &&
           ::sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "quorin-panel-sim: %s\n", message.c_str());
    return code;
}

// The memory at start: the file when it exists, else the demo image (saved to the file).
std::optional<quorin::sim::PanelMemory> InitialMemory(const QString& path, std::string& error) {
    using quorin::sim::PanelMemory;
    // With no path the demo image is used and nothing is written to disk.
    if (path.isEmpty())
        return PanelMemory::DefaultImage();
    if (QFileInfo::exists(path))
        return PanelMemory::Load(path.toStdString(), error);
    // A missing file is created from the demo image, so a later run loads what this one left; if
    // that save fails, the start fails with error set.
    auto memory = PanelMemory::DefaultImage();
    if (!memory.save(path.toStdString(), error))
        return std::nullopt;
    return memory;
}

int RunFleet(QCoreApplication& app, const quorin::sim::SimOptions& options,
             const quorin::sim::FleetOptions& fleet) {
    if (!InstallSignalHandlers())
        return Fail(kExitLinkFailed, "cannot install signal handlers");
    quorin::sim::FleetRunner runner(options, fleet);
    // The notifier and the runner are locals of this frame, so they stay valid for all of
    // app.exec().
    QSocketNotifier signalNotifier(gSignalPipe[0], QSocketNotifier::Read);
    // In fleet mode a signal goes to runner.stop() instead of straight to QCoreApplication::quit.
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app,
                     [&runner] { runner.stop(); });
    std::string error;
    if (!runner.start(error))
        return Fail(kExitUsage, error);
    return app.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace quorin::sim;
    QCoreApplication app(argc, argv);

    QStringList arguments = app.arguments();
    FleetOptions fleet;
    // Fleet options are taken out of arguments first, so ParseSimCommandLine sees only the
    // single-panel ones. A returned value is the message about the wrong option.
    if (const auto wrong = TakeFleetOptions(arguments, fleet))
        return Fail(kExitUsage, wrong->toStdString() + " (see --help)");
    const SimCommandLine commandLine = ParseSimCommandLine(arguments);
    if (commandLine.outcome == SimCommandLine::Outcome::Help) {
        std::fputs((commandLine.message + FleetHelp()).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (commandLine.outcome == SimCommandLine::Outcome::Error) {
        return Fail(kExitUsage, commandLine.message.toStdString() + " (see --help)");
    }
    const SimOptions& options = commandLine.options;
    // Any panel count above zero hands the run to the fleet and skips the single-panel setup
    // below.
    if (fleet.panels > 0)
        return RunFleet(app, options, fleet);

    std::string error;
    auto memory = InitialMemory(options.memoryPath, error);
    if (!memory)
        return Fail(kExitUsage, error);

    PanelSession session(options.panel, options.faults, std::move(*memory));
    std::ofstream transcriptFile;
    std::unique_ptr<Transcript> transcript;
    if (!options.transcriptPath.isEmpty()) {
        // trunc: each run starts the transcript empty.
        transcriptFile.open(options.transcriptPath.toStdString(), std::ios::trunc);
        if (!transcriptFile) {
            return Fail(kExitUsage, "cannot create " + options.transcriptPath.toStdString());
        }
        transcript = std::make_unique<Transcript>(transcriptFile);
        // The hook holds transcript by reference. Both transcript and transcriptFile are locals of
        // main, so they outlive app.exec().
        session.setTranscriptHook([&transcript](FrameDirection direction, std::string_view frame) {
            transcript->record(direction, frame);
        });
    }

    if (!InstallSignalHandlers())
        return Fail(kExitLinkFailed, "cannot install signal handlers");
    QSocketNotifier signalNotifier(gSignalPipe[0], QSocketNotifier::Read);
    // quit() makes app.exec() return 0.
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    SimRunner runner(options, session);
    // Only a pseudo-terminal can fail here. A TCP start returns true, and later connection
    // failures reach the runner's finished callback, which by default ends the loop with 1.
    if (!runner.start(error))
        return Fail(kExitLinkFailed, error);
    return app.exec();
}
