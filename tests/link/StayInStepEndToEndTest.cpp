// Every answer belongs to its request, end to end: full reads and writes against quorin-panel-sim
// over a pseudo-terminal and over the remote programming server, through a link that stalls,
// frames the panel sends of its own, a round trip that steps up, and answers that are lost.
//
// The oracle is the panel's memory, never the operation's own word: a read's document must be
// what a clean link reads from the same memory, and after a write the panel's memory must be what
// the same write leaves on a clean link (date stamp and author aside). The operation reports
// success exactly when that holds; otherwise it fails with a message.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <string>

#include "../support/RecordingHost.h"
#include "../support/SimProcess.h"
#include "../support/WriteStamp.h"
#include "config/ReadConfiguration.h"
#include "config/SampleConfiguration.h"
#include "config/WriteConfiguration.h"
#include "link/LinkThread.h"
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

}  // namespace
}  // namespace quorin
