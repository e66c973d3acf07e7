// Link round trips against the virtual panel with wire timing: N memory reads of 64 and of 16
// bytes over a pseudo-terminal and over TCP loopback, in the fast and the classic timing. Prints
// the time, the wire time (characters x 10 / baud) and their ratio. Goal for fast: <= 1.3.
//
//   build/release/bench/link_bench [reads]

#include <chrono>
#include <cstdio>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "../tests/support/SimProcess.h"
#include "BenchSupport.h"
#include "link/FrameCodec.h"
#include "link/LinkThread.h"

using namespace quorin;
using bench::kBaud;
using bench::QuietHost;
using namespace std::chrono;

namespace {

struct Figure {
    double seconds = 0;
    double wireSeconds = 0;
    bool ok = false;
};

// Runs on the link thread through call(), so the whole timed loop happens where the session lives;
// a Figure with ok false and zero times comes back when the operation cannot begin or any read
// gets no answer.
Figure RunReads(LinkThread& link, int reads, int bytes) {
    return link.call([&](LinkSession& s) {
        Figure f;
        CommandExchange& ex = s.exchange();
        if (ex.BeginOperation(reads) != OperationStatus::Done)
            return f;
        std::size_t characters = 0;
        const auto start = steady_clock::now();
        for (int i = 0; i < reads; ++i) {
            char payload[16];
            // The length goes out as two hex digits and the start address as four; the address
            // steps by the read size and wraps modulo 0x7000. For example, bytes 64 and i 3 give
            // length 40 and address 00C0. The ten characters and the terminating zero fit the
            // 16-byte buffer.
            std::snprintf(payload, sizeof payload, "000A%02X%04X", bytes, (i * bytes) % 0x7000);
            const auto answer = ex.ExchangeOrdinary(payload);
            if (!answer)
                return f;
            // Counts the request text the session recorded for this exchange rather than the
            // payload built above, plus the whole answer.
            characters += s.state().RequestText.size() + answer->size();
        }
        // The clock starts after BeginOperation, so only the reads themselves are timed.
        f.seconds = duration<double>(steady_clock::now() - start).count();
        // Each character takes ten bit times on the wire, so 1920 characters at 19200 baud give
        // 1.0 s.
        f.wireSeconds = static_cast<double>(characters) * 10.0 / kBaud;
        f.ok = true;
        ex.EndOperation();
        return f;
    });
}

void Report(const char* link, const char* timing, int bytes, int reads, const Figure& f) {
    if (!f.ok) {
        std::printf("%-6s %-8s %3d B x %4d   FAILED\n", link, timing, bytes, reads);
        return;
    }
    // A ratio of 1.0 means the round trips took no longer than the characters need on the wire at
    // kBaud.
    std::printf("%-6s %-8s %3d B x %4d   time %7.3f s   wire %7.3f s   ratio %5.2f\n", link, timing,
                bytes, reads, f.seconds, f.wireSeconds, f.seconds / f.wireSeconds);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Defaults to 200 reads; a non-numeric argument makes atoi return 0.
    const int reads = argc > 1 ? std::atoi(argv[1]) : 200;
    const QString sim = QStringLiteral(QUORIN_SIM_PATH);
    const QStringList pacing{QStringLiteral("--baud"), QString::number(kBaud)};
    QTemporaryDir dir;
    QuietHost host;
    std::printf("memory reads against quorin-panel-sim --baud %d (ratio = time / wire time)\n",
                kBaud);

    for (TimingProfile profile : {TimingProfile::Fast, TimingProfile::Classic}) {
        const char* timing = profile == TimingProfile::Fast ? "fast" : "classic";
        // The classic timing runs a quarter of the reads and at least one: 200 gives 50, and 3
        // gives 1.
        const int n = profile == TimingProfile::Fast ? reads : std::max(1, reads / 4);
        LinkSettings settings;
        settings.timing.profile = profile;
        for (int bytes : {64, 16}) {
            // Pseudo-terminal.
            {
                // Each read size gets a fresh simulator, and the link is declared after it so the
                // link is destroyed before the simulator ends.
                test::SimProcess panel;
                if (!panel.startPty(sim, dir.filePath(QStringLiteral("pty")), pacing)) {
                    std::fprintf(stderr, "cannot start the simulator on a pseudo-terminal\n");
                    return 1;
                }
                LinkThread link(host, settings);
                if (!bench::OpenPty(link, panel.path()))
                    return 1;
                Report("pty", timing, bytes, n, RunReads(link, n, bytes));
                link.call([](LinkSession& s) { s.ClosePort(); });
            }
            // TCP loopback: the simulator calls in like a panel over GPRS.
            {
                LinkThread link(host, settings);
                // The server must be listening before the simulator starts, because the simulator
                // is given this port to call.
                const quint16 port = bench::StartLocalServer(link);
                test::SimProcess panel;
                const QString target = QStringLiteral("127.0.0.1:%1").arg(port);
                // Gives up with exit code 1 if the simulator fails to start or no panel connects
                // to the server within 5 s.
                if (!panel.start(sim, QStringList{QStringLiteral("--connect"), target} + pacing,
                                 QStringLiteral("CONNECTED")) ||
                    !link.call([](LinkSession& s) { return s.server().waitForPanel(5s); })) {
                    std::fprintf(stderr, "the simulator did not call in\n");
                    return 1;
                }
                Report("tcp", timing, bytes, n, RunReads(link, n, bytes));
                link.call([](LinkSession& s) { s.StopServer(false); });
            }
        }
    }
    return 0;
}
