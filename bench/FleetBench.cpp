// fleet_bench: N virtual panels call in at once, over loopback with a round trip of 50 ms each
// way, and quorin-server serves every one a full read and its whole journal (1,024 events) from
// the queue in a PostgreSQL site book of the bench's own. Prints, for 1, 50 and 200 panels: the
// run's time and its ratio to one panel alone, the server's peak resident memory, the jobs done
// per second, and whether every job was done exactly once with the journal rows exact.
//
//   fleet_bench [N ...]     (default: 1 50 200)

#include <chrono>
#include <cstdio>
#include <thread>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "../tests/support/PostgresServer.h"
#include "book/JobQueue.h"
#include "book/SiteBook.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kLatencyMs = 50;
constexpr int kJournal = 1024;
constexpr auto kRunBound = 30min;

// The peak resident memory of a process (VmHWM), in MiB; 0 when it cannot be read.
double PeakRssMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const auto m = hwm.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : 0;
}

struct Run {
    int panels = 0;
    double seconds = 0;
    double peakMiB = 0;
    bool exact = false;
};

std::unique_ptr<quorin::book::SiteBook> Open(const QString& address) {
    QString error;
    const auto location = quorin::book::ParseBookLocation(address, &error);
    return location ? quorin::book::SiteBook::Open(*location, &error) : nullptr;
}

std::optional<Run> RunFleet(quorin::test::PostgresServer& pg, int panels, const QString& dir) {
    const QString book = pg.freshDatabase(QStringLiteral("bench"));
    auto db = Open(book);
    if (!db)
        return std::nullopt;
    quorin::book::JobQueue queue(*db);
    // Every panel known to the book, with a full read and its journal queued.
    for (int i = 0; i < panels; ++i) {
        quorin::book::PanelIdentity id;
        id.imei = QString::number(356938030000000LL + i);
        db->RecordActivity(id, quorin::book::Operation::Service, quorin::book::Outcome::Done);
        const qint64 panel = db->FindPanel(id.Key())->id;
        for (auto kind : {quorin::book::JobKind::Read, quorin::book::JobKind::Journal})
            queue.Add({panel, kind, {}, 0, {}, QStringLiteral("bench"), 1});
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    server.setReadChannel(QProcess::StandardError);
    server.start(
        QStringLiteral(QUORIN_SERVER_PATH),
        {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--book"), book,
         QStringLiteral("--key"), dir + QStringLiteral("/server.key"),
         QStringLiteral("--max-sessions"), QStringLiteral("400"),
         QStringLiteral("--max-per-address"), QStringLiteral("400")});
    QString log;
    static const QRegularExpression listening(QStringLiteral("listening on [^ ]+:(\\d+) "));
    QString port;
    const auto ready = Clock::now() + 20s;
    while (port.isEmpty() && Clock::now() < ready) {
        server.waitForReadyRead(100);
        log += QString::fromUtf8(server.readAllStandardError());
        const auto m = listening.match(log);
        if (m.hasMatch())
            port = m.captured(1);
    }
    if (port.isEmpty())
        return std::nullopt;
    QProcess fleet;
    fleet.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fleet.setStandardOutputFile(QProcess::nullDevice());
    const auto start = Clock::now();
    fleet.start(
        QStringLiteral(QUORIN_SIM_PATH),
        {QStringLiteral("--fleet"), QString::number(panels), QStringLiteral("--connect"),
         QStringLiteral("127.0.0.1:") + port, QStringLiteral("--latency-ms"),
         QString::number(kLatencyMs), QStringLiteral("--journal"), QString::number(kJournal),
         QStringLiteral("--reconnect"), QStringLiteral("--redial-ms"), QStringLiteral("1000")});
    Run run;
    run.panels = panels;
    while (Clock::now() - start < kRunBound) {
        server.waitForReadyRead(200);
        server.readAllStandardError();  // the log, one line per event: not kept
        const auto done = queue.List(0, quorin::book::JobState::Done);
        if (done && static_cast<int>(done->size()) == 2 * panels)
            break;
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.peakMiB = PeakRssMiB(server.processId());
    fleet.terminate();
    fleet.waitForFinished(30000);
    server.terminate();
    server.waitForFinished(60000);
    // Exactly once: every job done on its first attempt, every panel with its whole journal
    // and one snapshot.
    run.exact = true;
    for (const auto& job :
         queue.List(0, std::nullopt).value_or(std::vector<quorin::book::JobRow>{}))
        run.exact = run.exact && job.state == quorin::book::JobState::Done && job.attempts == 1;
    for (const auto& p : db->Panels())
        run.exact = run.exact && p.events == kJournal && p.snapshots == 1;
    return run;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1, 50, 200};
    quorin::test::PostgresServer pg;
    if (!pg.running()) {
        std::fprintf(stderr, "fleet_bench: %s\n", qPrintable(pg.reason()));
        return 1;
    }
    // Every session holds a connection while it serves its panel.
    {
        QString error;
        auto db = Open(pg.url());
        QSqlQuery(QSqlDatabase::database(db->connectionName()))
            .exec(QStringLiteral("ALTER SYSTEM SET max_connections = 500"));
    }
    if (!pg.restart()) {
        std::fprintf(stderr, "fleet_bench: PostgreSQL did not come back\n");
        return 1;
    }
    QTemporaryDir dir;
    std::printf("panels  seconds  ratio-to-one  server-peak-RSS-MiB  jobs/s  exact\n");
    double one = 0;
    for (int n : sizes) {
        const auto run = RunFleet(pg, n, dir.path());
        if (!run) {
            std::printf("%6d  (the run could not start)\n", n);
            continue;
        }
        if (one == 0)
            one = run->seconds;
        std::printf("%6d  %7.1f  %12.2f  %19.1f  %6.2f  %s\n", n, run->seconds, run->seconds / one,
                    run->peakMiB, 2.0 * n / run->seconds, run->exact ? "yes" : "NO");
        std::fflush(stdout);
    }
    return 0;
}
