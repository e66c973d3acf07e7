#pragma once
// One read per block and one frame per block, as panels were first programmed, against the
// fast timing's merged reads and frames and four journal records per read: exchanges, wire
// characters and time of a full read, a full write and a full journal, each plan against its
// own virtual panel, and whether the two writes left the two memories byte for byte alike.

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "../tests/support/SimProcess.h"
#include "BenchSupport.h"
#include "config/ReadConfiguration.h"
#include "config/SampleConfiguration.h"
#include "config/WriteConfiguration.h"
#include "journal/JournalRing.h"
#include "journal/ReadJournal.h"
#include "link/LinkThread.h"

namespace quorin::bench {

struct PlanFigure {
    bool ok = false;
    double seconds = 0;
    int exchanges = 0;  // requests sent, copies included
    std::size_t characters = 0;
};

struct PlanRun {
    PlanFigure read, write, journal;
    QByteArray memory;  // after the write
};

// The three operations of one plan over a link that reaches a panel; `reconnect` brings a TCP
// panel back before each (a write ends remote programming; nothing to do on a serial line).
// Each operation runs `repeats` times and keeps its shortest time: on a shared machine the
// other processes only ever add to a run.
inline PlanRun RunPlan(LinkThread& link, bool merged, const std::function<bool()>& reconnect,
                       int repeats) {
    const auto once = [&](const std::function<bool(LinkSession&)>& operation) {
        PlanFigure f;
        if (!reconnect())
            return f;
        link.call([&](LinkSession& s) {
            s.exchange().setTrace([&f](char direction, std::string_view text) {
                f.characters += text.size();
                if (direction == '>')
                    ++f.exchanges;
            });
            const auto start = std::chrono::steady_clock::now();
            f.ok = operation(s);
            f.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            s.exchange().setTrace({});
        });
        return f;
    };
    const auto traced = [&](const std::function<bool(LinkSession&)>& operation) {
        PlanFigure best = once(operation);
        for (int i = 1; i < repeats && best.ok; ++i) {
            const PlanFigure f = once(operation);
            if (!f.ok)
                return f;
            if (f.seconds < best.seconds)
                best = f;
        }
        return best;
    };
    PlanRun run;
    run.read = traced([merged](LinkSession& s) {
        return config::ReadConfiguration(
                   s, {}, config::Selection::All(),
                   merged ? config::ReadMerging::Neighbours : config::ReadMerging::None)
                   .status == OperationStatus::Done;
    });
    run.journal = traced([merged](LinkSession& s) {
        return ReadJournal(s, {}, {}, merged ? kJournalRecordsPerRead : 1).status ==
               OperationStatus::Done;
    });
    const config::ConfigDocument doc = config::SampleConfiguration({});
    run.write = traced([merged, &doc](LinkSession& s) {
        config::WriteOptions options;
        options.merging = merged ? config::WriteMerging::Contiguous : config::WriteMerging::None;
        const config::WriteHead head{{2026, 12, 13, 12, 0, 0}, "BENCH/quorin"};
        return config::WriteConfiguration(s, doc, config::Selection::All(), head, options).status ==
               OperationStatus::Done;
    });
    return run;
}

inline void PrintPlanRow(const char* what, const char* plan, const PlanFigure& f) {
    if (!f.ok) {
        std::printf("  %-8s %-9s FAILED after %.3f s\n", what, plan, f.seconds);
    } else {
        std::printf("  %-8s %-9s %5d exchanges  %7zu characters  wire %6.3f s  time %8.3f s\n",
                    what, plan, f.exchanges, f.characters,
                    static_cast<double>(f.characters) * 10.0 / kBaud, f.seconds);
    }
    std::fflush(stdout);
}

inline void PrintRatio(const char* what, const PlanFigure& original, const PlanFigure& merged,
                       std::optional<double> timeTarget, std::optional<int> exchangeTarget,
                       std::optional<double> exchangeRatioTarget = std::nullopt) {
    if (!original.ok || !merged.ok) {
        std::printf("  %-8s no ratio (a run failed)\n", what);
        return;
    }
    const double time = merged.seconds / original.seconds;
    const double exchanges = static_cast<double>(merged.exchanges) / original.exchanges;
    std::printf("  %-8s merged/original: exchanges %.2fx (%d)  characters %.2fx  time %.2fx", what,
                exchanges, merged.exchanges,
                static_cast<double>(merged.characters) / static_cast<double>(original.characters),
                time);
    if (exchangeTarget)
        std::printf("   [<= %d exchanges: %s]", *exchangeTarget,
                    merged.exchanges <= *exchangeTarget ? "met" : "MISSED");
    if (exchangeRatioTarget)
        std::printf("   [<= %.1fx exchanges: %s]", *exchangeRatioTarget,
                    exchanges <= *exchangeRatioTarget ? "met" : "MISSED");
    if (timeTarget)
        std::printf("   [<= %.1fx time: %s]", *timeTarget, time <= *timeTarget ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

inline QByteArray MemoryFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct PlanTargets {
    std::optional<double> readTime, writeTime, journalTime;
};

// Both plans over a pseudo-terminal (tcpLatencyMs empty) or over TCP loopback with the panel
// answering that late, each against a fresh simulator with a full journal ring; every operation
// `repeats` times, the shortest kept.
inline void ComparePlans(OperationHost& host, const QString& sim, const QTemporaryDir& dir,
                         std::optional<int> tcpLatencyMs, const PlanTargets& targets,
                         int repeats = 1) {
    if (tcpLatencyMs) {
        std::printf("\nboth plans over TCP, %d ms before each answer, %d baud\n", *tcpLatencyMs,
                    kBaud);
    } else {
        std::printf("\nboth plans over a pseudo-terminal at %d baud (shortest of %d runs)\n", kBaud,
                    repeats);
    }
    std::fflush(stdout);
    PlanRun runs[2];
    for (const bool merged : {false, true}) {
        const QString memory =
            dir.filePath(merged ? QStringLiteral("merged.bin") : QStringLiteral("original.bin"));
        QStringList options{QStringLiteral("--baud"),    QString::number(kBaud),
                            QStringLiteral("--journal"), QStringLiteral("1024"),
                            QStringLiteral("--memory"),  memory};
        LinkThread link(host, LinkSettings{});
        test::SimProcess panel;
        std::function<bool()> reconnect = [] { return true; };
        if (tcpLatencyMs) {
            options += {QStringLiteral("--latency"), QString::number(*tcpLatencyMs)};
            const quint16 port = StartLocalServer(link);
            const QString target = QStringLiteral("127.0.0.1:%1").arg(port);
            if (!panel.start(sim,
                             QStringList{QStringLiteral("--connect"), target,
                                         QStringLiteral("--reconnect")} +
                                 options,
                             QStringLiteral("CONNECTED"))) {
                std::printf("  the simulator did not call in\n");
                return;
            }
            reconnect = [&link] {
                return link.call([](LinkSession& s) {
                    if (!s.server().isRunning()) {
                        QString error;
                        s.server().start(QHostAddress::LocalHost, s.server().listeningPort(),
                                         Language::Ukrainian, &error);
                    }
                    return s.server().waitForPanel(std::chrono::seconds(15));
                });
            };
        } else if (!panel.startPty(sim, dir.filePath(QStringLiteral("plan-pty")), options) ||
                   !OpenPty(link, panel.path())) {
            std::printf("  the simulator did not start\n");
            return;
        }
        PlanRun& run = runs[merged ? 1 : 0];
        const char* plan = merged ? "merged" : "original";
        run = RunPlan(link, merged, reconnect, repeats);
        PrintPlanRow("read", plan, run.read);
        PrintPlanRow("journal", plan, run.journal);
        PrintPlanRow("write", plan, run.write);
        // The simulator saves its memory before it acknowledges a write.
        run.memory = MemoryFile(memory);
    }
    PrintRatio("read", runs[0].read, runs[1].read, targets.readTime, 220);
    PrintRatio("journal", runs[0].journal, runs[1].journal, targets.journalTime, 260);
    PrintRatio("write", runs[0].write, runs[1].write, targets.writeTime, std::nullopt, 0.6);
    const bool same = !runs[0].memory.isEmpty() && runs[0].memory == runs[1].memory;
    std::printf("  memory after the two writes: %s\n",
                same ? "byte for byte the same" : "DIFFERENT (or missing)");
    std::fflush(stdout);
}

}  // namespace quorin::bench
