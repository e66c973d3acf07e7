// Every answer belongs to its request, end to end: full reads and writes against quorin-panel-sim
// over a pseudo-terminal and over the remote programming server, through a link that stalls,
// frames the panel sends of its own, a round trip that steps up, and answers that are lost.
//
// The oracle is the panel's memory, never the operation's own word: a read's document must be
// what a clean link reads from the same memory, and after a write the panel's memory must be what
// the same write leaves on a clean link (date stamp and author aside). The operation reports
// success exactly when that holds; otherwise it fails with a message.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <random>
#include <string>

#include "../support/RecordingHost.h"
#include "../support/SimProcess.h"
#include "../support/WriteStamp.h"
#include "config/ReadConfiguration.h"
#include "config/SampleConfiguration.h"
#include "config/WriteConfiguration.h"
#include "journal/ReadJournal.h"
#include "link/LinkThread.h"
#include "monitor/ExpanderProgramming.h"
#include "sim/LoopbackTransport.h"
#include "sim/PanelMemory.h"

namespace quorin {
namespace {

using namespace std::chrono_literals;
using test::RecordingHost;
using test::SimProcess;

enum class Op { Read, Write, WriteReadBack };
enum class Via { Pty, Tcp };
enum class Fault { Stall, Unprompted, LatencyStep, Drop };

struct Row {
    const char* name;
    Op op;
    Via via;
    Fault fault;
    int stallMs = 0;
};

constexpr auto kPanelCallsIn = 20s;  // the simulator's start and its 1 s reconnect delay
constexpr int kUnpromptedEvery = 7;
constexpr int kDropEvery = 25;
constexpr int kStepLatencyMs = 150;
constexpr int kFramesAfterStep = 25;  // a step late in the operation keeps the row short

const config::WriteHead kHead{{2026, 12, 13, 15, 0, 0}, "STEP/quorin"};

// Memory whose every block differs from its neighbours, so that a block read in the place of
// another never passes for it.
sim::PanelMemory PatternedMemory(unsigned seed) {
    sim::PanelMemory memory = sim::PanelMemory::DefaultImage();
    std::mt19937 random(seed);
    std::string bytes(sim::PanelMemory::kSize, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    memory.write(0, bytes);
    return memory;
}

sim::PanelMemory WithoutWriteStamps(sim::PanelMemory memory) {
    test::ForEachWriteStamp([&memory](std::uint16_t address, int size) {
        memory.write(address, std::string(static_cast<std::size_t>(size), '\0'));
    });
    return memory;
}

struct Outcome {
    OperationStatus status = OperationStatus::Failed;
    config::ConfigDocument document;  // reads
    int frames = 0;                   // frames the panel received (clean run)
};

Outcome RunOperation(LinkSession& link, Op op) {
    Outcome out;
    if (op == Op::Read) {
        auto result = config::ReadConfiguration(link, {}, config::Selection::All());
        out.status = result.status;
        out.document = std::move(result.document);
        return out;
    }
    config::WriteOptions options;
    options.verify = op == Op::WriteReadBack;
    out.status = config::WriteConfiguration(link, config::SampleConfiguration({}),
                                            config::Selection::All(), kHead, options)
                     .status;
    return out;
}

// The same operation over a link that loses nothing, in process: what the panel must end up with
// and what a read must give.
Outcome CleanRun(sim::PanelMemory& memory, Op op) {
    RecordingHost host;
    sim::PanelSession panel({}, {}, memory);
    sim::LoopbackTransport transport(panel);
    LinkSession link(host, LinkSettings{});
    link.UseTransport(&transport);
    Outcome out = RunOperation(link, op);
    out.frames = panel.framesReceived();
    memory = panel.memory();
    return out;
}

QStringList FaultOptions(const Row& row, int frames) {
    const auto n = [](int value) { return QString::number(value); };
    switch (row.fault) {
        case Fault::Stall:
            return {"--stall-at", n(frames / 2), "--stall-ms", n(row.stallMs)};
        case Fault::Unprompted:
            return {"--unprompted-every", n(kUnpromptedEvery)};
        case Fault::LatencyStep:
            return {"--latency-ms",      "2",
                    "--latency-step-at", n(frames - kFramesAfterStep),
                    "--latency-step-ms", n(kStepLatencyMs)};
        case Fault::Drop:
            return {"--drop-every", n(kDropEvery)};
    }
    return {};
}

// The bounds a row may shorten without changing what it tests: a lost answer or a new round trip
// is waited for from a low floor, so those rows take seconds instead of a minute. Stalls keep
// every bound as the field has it.
ExchangeTiming TimingFor(const Row& row) {
    ExchangeTiming timing;
    if (row.fault == Fault::Drop || row.fault == Fault::LatencyStep) {
        timing.serialAnswerFloor = 30ms;
        timing.tcpAnswerFloor = 50ms;
    }
    return timing;
}

class StayInStep : public ::testing::TestWithParam<Row> {};

TEST_P(StayInStep, SuccessExactlyWhenThePanelsMemoryAgrees) {
    const Row& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString memoryPath = dir.filePath(QStringLiteral("panel.mem"));
    const sim::PanelMemory before = PatternedMemory(static_cast<unsigned>(row.op) + 7);
    std::string error;
    ASSERT_TRUE(before.save(memoryPath.toStdString(), error)) << error;

    sim::PanelMemory expectedMemory = before;
    const Outcome clean = CleanRun(expectedMemory, row.op);
    ASSERT_EQ(clean.status, OperationStatus::Done) << "the clean run itself failed";

    RecordingHost host;
    LinkSettings settings;
    settings.timing = TimingFor(row);
    Outcome got;
    {
        LinkThread link(host, settings);
        SimProcess panel;
        const QStringList options =
            QStringList{QStringLiteral("--memory"), memoryPath} + FaultOptions(row, clean.frames);
        const QString sim = QStringLiteral(QUORIN_SIM_PATH);
        if (row.via == Via::Pty) {
            ASSERT_TRUE(panel.startPty(sim, dir.filePath(QStringLiteral("pty")), options));
            QString openError;
            ASSERT_TRUE(link.call([&](LinkSession& s) {
                return s.OpenPort(panel.path(), &openError);
            })) << openError.toStdString();
        } else {
            const quint16 port = link.call([](LinkSession& s) {
                s.SelectTcpLink();
                QString e;
                s.server().start(QHostAddress::LocalHost, 0, Language::Ukrainian, &e);
                return s.server().listeningPort();
            });
            ASSERT_TRUE(panel.start(
                sim,
                QStringList{QStringLiteral("--connect"), QStringLiteral("127.0.0.1:%1").arg(port),
                            QStringLiteral("--reconnect")} +
                    options,
                QStringLiteral("CONNECTED")));
            ASSERT_TRUE(
                link.call([](LinkSession& s) { return s.server().waitForPanel(kPanelCallsIn); }));
        }
        got = link.call([&](LinkSession& s) { return RunOperation(s, row.op); });
        panel.stop();  // the memory file is saved before every write is acknowledged
    }

    bool agrees = false;
    if (row.op == Op::Read) {
        agrees = got.document == clean.document;
    } else {
        const auto after = sim::PanelMemory::Load(memoryPath.toStdString(), error);
        ASSERT_TRUE(after.has_value()) << error;
        agrees = WithoutWriteStamps(*after) == WithoutWriteStamps(expectedMemory);
    }
    const bool succeeded = got.status == OperationStatus::Done;
    std::printf("[ row      ] %-44s %-9s memory %s\n", row.name, succeeded ? "success" : "failed",
                agrees ? "agrees" : "differs");
    EXPECT_EQ(succeeded, agrees) << (succeeded ? "success with data other than the panel's"
                                               : "failure although the panel agrees");
    if (!succeeded) {
        EXPECT_FALSE(host.messages.empty()) << "a failure without a message";
    }
}

// Slow rows are few: the 12 s stall runs once per operation kind that matters most, over the link
// it happens on (GPRS); the round-trip step as well.
const Row kRows[] = {
    {"TcpReadStall500ms", Op::Read, Via::Tcp, Fault::Stall, 500},
    {"TcpWriteStall500ms", Op::Write, Via::Tcp, Fault::Stall, 500},
    {"TcpWriteReadBackStall500ms", Op::WriteReadBack, Via::Tcp, Fault::Stall, 500},
    {"TcpReadStall4s", Op::Read, Via::Tcp, Fault::Stall, 4000},
    {"TcpWriteStall4s", Op::Write, Via::Tcp, Fault::Stall, 4000},
    {"TcpWriteReadBackStall4s", Op::WriteReadBack, Via::Tcp, Fault::Stall, 4000},
    {"TcpReadStall12s", Op::Read, Via::Tcp, Fault::Stall, 12000},
    {"TcpWriteReadBackStall12s", Op::WriteReadBack, Via::Tcp, Fault::Stall, 12000},
    {"TcpReadUnprompted", Op::Read, Via::Tcp, Fault::Unprompted},
    {"TcpWriteReadBackUnprompted", Op::WriteReadBack, Via::Tcp, Fault::Unprompted},
    {"TcpReadLatencyStep", Op::Read, Via::Tcp, Fault::LatencyStep},
    {"TcpWriteReadBackLatencyStep", Op::WriteReadBack, Via::Tcp, Fault::LatencyStep},
    {"TcpReadDrop", Op::Read, Via::Tcp, Fault::Drop},
    {"TcpWriteReadBackDrop", Op::WriteReadBack, Via::Tcp, Fault::Drop},
    {"PtyReadStall500ms", Op::Read, Via::Pty, Fault::Stall, 500},
    {"PtyWriteStall500ms", Op::Write, Via::Pty, Fault::Stall, 500},
    {"PtyWriteReadBackStall500ms", Op::WriteReadBack, Via::Pty, Fault::Stall, 500},
    {"PtyReadStall4s", Op::Read, Via::Pty, Fault::Stall, 4000},
    {"PtyWriteStall4s", Op::Write, Via::Pty, Fault::Stall, 4000},
    {"PtyWriteReadBackStall4s", Op::WriteReadBack, Via::Pty, Fault::Stall, 4000},
    {"PtyReadStall12s", Op::Read, Via::Pty, Fault::Stall, 12000},
    {"PtyReadUnprompted", Op::Read, Via::Pty, Fault::Unprompted},
    {"PtyWriteReadBackUnprompted", Op::WriteReadBack, Via::Pty, Fault::Unprompted},
    {"PtyReadDrop", Op::Read, Via::Pty, Fault::Drop},
    {"PtyWriteReadBackDrop", Op::WriteReadBack, Via::Pty, Fault::Drop},
};

INSTANTIATE_TEST_SUITE_P(Links, StayInStep, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.name); });

// Sequences of operations in one connection: the exchange's ledger outlives an operation, so an
// operation that failed or was stopped, an answer sent twice, a stall that lasts into the next
// operation or a panel that hangs must never make a later operation take another request's
// answer. The oracle per operation: it reports success exactly when its data is the panel's, and
// whatever it received (also when it failed) is the panel's.

enum class SeqOp { Read, Journal, Write, ModuleRead };

struct SeqStep {
    SeqOp op;
    int stopAtRequest = 0;     // the installer presses Esc as this request (counted from 1) goes
    bool mustSucceed = false;  // the link has recovered by now: the operation must succeed
};

struct SeqRow {
    const char* name;
    Via via;
    QStringList faults;
    std::vector<SeqStep> steps;
    int journalEvents = 0;
    bool module = false;
    // The first operation must have failed within this long (a hung panel); 0: no bound checked.
    std::chrono::seconds failWithin{0};
    // A second panel calls while the first has vanished; the last step must reach it.
    bool redial = false;
};

struct SeqOutcome {
    OperationStatus status = OperationStatus::Failed;
    config::ConfigDocument document;
    config::PanelImage received;
    std::vector<JournalRawRecord> records;
    std::optional<std::uint8_t> optionByte;
    std::string address;
};

SeqOutcome RunSeqOp(LinkSession& link, SeqOp op) {
    SeqOutcome out;
    switch (op) {
        case SeqOp::Read: {
            auto r = config::ReadConfiguration(link, {}, config::Selection::All());
            out.status = r.status;
            out.document = std::move(r.document);
            out.received = std::move(r.received);
            break;
        }
        case SeqOp::Journal: {
            auto r = ReadJournal(link, JournalFilter{});
            out.status = r.status;
            out.records = std::move(r.records);
            break;
        }
        case SeqOp::Write:
            out.status = RunOperation(link, Op::Write).status;
            break;
        case SeqOp::ModuleRead: {
            auto r = ReadExpanderModule(link);
            out.status = r.status;
            out.optionByte = r.optionByte;
            out.address = r.address;
            break;
        }
    }
    return out;
}

sim::PanelOptions PanelFor(const SeqRow& row) {
    sim::PanelOptions panel;
    panel.journalEvents = row.journalEvents;
    panel.module = row.module;
    return panel;
}

bool IsPrefix(const std::vector<JournalRawRecord>& part, const std::vector<JournalRawRecord>& all) {
    if (part.size() > all.size())
        return false;
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (part[i].address != all[i].address || part[i].hex != all[i].hex)
            return false;
    }
    return true;
}

// Whether every byte the operation received is what the panel's memory holds there.
bool ReceivedIsThePanels(const config::PanelImage& received, const sim::PanelMemory& memory) {
    for (const auto& run : received.Runs()) {
        if (memory.read(run.address, run.bytes.size()) != run.bytes)
            return false;
    }
    return true;
}

class Sequences : public ::testing::TestWithParam<SeqRow> {};

TEST_P(Sequences, EachOperationSucceedsExactlyWhenItsDataIsThePanels) {
    const SeqRow& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString memoryPath = dir.filePath(QStringLiteral("panel.mem"));
    const sim::PanelMemory before = PatternedMemory(29);
    std::string error;
    ASSERT_TRUE(before.save(memoryPath.toStdString(), error)) << error;

    // What each operation must give, from a clean link to the same panel.
    std::vector<SeqOutcome> clean;
    sim::PanelMemory expectedMemory = before;
    {
        RecordingHost host;
        sim::PanelSession panel(PanelFor(row), {}, before);
        sim::LoopbackTransport transport(panel);
        LinkSession link(host, LinkSettings{});
        link.UseTransport(&transport);
        for (const SeqStep& step : row.steps) {
            clean.push_back(RunSeqOp(link, step.op));
            ASSERT_EQ(clean.back().status, OperationStatus::Done) << "the clean run failed";
        }
        expectedMemory = panel.memory();
    }

    RecordingHost host;
    std::vector<SeqOutcome> got;
    std::vector<std::chrono::steady_clock::duration> took;
    sim::PanelMemory panelMemory = before;
    {
        LinkThread link(host, LinkSettings{});
        SimProcess panel;
        QProcess redialler;  // the vanished panel calling again
        QStringList options = QStringList{QStringLiteral("--memory"), memoryPath} + row.faults;
        if (row.journalEvents > 0)
            options << QStringLiteral("--journal") << QString::number(row.journalEvents);
        if (row.module)
            options << QStringLiteral("--module");
        const QString sim = QStringLiteral(QUORIN_SIM_PATH);
        quint16 port = 0;
        if (row.via == Via::Pty) {
            ASSERT_TRUE(panel.startPty(sim, dir.filePath(QStringLiteral("pty")), options));
            QString openError;
            ASSERT_TRUE(link.call([&](LinkSession& s) {
                return s.OpenPort(panel.path(), &openError);
            })) << openError.toStdString();
        } else {
            port = link.call([](LinkSession& s) {
                s.SelectTcpLink();
                QString e;
                s.server().start(QHostAddress::LocalHost, 0, Language::Ukrainian, &e);
                return s.server().listeningPort();
            });
            const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
            QStringList connect{QStringLiteral("--connect"), address};
            if (!row.redial)
                connect << QStringLiteral("--reconnect");
            ASSERT_TRUE(panel.start(sim, connect + options, QStringLiteral("CONNECTED")));
            ASSERT_TRUE(
                link.call([](LinkSession& s) { return s.server().waitForPanel(kPanelCallsIn); }));
            if (row.redial) {
                // The same panel calls again from a new connection while the server still holds
                // its old one: refused until that one is dropped, it tries every second.
                redialler.start(
                    sim, {QStringLiteral("--connect"), address, QStringLiteral("--reconnect"),
                          QStringLiteral("--memory"), memoryPath});
                ASSERT_TRUE(redialler.waitForStarted(10000));
            }
        }
        std::optional<std::chrono::steady_clock::duration> redialServedAfter;
        const auto sequenceStart = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            const SeqStep& step = row.steps[i];
            if (row.redial && i + 1 == row.steps.size()) {
                const auto deadline = std::chrono::steady_clock::now() + kPanelCallsIn;
                while (!redialServedAfter && std::chrono::steady_clock::now() < deadline) {
                    if (redialler.waitForReadyRead(200) &&
                        redialler.readAll().contains("CONNECTED"))
                        redialServedAfter = std::chrono::steady_clock::now() - sequenceStart;
                }
                ASSERT_TRUE(redialServedAfter.has_value()) << "the redial was never served";
                EXPECT_LT(*redialServedAfter, std::chrono::seconds(40));
                ASSERT_TRUE(link.call(
                    [](LinkSession& s) { return s.server().waitForPanel(kPanelCallsIn); }));
                std::printf("[ redial   ] served %.1f s after the vanished panel's read began\n",
                            std::chrono::duration<double>(*redialServedAfter).count());
            }
            const auto start = std::chrono::steady_clock::now();
            got.push_back(link.call([&](LinkSession& s) {
                int requests = 0;
                if (step.stopAtRequest > 0) {
                    s.exchange().setTrace([&](char direction, std::string_view) {
                        if (direction == '>' && ++requests == step.stopAtRequest)
                            host.stop = true;
                    });
                }
                SeqOutcome out = RunSeqOp(s, step.op);
                s.exchange().setTrace({});
                return out;
            }));
            took.push_back(std::chrono::steady_clock::now() - start);
        }
        panel.stop();
        if (redialler.state() != QProcess::NotRunning) {
            redialler.terminate();
            if (!redialler.waitForFinished(3000)) {
                redialler.kill();
                redialler.waitForFinished(3000);
            }
        }
        const auto after = sim::PanelMemory::Load(memoryPath.toStdString(), error);
        ASSERT_TRUE(after.has_value()) << error;
        panelMemory = *after;
    }

    for (std::size_t i = 0; i < row.steps.size(); ++i) {
        const SeqStep& step = row.steps[i];
        const SeqOutcome& g = got[i];
        const SeqOutcome& c = clean[i];
        bool agrees = false;
        bool nothingWrong = true;
        switch (step.op) {
            case SeqOp::Read:
                agrees = g.document == c.document;
                nothingWrong = ReceivedIsThePanels(g.received, before);
                break;
            case SeqOp::Journal:
                agrees = g.records.size() == c.records.size() && IsPrefix(g.records, c.records);
                nothingWrong = IsPrefix(g.records, c.records);
                break;
            case SeqOp::Write:
                agrees = WithoutWriteStamps(panelMemory) == WithoutWriteStamps(expectedMemory);
                break;
            case SeqOp::ModuleRead:
                agrees = g.optionByte == c.optionByte && g.address == c.address;
                nothingWrong = !g.optionByte || g.optionByte == c.optionByte;
                break;
        }
        const bool succeeded = g.status == OperationStatus::Done;
        const double seconds = std::chrono::duration<double>(took[i]).count();
        std::printf("[ step     ] %-36s %zu %-9s %-7s %6.1f s\n", row.name, i + 1,
                    succeeded ? "success" : "failed", agrees ? "agrees" : "differs", seconds);
        EXPECT_EQ(succeeded, agrees) << row.name << " step " << i + 1
                                     << (succeeded ? ": success with data other than the panel's"
                                                   : ": failure although the data agrees");
        EXPECT_TRUE(nothingWrong) << row.name << " step " << i + 1 << ": decoded another's data";
        if (step.mustSucceed) {
            EXPECT_TRUE(succeeded) << row.name << " step " << i + 1;
        }
    }
    if (row.failWithin.count() > 0) {
        EXPECT_NE(got.front().status, OperationStatus::Done) << row.name;
        EXPECT_LT(took.front(), row.failWithin) << row.name;
    }
}

QStringList Faults(std::initializer_list<const char*> words) {
    QStringList list;
    for (const char* w : words)
        list << QString::fromLatin1(w);
    return list;
}

// A 9 s stall on the login: over a serial line the login goes out some 35 times, over TCP twice;
// the reads after it are stopped as their first block goes out, the last must read the panel as
// it is. A stall that begins as the first operation is stopped lasts into the next one.
const SeqRow kSequenceRows[] = {
    {"LoginStallFailedReadsThenRead",
     Via::Tcp,
     Faults({"--stall-at", "1", "--stall-ms", "9000"}),
     {{SeqOp::Read, 2}, {SeqOp::Read, 3}, {SeqOp::Read, 0, true}}},
    {"LoginStallFailedReadsThenRead",
     Via::Pty,
     Faults({"--stall-at", "1", "--stall-ms", "9000"}),
     {{SeqOp::Read, 2}, {SeqOp::Read, 3}, {SeqOp::Read, 0, true}}},
    {"StallSpansTwoOperations",
     Via::Tcp,
     Faults({"--stall-at", "3", "--stall-ms", "9000"}),
     {{SeqOp::Read, 3}, {SeqOp::Read, 0, true}}},
    {"StallSpansTwoOperations",
     Via::Pty,
     Faults({"--stall-at", "3", "--stall-ms", "9000"}),
     {{SeqOp::Read, 3}, {SeqOp::Read, 0, true}}},
    {"StoppedJournalThenJournal",
     Via::Tcp,
     Faults({"--duplicate-every", "97"}),
     {{SeqOp::Journal, 30}, {SeqOp::Journal, 0, true}},
     300},
    {"StoppedJournalThenJournal",
     Via::Pty,
     Faults({"--duplicate-every", "97"}),
     {{SeqOp::Journal, 30}, {SeqOp::Journal, 0, true}},
     300},
    {"StoppedReadThenFullWrite", Via::Tcp, {}, {{SeqOp::Read, 40}, {SeqOp::Write, 0, true}}},
    {"StoppedReadThenFullWrite", Via::Pty, {}, {{SeqOp::Read, 40}, {SeqOp::Write, 0, true}}},
    {"DuplicatedAnswers",
     Via::Tcp,
     Faults({"--duplicate-every", "5"}),
     {{SeqOp::Read, 0, true}, {SeqOp::Read, 0, true}}},
    {"DuplicatedAnswers",
     Via::Pty,
     Faults({"--duplicate-every", "5"}),
     {{SeqOp::Read, 0, true}, {SeqOp::Read, 0, true}}},
    {"ModuleReadsAfterA12sStall",
     Via::Tcp,
     Faults({"--stall-at", "3", "--stall-ms", "12000"}),
     {{SeqOp::ModuleRead}, {SeqOp::ModuleRead, 0, true}},
     0,
     true},
    {"ModuleReadsAfterA12sStall",
     Via::Pty,
     Faults({"--stall-at", "3", "--stall-ms", "12000"}),
     {{SeqOp::ModuleRead}, {SeqOp::ModuleRead, 0, true}},
     0,
     true},
    {"HungPanelThatChatters",
     Via::Tcp,
     Faults({"--hang-at", "20", "--chatter-ms", "300"}),
     {{SeqOp::Read}},
     0,
     false,
     std::chrono::seconds(60)},
    {"HungPanelThatChatters",
     Via::Pty,
     Faults({"--hang-at", "20", "--chatter-ms", "300"}),
     {{SeqOp::Read}},
     0,
     false,
     std::chrono::seconds(15)},
    {"VanishedPeerRedialIsServed",
     Via::Tcp,
     Faults({"--hang-at", "20"}),
     {{SeqOp::Read}, {SeqOp::Read, 0, true}},
     0,
     false,
     std::chrono::seconds(60),
     true},
};

INSTANTIATE_TEST_SUITE_P(Links, Sequences, ::testing::ValuesIn(kSequenceRows), [](const auto& p) {
    return std::string(p.param.name) + (p.param.via == Via::Tcp ? "Tcp" : "Pty");
});

}  // namespace
}  // namespace quorin
