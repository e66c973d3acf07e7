// A full firmware update of the built-in configurator image (64 KB: 64 erases, 1024 loads and
// 1024 programs) against quorin-panel-sim --baud 115200, over a pseudo-terminal and over TCP
// loopback (the panel calling in, switched to its bootloader by the 0x3B frame), in the fast and
// the classic timing. Prints the time, the wire time (characters x 10 / baud, both directions)
// and their ratio. Goal for fast: <= 1.3.
//
//   build/release/bench/flash_bench

#include <chrono>
#include <cstdio>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "../tests/support/SimProcess.h"
#include "BenchSupport.h"
#include "firmware/BuiltInFirmware.h"
#include "firmware/FirmwareUpdate.h"
#include "link/LinkThread.h"

using namespace quorin;
using bench::kBaud;
using bench::QuietHost;
using namespace quorin::firmware;
using namespace std::chrono;

namespace {

constexpr auto kPanelCallTimeout = 10s;

// Times one firmware update of the built-in configurator image on the link thread, with
// confirmation off, and prints it against the wire time. For example, 100,000 characters at 115200
// baud is a wire time of 100000 x 10 / 115200, about 8.68 s, so a 10 s run has a ratio of about
// 1.15.
void Run(LinkThread& link, const char* linkName, const char* timing) {
    FirmwareUpdateRequest request;
    request.hexText = std::string(BuiltInConfiguratorFirmware());
    request.confirm = false;
    // The clock starts before link.call, so the time includes handing the job to the link thread
    // and getting its result back.
    const auto start = steady_clock::now();
    const FirmwareUpdateResult r =
        link.call([&](LinkSession& s) { return UpdateFirmware(s, request); });
    const double seconds = duration<double>(steady_clock::now() - start).count();
    // A failed update prints FAILED and no figures, so no ratio is worked from a partial count.
    if (r.status != OperationStatus::Done) {
        std::printf("%-4s %-8s FAILED\n", linkName, timing);
        return;
    }
    const double characters = static_cast<double>(r.charactersSent + r.charactersReceived);
    // Ten bits per character, in both directions combined, divided by the baud rate.
    const double wire = characters * 10.0 / kBaud;
    std::printf(
        "%-4s %-8s %7.0f chars   time %7.3f s   wire %7.3f s   ratio %5.2f   "
        "failed attempts %d\n",
        linkName, timing, characters, seconds, wire, seconds / wire, r.state.FailedAttempts);
    // Flushed so each result line shows up as soon as its run ends, even when stdout is a pipe or
    // a file.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString sim = QStringLiteral(QUORIN_SIM_PATH);
    const QStringList pacing{QStringLiteral("--baud"), QString::number(kBaud)};
    QTemporaryDir dir;
    QuietHost host;
    std::printf(
        "firmware update of the built-in image against quorin-panel-sim --baud %d "
        "(ratio = time / wire time)\n",
        kBaud);

    // Each profile gets a fresh simulator for the pseudo-terminal run and another for the TCP run.
    for (TimingProfile profile : {TimingProfile::Fast, TimingProfile::Classic}) {
        const char* timing = profile == TimingProfile::Fast ? "fast" : "classic";
        LinkSettings settings;
        settings.timing.profile = profile;
        {
            test::SimProcess panel;
            if (!panel.startPty(sim, dir.filePath(QStringLiteral("pty")), pacing)) {
                std::fprintf(stderr, "cannot start the simulator on a pseudo-terminal\n");
                return 1;
            }
            LinkThread link(host, settings);
            if (!bench::OpenPty(link, panel.path()))
                return 1;
            Run(link, "pty", timing);
            // The port is closed on the link thread while the simulator still runs; at the end of
            // the scope the link is destroyed before the panel.
            link.call([](LinkSession& s) { s.ClosePort(); });
        }
        {
            LinkThread link(host, settings);
            // The local server is started first, so the port exists when the simulator is told to
            // connect to it.
            const quint16 port = bench::StartLocalServer(link);
            test::SimProcess panel;
            const QString target = QStringLiteral("127.0.0.1:%1").arg(port);
            // Two things must succeed: the simulator prints CONNECTED, and the link's server
            // accepts the panel within kPanelCallTimeout. If either fails, the bench exits with 1.
            if (!panel.start(sim, QStringList{QStringLiteral("--connect"), target} + pacing,
                             QStringLiteral("CONNECTED")) ||
                !link.call(
                    [](LinkSession& s) { return s.server().waitForPanel(kPanelCallTimeout); })) {
                std::fprintf(stderr, "the simulator did not call in\n");
                return 1;
            }
            Run(link, "tcp", timing);
        }
    }
    return 0;
}
