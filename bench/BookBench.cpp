// The site book's speed on SQLite beside PostgreSQL: recording a full read (alone, and with its
// activity row as an operation is recorded) and a 1,024-row journal, then, in a book of 1,000
// panels x 20 snapshots x 10,000 events x 40 activity rows, the searches and pages the window and
// the CLI run. Prints milliseconds (median of the repeats); then, for every listing the window and
// the CLI show, its rows, its time, the memory its result holds and how far the process's resident
// memory rose while it ran; the CLI's whole-book listings both held in a vector and streamed row
// by row. Asserts nothing.
//
//   book_bench [--panels N] [--snapshots N] [--events N] [--activity N] [--repeats N]
//              [--postgres URL] [--keep]
//
// Snapshots, events and activity rows are per panel.
//
// Without --postgres the bench starts a PostgreSQL server of its own in a temporary folder (as
// the tests do) and skips PostgreSQL, saying why, when it cannot.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <QFile>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include "../tests/support/PostgresServer.h"
#include "BenchArgs.h"
#include "book/SiteBook.h"
#include "config/StandardConfiguration.h"

namespace {

using namespace quorin::book;
using Clock = std::chrono::steady_clock;

struct Scale {
    int panels = 1000;
    int snapshots = 20;
    int events = 10000;
    int activity = 40;
    int repeats = 15;
};

double Median(const std::function<void()>& run, int repeats) {
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

std::vector<JournalEvent> Journal(int panel, int count) {
    std::vector<JournalEvent> events;
    for (int i = count - 1; i >= 0; --i) {
        JournalEvent e;
        e.dateTime = QStringLiteral("%1.%2.25  %3:%4:%5")
                         .arg(1 + i / 1440 % 28, 2, 10, QLatin1Char('0'))
                         .arg(1 + panel % 12, 2, 10, QLatin1Char('0'))
                         .arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'))
                         .arg(panel % 60, 2, 10, QLatin1Char('0'));
        e.object = QStringLiteral("%1").arg(panel, 4, 10, QLatin1Char('0'));
        e.code = QStringLiteral("1130");
        e.group = QStringLiteral("01");
        e.zone = QStringLiteral("%1").arg(i % 64 + 1, 3, 10, QLatin1Char('0'));
        e.ringAddress = 0x3F00 + 16 * (i % 1024);
        e.raw = QString(32, QLatin1Char('1'));
        events.push_back(std::move(e));
    }
    return events;
}

PanelIdentity PanelNo(int n) {
    PanelIdentity p;
    p.imei = QStringLiteral("35693803%1").arg(n, 7, 10, QLatin1Char('0'));
    p.objectNumber = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    return p;
}

// Fills the big book in bulk through a connection of its own: the figures are about reading it.
bool Fill(const BookLocation& location, Dialect dialect, const Scale& scale,
          const QByteArray& zor) {
    QSqlDatabase db = QSqlDatabase::addDatabase(
        dialect == Dialect::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
        QStringLiteral("fill"));
    db.setDatabaseName(dialect == Dialect::SQLite ? location.file : location.database);
    db.setHostName(location.host);
    db.setUserName(location.user);
    if (!db.open())
        return false;
    const bool pg = dialect == Dialect::PostgreSQL;
    // A row source of n numbers from 1.
    const auto series = [pg](const QString& n) {
        return pg ? QStringLiteral("(SELECT generate_series(1, %1) AS i) s").arg(n)
                  : QStringLiteral(
                        "(WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                        "c WHERE i < %1) SELECT i FROM c) s")
                        .arg(n);
    };
    // Zero-padded numbers without a "%" that QString::arg would take for its own.
    const auto pad = [pg](int width) {
        return pg ? QStringLiteral("lpad(CAST(%1 AS TEXT), ") + QString::number(width) +
                        QStringLiteral(", '0')")
                  : QStringLiteral("substr('0000000' || (%1), -") + QString::number(width) +
                        QStringLiteral(")");
    };
    const QString pad7 = pad(7);
    const QString pad4 = pad(4);
    const QString pad2 = pad(2);
    QStringList statements;
    statements << QStringLiteral(
                      "INSERT INTO panels (panel_key, imei, object_number, first_seen, last_seen, "
                      "snapshot_count, event_count) SELECT 'imei:35693803' || %1, "
                      "'35693803' || %1, %2, '2026-01-01', '2026-01-01', %3, %4 FROM %5")
                      .arg(pad7.arg("i"), pad4.arg("i"))
                      .arg(scale.snapshots)
                      .arg(scale.events)
                      .arg(series(QString::number(scale.panels)));
    // What an office's book gathers: reads, writes and journal checks, some of them failed.
    statements << QStringLiteral(
                      "INSERT INTO activity (panel_id, at, computer, user_name, operation, "
                      "outcome, detail) SELECT p.id, '2026-' || %1 || '-' || %2 || 'T10:00:00Z', "
                      "'pc', 'ann', 'journal', 'done', '40 events read, 3 new' FROM panels p, %3")
                      .arg(pad2.arg("1 + s.i / 28 % 12"), pad2.arg("1 + s.i % 28"),
                           series(QString::number(scale.activity)));
    statements << QStringLiteral(
                      "INSERT INTO snapshots (panel_id, taken_at, computer, user_name, operation, "
                      "sections, write_stamp, author, zor) SELECT p.id, '2026-01-' || %1, 'pc', "
                      "'ann', 'read', 'all', '', '', ? FROM panels p, %2")
                      .arg(pad2.arg("s.i"), series(QString::number(scale.snapshots)));
    // Every panel's events in time order: minute i of the year's first days, shown as the panel
    // shows its time.
    const QString month = pad2.arg("1 + s.i / 40000");
    const QString day = pad2.arg("1 + s.i / 1440 % 28");
    const QString time = pad2.arg("s.i / 60 % 24") + QStringLiteral(" || ':' || ") +
                         pad2.arg("s.i % 60") + QStringLiteral(" || ':00'");
    statements << QStringLiteral(
                      "INSERT INTO journal_events (panel_id, occurred_at, shown_time, "
                      "object_number, code, grp, zone, raw, first_read_at) SELECT p.id, "
                      "'2025-' || %1 || '-' || %2 || ' ' || %3, %2 || '.' || %1 || '.25  ' || "
                      "%3, p.object_number, '1130', '01', %4, '', '2026-01-01' "
                      "FROM panels p, %5 ORDER BY p.id, s.i")
                      .arg(month, day, time, pad2.arg("s.i % 64"),
                           series(QString::number(scale.events)));
    // Each panel's journal read whole once: a "new only" read stops at any of its events.
    statements << QStringLiteral(
                      "INSERT INTO journal_reads (panel_id, read_at, complete, newest_at, "
                      "oldest_at, events) SELECT p.id, '2026-01-01', 1, '2025-12-31 23:59:59', "
                      "'2025-01-01 00:00:00', %1 FROM panels p")
                      .arg(scale.events);
    // The journal's indexes are built after the rows, as a restore would: sorting once is
    // faster than growing them row by row.
    const QStringList indexes{
        QStringLiteral("CREATE UNIQUE INDEX journal_identity ON journal_events "
                       "(panel_id, occurred_at, object_number, code, grp, zone)"),
        QStringLiteral("CREATE INDEX journal_page ON journal_events (panel_id, occurred_at, id)"),
        QStringLiteral("CREATE INDEX journal_object ON journal_events (object_number)")};
    QStringList fill;
    for (const char* name : {"journal_identity", "journal_page", "journal_object"})
        fill << QStringLiteral("DROP INDEX %1").arg(QLatin1String(name));
    statements = fill + statements + indexes;
    if (pg)
        QSqlQuery(db).exec(QStringLiteral("SET maintenance_work_mem = '1GB'"));
    else
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -1000000"));
    QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    for (const QString& sql : statements) {
        QSqlQuery q(db);
        // PostgreSQL prepares no schema statements.
        bool ok = false;
        if (sql.contains(QLatin1Char('?'))) {
            q.prepare(sql);
            q.addBindValue(zor);
            ok = q.exec();
        } else {
            ok = q.exec(sql);
        }
        if (!ok) {
            std::fprintf(stderr, "fill: %s\n", q.lastError().text().toUtf8().constData());
            return false;
        }
    }
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    db.close();
    return true;
}

// Memory as the kernel and the allocator see it. glibc's counters cover the main arena and its
// mapped blocks: the bench runs on one thread.
std::size_t HeapInUse() {
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

// A field of /proc/self/status, in KiB.
long StatusKiB(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The peak resident size starts again from the current one (Linux 4.0 and later).
void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// What a row's text amounts to, so that a streamed row is read as a printer would read it.
std::size_t Touched(const ActivityRow& a) {
    return static_cast<std::size_t>(a.at.size() + a.computer.size() + a.user.size() +
                                    a.operation.size() + a.outcome.size() + a.detail.size());
}
std::size_t Touched(const JournalEventRow& e) {
    return static_cast<std::size_t>(e.event.dateTime.size() + e.event.code.size() +
                                    e.event.raw.size() + e.occurredAt.size());
}

// One listing: how many rows, how long (median), the heap its result holds while it is shown,
// and how far the resident memory rose while it was fetched (the driver's buffers included).
struct Listing {
    const char* what;
    std::size_t rows = 0;
    double ms = -1;
    double heldKiB = -1;
    double peakKiB = -1;
};

template <typename Query>
Listing Measured(const char* what, int repeats, const Query& query) {
    Listing l{what};
    std::size_t found = 0;
    l.ms = Median([&] { found += query().size(); }, repeats);
    // Freed memory goes back to the system first, so the rise is what this listing needs.
    ::malloc_trim(0);
    ResetPeak();
    const long rss = StatusKiB("VmRSS");
    const std::size_t heap = HeapInUse();
    const auto rows = query();
    l.heldKiB = (static_cast<double>(HeapInUse()) - static_cast<double>(heap)) / 1024.0;
    l.peakKiB = static_cast<double>(StatusKiB("VmHWM") - rss);
    l.rows = rows.size();
    if (found == 0 && l.rows == 0)
        std::fprintf(stderr, "%s: nothing found\n", what);
    return l;
}

// The same listing handed to a visitor row by row, as the CLI prints it: held is the most heap
// it held at once while it ran (sampled every few rows), peak as above.
template <typename Visit>
Listing Streamed(const char* what, int repeats, const Visit& visit) {
    Listing l{what};
    std::size_t touched = 0;
    std::size_t rows = 0;
    const auto count = [&](const auto& row) {
        touched += Touched(row);
        ++rows;
        return true;
    };
    l.ms = Median([&] { visit(count); }, repeats);
    ::malloc_trim(0);
    ResetPeak();
    const long rss = StatusKiB("VmRSS");
    const std::size_t heap = HeapInUse();
    std::size_t most = heap;
    rows = 0;
    visit([&](const auto& row) {
        if (rows % 64 == 0)
            most = std::max(most, HeapInUse());
        return count(row);
    });
    l.heldKiB = static_cast<double>(most - heap) / 1024.0;
    l.peakKiB = static_cast<double>(StatusKiB("VmHWM") - rss);
    l.rows = rows;
    if (touched == 0)
        std::fprintf(stderr, "%s: nothing found\n", what);
    return l;
}

struct Figures {
    double read = -1, journal = -1, readOperation = -1, imei = -1, object = -1, history = -1,
           page = -1, deepPage = -1;
    double fillSeconds = -1;
    std::vector<Listing> listings;
};

Figures Measure(const BookLocation& location, const Scale& scale) {
    Figures f;
    QString error;
    auto book = SiteBook::Open(location, &error, quorin::book::OpenMode::Migrate);
    if (!book) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return f;
    }
    // A full read: the whole standard configuration and the bytes of ~753 answers.
    SnapshotInput read;
    read.document = quorin::config::LoadStandardConfiguration().loaded.document;
    read.sections = QStringLiteral("all");
    read.raw = QByteArray(45000, 'A');
    int n = 0;
    f.read = Median(
        [&] {
            read.panel = PanelNo(900000 + ++n);
            book->RecordSnapshot(read);
        },
        scale.repeats);
    f.journal = Median(
        [&] {
            ++n;
            book->RecordJournal(PanelNo(910000 + n), Journal(n, 1024));
        },
        scale.repeats);
    // The same read as the window and the CLI record it: with its activity row, one transaction.
    f.readOperation = Median(
        [&] {
            OperationRecord operation;
            operation.panel = PanelNo(920000 + ++n);
            operation.detail = read.sections;
            read.panel = operation.panel;
            operation.snapshot = read;
            book->RecordOperation(operation);
        },
        scale.repeats);

    const auto started = Clock::now();
    if (!Fill(location, book->dialect(), scale, QByteArray(26000, 'z')))
        return f;
    f.fillSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));

    std::size_t found = 0;
    // A panel in the middle of the book, by the first digits of its IMEI and object number.
    const PanelIdentity middle = PanelNo(scale.panels / 2);
    f.imei = Median([&] { found += book->Panels(middle.imei.left(14)).size(); }, scale.repeats);
    f.object =
        Median([&] { found += book->Panels(middle.objectNumber.left(3)).size(); }, scale.repeats);
    const auto panel = book->FindPanel(middle.objectNumber);
    if (!panel) {
        std::fprintf(stderr, "no panel %s: %s\n", middle.objectNumber.toUtf8().constData(),
                     book->lastError().toUtf8().constData());
        return f;
    }
    const qint64 id = panel->id;
    f.history = Median([&] { found += book->History(id).size(); }, scale.repeats);
    f.page = Median([&] { found += book->Journal(id, {}, 100, 0).size(); }, scale.repeats);
    f.deepPage = Median([&] { found += book->Journal(id, {}, 100, 5000).size(); }, scale.repeats);
    if (found == 0)
        std::fprintf(stderr, "the queries found nothing\n");

    // What the site book window shows when a panel is chosen, and what the CLI lists.
    const int r = scale.repeats;
    SiteBook& b = *book;
    f.listings = {
        Measured("panels, all (window list)", r, [&] { return b.Panels(); }),
        Measured("one panel's history", r, [&] { return b.History(id); }),
        Measured("activity of a panel, 200 (window)", r, [&] { return b.Activity(id, 200); }),
        Measured("journal, newest 1,000 (window)", r, [&] { return b.Journal(id, {}, 1000); }),
        Measured("journal, whole (held)", r, [&] { return b.Journal(id); }),
        Measured("journal identities (new only)", r, [&] { return b.JournalIdentities(middle); }),
        Measured("activity, whole book (held)", r, [&] { return b.Activity(); }),
        Streamed("journal, whole (CLI, streamed)", r,
                 [&](const auto& visit) { b.VisitJournal(id, {}, visit); }),
        Streamed("activity, whole book (CLI, streamed)", r,
                 [&](const auto& visit) { b.VisitActivity(0, visit); }),
    };
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    using quorin::bench::ArgValue;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    Scale scale;
    scale.panels = ArgValue(args, "--panels", scale.panels);
    scale.snapshots = ArgValue(args, "--snapshots", scale.snapshots);
    scale.events = ArgValue(args, "--events", scale.events);
    scale.activity = ArgValue(args, "--activity", scale.activity);
    scale.repeats = ArgValue(args, "--repeats", scale.repeats);

    QTemporaryDir dir;
    dir.setAutoRemove(!args.contains(QStringLiteral("--keep")));
    QString error;
    const BookLocation sqlite =
        *ParseBookLocation(dir.filePath(QStringLiteral("bench.sqlite")), &error);
    std::unique_ptr<quorin::test::PostgresServer> server;
    std::optional<BookLocation> postgres;
    const qsizetype given = args.indexOf(QStringLiteral("--postgres"));
    if (given >= 0 && given + 1 < args.size()) {
        postgres = ParseBookLocation(args[given + 1], &error);
    } else {
        server = std::make_unique<quorin::test::PostgresServer>();
        if (server->running() && server->createDatabase(QStringLiteral("bench")))
            postgres = ParseBookLocation(server->url(QStringLiteral("bench")), &error);
        else
            std::printf("PostgreSQL skipped: %s\n", server->reason().toUtf8().constData());
    }

    std::printf(
        "book of %d panels x %d snapshots x %d events x %d activity rows; median of %d, ms\n",
        scale.panels, scale.snapshots, scale.events, scale.activity, scale.repeats);
    const Figures s = Measure(sqlite, scale);
    const Figures p = postgres ? Measure(*postgres, scale) : Figures{};
    const struct {
        const char* what;
        double Figures::*field;
    } rows[] = {
        {"record a full read (snapshot)", &Figures::read},
        {"record a full read and its activity", &Figures::readOperation},
        {"record a 1,024-event journal", &Figures::journal},
        {"search by IMEI prefix", &Figures::imei},
        {"search by object prefix", &Figures::object},
        {"one panel's history (20)", &Figures::history},
        {"journal page (100, newest)", &Figures::page},
        {"journal page (100, from 5,000)", &Figures::deepPage},
        {"bulk fill of the big book, s", &Figures::fillSeconds},
    };
    std::printf("%-36s %10s %12s\n", "", "SQLite", "PostgreSQL");
    for (const auto& row : rows)
        std::printf("%-36s %10.2f %12.2f\n", row.what, s.*row.field, p.*row.field);

    // Held: the heap the result keeps while it is shown (streamed: the most held at once while
    // the rows came). Peak: the rise of the resident size while it was fetched, the driver's
    // buffers included.
    std::printf("\nlistings: rows, median ms, KiB held by the result, KiB peak rise\n");
    std::printf("%-36s %8s %8s %9s %9s   %8s %9s %9s\n", "", "rows", "SQLite", "held", "peak",
                "PgSQL", "held", "peak");
    for (std::size_t i = 0; i < s.listings.size(); ++i) {
        const Listing& a = s.listings[i];
        const Listing b = i < p.listings.size() ? p.listings[i] : Listing{a.what};
        std::printf("%-36s %8zu %8.2f %9.0f %9.0f   %8.2f %9.0f %9.0f\n", a.what, a.rows, a.ms,
                    a.heldKiB, a.peakKiB, b.ms, b.heldKiB, b.peakKiB);
    }
    return 0;
}
