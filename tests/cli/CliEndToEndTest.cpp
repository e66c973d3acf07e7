// The quorin command-line tool against the virtual panel as a separate process: over a real
// pseudo-terminal and over the remote programming server on loopback.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>

#include "../support/CliProcess.h"
#include "../support/SimProcess.h"

namespace {

using quorin::test::CliRun;
using quorin::test::SimProcess;

// The same run limit the shared runner uses, applied at 587 to the tool started by hand, since
// that test needs the tool running before the panel starts.
constexpr int kRunTimeoutMs = quorin::test::kCliRunTimeoutMs;

// Runs the built tool with the given arguments and returns its exit code and both output streams,
// so each test checks the tool only from outside.
CliRun Quorin(const QStringList& args) {
    return quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH), args);
}

// Each test gets its own temporary directory and a virtual panel on a fresh pseudo-terminal whose
// memory is kept in a file in that directory.
struct PtyFixture : ::testing::Test {
    // SetUp starts the panel with no extra options; tests that need other panel behaviour call
    // start again with their options.
    void SetUp() override { start({}); }
    void start(const QStringList& extra) {
        // Stopping first makes start safe to call after SetUp has already started a panel, so a
        // test can restart it with different options.
        panel.stop();
        ASSERT_TRUE(panel.startPty(
            QStringLiteral(QUORIN_SIM_PATH), dir.filePath(QStringLiteral("panel")),
            QStringList{QStringLiteral("--memory"), dir.filePath(QStringLiteral("panel.mem"))} +
                extra));
    }
    // Built on each call from the panel's current path, so it stays right after a restart moves
    // the pseudo-terminal.
    QStringList port() const { return {QStringLiteral("--port"), panel.path()}; }

    // Declared before the panel, so members are destroyed in reverse order and the panel is
    // stopped before its directory is removed.
    QTemporaryDir dir;
    SimProcess panel;
};

TEST_F(PtyFixture, LoginPrintsTheDeviceCodeAndTheIdentity) {
    const CliRun r = Quorin(port() + QStringList{QStringLiteral("login")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Device code: 00")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("IMEI: 356938035643809")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("MAC: A1:B2:C3:D4:E5:F6")));
    EXPECT_TRUE(r.out.contains(QString::fromUtf8("Дата/Час: ")));
}

TEST_F(PtyFixture, JournalCsvTakesTheSeparatorChosenAndRefusesAnUnknownOne) {
    // Restarted with the journal option so there are events to export; 294 expects three of them.
    start({QStringLiteral("--journal"), QStringLiteral("3")});
    const QString csv = dir.filePath(QStringLiteral("j.csv"));
    const CliRun r = Quorin(port() + QStringList{"-y", "journal", "--csv", csv, "--csv-separator",
                                                 "semicolon", "--categories", "1,2,3,4,5,6"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);  // headings, three events, nothing after the last CR LF
    EXPECT_TRUE(lines[0].startsWith("\xEF\xBB\xBF№;")) << lines[0].toStdString();
    // Number, date, object, code, description, group, zone or user, comment.
    EXPECT_TRUE(lines[1].startsWith("1;")) << lines[1].toStdString();
    EXPECT_EQ(lines[1].split(';').size(), 8);

    // An unknown separator name must be rejected as bad input, not replaced by a default.
    const CliRun bad =
        Quorin(port() + QStringList{"journal", "--csv", csv, "--csv-separator", "tab"});
    // Exit code 2 marks bad input throughout these tests, 1 a failure reported by or about the
    // panel, and 4 a declined confirmation.
    EXPECT_EQ(bad.exitCode, 2);
    // The option's name may appear on either stream, so both are accepted.
    EXPECT_TRUE(bad.out.contains(QStringLiteral("--csv-separator")) ||
                bad.err.contains(QStringLiteral("--csv-separator")));
}

TEST_F(PtyFixture, MemoryWriteThenReadBack) {
    // Address and data are hex; the read below asks for 40 hex bytes, which is 64 bytes and so 128
    // hex digits.
    const CliRun w = Quorin(port() + QStringList{"mem", "write", "0880", "48656C6C6F00"});
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    const CliRun r = Quorin(port() + QStringList{"mem", "read", "0880", "40"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString hex = r.out.trimmed();
    EXPECT_EQ(hex.size(), 128);
    EXPECT_TRUE(hex.startsWith(QStringLiteral("48656C6C6F00")));
}

TEST_F(PtyFixture, WrongPasswordShowsTheCommentAndFails) {
    const CliRun r = Quorin(port() + QStringList{"--password", "1111", "login"});
    // A refused password is a failure of the run (1), not a usage error (2).
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Неправильний пароль інсталятора!")));
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Вам залишили повідомлення:")));
}

TEST_F(PtyFixture, APanelThatStopsAnsweringFailsWithOneMessage) {
    // The panel stops acknowledging partway through the session, and the tool must report that
    // once rather than once per retry.
    start({QStringLiteral("--stop-acking-at"), QStringLiteral("3")});
    // English is chosen so the error text can be matched exactly.
    const CliRun r = Quorin(port() + QStringList{"--lang", "en", "login"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.count(QStringLiteral("Error reading !")), 1) << r.err.toStdString();
}

TEST_F(PtyFixture, ClearMemoryZeroesEverythingButTheInstallerPassword) {
    // Non-zero bytes near the top of memory give the clear something visible to zero at 344.
    ASSERT_EQ(Quorin(port() + QStringList{"mem", "write", "7FE0", "0102030405"}).exitCode, 0);
    // Without a terminal to confirm on and without --yes, nothing is cleared.
    const CliRun declined =
        Quorin(port() + QStringList{"clear-memory", "--installer-password", "1234"});
    EXPECT_EQ(declined.exitCode, 4);
    // The virtual panel holds no installer password yet: refused rather than guessed.
    EXPECT_EQ(Quorin(port() + QStringList{"-y", "clear-memory"}).exitCode, 2);

    // Given explicitly, the password is written back after clearing, so 00F0 then holds its digits
    // 580417 while 7FE0 reads back as zeros.
    const CliRun r =
        Quorin(port() + QStringList{"-y", "clear-memory", "--installer-password", "580417"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Обнулено успішно.")));
    EXPECT_EQ(Quorin(port() + QStringList{"mem", "read", "7FE0", "05"}).out.trimmed(),
              "0000000000");
    EXPECT_EQ(Quorin(port() + QStringList{"mem", "read", "00F0", "08"}).out.trimmed(),
              "3006580417000000");
    // Now the panel's own password is kept by a plain clear.
    EXPECT_EQ(Quorin(port() + QStringList{"-y", "clear-memory"}).exitCode, 0);
    EXPECT_EQ(Quorin(port() + QStringList{"mem", "read", "00F0", "08"}).out.trimmed(),
              "3006580417000000");
}

TEST_F(PtyFixture, ConfigurationWriteThenReadRoundTrips) {
    const QString sent = dir.filePath(QStringLiteral("sent.zor"));
    const QString got = dir.filePath(QStringLiteral("got.zor"));
    ASSERT_EQ(Quorin({"new", "-o", sent}).exitCode, 0);
    const CliRun w = Quorin(port() + QStringList{"write", sent});
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    EXPECT_TRUE(w.err.contains(QString::fromUtf8("Записано успішно")));
    const CliRun r = Quorin(port() + QStringList{"read", "-o", got});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // What differs is only what the panel adds: its identity, the pictures' last byte that a
    // 254-digit picture leaves to the panel's memory, and the blanks an empty fire-zone text is
    // sent as (the file keeps them as the panel holds them).
    const CliRun d = Quorin({"diff", sent, got, "--json"});
    ASSERT_EQ(d.exitCode, 0);
    for (const QString& line : d.out.split('\n')) {
        // Only lines naming a field are differences; other lines of the JSON output are skipped.
        if (!line.contains(QStringLiteral("\"field\"")))
            continue;
        EXPECT_TRUE(line.contains(QStringLiteral("sLabel")) ||
                    line.contains(QStringLiteral("MAC")) ||
                    line.contains(QStringLiteral("Zastavka")) ||
                    (line.contains(QStringLiteral("Zones40Chars")) &&
                     line.contains(QStringLiteral("\"before\": \"\", \"after\": \"%1\"")
                                       .arg(QString(16, QLatin1Char(' '))))))
            << line.toStdString();
    }
}

TEST_F(PtyFixture, ChangesFromABaseSendOnlyWhatDiffersAndAStaleBaseIsRefused) {
    const QString sent = dir.filePath(QStringLiteral("sent.zor"));
    const QString base = dir.filePath(QStringLiteral("base.zor"));
    ASSERT_EQ(Quorin({"new", "-o", sent}).exitCode, 0);
    ASSERT_EQ(Quorin(port() + QStringList{"write", sent}).exitCode, 0);
    ASSERT_EQ(Quorin(port() + QStringList{"read", "-o", base}).exitCode, 0);

    // A dry run needs no port: the base is compared with the file offline and the frames are
    // printed one per line.
    const CliRun dry = Quorin({"write", sent, "--changes-from", base, "--dry-run"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    // The number of frames a dry run prints must match what the real write reports at 397.
    const qsizetype frames = dry.out.trimmed().split('\n').size();
    EXPECT_LT(frames, 20);
    EXPECT_TRUE(dry.err.contains(QStringLiteral("blocks unchanged, not sent")));

    const CliRun w = Quorin(
        port() + QStringList{"write", sent, "--changes-from", base, "--verify", "--save-base"});
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    EXPECT_TRUE(w.err.contains(QStringLiteral("%1 frames written").arg(frames)))
        << w.err.toStdString();
    EXPECT_TRUE(w.err.contains(QStringLiteral("read back and identical")));

    // The written file is the base of the next write; the read's file is stale now.
    const CliRun next = Quorin(port() + QStringList{"write", sent, "--changes-from", sent});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    // Only a few frames remain to send when nothing but the write's own stamp has changed.
    EXPECT_TRUE(next.err.contains(QStringLiteral("4 frames written"))) << next.err.toStdString();
    const CliRun stale = Quorin(port() + QStringList{"write", sent, "--changes-from", base});
    // That write changed the panel's last-write date, so a base read before it no longer matches
    // the panel and is refused with 1.
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_TRUE(stale.err.contains(QString::fromUtf8("дата останнього запису")))
        << stale.err.toStdString();

    // Another panel: its IMEI differs (and the raw write marks its last-write date).
    ASSERT_EQ(Quorin(port() + QStringList{"mem", "write", "2070", "333536393338303030303030303000"})
                  .exitCode,
              0);
    // The reasons for the mismatch are listed in parentheses, and the changed IMEI must be among
    // them.
    const CliRun other = Quorin(port() + QStringList{"write", sent, "--changes-from", sent});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_TRUE(
        other.err.contains(QString::fromUtf8("Панель змінилася після останнього читання (")))
        << other.err.toStdString();
    EXPECT_TRUE(other.err.contains(QStringLiteral("IMEI)"))) << other.err.toStdString();

    // A file that was never read from a panel says nothing about it: refused before the port.
    const QString fresh = dir.filePath(QStringLiteral("fresh.zor"));
    ASSERT_EQ(Quorin({"new", "-o", fresh}).exitCode, 0);
    const CliRun none = Quorin(port() + QStringList{"write", sent, "--changes-from", fresh});
    // Exit 2 puts this refusal with the usage errors, since the file alone shows it cannot serve
    // as a base.
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains(QStringLiteral("not saved from a read of a panel")))
        << none.err.toStdString();
}

TEST_F(PtyFixture, AReadBackThatDiffersFailsTheWriteAndNamesTheField) {
    start({QStringLiteral("--forget-writes-to"), QStringLiteral("0880")});  // the comment
    const QString sent = dir.filePath(QStringLiteral("sent.zor"));
    ASSERT_EQ(Quorin({"new", "-o", sent}).exitCode, 0);
    // --verify reads back what was written, so a panel that acknowledges but loses bytes is
    // caught.
    const CliRun w = Quorin(port() + QStringList{"--lang", "en", "write", sent, "--verify"});
    EXPECT_EQ(w.exitCode, 1);
    EXPECT_TRUE(w.err.contains(QStringLiteral("The panel did not store what was written:")))
        << w.err.toStdString();
    // The failure names the field and the byte within it that differ.
    EXPECT_TRUE(w.err.contains(QStringLiteral("EeAdr_ConfComent, byte 1: sent ")));
    EXPECT_FALSE(w.err.contains(QStringLiteral("Written successfully")));

    // Without the read-back the same panel reports success: the acknowledgement alone proves
    // nothing.
    EXPECT_EQ(Quorin(port() + QStringList{"write", sent}).exitCode, 0);
}

TEST_F(PtyFixture, AFieldThatCannotBeEncodedStopsTheWriteWithTwoAndSendsNothing) {
    const QString bad = dir.filePath(QStringLiteral("bad.zor"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An installer password of two digits, which the tool refuses to encode.
    file.write("[EeAdr_PassInstalator]\r\nText=12\r\n");
    file.close();
    const QString transcript = dir.filePath(QStringLiteral("t.jsonl"));
    // The restarted panel records every frame it receives in the transcript file.
    start({QStringLiteral("--transcript"), transcript});
    const CliRun w = Quorin(port() + QStringList{"write", bad});
    EXPECT_EQ(w.exitCode, 2);
    EXPECT_TRUE(w.err.contains(QString::fromUtf8("Занадто маленький пароль установщика!")))
        << w.err.toStdString();
    QFile log(transcript);
    // Either no transcript was created or it is empty: nothing reached the panel before the
    // encoding error.
    EXPECT_TRUE(!log.open(QIODevice::ReadOnly) || log.readAll().isEmpty());

    // The dry run fails the same way and prints no frames, so encoding is checked before any frame
    // is output.
    const CliRun dry = Quorin({"write", bad, "--dry-run"});
    EXPECT_EQ(dry.exitCode, 2);
    EXPECT_TRUE(dry.out.isEmpty());
}

TEST(CliConfiguration, DryRunPrintsEveryFrameWithTheGivenStamp) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.zor"));
    ASSERT_EQ(Quorin({"new", "-o", file}).exitCode, 0);
    // The classic timing sends one frame per block; the fast one (the default) merges them.
    const CliRun r =
        Quorin({"--timing", "classic", "write", file, "--dry-run", "--at", "2025-03-05 09:07:02"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList frames = r.out.trimmed().split('\n');
    ASSERT_EQ(frames.size(), 751);
    EXPECT_EQ(frames[0], "p001C1306000000BE;");
    EXPECT_TRUE(frames[1].startsWith("p000B2000050325090702"));
    EXPECT_EQ(frames.last(), "p0008C8;");
    const CliRun fast = Quorin({"write", file, "--dry-run", "--at", "2025-03-05 09:07:02"});
    const QStringList merged = fast.out.trimmed().split('\n');
    // 751 times 6 divided by 10 is 450 in integer arithmetic, so the fast timing must need at most
    // 450 frames.
    EXPECT_LE(merged.size(), 751 * 6 / 10);
    EXPECT_EQ(merged.mid(0, 4), frames.mid(0, 4));  // the opening and the head, unchanged
    EXPECT_EQ(merged.last(), "p0008C8;");
    const CliRun none =
        Quorin({"--timing", "classic", "write", file, "--dry-run", "--sections", "users"});
    // Limiting the write to users sends 134 frames in the classic timing.
    EXPECT_EQ(none.out.trimmed().split('\n').size(), 5 + 129);
    // Writing only the zones section is refused as bad input.
    EXPECT_EQ(Quorin({"write", file, "--dry-run", "--sections", "zones"}).exitCode, 2);
}

// The author block names the computer and the account; a session without USER (a service, a
// cron job, a container) still names the account, from the system's user database.
TEST(CliConfiguration, TheWriteStampNamesTheAccountWithOrWithoutUser) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.zor"));
    ASSERT_EQ(Quorin({"new", "-o", file}).exitCode, 0);
    // The account of the effective user, whose name is expected when none of the three variables
    // is set.
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    const struct {
        const char* user;  // nullptr: USER, LOGNAME and USERNAME unset
        QString author;
    } cases[] = {
        {nullptr, QString::fromLocal8Bit(account->pw_name)},
        {"installer", QStringLiteral("installer")},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // All three variables are removed first, so in the first case the tool must fall back to
        // the user database.
        for (const char* name : {"USER", "LOGNAME", "USERNAME"})
            env.remove(QString::fromLatin1(name));
        if (c.user != nullptr)
            env.insert(QStringLiteral("USER"), QString::fromLatin1(c.user));
        const CliRun r = quorin::test::RunProgram(
            QStringLiteral(QUORIN_CLI_PATH),
            {"--timing", "classic", "write", file, "--dry-run", "--at", "2025-03-05 09:07:02"},
            env);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The expected author is host, slash and account as Latin-1 bytes in uppercase hex, for
        // example host pc with installer giving 70632F696E7374616C6C6572.
        const QString author =
            QString::fromLatin1((QSysInfo::machineHostName() + '/' + c.author).toLatin1().toHex())
                .toUpper();
        // The author block must appear at 2010 followed by a zero byte.
        EXPECT_TRUE(r.out.contains(QStringLiteral("p000B2010") + author + QStringLiteral("00")))
            << c.author.toStdString() << "\n"
            << r.out.left(200).toStdString();
    }
}

TEST(CliUsage, BadInputExitsWithTwo) {
    // Each case is bad input: a malformed address, length or hex data, a command with no link
    // given, an unknown timing or command, a port number above 65535, or a password with
    // non-digits.
    const QStringList cases[] = {
        {"--port", "/dev/null", "mem", "read", "880", "40"},
        {"--port", "/dev/null", "mem", "read", "0880", "41"},
        {"--port", "/dev/null", "mem", "write", "0880", "ABC"},
        {"--port", "/dev/null", "mem", "write", "7FFF", "0102"},
        {"login"},
        {"--timing", "slow", "login"},
        {"--tcp", "127.0.0.1:99999", "login"},
        {"frobnicate"},
        {"--port", "/dev/null", "clear-memory", "--installer-password", "12a4"},
        {"sms", "--password", "1&2", "--apn", "internet", "--address", "1.2.3.4", "--port", "7755"},
    };
    for (const QStringList& args : cases) {
        EXPECT_EQ(Quorin(args).exitCode, 2) << args.join(' ').toStdString();
    }
}

// A mistyped option is a usage error before anything is opened or written: the port named here
// does not exist, so a command that ran would fail in another way.
TEST(CliUsage, UnknownOptionsAndStrayArgumentsAreRefusedBeforeAnyPortIsOpened) {
    // The fixtures macro must expand to a string literal, since it is joined to the path by
    // literal concatenation.
    const QString file = QStringLiteral(QUORIN_FIXTURES_DIR "/zor/in-service.zor");
    const QString noPort = QStringLiteral("/nonexistent/ttyUSB9");
    const struct {
        QStringList args;
        const char* usage;
    } cases[] = {
        {{"--port", noPort, "write", file, "--bogus"}, "usage: quorin write FILE.zor"},
        {{"--port", noPort, "write", file, "--dryrun"}, "usage: quorin write FILE.zor"},
        {{"show", file, "--frobnicate"}, "usage: quorin show FILE.zor ["},
        {{"show", file, file}, "usage: quorin show FILE.zor ["},
        {{"--port", noPort, "login", "--yes"}, "usage: quorin login"},
        {{"--port", noPort, "flash", "--hexx", "F.hex"}, "usage: quorin flash"},
    };
    for (const auto& c : cases) {
        // The port named does not exist, so exit 2 with the usage text and an empty standard
        // output shows parsing failed before anything was opened.
        const CliRun r = Quorin(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.usage))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // Help on a command is its usage line, not an error.
    const CliRun help = Quorin({"show", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: quorin show FILE.zor [")));
}

TEST(CliTcp, LoginThroughTheRemoteProgrammingServer) {
    // The probe listener closes at the end of this block, freeing the port for the tool to listen
    // on.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const QString endpoint = QStringLiteral("127.0.0.1:%1").arg(port);
    QProcess cli;
    // The tool is started first and listens for up to 30 seconds for the panel to call in.
    cli.start(QStringLiteral(QUORIN_CLI_PATH),
              {"--tcp", endpoint, "--connect-timeout", "30", "login"});
    ASSERT_TRUE(cli.waitForStarted());
    // The panel keeps calling until the server is up, as a real one retries over GPRS.
    SimProcess panel;
    // Returns once the panel prints CONNECTED, after which the tool can finish its login.
    ASSERT_TRUE(panel.start(QStringLiteral(QUORIN_SIM_PATH), {"--connect", endpoint, "--reconnect"},
                            QStringLiteral("CONNECTED")));
    ASSERT_TRUE(cli.waitForFinished(kRunTimeoutMs));
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("IMEI: 356938035643809")));
}

TEST(CliInfo, SmsText) {
    // Needs no port or panel: the text is built from the options alone.
    const CliRun r = Quorin({"sms", "--password", "1234", "--apn", "internet", "--address",
                             "1.2.3.4", "--port", "7755"});
    EXPECT_EQ(r.exitCode, 0);
    // The fields follow the prefix in the order given, each followed by an ampersand.
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("()R1234&internet&1.2.3.4&7755&"));
}

}  // namespace
