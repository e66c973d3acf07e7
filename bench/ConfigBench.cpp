// A full configuration read and a full write against the virtual panel with wire timing, over a
// pseudo-terminal and over TCP loopback, in the fast and the classic timing. Prints the time,
// the wire time (characters both ways x 10 / baud) and their ratio. Goal for fast: <= 1.3.
// Then both plans over the pseudo-terminal: one read or frame per block against the merged
// reads and frames (and four journal records per read). Goal: the merged read <= 0.7x the time.
//
//   build/release/bench/config_bench [timings] [plans]   (no argument: both)

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "../tests/support/SimProcess.h"
#include "BenchSupport.h"
#include "PlanComparison.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"
#include "link/LinkThread.h"

using namespace quorin;
using bench::kBaud;
using bench::QuietHost;
using namespace std::chrono;

namespace {

// Counts the characters that cross the line while answering nothing.

struct Figure {
    // Wall time of the operation as timed inside the link's thread, and the characters the trace
    // counted in both directions while it ran.
    double seconds = 0;
    std::size_t characters = 0;
    double slowestAnswerMs = 0;  // from the end of a request to its whole answer
    bool ok = false;
};

// Runs the operation on the link's own thread through call, with a trace on the exchange for just
// that run. Every traced piece adds its size to the count. A piece going out ('>') restarts the
// clock, and any other piece raises the slowest answer to the gap since the last send, so an
// answer arriving in several pieces is timed to its last one.
template <class Operation>
Figure Measure(LinkThread& link, Operation operation) {
    return link.call([&](LinkSession& s) {
        Figure f;
        std::size_t characters = 0;
        auto sent = steady_clock::now();
        s.exchange().setTrace([&](char direction, std::string_view text) {
            characters += text.size();
            const auto now = steady_clock::now();
            if (direction == '>')
                sent = now;
            else
                f.slowestAnswerMs =
                    std::max(f.slowestAnswerMs, duration<double, std::milli>(now - sent).count());
        });
        const auto start = steady_clock::now();
        f.ok = operation(s);
        f.seconds = duration<double>(steady_clock::now() - start).count();
        f.characters = characters;
        // The trace captures this call's locals by reference. It is cleared before they go out of
        // scope, or later traffic on the exchange would write into them after the call returned.
        s.exchange().setTrace({});
        return f;
    });
}

void Report(const char* what, const char* link, const char* timing, const Figure& f) {
    if (!f.ok) {
        std::printf("%-6s %-4s %-8s FAILED\n", what, link, timing);
        return;
    }
    // Ten bit times per character at kBaud: 57,600 characters give 57,600 x 10 / 115,200 = 5.0 s
    // on the wire, and a run of 6.5 s then has a ratio of 1.3.
    const double wire = static_cast<double>(f.characters) * 10.0 / kBaud;
    std::printf(
        "%-6s %-4s %-8s time %7.3f s   wire %7.3f s   ratio %5.2f   (%zu characters, "
        "slowest answer %.1f ms)\n",
        what, link, timing, f.seconds, wire, f.seconds / wire, f.characters, f.slowestAnswerMs);
    // Flushed so each result shows as soon as it is measured, also when stdout goes to a pipe or a
    // file.
    std::fflush(stdout);
}

// Writes, then reads, over one open link, both with a default document and every section. Only the
// pseudo-terminal run uses it, because the TCP run must wait for the panel to call in again
// between the two.
void RunBoth(LinkThread& link, const char* linkName, const char* timing) {
    const config::ConfigDocument doc;
    const config::WriteHead head{{2025, 6, 8, 12, 0, 0}, "BENCH/quorin"};
    Report("write", linkName, timing, Measure(link, [&](LinkSession& s) {
               return config::WriteConfiguration(s, doc, config::Selection::All(), head).status ==
                      OperationStatus::Done;
           }));
    Report("read", linkName, timing, Measure(link, [&](LinkSession& s) {
               return config::ReadConfiguration(s, doc, config::Selection::All()).status ==
                      OperationStatus::Done;
           }));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList chosen = app.arguments().mid(1);
    // With no argument every section runs; otherwise only the named ones do.
    const auto wanted = [&chosen](const char* section) {
        return chosen.isEmpty() || chosen.contains(QLatin1String(section));
    };
    const QString sim = QStringLiteral(QUORIN_SIM_PATH);
    // The pseudo-terminal and the TCP panel both get this --baud, the same rate Report divides by.
    const QStringList pacing{QStringLiteral("--baud"), QString::number(kBaud)};
    QTemporaryDir dir;
    QuietHost host;
    std::printf("full configuration against quorin-panel-sim --baud %d (ratio = time / wire)\n",
                kBaud);
    for (TimingProfile profile : {TimingProfile::Fast, TimingProfile::Classic}) {
        // Leaving before the first profile skips the whole timing loop, so "plans" alone runs only
        // the comparison below.
        if (!wanted("timings"))
            break;
        const char* timing = profile == TimingProfile::Fast ? "fast" : "classic";
        LinkSettings settings;
        settings.timing.profile = profile;
        {
            test::SimProcess panel;
            if (!panel.startPty(sim, dir.filePath(QStringLiteral("pty")), pacing))
                return 1;
            LinkThread link(host, settings);
            if (!bench::OpenPty(link, panel.path()))
                return 1;
            RunBoth(link, "pty", timing);
        }
        {
            LinkThread link(host, settings);
            // The server has to listen before the panel starts, because the port it picked is what
            // the panel is told to connect to.
            const quint16 port = bench::StartLocalServer(link);
            test::SimProcess panel;
            const QString target = QStringLiteral("127.0.0.1:%1").arg(port);
            // --reconnect: the panel calls in again after the write's restart.
            if (!panel.start(sim,
                             QStringList{QStringLiteral("--connect"), target,
                                         QStringLiteral("--reconnect")} +
                                 pacing,
                             QStringLiteral("CONNECTED"))) {
                return 1;
            }
            // If the server is no longer running, it is started again on the same port the panel
            // was given, and the panel then has up to 10 s to call in.
            const auto connect = [&] {
                return link.call([](LinkSession& s) {
                    if (!s.server().isRunning()) {
                        QString error;
                        s.server().start(QHostAddress::LocalHost, s.server().listeningPort(),
                                         Language::Ukrainian, &error);
                    }
                    return s.server().waitForPanel(10s);
                });
            };
            if (!connect())
                return 1;
            const config::ConfigDocument doc;
            const config::WriteHead head{{2025, 6, 8, 12, 0, 0}, "BENCH/quorin"};
            Report("write", "tcp", timing, Measure(link, [&](LinkSession& s) {
                       return config::WriteConfiguration(s, doc, config::Selection::All(), head)
                                  .status == OperationStatus::Done;
                   }));
            // Called again after the write, so the read starts only once the panel has called back
            // in.
            if (!connect())
                return 1;
            Report("read", "tcp", timing, Measure(link, [&](LinkSession& s) {
                       return config::ReadConfiguration(s, doc, config::Selection::All()).status ==
                              OperationStatus::Done;
                   }));
        }
    }
    if (wanted("plans"))
        bench::ComparePlans(host, sim, dir, std::nullopt, {0.7, std::nullopt, std::nullopt}, 3);
    return 0;
}
