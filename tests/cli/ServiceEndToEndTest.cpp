// The journal, monitor, keypad, service and expander commands of the quorin tool against the
// virtual panel as a separate process, over a real pseudo-terminal (and the remote programming
// server for the expander board). What reached the panel is read back from its transcript.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include "../support/CliProcess.h"
#include "../support/SimProcess.h"
#include "link/FrameCodec.h"

namespace {

using quorin::BuildFrame;
using quorin::test::CliRun;
using quorin::test::SimProcess;

// Bounds the wait for a CLI that the TCP test starts directly through QProcess, where RunProgram
// is not used.
constexpr int kRunTimeoutMs = quorin::test::kCliRunTimeoutMs;

CliRun Quorin(const QStringList& args) {
    // The voltage's decimal separator follows the system's locale.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Under the C locale the decimal point is a dot, so the snapshot's "Uin=13.6V" compares
    // exactly.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH), args, env);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A panel on a pseudo-terminal with a transcript of every frame it received.
struct Panel : ::testing::Test {
    // Stops any earlier simulator and deletes the old transcript, so received() sees only frames
    // from this run. An ASSERT failure here only returns from start, and the calling test carries
    // on.
    void start(const QStringList& extra = {}) {
        panel.stop();
        QFile::remove(transcript());
        ASSERT_TRUE(
            panel.startPty(QStringLiteral(QUORIN_SIM_PATH), dir.filePath(QStringLiteral("panel")),
                           QStringList{QStringLiteral("--transcript"), transcript()} + extra));
    }
    QString transcript() const { return dir.filePath(QStringLiteral("t.jsonl")); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Every command is aimed at this fixture's pseudo-terminal by putting --port in front of the
    // arguments.
    CliRun run(const QStringList& args) {
        return Quorin(QStringList{QStringLiteral("--port"), panel.path()} + args);
    }
    // The frames the panel received.
    QStringList received() const {
        // A missing transcript or a blank line parses to an empty object, whose "dir" is not "rx",
        // so it adds no frame. Frames the panel sent are skipped in the same way.
        QStringList frames;
        for (const QByteArray& line : ReadAll(transcript()).split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value(QStringLiteral("dir")).toString() == QStringLiteral("rx"))
                frames << o.value(QStringLiteral("frame")).toString();
        }
        return frames;
    }
    // Expected frames are built with the codec's own BuildFrame, so the tests compare full wire
    // frames without spelling out their framing.
    static QString Frame(const char* payload) {
        return QString::fromStdString(BuildFrame(payload));
    }
    // If the command fails, stdout does not parse and the empty object that comes back makes every
    // later field check fail as well.
    QJsonObject snapshot() {
        const CliRun r = run({"monitor", "--once", "--json"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    QTemporaryDir dir;
    SimProcess panel;
};

TEST_F(Panel, JournalIntoAFileCsvAndJson) {
    // The simulator is seeded with 30 journal records.
    start({"--journal", "30"});
    // The journal's own exchanges, without the site book's look at the panel's header, one
    // record a read as the classic timing walks the ring.
    const CliRun r = run({"--no-book", "--timing", "classic", "-y", "journal", "-o", file("j.zlg"),
                          "--csv", file("j.csv"), "--json", file("j.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Журнал прочитано успішно")));
    // All three outputs go to files, so nothing is printed to stdout.
    EXPECT_TRUE(r.out.isEmpty());

    const QJsonArray rows = QJsonDocument::fromJson(ReadAll(file("j.json"))).array();
    // Rows come newest first: row 0 has number "1" and row 29 is the oldest record.
    ASSERT_EQ(rows.size(), 30);
    const QJsonObject newest = rows[0].toObject();
    EXPECT_EQ(newest.value("number").toString(), "1");
    EXPECT_EQ(newest.value("event").toString(), QString::fromUtf8("1130 - Тривога в зоні"));
    EXPECT_EQ(newest.value("object").toString(), "1234");
    EXPECT_EQ(newest.value("zoneUser").toString(), "003");
    EXPECT_EQ(rows[29].toObject().value("dateTime").toString(), "01.03.25  08:00:00");

    const QList<QByteArray> csv = ReadAll(file("j.csv")).split('\n');
    // UTF-8 with its byte-order mark, so spreadsheets read the Cyrillic right.
    EXPECT_TRUE(csv[0].startsWith(QByteArray("\xEF\xBB\xBF№,")));
    EXPECT_TRUE(csv[1].startsWith("1,")) << csv[1].toStdString();

    // The .zlg file converts to the same JSON.
    ASSERT_EQ(Quorin({"journal", "convert", file("j.zlg"), "--json", file("c.json")}).exitCode, 0);
    // The converted file must match the file the read wrote, byte for byte.
    EXPECT_EQ(ReadAll(file("c.json")), ReadAll(file("j.json")));

    // A pointer read and 31 record reads: the 31st (0x7EF0, past the wrap) is empty.
    const QStringList frames = received();
    // 32 frames are 1 pointer read plus 31 record reads; one more read than the 30 records, ending
    // at the empty one.
    ASSERT_EQ(frames.size(), 32);
    EXPECT_EQ(frames[0], Frame("000A020001"));
    EXPECT_EQ(frames[1], Frame("000A1040D0"));
    EXPECT_EQ(frames[30], Frame("000A103F00"));
    EXPECT_EQ(frames[31], Frame("000A107EF0"));
}

TEST_F(Panel, JournalWithHiddenCategoriesPrintsRowsWithGaps) {
    start({"--journal", "30"});
    // Category 4 is left out of the list.
    const CliRun r = run({"-y", "journal", "--categories", "1,2,3,5,6"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split('\n');
    // The newest of the demo history: 1130, then 3401 (category 4, hidden), then 1628.
    ASSERT_GE(lines.size(), 2);
    // Rows keep their journal numbers, so the hidden record leaves a jump from 1 to 3 where it
    // would have been.
    EXPECT_TRUE(lines[0].startsWith("1\t")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("3\t")) << lines[1].toStdString();
    // The second character of the fourth tab-separated field is where the hidden category's digit
    // would appear.
    for (const QString& line : lines)
        EXPECT_FALSE(line.section('\t', 3, 3).mid(1, 1) == "4") << line.toStdString();
}

TEST_F(Panel, JournalRefusesAPointerOutsideTheRing) {
    // Exit code 1, no output file, and only the pointer read reached the panel: the journal stops
    // as soon as the pointer is refused.
    start();  // no journal: the pointer reads 0000
    const CliRun r = run({"-y", "journal", "-o", file("j.zlg")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Неприпустимий покажчик журналу: 0000")))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("j.zlg")));
    EXPECT_EQ(received().size(), 1);
}

TEST_F(Panel, JournalWithoutConfirmationReadsNothing) {
    start({"--journal", "5"});
    // Without -y the command exits with 4 before opening the link, so the transcript holds no
    // frame.
    EXPECT_EQ(run({"journal"}).exitCode, 4);
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(Panel, MonitorSnapshotAndKeys) {
    start();
    QJsonObject s = snapshot();
    EXPECT_EQ(s.value("device").toString(), "Device: QUORIN-64, BootLoader: 25.06.05");
    EXPECT_EQ(s.value("voltage").toString(), "Uin=13.6V");
    EXPECT_EQ(s.value("battery").toString(), "BAT=90%");
    EXPECT_EQ(s.value("groups").toArray()[0].toString(), "1 - DisArm");
    // One entry for each of the 64 zones.
    EXPECT_EQ(s.value("zones").toArray().size(), 64);
    EXPECT_EQ(s.value("zones").toArray()[0].toString(), "01 - DisArm (118/0)");
    EXPECT_EQ(s.value("faults").toArray().size(), 12);

    // Typing the code arms group 1; the frame checks show each key reaching the panel once and in
    // the order typed.
    const CliRun keys = run({"key", "1", "2", "3", "4", "#"});
    ASSERT_EQ(keys.exitCode, 0) << keys.err.toStdString();
    const QStringList frames = received();
    EXPECT_EQ(frames.count(Frame("000E0201")), 1);
    EXPECT_EQ(frames.count(Frame("000E020A")), 1);
    EXPECT_LT(frames.indexOf(Frame("000E0204")), frames.indexOf(Frame("000E020A")));

    s = snapshot();
    EXPECT_EQ(s.value("groups").toArray()[0].toString(), "1 - Arm");
    // Index 6 is the seventh output, which the code switches on.
    EXPECT_TRUE(s.value("outputs").toArray()[6].toObject().value("on").toBool());
    EXPECT_EQ(s.value("zones").toArray()[0].toString(), "01 - Arm (118/0)");

    // Plain text: one label a line.
    const CliRun text = run({"monitor", "--once"});
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains(QString::fromUtf8("Вибрана SIM: 1\n")));
    EXPECT_TRUE(text.out.contains("08 - Tamp.Keyb: norm\n"));
}

TEST_F(Panel, ClockZoneResistanceAndDetectors) {
    start();
    // Every service command here carries -y, because without it the command exits with 4 (see
    // ServiceCommandsNeedAConfirmation).
    ASSERT_EQ(run({"-y", "clock", "--at", "2025-03-02 14:07:31"}).exitCode, 0);
    ASSERT_EQ(run({"-y", "zone-resistance", "--zone", "12", "--value", "5.6k"}).exitCode, 0);
    ASSERT_EQ(run({"-y", "zone-resistance", "--zone", "all", "--value", "actual"}).exitCode, 0);
    // The refused delete exits with 2 before any frame is sent, so it is missing from the expected
    // command list below.
    const CliRun refused = run({"-y", "detector", "delete", "00007A3C91E5"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("Некоректний ID: 00007A3C91E5!")) << refused.err.toStdString();
    ASSERT_EQ(run({"-y", "detector", "delete", "4F2A19000001"}).exitCode, 0);
    ASSERT_EQ(run({"-y", "detector", "params", "--id", "4F2A19", "--type", "combi", "--sensitivity",
                   "10", "--mode24", "0"})
                  .exitCode,
              0);
    ASSERT_EQ(run({"-y", "detector", "add"}).exitCode, 0);
    const CliRun all = run({"-y", "detector", "delete-all"});
    ASSERT_EQ(all.exitCode, 0);
    EXPECT_TRUE(all.err.contains(QString::fromUtf8("Сповіщувачі видалено!")));

    // Deleting and adding detectors change the wireless records: each is followed by the read
    // and the new value of the panel's last-write date.
    QStringList commands;
    int marks = 0;
    // The repeated record read is dropped and the last-write date frames are only counted, which
    // leaves the ordered list of the commands themselves.
    for (const QString& frame : received()) {
        if (frame == Frame("000A062000"))
            continue;
        if (frame.startsWith(QStringLiteral("p000B2000"))) {
            ++marks;
            continue;
        }
        commands << frame;
    }
    EXPECT_EQ(commands, (QStringList{Frame("004F02032514073140"), Frame("003E0C6D"),
                                     Frame("003E0000"), Frame("004E024F2A19000001"),
                                     Frame("004E044F2A191400"), Frame("004E03"), Frame("004E01")}));
    // Three marks: one each for the single delete, the add, and delete-all; the clock, resistance
    // and params commands write none.
    EXPECT_EQ(marks, 3);
    // The references are kept in the zone records (the last "all" wins over zone 12's value),
    // and the monitor shows them.
    EXPECT_EQ(run({"mem", "read", "040F", "01"}).out.trimmed(), "76");
    EXPECT_EQ(run({"mem", "read", "04BF", "01"}).out.trimmed(), "00");
    EXPECT_EQ(snapshot().value("zones").toArray()[0].toString(), "01 - DisArm (118/118)");
}

TEST_F(Panel, ServiceCommandsNeedAConfirmation) {
    start();
    // Four different commands, each refused with exit code 4 without -y; across all of them the
    // panel receives nothing.
    for (const QStringList& args : {QStringList{"clock"}, QStringList{"detector", "delete-all"},
                                    QStringList{"zone-resistance", "--zone", "1", "--value", "1k"},
                                    QStringList{"module", "read", "--expander", "1"}}) {
        EXPECT_EQ(run(args).exitCode, 4) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(Panel, ExpanderBoardWriteAndRead) {
    // --module makes the simulator answer as an expander board and not as a panel.
    start({"--module"});
    const CliRun w = run({"-y", "module", "write", "--expander", "3", "--options", "07"});
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    EXPECT_TRUE(w.err.contains(QString::fromUtf8("Для плати XRF-6 встановлено адресу - 3")));
    const CliRun r = run({"-y", "module", "read", "--expander", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Expander 3 options: 07\nAddress: 3\n");
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Прочитано успішно, фактична адреса - 3")));
    const QStringList frames = received();
    // The write's 6 frames come before the read's 5, so indexes 1, 4 and 5 fall within the write.
    ASSERT_EQ(frames.size(), 6 + 5);
    EXPECT_EQ(frames[1], Frame("0002002903"));
    EXPECT_EQ(frames[4], Frame("0002000303"));
    EXPECT_EQ(frames[5], Frame("0008"));
}

TEST_F(Panel, APanelIsNoExpanderBoard) {
    start();
    // A real panel fails the first check: exit code 1 after a single frame.
    const CliRun r = run({"-y", "module", "read", "--expander", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Не та версія! Обновіть прилад BootLoader-ом")));
    EXPECT_EQ(received().size(), 1);
}

TEST(ServiceOverTcp, MonitorIsRefusedAtOnce) {
    // Both commands are refused over --tcp with exit code 2 before any connection, so nothing has
    // to listen at that address.
    for (const QStringList& command : {QStringList{"monitor", "--once"}, QStringList{"key", "1"}}) {
        const CliRun r = Quorin(QStringList{"--tcp", "127.0.0.1:7799"} + command);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8("Моніторинг працює тільки через COM-порт!")))
            << r.err.toStdString();
        EXPECT_TRUE(
            r.err.contains(QString::fromUtf8("При моніторингу можуть бути затримки в роботі")));
    }
}

TEST(ServiceOverTcp, ExpanderBoardThroughTheRemoteProgrammingServer) {
    quint16 port = 0;
    {
        // The probe gets a free local port from the system and releases it when it goes out of
        // scope; both processes are then given that port.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const QString endpoint = QStringLiteral("127.0.0.1:%1").arg(port);
    QProcess cli;
    // The CLI starts first with a 30-second connect timeout, so it is still waiting while the
    // board process starts and connects.
    cli.start(QStringLiteral(QUORIN_CLI_PATH),
              {"--tcp", endpoint, "--connect-timeout", "30", "-y", "module", "write", "--expander",
               "5", "--options", "0A"});
    ASSERT_TRUE(cli.waitForStarted());
    SimProcess board;
    ASSERT_TRUE(board.start(QStringLiteral(QUORIN_SIM_PATH),
                            {"--connect", endpoint, "--reconnect", "--module"},
                            QStringLiteral("CONNECTED")));
    // If the CLI does not finish within the limit the test stops here and does not read a partial
    // result.
    ASSERT_TRUE(cli.waitForFinished(kRunTimeoutMs));
    // gtest evaluates the streamed message only when the check fails, so on success stderr is
    // still unread for the check on the next line.
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError())
                    .contains(QString::fromUtf8("встановлено адресу - 5")));
}

TEST(ServiceUsage, BadArgumentsExitWithTwoBeforeAnyLink) {
    // Each case has an invalid argument: a zone number out of range, a resistance not offered, an
    // ID of the wrong length, a bad detector type or sensitivity, an unknown detector subcommand,
    // an expander out of range, non-hex options, an unknown key or no key, a zero interval, an
    // unknown category, -o with no path, an impossible calendar day, or a journal file that does
    // not exist. /dev/null as the port means exit code 2 must come before any link is opened.
    const QStringList cases[] = {
        {"--port", "/dev/null", "zone-resistance", "--zone", "65", "--value", "1k"},
        {"--port", "/dev/null", "zone-resistance", "--zone", "1", "--value", "4k"},
        {"--port", "/dev/null", "detector", "delete", "4F2A19"},
        {"--port", "/dev/null", "detector", "params", "--id", "4F2A19", "--type", "motion",
         "--sensitivity", "3", "--mode24", "0"},
        {"--port", "/dev/null", "detector", "params", "--id", "4F2A19A", "--type", "door",
         "--sensitivity", "0", "--mode24", "0"},
        {"--port", "/dev/null", "detector", "remove"},
        {"--port", "/dev/null", "module", "write", "--expander", "8", "--options", "00"},
        {"--port", "/dev/null", "module", "write", "--expander", "1", "--options", "G0"},
        {"--port", "/dev/null", "key", "E"},
        {"--port", "/dev/null", "key"},
        {"--port", "/dev/null", "monitor", "--interval", "0"},
        {"--port", "/dev/null", "journal", "--categories", "7"},
        {"--port", "/dev/null", "journal", "-o"},
        {"--port", "/dev/null", "clock", "--at", "2025-02-30 10:00:00"},
        {"journal", "convert", "missing.zlg"},
    };
    for (const QStringList& args : cases)
        EXPECT_EQ(Quorin(args).exitCode, 2) << args.join(' ').toStdString();
}

}  // namespace
