// quorin-server end to end: real server processes, a real PostgreSQL (or SQLite) site book, and
// virtual panels calling in over TCP loopback, one fleet process for many panels.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTime>
#include <QUrlQuery>

#include "../support/PostgresServer.h"
#include "ServerProcess.h"
#include "book/JobQueue.h"
#include "book/SiteBook.h"
#include "config/ConfigFile.h"
#include "config/RecordArrays.h"
#include "config/SecretSettings.h"

namespace {

using namespace std::chrono_literals;
using quorin::book::JobKind;
using quorin::book::JobQueue;
using quorin::book::JobRow;
using quorin::book::JobState;
using quorin::book::SiteBook;
using quorin::test::ServerProcess;

// The sleep between two checks in WaitUntil, so a condition that turns true is seen at most about
// 200 ms late, plus the time the check itself takes.
constexpr auto kPoll = 200ms;
// How long a test waits for its job counts. A WaitUntil that runs out fails the surrounding
// ASSERT, which then prints the servers' logs.
constexpr auto kJobsBound = 90s;
// Used where the simulator runs one panel without --fleet or --first-panel. The tests then name
// that panel to the CLI as "imei:" followed by this value.
constexpr char kSimImei[] = "356938035643809";  // a single virtual panel's IMEI
// Passed to every Fleet as --journal. The checks then expect each panel's row to hold exactly this
// many events, so a journal recorded twice, or cut short, shows as a different count.
constexpr int kJournalEvents = 40;

// Polls until done() holds or the bound passes.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    // The steady clock is used so that a change of the wall clock cannot stretch or shorten the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(kPoll);
    }
    // One last check after the deadline, so a condition that turned true during the final sleep
    // still counts. With a bound of zero the loop is skipped and done() is still asked once.
    return done();
}

// A fixed fifteen-digit base plus the panel's index, e.g. index 7 gives "356938030000007". The
// tests look panels up in the book by these keys, so they must match the IMEIs of the panels
// started with --first-panel.
QString FleetImei(int index) {
    return QString::number(356938030000000LL + index);
}

// Owns one simulator process that plays n panels at once. The destructor stops it, so closing a
// block ends that fleet's calls before the test's next phase queues or checks anything.
class Fleet {
public:
    // n panels numbered from first, calling endpoint again and again.
    bool start(int first, int n, const QString& endpoint, const QString& memoryDir,
               QStringList extra = {}) {
        // Every panel gets the same journal length and redials 300 ms after each call ends
        // (--reconnect, --redial-ms), so jobs queued later are still picked up. --memory-dir is
        // where the tests read the panel-N.bin images back; extra options go last.
        process_.setProgram(QStringLiteral(QUORIN_SIM_PATH));
        process_.setArguments(
            QStringList{QStringLiteral("--fleet"), QString::number(n),
                        QStringLiteral("--first-panel"), QString::number(first),
                        QStringLiteral("--connect"), endpoint, QStringLiteral("--journal"),
                        QString::number(kJournalEvents), QStringLiteral("--reconnect"),
                        QStringLiteral("--redial-ms"), QStringLiteral("300"),
                        QStringLiteral("--memory-dir"), memoryDir} +
            extra);
        process_.start();
        // True only if the process started within 10 s; it says nothing about whether any panel
        // has reached the server yet.
        return process_.waitForStarted(10000);
    }
    void stop() {
        // Returns at once for a process never started or already ended, so the destructor may run
        // after an explicit stop().
        if (process_.state() == QProcess::NotRunning)
            return;
        // SIGTERM first, with 20 s to end; only then a kill and a further 10 s wait.
        process_.terminate();
        if (!process_.waitForFinished(20000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    ~Fleet() { stop(); }

private:
    // A QProcess cannot be copied, so neither can a Fleet; each test keeps its fleets as locals in
    // scope blocks.
    QProcess process_;
};

// A function-local static: one PostgreSQL server for every test in this process, built on first
// use. Each test takes a fresh database from it rather than a cluster of its own.
quorin::test::PostgresServer& Postgres() {
    static quorin::test::PostgresServer server;
    return server;
}

// Null when the address cannot be parsed or the book cannot be opened. The error text is dropped,
// so callers only test the pointer.
std::unique_ptr<SiteBook> OpenBook(const QString& address) {
    QString error;
    const auto location = quorin::book::ParseBookLocation(address, &error);
    if (!location)
        return nullptr;
    return SiteBook::Open(*location, &error);
}

std::vector<JobRow> Jobs(SiteBook& book) {
    // Every job in the book, with the arguments 0 and nullopt as given. A failed listing reads as
    // empty, so a condition polled while the database is down reads as not yet met instead of
    // ending the wait.
    return JobQueue(book).List(0, std::nullopt).value_or(std::vector<JobRow>{});
}

// Reads the whole list afresh on each call, so each poll in WaitUntil sees the book's current
// state.
int CountJobs(SiteBook& book, JobState state) {
    int n = 0;
    for (const JobRow& j : Jobs(book))
        n += j.state == state ? 1 : 0;
    return n;
}

// A configuration file at path: base (the standard configuration when empty) changed by edit.
QString WriteConfiguration(const QString& path,
                           const std::function<void(quorin::config::ConfigDocument&)>& edit,
                           QByteArray base = {}) {
    // An empty base means the standard configuration from the source tree. If that file cannot be
    // opened the function returns an empty path, which a caller's job add or load step then
    // rejects.
    if (base.isEmpty()) {
        QFile standard(QStringLiteral(QUORIN_SOURCE_DIR "/resources/1_Start.zor"));
        if (!standard.open(QIODevice::ReadOnly))
            return {};
        base = standard.readAll();
    }
    // The bytes are loaded, edit changes the document, and it is written back with a fixed date
    // and time, so the file's bytes do not depend on when the test runs.
    auto loaded = quorin::config::LoadConfigurationBytes(base.toStdString());
    edit(loaded.document);
    QFile out(path);
    const std::string bytes =
        quorin::config::ConfigurationBytes(loaded.document, "13.12.2026", "10:00:00");
    // An empty string on an open failure or a short write, so a partly written file is never
    // handed on as a path.
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
        return {};
    return path;
}

// A user with a password (type 2, 918273): a code the user records keep as a secret.
constexpr char kPasswordUser[] = "02000000000006090108020703000000";

// The standard configuration with the panel's comment changed: what a write job sends.
QString ConfigurationWithComment(const QString& folder, const QString& comment) {
    // The file is named after the comment, e.g. "fleet 5" becomes "<folder>/fleet 5.zor". Two
    // calls with the same comment write the same file.
    return WriteConfiguration(folder + QStringLiteral("/") + comment + QStringLiteral(".zor"),
                              [&comment](quorin::config::ConfigDocument& doc) {
                                  doc.SetText("EeAdr_ConfComent", comment.toStdString());
                              });
}

// exitCode stays -1 when the CLI did not finish within its 30 s.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the CLI on the given book. The input is written and stdin is then closed, so a command that
// reads a line, such as server password, sees the end of input after it.
CliResult Cli(const QString& book, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(QUORIN_CLI_PATH), QStringList{QStringLiteral("--book"), book} + args);
    p.write(input);
    p.closeWriteChannel();
    CliResult r;
    // On a timeout the process is killed and the default result returned; its -1 fails every
    // caller's check for exit code 0.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// How often the logs say a job was started.
int Starts(const QString& logs, qint64 job) {
    // Matches lines such as "job #12 journal started", and also "job #12 write started (attempt
    // 2", since the pattern need not reach the end of the line. The space after the number keeps
    // job #1 from matching job #12's lines.
    const QRegularExpression started(QStringLiteral("job #%1 \\w+ started").arg(job));
    return static_cast<int>(logs.count(started));
}

// The PostgreSQL cluster's folder, from its address ("...?host=FOLDER").
QString ClusterFolder(const QString& address) {
    // The host= item of the address's query. For this cluster it names a folder, under which the
    // password test scans the data files.
    return QUrlQuery(QUrl(address).query()).queryItemValue(QStringLiteral("host"));
}

class FleetEndToEnd : public ::testing::Test {
protected:
    // Empty when no PostgreSQL server runs, and the caller then skips with Postgres().reason().
    // The fresh database is opened once in Migrate mode by its owner, so its tables exist before
    // any server opens it.
    QString PostgresBook(const char* prefix) {
        if (!Postgres().running())
            return {};
        const QString address = Postgres().freshDatabase(QLatin1String(prefix));
        // Made by its owner before the server uses it with an operator's rights.
        QString error;
        const auto location = quorin::book::ParseBookLocation(address, &error);
        if (!location || !SiteBook::Open(*location, &error, quorin::book::OpenMode::Migrate))
            return {};
        return address;
    }
    // Port 0 lets the system choose a free port, which endpoint() and port() read back. A 5 s
    // lease with a 1 s heartbeat lets a dead process's job be taken back within seconds. The
    // listen address must stay at index 1, because ServerKilledMidWriteAnotherFinishes overwrites
    // secondArgs[1].
    QStringList ServerArgs(const QString& book, QStringList extra = {}) const {
        return QStringList{QStringLiteral("--listen"),
                           QStringLiteral("127.0.0.1:0"),
                           QStringLiteral("--book"),
                           book,
                           QStringLiteral("--key"),
                           dir_.filePath(QStringLiteral("server.key")),
                           QStringLiteral("--lease-ms"),
                           QStringLiteral("5000"),
                           QStringLiteral("--heartbeat-ms"),
                           QStringLiteral("1000"),
                           QStringLiteral("--retry-after-ms"),
                           QStringLiteral("1000"),
                           QStringLiteral("--max-per-address"),
                           QStringLiteral("64")} +
               extra;
    }
    // Each test's own temporary folder, removed with the fixture. It holds the server key, the
    // SQLite books, the configuration files and the panels' memory images.
    QTemporaryDir dir_;
};

// Twenty panels behind two server processes on one PostgreSQL book: every job done exactly
// once, the book's snapshots and journal rows exact, a cancelled job never run, a firmware job
// outside its window never started, the written panels holding what was queued.
TEST_F(FleetEndToEnd, TwentyPanelsTwoServersEveryJobOnce) {
    const QString book = PostgresBook("fleet");
    if (book.isEmpty())
        GTEST_SKIP() << Postgres().reason().toStdString();
    ServerProcess a;
    ServerProcess b;
    // Both servers enrol unknown panels and share one book, so their jobs come from one queue.
    ASSERT_TRUE(a.start(ServerArgs(book, {QStringLiteral("--enrol")}))) << a.log().toStdString();
    ASSERT_TRUE(b.start(ServerArgs(book, {QStringLiteral("--enrol")}))) << b.log().toStdString();
    // One memory folder for both fleets and both phases, so the image a panel gets in the second
    // phase is the one the final checks read.
    const QString memory = dir_.filePath(QStringLiteral("memory"));
    auto db = OpenBook(book);
    ASSERT_TRUE(db);

    // Enrolment: every panel's first call adds it with a full read as its first job.
    {
        // Panels 0 to 9 call server a, panels 10 to 19 call server b. Twenty Done jobs means every
        // panel was enrolled with its full read; closing the block stops both fleets before any
        // work is queued.
        Fleet one;
        Fleet two;
        ASSERT_TRUE(one.start(0, 10, a.endpoint(), memory));
        ASSERT_TRUE(two.start(10, 10, b.endpoint(), memory));
        ASSERT_TRUE(WaitUntil([&] { return CountJobs(*db, JobState::Done) == 20; }, kJobsBound))
            << a.log().toStdString() << b.log().toStdString();
    }

    // The office's work, queued while the panels are away.
    std::map<qint64, int> written;  // job -> panel
    std::vector<qint64> work;
    for (int i = 0; i < 20; ++i) {
        for (const char* kind : {"journal", "clock"}) {
            const CliResult r =
                Cli(book, {QStringLiteral("job"), QStringLiteral("add"),
                           QStringLiteral("imei:") + FleetImei(i), QLatin1String(kind)});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            // The CLI prints the new job as "#N": trimmed().mid(1) drops the '#', and toLongLong
            // gives N, or 0 for output of any other shape.
            work.push_back(r.out.trimmed().mid(1).toLongLong());
        }
        // Panels 0, 5, 10 and 15 also get a write: four writes, which is why those panels expect
        // two snapshots at the end.
        if (i % 5 == 0) {
            const QString file =
                ConfigurationWithComment(dir_.path(), QStringLiteral("fleet %1").arg(i));
            const CliResult r =
                Cli(book, {QStringLiteral("job"), QStringLiteral("add"),
                           QStringLiteral("imei:") + FleetImei(i), QStringLiteral("write"), file});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            written[r.out.trimmed().mid(1).toLongLong()] = i;
        }
    }
    const CliResult again =
        Cli(book, {QStringLiteral("job"), QStringLiteral("add"),
                   QStringLiteral("imei:") + FleetImei(3), QStringLiteral("clock")});
    // Panel 3 already has a queued clock job, so a second one of that kind is refused. Nothing is
    // added, and the expected counts stay as they are.
    EXPECT_NE(again.exitCode, 0) << "a second queued job of a kind";
    // A read for panel 2 is queued and cancelled at once. It is never put in work, so the Done
    // count below does not wait for it.
    const CliResult cancelled =
        Cli(book, {QStringLiteral("job"), QStringLiteral("add"),
                   QStringLiteral("imei:") + FleetImei(2), QStringLiteral("read")});
    ASSERT_EQ(cancelled.exitCode, 0);
    const qint64 cancelledJob = cancelled.out.trimmed().mid(1).toLongLong();
    ASSERT_EQ(
        Cli(book, {QStringLiteral("job"), QStringLiteral("cancel"), QString::number(cancelledJob)})
            .exitCode,
        0);
    // A window that closed an hour ago and opens again in an hour.
    const QTime now = QTime::currentTime();
    // The window opens an hour ahead and closes an hour behind: at 14:20 it is "15:20-13:20". It
    // wraps past midnight and leaves out the present, at 23:30 as well ("00:30-22:30").
    const QString window = now.addSecs(3600).toString(QStringLiteral("hh:mm")) + QLatin1Char('-') +
                           now.addSecs(-3600).toString(QStringLiteral("hh:mm"));
    QFile hex(QStringLiteral(QUORIN_SOURCE_DIR "/tests/fixtures/hex/small.hex"));
    // Firmware jobs are queued only when the fixture hex file exists; otherwise flashJob and
    // flashInWindow stay 0.
    const QString hexFile = hex.exists() ? hex.fileName() : QString();
    qint64 flashJob = 0;
    qint64 flashInWindow = 0;
    if (!hexFile.isEmpty()) {
        // The same firmware for another panel, inside its window (an hour either side of now).
        const QString open = now.addSecs(-3600).toString(QStringLiteral("hh:mm")) +
                             QLatin1Char('-') + now.addSecs(3600).toString(QStringLiteral("hh:mm"));
        // Panel 4's flash falls inside its window, so it is expected to run and goes into work.
        const CliResult inWindow =
            Cli(book, {QStringLiteral("job"), QStringLiteral("add"),
                       QStringLiteral("imei:") + FleetImei(4), QStringLiteral("flash"), hexFile,
                       QStringLiteral("--window"), open});
        ASSERT_EQ(inWindow.exitCode, 0) << inWindow.err.toStdString();
        flashInWindow = inWindow.out.trimmed().mid(1).toLongLong();
        work.push_back(flashInWindow);
        // Panel 1's flash falls outside its window and is kept out of work, so the wait below
        // never counts on it finishing.
        const CliResult flash =
            Cli(book, {QStringLiteral("job"), QStringLiteral("add"),
                       QStringLiteral("imei:") + FleetImei(1), QStringLiteral("flash"), hexFile,
                       QStringLiteral("--window"), window});
        ASSERT_EQ(flash.exitCode, 0) << flash.err.toStdString();
        flashJob = flash.out.trimmed().mid(1).toLongLong();
    }

    {
        Fleet one;
        Fleet two;
        ASSERT_TRUE(one.start(0, 10, a.endpoint(), memory));
        ASSERT_TRUE(two.start(10, 10, b.endpoint(), memory));
        // The Done total: 20 enrolment reads, plus 40 journal and clock jobs, plus the in-window
        // flash when queued, plus 4 writes. That is 64, or 65 with the hex file.
        ASSERT_TRUE(WaitUntil(
            [&] {
                return CountJobs(*db, JobState::Done) ==
                       20 + static_cast<int>(work.size() + written.size());
            },
            kJobsBound))
            << a.log().toStdString() << b.log().toStdString();
    }
    // Both servers are stopped before the checks, and stop() gives each one's exit code, 0 for a
    // clean end.
    EXPECT_EQ(a.stop(), 0);
    EXPECT_EQ(b.stop(), 0);

    // Both logs are joined, so a job started once on each server counts as two starts.
    const QString logs = a.log() + b.log();
    for (const JobRow& j : Jobs(*db)) {
        // The cancelled job and the out-of-window flash must never have been attempted. Every
        // other job must be done in exactly one attempt, and started exactly once across both
        // logs.
        if (j.id == cancelledJob) {
            EXPECT_EQ(j.state, JobState::Cancelled);
            EXPECT_EQ(j.attempts, 0);
        } else if (j.id == flashJob) {
            EXPECT_EQ(j.state, JobState::Queued) << "outside its window";
            EXPECT_EQ(j.attempts, 0);
        } else {
            EXPECT_EQ(j.state, JobState::Done) << j.id << " " << j.detail.toStdString();
            EXPECT_EQ(j.attempts, 1) << j.id;
        }
        EXPECT_EQ(Starts(logs, j.id), j.state == JobState::Done ? 1 : 0) << j.id;
    }
    for (int i = 0; i < 20; ++i) {
        // Each panel holds exactly kJournalEvents events, one snapshot from its enrolment read
        // plus one per write, and exactly one journal activity. A journal read twice would break
        // the first or last count.
        const auto panel = db->FindPanel(QStringLiteral("imei:") + FleetImei(i));
        ASSERT_TRUE(panel) << i;
        EXPECT_EQ(panel->events, kJournalEvents) << i;
        EXPECT_EQ(panel->snapshots, i % 5 == 0 ? 2 : 1) << i;
        int journals = 0;
        for (const auto& activity : db->Activity(panel->id))
            journals += activity.operation == QLatin1String("journal") ? 1 : 0;
        EXPECT_EQ(journals, 1) << i;
    }
    for (const auto& [job, i] : written) {
        // panel-N.bin is the simulator's memory image for panel N in the shared folder.
        QFile image(QDir(memory).filePath(QStringLiteral("panel-%1.bin").arg(i)));
        ASSERT_TRUE(image.open(QIODevice::ReadOnly));
        const QByteArray bytes = image.readAll();
        // The comment written through EeAdr_ConfComent must appear in the image from offset
        // 0x0880, followed by a NUL byte.
        EXPECT_TRUE(bytes.mid(0x0880).startsWith(QStringLiteral("fleet %1").arg(i).toUtf8() + '\0'))
            << "panel " << i;
        // The write's snapshot shows the panel's own IMEI, which the write never sends, not
        // the written file's blank one.
        const auto panel = db->FindPanel(QStringLiteral("imei:") + FleetImei(i));
        ASSERT_TRUE(panel);
        // history.front() is taken as the latest entry: the write, which came after the enrolment
        // read.
        const auto history = db->History(panel->id);
        ASSERT_FALSE(history.empty());
        ASSERT_EQ(history.front().operation, QStringLiteral("write"));
        const auto snapshot = db->Snapshot(history.front().id);
        ASSERT_TRUE(snapshot);
        const quorin::config::LoadedConfiguration loaded =
            quorin::config::LoadConfigurationBytes(snapshot->zor.toStdString());
        // The snapshot's IMEI label must read "IMEI: " plus the panel's own IMEI, e.g. "IMEI:
        // 356938030000005" for panel 5.
        EXPECT_EQ(loaded.document.Text("sLabel_IMEI"), "IMEI: " + FleetImei(i).toStdString())
            << "panel " << i;
    }
    // After two clean stops, every process row the queue keeps must be marked stopped; a failed
    // listing checks nothing.
    for (const auto& p :
         JobQueue(*db).Processes().value_or(std::vector<quorin::book::ProcessRow>{}))
        EXPECT_TRUE(p.stopped) << p.id;
}

// Two processes share one port (the system spreads callers as a load balancer would). The one
// serving a write is killed half-way: the panel redials, reaches the other, which waits out the
// dead process's leases, takes the job again and writes from a fresh look at the panel.
TEST_F(FleetEndToEnd, ServerKilledMidWriteAnotherFinishes) {
    const QString book = PostgresBook("killed");
    if (book.isEmpty())
        GTEST_SKIP() << Postgres().reason().toStdString();
    // Both processes are given --reuse-port so they can bind the same port.
    const QStringList shared{QStringLiteral("--enrol"), QStringLiteral("--reuse-port")};
    ServerProcess first;
    ASSERT_TRUE(first.start(ServerArgs(book, shared))) << first.log().toStdString();
    ServerProcess second;
    QStringList secondArgs = ServerArgs(book, shared);
    secondArgs[1] = first.endpoint();
    ASSERT_TRUE(second.start(secondArgs)) << second.log().toStdString();
    ASSERT_EQ(second.port(), first.port());
    const QString memory = dir_.filePath(QStringLiteral("memory"));
    // 8 ms per exchange makes the write last long enough to be killed half-way.
    const QStringList slow{QStringLiteral("--latency-ms"), QStringLiteral("8")};
    auto db = OpenBook(book);
    ASSERT_TRUE(db);
    {
        Fleet panel;
        // The first phase only enrols the panel: one Done job.
        ASSERT_TRUE(panel.start(0, 1, first.endpoint(), memory, slow));
        ASSERT_TRUE(WaitUntil([&] { return CountJobs(*db, JobState::Done) == 1; }, kJobsBound));
    }
    const QString file = ConfigurationWithComment(dir_.path(), QStringLiteral("after kill"));
    const CliResult add =
        Cli(book, {QStringLiteral("job"), QStringLiteral("add"),
                   QStringLiteral("imei:") + FleetImei(0), QStringLiteral("write"), file});
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    const qint64 job = add.out.trimmed().mid(1).toLongLong();
    // The log line of whichever process starts the job. The survivor's second run writes the same
    // text followed by " (attempt 2".
    const QString started = QStringLiteral("job #%1 write started").arg(job);
    Fleet panel;
    ASSERT_TRUE(panel.start(0, 1, first.endpoint(), memory, slow));
    ServerProcess* serving = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Either process may take the panel's call, since the system spreads connections over
            // both; the one whose log shows the start is serving.
            serving = first.log().contains(started)    ? &first
                      : second.log().contains(started) ? &second
                                                       : nullptr;
            return serving != nullptr;
        },
        30s));
    // 1.5 s after the start the job must still be Running. Otherwise the kill would not land
    // mid-write, and the test stops at the next line.
    std::this_thread::sleep_for(1500ms);  // well into the write
    ASSERT_EQ(JobQueue(*db).Find(job)->state, JobState::Running);
    // A kill, not a stop: nothing hands the job back, so the survivor must wait for its lease to
    // lapse, and the retake counts as a second attempt.
    serving->kill();
    ServerProcess& survivor = serving == &first ? second : first;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto j = JobQueue(*db).Find(job);
            return j && j->state == JobState::Done;
        },
        kJobsBound))
        << survivor.log().toStdString();
    const auto done = JobQueue(*db).Find(job);
    EXPECT_EQ(done->attempts, 2);
    EXPECT_TRUE(survivor.log().contains(started + QStringLiteral(" (attempt 2")));
    panel.stop();
    QFile image(QDir(memory).filePath(QStringLiteral("panel-0.bin")));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    // The comment in the image shows the second attempt finished the whole write.
    EXPECT_TRUE(image.readAll().mid(0x0880).startsWith(QByteArray("after kill") + '\0'));
    EXPECT_EQ(survivor.stop(), 0);
}

// The office queues the panel's own snapshot from the book, with one setting changed. The book
// keeps every secret blank, and its base does not know the secret bytes: the write still leaves
// the panel's passwords and codes as they were, and the changed setting lands.
TEST_F(FleetEndToEnd, BookSnapshotWrittenBackKeepsThePanelsSecrets) {
    const QString book = PostgresBook("secrets");
    if (book.isEmpty())
        GTEST_SKIP() << Postgres().reason().toStdString();
    ServerProcess server;
    ASSERT_TRUE(server.start(ServerArgs(book, {QStringLiteral("--enrol")})));
    const QString memory = dir_.filePath(QStringLiteral("memory"));
    auto db = OpenBook(book);
    ASSERT_TRUE(db);
    // Starts a one-panel fleet for one phase and waits for a total Done count. The fleet ends when
    // the lambda returns. Counts add up over phases: 1 after enrolment, 3 after the write and
    // read, 4 after the book's write.
    const auto runJobs = [&](int done) {
        Fleet panel;
        return panel.start(0, 1, server.endpoint(), memory) &&
               WaitUntil([&] { return CountJobs(*db, JobState::Done) == done; }, kJobsBound);
    };
    // Returns the new job's id, or 0 when the CLI failed, which is also recorded as a non-fatal
    // test failure.
    const auto queue = [&](const QStringList& job) {
        const CliResult r = Cli(book, QStringList{QStringLiteral("job"), QStringLiteral("add"),
                                                  QStringLiteral("imei:") + FleetImei(0)} +
                                          job);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.exitCode == 0 ? r.out.trimmed().mid(1).toLongLong() : qint64{0};
    };
    ASSERT_TRUE(runJobs(1)) << server.log().toStdString();  // enrolled with a full read

    // The office gives the panel secrets (all but the password the server logs in with), and the
    // book takes a full read of it.
    const QString typed = WriteConfiguration(
        dir_.filePath(QStringLiteral("typed.zor")), [](quorin::config::ConfigDocument& doc) {
            doc.SetText("EEADR_PASS_INST_1", "C4A9");
            doc.SetText("EeAdr_PASS_DTMF", "D8F2");
            doc.SetText("AdvEdit_SIM_PIN", "5E1C");
            doc.SetText("EeAdr_MQTT_Password", "MqttSecret9");
            // Entry 0 of the users array gets kPasswordUser; part of its bytes is what the check
            // after the read looks for in the panel's image.
            doc.SetEntry(quorin::config::ArrayId::RAM_USERS, 0, kPasswordUser);
        });
    ASSERT_NE(queue({QStringLiteral("write"), typed}), 0);
    ASSERT_NE(queue({QStringLiteral("read")}), 0);
    ASSERT_TRUE(runJobs(3)) << server.log().toStdString();

    QFile image(QDir(memory).filePath(QStringLiteral("panel-0.bin")));
    // Joins the image bytes of every range SecretRanges lists, in order, so two results are equal
    // only if no secret byte changed. The file is closed after each read so the later open
    // succeeds.
    const auto secretBytes = [&image] {
        QByteArray bytes;
        if (image.open(QIODevice::ReadOnly)) {
            const QByteArray all = image.readAll();
            image.close();
            for (const quorin::config::SecretRange& r : quorin::config::SecretRanges())
                bytes += all.mid(r.address, r.count);
        }
        return bytes;
    };
    const QByteArray before = secretBytes();
    // Bytes 6 to 15 of the user record must lie in the secret ranges. Otherwise the later
    // comparison would prove nothing, and the test stops here.
    ASSERT_TRUE(before.contains(QByteArray::fromHex(kPasswordUser).mid(6, 10)))
        << "the panel holds no secret to keep";

    const auto row = db->FindPanel(QStringLiteral("imei:") + FleetImei(0));
    ASSERT_TRUE(row);
    const auto history = db->History(row->id);
    ASSERT_FALSE(history.empty());
    // The latest history entry must be the read queued after the write, so its snapshot shows the
    // panel as it now is.
    ASSERT_EQ(history.front().operation, QStringLiteral("read"));
    const auto snapshot = db->Snapshot(history.front().id);
    ASSERT_TRUE(snapshot);
    // The snapshot's own bytes serve as the base, and only the comment changes, so the file
    // carries exactly what the book stored.
    const QString fromBook = WriteConfiguration(
        dir_.filePath(QStringLiteral("from-book.zor")),
        [](quorin::config::ConfigDocument& doc) {
            doc.SetText("EeAdr_ConfComent", "from the book");
        },
        snapshot->zor);
    const auto stored = quorin::config::LoadConfigurationBytes(snapshot->zor.toStdString());
    // The stored snapshot must hold no secret. The write then sends blank secrets, and the test
    // checks that the panel's secrets survive it anyway.
    ASSERT_FALSE(quorin::config::HoldsSecrets(stored.document)) << "the book kept a secret";
    const qint64 job = queue({QStringLiteral("write"), fromBook});
    ASSERT_NE(job, 0);
    ASSERT_TRUE(runJobs(4)) << server.log().toStdString();

    EXPECT_EQ(JobQueue(*db).Find(job)->attempts, 1);
    // Compared as bytes; the message never prints the secrets themselves.
    EXPECT_TRUE(secretBytes() == before) << "a secret of the panel changed";  // never printed
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    EXPECT_TRUE(image.readAll().mid(0x0880).startsWith(QByteArray("from the book") + '\0'));
    EXPECT_EQ(server.stop(), 0);
}

// The database restarts while journals are being read: the calls in flight end without
// recording anything twice, the server goes on, and every job is done in the end.
TEST_F(FleetEndToEnd, PostgresRestartMidRunLosesAndDoublesNothing) {
    const QString book = PostgresBook("restart");
    if (book.isEmpty())
        GTEST_SKIP() << Postgres().reason().toStdString();
    ServerProcess server;
    ASSERT_TRUE(server.start(ServerArgs(book, {QStringLiteral("--enrol")})));
    const QString memory = dir_.filePath(QStringLiteral("memory"));
    // 5 ms per exchange keeps the journal reads running while the database restarts.
    const QStringList slow{QStringLiteral("--latency-ms"), QStringLiteral("5")};
    constexpr int kPanels = 6;
    {
        // This book handle and the fleet end with the block, so no connection from the test is
        // open across the restart.
        auto db = OpenBook(book);
        ASSERT_TRUE(db);
        Fleet fleet;
        ASSERT_TRUE(fleet.start(0, kPanels, server.endpoint(), memory, slow));
        ASSERT_TRUE(
            WaitUntil([&] { return CountJobs(*db, JobState::Done) == kPanels; }, kJobsBound));
    }
    for (int i = 0; i < kPanels; ++i) {
        ASSERT_EQ(Cli(book, {QStringLiteral("job"), QStringLiteral("add"),
                             QStringLiteral("imei:") + FleetImei(i), QStringLiteral("journal")})
                      .exitCode,
                  0);
    }
    Fleet fleet;
    ASSERT_TRUE(fleet.start(0, kPanels, server.endpoint(), memory, slow));
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Waits for at least two journal reads to have started, so the restart hits calls in
            // flight.
            return server.log().count(QRegularExpression(QStringLiteral("journal started"))) >= 2;
        },
        30s));
    ASSERT_TRUE(Postgres().restart()) << Postgres().reason().toStdString();
    // A new handle after the restart. OpenBook is tried on each poll until the database takes
    // connections again, and a failed listing counts as not done.
    std::unique_ptr<SiteBook> db;
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!db)
                db = OpenBook(book);
            // 2 * kPanels: six enrolment reads plus six journals.
            return db && CountJobs(*db, JobState::Done) == 2 * kPanels;
        },
        kJobsBound))
        << server.log().toStdString();
    for (int i = 0; i < kPanels; ++i) {
        const auto panel = db->FindPanel(QStringLiteral("imei:") + FleetImei(i));
        ASSERT_TRUE(panel);
        // Exactly kJournalEvents events per panel, and one snapshot: a journal recorded twice, or
        // an extra full read, would change these counts.
        EXPECT_EQ(panel->events, kJournalEvents) << i;
        EXPECT_EQ(panel->snapshots, 1) << i;
    }
    fleet.stop();
    EXPECT_EQ(server.stop(), 0);
}

// SIGTERM during a long journal read: the job is stopped when the grace runs out and handed
// back without using an attempt, the panel is told that remote programming ends (0x3C), and
// the server ends cleanly.
TEST_F(FleetEndToEnd, SigtermHandsBackAndClosesThePanel) {
    // An SQLite book in the temporary folder. The 300 ms grace is what the stopped journal read is
    // allowed before it is handed back.
    const QString book = dir_.filePath(QStringLiteral("stop.sqlite"));
    ServerProcess server;
    ASSERT_TRUE(
        server.start(ServerArgs(book, {QStringLiteral("--enrol"), QStringLiteral("--stop-grace-ms"),
                                       QStringLiteral("300")})));
    const QString transcript = dir_.filePath(QStringLiteral("panel.log"));
    QProcess panel;
    // A single panel with 1000 events and 10 ms per exchange, so its journal read is still going
    // when the stop comes; --transcript records the frames it is sent.
    panel.start(
        QStringLiteral(QUORIN_SIM_PATH),
        {QStringLiteral("--connect"), server.endpoint(), QStringLiteral("--reconnect"),
         QStringLiteral("--journal"), QStringLiteral("1000"), QStringLiteral("--latency-ms"),
         QStringLiteral("10"), QStringLiteral("--transcript"), transcript});
    ASSERT_TRUE(panel.waitForStarted(5000));
    auto db = OpenBook(book);
    ASSERT_TRUE(db);
    ASSERT_TRUE(WaitUntil([&] { return CountJobs(*db, JobState::Done) == 1; }, kJobsBound))
        << server.log().toStdString();
    const CliResult add =
        Cli(book, {QStringLiteral("job"), QStringLiteral("add"),
                   QStringLiteral("imei:") + QLatin1String(kSimImei), QStringLiteral("journal")});
    ASSERT_EQ(add.exitCode, 0);
    const qint64 job = add.out.trimmed().mid(1).toLongLong();
    ASSERT_TRUE(WaitUntil(
        [&] { return server.log().contains(QStringLiteral("job #%1 journal started").arg(job)); },
        30s));
    // Half a second into the read before the server gets its SIGTERM.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(server.stop(), 0) << server.log().toStdString();
    panel.terminate();
    panel.waitForFinished(10000);
    const auto held = JobQueue(*db).Find(job);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->state, JobState::Queued);
    EXPECT_EQ(held->attempts, 0) << "handed back, no attempt used";
    EXPECT_TRUE(server.log().contains(QStringLiteral("job #%1 handed back").arg(job)));
    QFile log(transcript);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The last thing the panel was sent, after the journal's reads, ends remote programming.
    const QByteArray frames = log.readAll();
    // The last 0x3C frame must come after the last "p000A" frame. If 0x3C was never sent its index
    // is -1 and the check fails.
    EXPECT_GT(frames.lastIndexOf("p003C"), frames.lastIndexOf("p000A"));
}

// A panel the book does not know is refused unless enrolment is on; a caller without a valid
// IMEI or MAC address (erased memory) is refused even then. Nothing is filed for either.
TEST_F(FleetEndToEnd, UnknownOrUnidentifiedCallerRefused) {
    const QString erased = dir_.filePath(QStringLiteral("erased.bin"));
    {
        QFile memory(erased);
        ASSERT_TRUE(memory.open(QIODevice::WriteOnly));
        // 0x8000 bytes (32768), all 0xFF, as an erased memory reads.
        memory.write(QByteArray(0x8000, '\xFF'));
    }
    const QString book = dir_.filePath(QStringLiteral("book.sqlite"));
    {
        ServerProcess enrolling;
        ASSERT_TRUE(enrolling.start(ServerArgs(book, {QStringLiteral("--enrol")})));
        QProcess panel;
        panel.start(QStringLiteral(QUORIN_SIM_PATH),
                    {QStringLiteral("--connect"), enrolling.endpoint(), QStringLiteral("--memory"),
                     erased});
        // The panel runs without --reconnect, so it ends on its own after being refused.
        ASSERT_TRUE(panel.waitForFinished(30000));
        EXPECT_EQ(enrolling.stop(), 0);
        EXPECT_TRUE(enrolling.log().contains(QStringLiteral("neither a valid IMEI nor MAC")))
            << enrolling.log().toStdString();
    }
    ServerProcess server;
    // No --enrol this time: the panel below is unknown to the book and must be refused.
    ASSERT_TRUE(server.start(ServerArgs(book))) << server.log().toStdString();
    QProcess panel;
    panel.start(QStringLiteral(QUORIN_SIM_PATH), {QStringLiteral("--connect"), server.endpoint()});
    ASSERT_TRUE(panel.waitForFinished(30000));
    // An SQLite book serves one process: a second one says so and does not start.
    ServerProcess second;
    // While the first server holds the SQLite book, a second process on it must refuse to start.
    EXPECT_FALSE(second.start(ServerArgs(book)));
    EXPECT_TRUE(second.log().contains(QStringLiteral("serves one process only")))
        << second.log().toStdString();
    EXPECT_EQ(server.stop(), 0);
    EXPECT_TRUE(server.log().contains(QStringLiteral("refused: a panel the book does not know")))
        << server.log().toStdString();
    auto db = OpenBook(book);
    ASSERT_TRUE(db);
    // Not one panel row: neither refused caller was filed, not even by the enrolling server.
    EXPECT_TRUE(db->Panels().empty());
}

// A caller over a cap is refused at once while the session holding the cap goes on; a caller
// that never sends a frame is dropped at the first-frame deadline.
TEST_F(FleetEndToEnd, CallerOverCapRefusedAtOnce) {
    struct Row {
        const char* cap;
    };
    // Each cap is tried alone with a limit of 1. The book's name uses the option's length (14 and
    // 17), so the two rows get separate books.
    for (const Row row : {Row{"--max-sessions"}, Row{"--max-per-address"}}) {
        SCOPED_TRACE(row.cap);
        const QString book =
            dir_.filePath(QStringLiteral("cap%1.sqlite").arg(QLatin1String(row.cap).size()));
        ServerProcess server;
        ASSERT_TRUE(server.start(
            ServerArgs(book, {QLatin1String(row.cap), QStringLiteral("1"),
                              QStringLiteral("--first-frame-ms"), QStringLiteral("3000")})));
        QTcpSocket first;
        first.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        ASSERT_TRUE(first.waitForConnected(5000));
        ASSERT_TRUE(
            WaitUntil([&] { return server.log().contains(QStringLiteral("started")); }, 5s));
        QTcpSocket second;
        second.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        // Not asserted: the refusal may close the socket before or after the connect completes.
        second.waitForConnected(5000);
        const auto asked = std::chrono::steady_clock::now();
        // waitForReadyRead runs the socket's events, so a close by the server shows as
        // UnconnectedState within the 2 s.
        while (second.state() != QAbstractSocket::UnconnectedState &&
               std::chrono::steady_clock::now() - asked < 2s)
            second.waitForReadyRead(100);
        EXPECT_EQ(second.state(), QAbstractSocket::UnconnectedState) << "refused at once";
        EXPECT_EQ(first.state(), QAbstractSocket::ConnectedState);
        EXPECT_TRUE(WaitUntil(
            [&] { return server.log().contains(QStringLiteral("refused 127.0.0.1")); }, 2s));
        // The silent first caller is no panel: dropped at its deadline.
        const auto waited = std::chrono::steady_clock::now();
        // Up to 10 s for the server to drop the silent first caller at its 3 s deadline.
        while (first.state() != QAbstractSocket::UnconnectedState &&
               std::chrono::steady_clock::now() - waited < 10s)
            first.waitForReadyRead(200);
        EXPECT_EQ(first.state(), QAbstractSocket::UnconnectedState);
        EXPECT_TRUE(WaitUntil(
            [&] { return server.log().contains(QStringLiteral("first-frame deadline")); }, 5s))
            << server.log().toStdString();
        EXPECT_EQ(server.stop(), 0);
    }
}

// The panel password the server logs in with is kept sealed: not in the database's bytes on
// either back end, yet the server can use it (the job that needs the login is done).
TEST_F(FleetEndToEnd, PanelPasswordsNotInTheDatabaseBytes) {
    const QByteArray password = "91827364";
    struct Row {
        const char* name;
        bool postgres;
    };
    for (const Row row : {Row{"sqlite", false}, Row{"postgresql", true}}) {
        SCOPED_TRACE(row.name);
        // The PostgreSQL row is skipped when no server is available; the SQLite row always runs.
        const QString book = row.postgres ? PostgresBook("secrets")
                                          : dir_.filePath(QStringLiteral("secrets.sqlite"));
        if (book.isEmpty())
            continue;
        ServerProcess server;
        ASSERT_TRUE(server.start(ServerArgs(book, {QStringLiteral("--enrol")})));
        QProcess panel;
        panel.start(QStringLiteral(QUORIN_SIM_PATH),
                    {QStringLiteral("--connect"), server.endpoint(), QStringLiteral("--password"),
                     QString::fromLatin1(password), QStringLiteral("--reconnect")});
        ASSERT_TRUE(panel.waitForStarted(5000));
        // Enrolled with the default password, which this panel refuses.
        ASSERT_TRUE(
            WaitUntil([&] { return server.log().contains(QStringLiteral("login refused")); }, 30s))
            << server.log().toStdString();
        // The password goes in on stdin with a newline. Once it is kept, a redial can log in and
        // the enrolment job is done.
        const CliResult set = Cli(book,
                                  {QStringLiteral("server"), QStringLiteral("password"),
                                   QStringLiteral("imei:") + QLatin1String(kSimImei)},
                                  password + '\n');
        ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
        auto db = OpenBook(book);
        ASSERT_TRUE(db);
        EXPECT_TRUE(WaitUntil([&] { return CountJobs(*db, JobState::Done) == 1; }, 30s))
            << server.log().toStdString();
        panel.terminate();
        panel.waitForFinished(10000);
        EXPECT_EQ(server.stop(), 0);
        EXPECT_FALSE(server.log().contains(QString::fromLatin1(password)));
        QStringList files;
        if (row.postgres) {
            // CHECKPOINT writes PostgreSQL's buffered pages to its data files, so the scan sees
            // what the database holds.
            QSqlQuery(QSqlDatabase::database(db->connectionName()))
                .exec(QStringLiteral("CHECKPOINT"));
            // Every file under the cluster's data folder, subfolders included.
            QDirIterator it(ClusterFolder(book) + QStringLiteral("/data"), QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        } else {
            // SQLite's main file, plus its write-ahead log and shared-memory files, where recent
            // writes may still lie.
            for (const char* suffix : {"", "-wal", "-shm"})
                files << book + QLatin1String(suffix);
        }
        // The handle is closed before the files are read.
        db.reset();
        ASSERT_FALSE(files.isEmpty());
        for (const QString& file : files) {
            QFile f(file);
            // Files that cannot be opened are skipped. The check on an empty list above covers
            // only the list, not whether any file was read.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            EXPECT_FALSE(f.readAll().contains(password)) << file.toStdString();
        }
    }
}

// `server password` typed at a terminal: the digits are not echoed, the terminal is left as it
// was, and the password is kept (sealed) all the same.
TEST_F(FleetEndToEnd, PasswordTypedAtATerminalIsNotEchoed) {
    const QString book = dir_.filePath(QStringLiteral("typed.sqlite"));
    {
        // A first run with no panel: the server publishes its key in the book, which the password
        // command then needs.
        ServerProcess server;  // publishes its key in the book
        ASSERT_TRUE(server.start(ServerArgs(book))) << server.log().toStdString();
        EXPECT_EQ(server.stop(), 0);
    }
    auto db = OpenBook(book);
    ASSERT_TRUE(db);
    quorin::book::PanelIdentity who;
    who.imei = QLatin1String(kSimImei);
    // A service activity creates the panel's row, since no panel has called this book.
    ASSERT_TRUE(
        db->RecordActivity(who, quorin::book::Operation::Service, quorin::book::Outcome::Done));
    const qint64 panelId = db->FindPanel(who.Key())->id;

    // A pseudo-terminal: the test writes keys to the master, and the CLI reads from the slave.
    // O_NOCTTY keeps it from becoming the test's controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString terminal = QString::fromLocal8Bit(::ptsname(master));
    // The test holds the slave open, so it can read the terminal's modes after the CLI has ended.
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    QProcess cli;
    // stdin is the terminal; the prompt is read from stderr.
    cli.setStandardInputFile(terminal);
    cli.setReadChannel(QProcess::StandardError);
    cli.start(QStringLiteral(QUORIN_CLI_PATH),
              {QStringLiteral("--book"), book, QStringLiteral("server"), QStringLiteral("password"),
               who.Key()});
    ASSERT_TRUE(cli.waitForStarted(10000));
    // Typed only once the prompt shows, as a person would: by then the echo is off.
    QByteArray prompt;
    // Up to 200 waits of 100 ms, about 20 s, for the prompt.
    for (int i = 0; i < 200 && !prompt.contains("password:"); ++i) {
        cli.waitForReadyRead(100);
        prompt += cli.readAllStandardError();
    }
    ASSERT_TRUE(prompt.contains("password:")) << prompt.toStdString();
    const QByteArray password = "91827364\n";
    // Written on the master as a person's keys; the newline ends the line the CLI reads.
    ASSERT_EQ(::write(master, password.constData(), static_cast<std::size_t>(password.size())),
              password.size());
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    // With the CLI ended, the terminal's ECHO flag must be set again.
    EXPECT_TRUE(after.c_lflag & ECHO) << "the terminal's echo was not put back";
    QByteArray screen;
    pollfd pending{master, POLLIN, 0};
    char chunk[256];
    // Drains whatever the terminal sent back to the master, until 200 ms pass with nothing more.
    while (::poll(&pending, 1, 200) > 0) {
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0)
            break;
        screen.append(chunk, static_cast<qsizetype>(n));
    }
    ::close(slave);
    ::close(master);
    // Any echo of the typed digits would show up in what was drained.
    EXPECT_FALSE(screen.contains("9182")) << "echoed";
    // The password must be kept, sealed, for this panel's row.
    EXPECT_TRUE(JobQueue(*db).SealedPassword(panelId).value_or(QByteArray()).size() > 0);
}

}  // namespace
