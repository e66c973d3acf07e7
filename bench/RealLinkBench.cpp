// Full configuration reads and writes over links like the ones panels in the field are reached
// by: a GPRS modem that cuts answers into several TCP segments, answers lost on the way, a dead
// panel, a link that stalls for 4 s, and a 300 ms round trip where only a changed zone name needs
// to go out. Prints the figures and the targets beside them; nothing here is asserted.
//
//   build/release/bench/real_link_bench [split] [lost] [stall] [delta] [plans]   (no argument: all)
//
// The one-zone change writes the full configuration once at 300 ms a frame: about four minutes.
// "plans" reads, writes and reads the journal at 300 ms with one exchange per block or record
// and with the fast timing's merged ones: about sixteen minutes.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "../tests/support/SimProcess.h"
#include "../tests/support/WriteStamp.h"
#include "BenchSupport.h"
#include "PlanComparison.h"
#include "config/PanelBaseline.h"
#include "config/ReadConfiguration.h"
#include "config/SampleConfiguration.h"
#include "config/WriteConfiguration.h"
#include "config/records/NameSlot.h"
#include "link/LinkThread.h"

using namespace quorin;
using bench::kBaud;
using namespace std::chrono;

namespace {

constexpr auto kPanelCallsIn = 15s;  // includes the simulator's 1 s reconnect delay
// A read the adaptive answer time-out does not shorten waits 40 x 6 s for a dead panel; the
// bench stops it here instead of waiting the four minutes out.
constexpr auto kGiveUpAfter = 90s;
// Passed as --drop-every, so one answer in 25 is lost.
constexpr int kDropEvery = 25;
// The answer delay for both the lost-answer and the stall sections, so their figures share one
// base.
constexpr int kLossyLatencyMs = 20;
constexpr int kDeadAtFrame = 10;  // the login and the first header reads still answered
// Used by the renamed-zone writes and by the plan comparison.
constexpr int kSlowLatencyMs = 300;
constexpr int kStallMs = 4000;
// Together with kStallMs, passed as --stall-at and --stall-ms; beyondStall subtracts kStallMs /
// 1000.0, that is 4.0 s.
constexpr int kStallAtFrame = 300;  // mid-way through a read and a write

// Every write in this bench uses this head, so memory images differ only where ForEachWriteStamp
// masks them.
const config::WriteHead kHead{{2026, 12, 13, 12, 0, 0}, "BENCH/quorin"};

// Answers Yes, reports warnings, prints the progress of long rows by the tenth, and asks the
// operation to stop once its deadline (if any) has passed.
class BenchHost final : public OperationHost {
public:
    // Prints each tenth at most once and only when it rises. With maximum 500, value 137 gives
    // tenth 2 and prints 20%. If progress jumps, the tenths in between are skipped, and 100% is
    // never printed.
    void progress(int value, int maximum) override {
        if (!verbose_ || maximum <= 0)
            return;
        const int tenth = value * 10 / maximum;
        if (tenth > lastTenth_ && tenth < 10) {
            lastTenth_ = tenth;
            std::printf("    ... %d%%\n", tenth * 10);
            std::fflush(stdout);
        }
    }
    void lamps(LinkLamps) override {}
    // Information messages are dropped; every other kind goes to stderr so warnings do not mix
    // with the figures on stdout.
    void inform(MessageKind kind, const QString& text) override {
        if (kind != MessageKind::Information)
            std::fprintf(stderr, "  message: %s\n", text.toUtf8().constData());
    }
    // Answers yes to every question, so no operation waits for a reply.
    bool ask(const QString&) override { return true; }
    // The deadline is a tick count of steady_clock, and 0 means there is none, so an unprepared
    // host never stops an operation.
    bool stopRequested() const override {
        const auto deadline = deadline_.load();
        return deadline != 0 && steady_clock::now().time_since_epoch().count() > deadline;
    }
    void clearStopRequest() override {}

    // For the next operation: progress lines, and a time after which it is stopped.
    void prepare(bool verbose, std::optional<steady_clock::duration> limit) {
        verbose_ = verbose;
        lastTenth_ = 0;
        // Turns the limit into an absolute tick count. A later prepare with nullopt is needed to
        // clear it; otherwise every following operation would be stopped at once.
        deadline_ = limit ? (steady_clock::now() + *limit).time_since_epoch().count() : 0;
    }

private:
    bool verbose_ = false;
    int lastTenth_ = 0;
    // Atomic because stopRequested is const and is polled during an operation, while prepare may
    // write it between operations.
    std::atomic<steady_clock::rep> deadline_{0};
};

// Only WriteAll fills frames, and Row shows it only when it is above zero.
struct Figure {
    double seconds = 0;
    bool ok = false;
    int frames = 0;  // writes: frames the panel acknowledged
};

// Times only the operation itself, on the link thread; the operation gets the Figure to fill extra
// fields such as frames.
template <class Operation>
Figure Timed(LinkThread& link, Operation operation) {
    return link.call([&](LinkSession& s) {
        Figure f;
        const auto start = steady_clock::now();
        f.ok = operation(s, f);
        f.seconds = duration<double>(steady_clock::now() - start).count();
        return f;
    });
}

// The document and the received image are moved out even when the read did not finish, so callers
// must check ok before using them.
Figure ReadAll(LinkThread& link, config::ConfigDocument* into = nullptr,
               config::PanelImage* received = nullptr) {
    return Timed(link, [&](LinkSession& s, Figure&) {
        auto result = config::ReadConfiguration(s, {}, config::Selection::All());
        if (into)
            *into = std::move(result.document);
        if (received)
            *received = std::move(result.received);
        return result.status == OperationStatus::Done;
    });
}

// Writes the whole selection with kHead; the default options write every frame, and a changesFrom
// baseline limits the write to the changes.
Figure WriteAll(LinkThread& link, const config::ConfigDocument& doc,
                const config::WriteOptions& options = {}) {
    return Timed(link, [&](LinkSession& s, Figure& f) {
        const auto result =
            config::WriteConfiguration(s, doc, config::Selection::All(), kHead, options);
        f.frames = result.framesAcknowledged;
        return result.status == OperationStatus::Done;
    });
}

void Row(const char* what, const Figure& f) {
    if (f.ok && f.frames > 0) {
        std::printf("  %-48s %8.3f s   (%d frames)\n", what, f.seconds, f.frames);
    } else if (f.ok) {
        std::printf("  %-48s %8.3f s\n", what, f.seconds);
    } else {
        std::printf("  %-48s FAILED after %.3f s\n", what, f.seconds);
    }
    std::fflush(stdout);
}

// The simulator on a pseudo-terminal, and the link thread that opened it.
class PtyPanel {
public:
    // ready_ stays false if either the simulator or the port fails; callers check ready() before
    // using link().
    PtyPanel(OperationHost& host, const QString& sim, const QString& path,
             const QStringList& options)
        : link_(host, LinkSettings{}) {
        ready_ = panel_.startPty(sim, path, options) && bench::OpenPty(link_, panel_.path());
        if (!ready_)
            std::fprintf(stderr, "the simulator on %s did not start\n", path.toUtf8().constData());
    }
    bool ready() const { return ready_; }
    LinkThread& link() { return link_; }

private:
    LinkThread link_;  // declared first: the simulator ends before the link closes
    test::SimProcess panel_;
    bool ready_ = false;
};

// The simulator calling in over TCP loopback like a panel over GPRS, and the remote server's
// link thread. --reconnect brings it back after a write, which ends remote programming.
class TcpPanel {
public:
    // acknowledgeAtOnce is set before the server starts listening. Passing false measures the read
    // with delayed acknowledgements. A failed start is only reported here, and connected() then
    // returns false.
    TcpPanel(OperationHost& host, const QString& sim, const QStringList& options,
             bool acknowledgeAtOnce = true)
        : link_(host, LinkSettings{}) {
        link_.call([acknowledgeAtOnce](LinkSession& s) {
            s.server().setAcknowledgeAtOnce(acknowledgeAtOnce);
        });
        const quint16 port = bench::StartLocalServer(link_);
        const QString target = QStringLiteral("127.0.0.1:%1").arg(port);
        if (!panel_.start(
                sim,
                QStringList{QStringLiteral("--connect"), target, QStringLiteral("--reconnect")} +
                    options,
                QStringLiteral("CONNECTED"))) {
            std::fprintf(stderr, "the simulator did not call in: %s\n",
                         panel_.errors().constData());
        }
    }
    LinkThread& link() { return link_; }

    // The server listening again (a write stops it) and the panel connected.
    bool connected() {
        // Called before each operation. A write stops the server, so it is restarted on the same
        // port, and the simulator's --reconnect brings the panel back within kPanelCallsIn.
        const bool ok = link_.call([](LinkSession& s) {
            if (!s.server().isRunning()) {
                QString error;
                s.server().start(QHostAddress::LocalHost, s.server().listeningPort(),
                                 Language::Ukrainian, &error);
            }
            return s.server().waitForPanel(kPanelCallsIn);
        });
        if (!ok)
            std::fprintf(stderr, "the panel did not call in\n");
        return ok;
    }

private:
    LinkThread link_;
    test::SimProcess panel_;
};

// The serial line between the panel and its modem, on every link measured here.
const QStringList kWire{QStringLiteral("--baud"), QString::number(kBaud)};

// For example, Option("--latency", 20) gives {"--latency", "20"}.
QStringList Option(const char* name, int value) {
    return {QString::fromLatin1(name), QString::number(value)};
}

// A field is set only when its section ran and its panel was ready or connected, so PrintTargets
// can tell a skipped measurement from a failed one.
struct Summary {
    std::optional<Figure> ptyRead, ptyWrite, splitRead, splitWrite, tcpRead, splitReadDelayedAck;
    std::optional<Figure> cleanRead, lossyRead, deadRead;
    std::optional<Figure> fullWrite, deltaWrite;
    std::optional<Figure> steadyRead, stalledRead, steadyWrite, stalledWrite;
    std::optional<std::string> memoryComparison;
};

// The pseudo-terminal read and write are the base for the split ratios. Each TCP variant runs
// against its own simulator, so the options of one do not carry into another.
void MeasureSplit(BenchHost& host, const QString& sim, const QTemporaryDir& dir, Summary& out) {
    std::printf(
        "\nsplit answers: the panel at %d baud; over TCP every answer in 2 or 3 pieces "
        "(--split) behind Nagle's algorithm\n",
        kBaud);
    {
        PtyPanel pty(host, sim, dir.filePath(QStringLiteral("pty")), kWire);
        if (pty.ready()) {
            Row("full read, pseudo-terminal", *(out.ptyRead = ReadAll(pty.link())));
            Row("full write, pseudo-terminal",
                *(out.ptyWrite = WriteAll(pty.link(), config::ConfigDocument{})));
        }
    }
    {
        TcpPanel tcp(host, sim, QStringList{QStringLiteral("--split")} + kWire);
        if (tcp.connected())
            Row("full read, TCP --split", *(out.splitRead = ReadAll(tcp.link())));
        // The read does not stop the server, so this call mainly confirms that the panel is still
        // connected before the write.
        if (tcp.connected()) {
            Row("full write, TCP --split",
                *(out.splitWrite = WriteAll(tcp.link(), config::ConfigDocument{})));
        }
    }
    {
        TcpPanel tcp(host, sim, kWire);
        if (tcp.connected())
            Row("full read, TCP without --split", *(out.tcpRead = ReadAll(tcp.link())));
    }
    {
        TcpPanel tcp(host, sim, QStringList{QStringLiteral("--split")} + kWire, false);
        if (tcp.connected()) {
            Row("full read, TCP --split, delayed acknowledgement",
                *(out.splitReadDelayedAck = ReadAll(tcp.link())));
        }
    }
}

void MeasureLost(BenchHost& host, const QString& sim, Summary& out) {
    const QStringList link = Option("--latency", kLossyLatencyMs) + kWire;
    std::printf("\nlost answers: TCP, %d ms before each answer, %d baud\n", kLossyLatencyMs, kBaud);
    {
        TcpPanel tcp(host, sim, link);
        if (tcp.connected())
            Row("full read, every answer", *(out.cleanRead = ReadAll(tcp.link())));
    }
    {
        TcpPanel tcp(host, sim, link + Option("--drop-every", kDropEvery));
        if (tcp.connected()) {
            Row("full read, one answer in 25 lost", *(out.lossyRead = ReadAll(tcp.link())));
        }
    }
    {
        // The panel answers the login and the first frames, then goes silent.
        TcpPanel tcp(host, sim, link + Option("--stop-acking-at", kDeadAtFrame));
        if (tcp.connected()) {
            // Only this read gets a deadline, and it is cleared right after so later sections run
            // unbounded.
            host.prepare(false, kGiveUpAfter);
            out.deadRead = ReadAll(tcp.link());
            host.prepare(false, std::nullopt);
            char what[64];
            std::snprintf(what, sizeof what, "dead panel (silent from frame %d), failure after",
                          kDeadAtFrame);
            // A time at or beyond kGiveUpAfter means the deadline in BenchHost ended the read, not
            // the link's own time-outs.
            std::printf("  %-48s %8.3f s%s\n", what, out.deadRead->seconds,
                        out.deadRead->seconds >= duration<double>(kGiveUpAfter).count()
                            ? "   (stopped by the bench)"
                            : "");
            if (out.deadRead->ok)
                std::printf("  (the read of a dead panel reported success)\n");
            std::fflush(stdout);
        }
    }
}

// Each stalled run gets a fresh simulator, so the single stall at kStallAtFrame falls inside that
// one operation.
void MeasureStall(BenchHost& host, const QString& sim, Summary& out) {
    const QStringList link = Option("--latency", kLossyLatencyMs) + kWire;
    const QStringList stall = Option("--stall-at", kStallAtFrame) + Option("--stall-ms", kStallMs);
    std::printf(
        "\na stall: TCP, %d ms before each answer, %d baud; once, at frame %d, everything is "
        "held for %d ms and every copy received meanwhile is answered after it\n",
        kLossyLatencyMs, kBaud, kStallAtFrame, kStallMs);
    {
        TcpPanel tcp(host, sim, link);
        if (tcp.connected())
            Row("full read, steady link", *(out.steadyRead = ReadAll(tcp.link())));
        if (tcp.connected()) {
            Row("full write, steady link",
                *(out.steadyWrite = WriteAll(tcp.link(), config::ConfigDocument{})));
        }
    }
    {
        TcpPanel tcp(host, sim, link + stall);
        if (tcp.connected())
            Row("full read, one 4 s stall", *(out.stalledRead = ReadAll(tcp.link())));
    }
    {
        TcpPanel tcp(host, sim, link + stall);
        if (tcp.connected()) {
            Row("full write, one 4 s stall",
                *(out.stalledWrite = WriteAll(tcp.link(), config::ConfigDocument{})));
        }
    }
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How two memory images differ outside the date stamp and the author.
std::string CompareMemory(QByteArray a, QByteArray b) {
    // An empty first image counts as missing even if the second is also empty.
    if (a.isEmpty() || a.size() != b.size())
        return "memory files missing or of different sizes";
    // The images are copies taken by value, so zeroing the stamp regions leaves the callers' data
    // unchanged.
    for (auto* image : {&a, &b}) {
        test::ForEachWriteStamp([image](std::uint16_t address, int size) {
            image->replace(address, size, QByteArray(size, '\0'));
        });
    }
    int differing = 0;
    int first = -1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            ++differing;
            if (first < 0)
                first = static_cast<int>(i);
        }
    }
    if (differing == 0)
        return "same";
    char text[96];
    // For example, "3 bytes differ, the first at 0x0123".
    std::snprintf(text, sizeof text, "%d bytes differ, the first at 0x%04X", differing, first);
    return text;
}

// Prepares one base memory over the quick pseudo-terminal and copies it. Both TCP simulators then
// start from identical memory, so their images after the delta write and after the full write can
// be compared byte for byte.
void MeasureDelta(BenchHost& host, const QString& sim, const QTemporaryDir& dir, Summary& out) {
    std::printf("\none zone renamed: TCP, %d ms before each answer, %d baud\n", kSlowLatencyMs,
                kBaud);
    const QString basePath = dir.filePath(QStringLiteral("base.bin"));
    const QString fullPath = dir.filePath(QStringLiteral("full.bin"));
    const QString deltaPath = dir.filePath(QStringLiteral("delta.bin"));

    // A panel in service (the demo image holds no installer password, so nothing read from it
    // could be written back) and what it holds, both where the link is quick.
    config::ConfigDocument base;
    config::PanelImage received;
    {
        PtyPanel pty(host, sim, dir.filePath(QStringLiteral("pty")),
                     QStringList{QStringLiteral("--memory"), basePath});
        if (!pty.ready() || !WriteAll(pty.link(), config::SampleConfiguration({})).ok ||
            !ReadAll(pty.link(), &base, &received).ok) {
            std::printf("  the panel could not be prepared\n");
            return;
        }
    }
    // QFile::copy does not overwrite an existing file; the fresh temporary directory keeps both
    // targets new.
    if (!QFile::copy(basePath, fullPath) || !QFile::copy(basePath, deltaPath)) {
        std::printf("  cannot copy the memory image\n");
        return;
    }
    config::ConfigDocument doc = base;
    // Fails when the entry is rejected or when zone 1 already had this name, because an unchanged
    // document would leave the delta write nothing to send.
    const std::string renamed = config::NameSlotFromEditor("Back door");
    if (!doc.SetEntry(config::ArrayId::RAM_ZONES_TEXT, 0, renamed) ||
        doc.Entry(config::ArrayId::RAM_ZONES_TEXT, 0) ==
            base.Entry(config::ArrayId::RAM_ZONES_TEXT, 0)) {
        std::printf("  zone 1 could not be renamed\n");
        return;
    }
    const QStringList slow = Option("--latency", kSlowLatencyMs) + kWire;
    {
        TcpPanel tcp(host, sim, slow + QStringList{QStringLiteral("--memory"), deltaPath});
        if (tcp.connected()) {
            // The baseline is built from what was actually read from the panel; changesFrom points
            // at this local, which outlives the WriteAll call.
            const config::PanelBaseline baseline =
                config::BaselineOf(received, config::Selection::All());
            config::WriteOptions options;
            options.changesFrom = &baseline;
            Row("write with changes-from", *(out.deltaWrite = WriteAll(tcp.link(), doc, options)));
        }
    }
    {
        const auto frames = config::BuildWritePlan(config::Selection::All()).size();
        // The frame count times 300 ms estimates the duration: 800 frames give 240 s.
        std::printf("  full write: about %d s ...\n",
                    static_cast<int>(frames) * kSlowLatencyMs / 1000);
        std::fflush(stdout);
        TcpPanel tcp(host, sim, slow + QStringList{QStringLiteral("--memory"), fullPath});
        if (tcp.connected()) {
            // Progress lines are turned on because this write runs for minutes.
            host.prepare(true, std::nullopt);
            out.fullWrite = WriteAll(tcp.link(), doc);
            host.prepare(false, std::nullopt);
            Row("full write", *out.fullWrite);
        }
    }
    // Both simulators have ended: each saved its memory before acknowledging a write.
    if (out.fullWrite && out.fullWrite->ok && out.deltaWrite && out.deltaWrite->ok) {
        // Full against delta should be "same"; base against delta shows how much the rename
        // changed.
        out.memoryComparison = CompareMemory(FileBytes(fullPath), FileBytes(deltaPath));
        const std::string changed = CompareMemory(FileBytes(basePath), FileBytes(deltaPath));
        std::printf("  memory after the two writes: %s; against the memory before: %s\n",
                    out.memoryComparison->c_str(), changed.c_str());
        std::fflush(stdout);
    }
}

// A missing figure prints FAILED in the value column, so a failed run never counts as met.
void Target(const char* what, std::optional<double> figure, const char* unit, double target) {
    if (!figure) {
        std::printf("  %-52s %10s   <= %5.1f%-2s\n", what, "FAILED", target, unit);
        return;
    }
    std::printf("  %-52s %8.2f%-2s   <= %5.1f%-2s   %s\n", what, *figure, unit, target, unit,
                *figure <= target ? "met" : "MISSED");
}

// Without a positive denominator, or when either run is missing or failed, no ratio is given
// rather than a misleading one.
std::optional<double> Ratio(const std::optional<Figure>& a, const std::optional<Figure>& b) {
    if (!a || !b || !a->ok || !b->ok || b->seconds <= 0)
        return std::nullopt;
    return a->seconds / b->seconds;
}

std::optional<double> Seconds(const std::optional<Figure>& f) {
    if (!f || !f->ok)
        return std::nullopt;
    return f->seconds;
}

// Each block prints only if its section stored a figure; a missing partner figure then shows as
// FAILED.
void PrintTargets(const Summary& s) {
    std::printf("\ntargets\n");
    if (s.splitRead) {
        Target("full read, TCP --split / pseudo-terminal", Ratio(s.splitRead, s.ptyRead), "x", 1.3);
        Target("full write, TCP --split / pseudo-terminal", Ratio(s.splitWrite, s.ptyWrite), "x",
               1.3);
        if (const auto ratio = Ratio(s.tcpRead, s.ptyRead)) {
            std::printf("  %-52s %8.2fx   (TCP's own share)\n",
                        "  the same read without --split / pty", *ratio);
        }
        if (const auto ratio = Ratio(s.splitReadDelayedAck, s.ptyRead)) {
            std::printf("  %-52s %8.2fx   (what the immediate acknowledgement saves)\n",
                        "  the same read, delayed acknowledgement / pty", *ratio);
        }
    }
    if (s.lossyRead) {
        Target("full read, 1 answer in 25 lost / every answer, 20 ms",
               Ratio(s.lossyRead, s.cleanRead), "x", 1.6);
    }
    if (s.deadRead) {
        // A dead panel must be reported as a failure: a "success" has no figure.
        Target("dead panel over TCP reported after",
               s.deadRead->ok ? std::nullopt : std::optional<double>(s.deadRead->seconds), "s", 60);
    }
    // For example, 30.5 s stalled and 25.0 s steady give 1.5 s beyond the 4 s stall.
    const auto beyondStall = [](const std::optional<Figure>& stalled,
                                const std::optional<Figure>& steady) -> std::optional<double> {
        if (!stalled || !steady || !stalled->ok || !steady->ok)
            return std::nullopt;
        return stalled->seconds - steady->seconds - kStallMs / 1000.0;
    };
    if (s.stalledRead) {
        const auto read = beyondStall(s.stalledRead, s.steadyRead);
        const auto write = beyondStall(s.stalledWrite, s.steadyWrite);
        std::printf("  %-52s %8s   (time beyond the stall itself)\n", "4 s stall, over TCP:", "");
        // -1 stands in the output when either run is missing or failed.
        std::printf("  %-52s %8.2fs   ratio %.2fx\n", "  full read", read.value_or(-1),
                    Ratio(s.stalledRead, s.steadyRead).value_or(-1));
        std::printf("  %-52s %8.2fs   ratio %.2fx\n", "  full write", write.value_or(-1),
                    Ratio(s.stalledWrite, s.steadyWrite).value_or(-1));
    }
    if (s.deltaWrite) {
        Target("one zone renamed at 300 ms, with changes-from", Seconds(s.deltaWrite), "s", 10);
        if (s.fullWrite && s.fullWrite->ok)
            std::printf("  %-52s %8.2fs\n", "  the full write of the same document",
                        s.fullWrite->seconds);
        std::printf("  %-52s %10s\n", "  memory after it = after the full write",
                    s.memoryComparison ? s.memoryComparison->c_str() : "not compared");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Drops the program name; with no names left every section runs.
    const QStringList chosen = app.arguments().mid(1);
    const auto wanted = [&chosen](const char* section) {
        return chosen.isEmpty() || chosen.contains(QLatin1String(section));
    };
    const QString sim = QStringLiteral(QUORIN_SIM_PATH);
    QTemporaryDir dir;
    BenchHost host;
    Summary summary;
    std::printf("configuration over real links against quorin-panel-sim (fast timing)\n");
    if (wanted("split"))
        MeasureSplit(host, sim, dir, summary);
    if (wanted("lost"))
        MeasureLost(host, sim, summary);
    if (wanted("stall"))
        MeasureStall(host, sim, summary);
    if (wanted("delta"))
        MeasureDelta(host, sim, dir, summary);
    PrintTargets(summary);
    if (wanted("plans"))
        bench::ComparePlans(host, sim, dir, kSlowLatencyMs, {0.3, std::nullopt, 0.3});
    return 0;
}
