// The office console over a big book: 1,000 panels x 20 snapshots x 1,000 events (change with
// --panels, --snapshots, --events). Prints, for SQLite and a PostgreSQL of its own, the median
// and 99th percentile of the panel list, a panel's page, a difference of two snapshots and a
// journal page as a client on the same machine sees them (the server's time plus a loopback
// round trip), then 50 clients at once and how many of their requests failed. Nothing asserted.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include <httplib.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "../tests/support/PostgresServer.h"
#include "BenchArgs.h"
#include "book/SiteBook.h"
#include "console/Console.h"
#include "console/Secrets.h"
#include "console/UserStore.h"

namespace {

using namespace quorin;
using Clock = std::chrono::steady_clock;

// Only panels, snapshots, events and repeats come from the command line. The 50 clients of 40
// requests each, 2,000 requests in all, stay fixed.
struct Scale {
    int panels = 1000;
    int snapshots = 20;
    int events = 1000;
    int repeats = 200;
    int clients = 50;
    int perClient = 40;
};

// A file that cannot be opened gives an empty array, which is then stored as those snapshots'
// bytes.
QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(QUORIN_FIXTURES_DIR "/zor/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The big book in bulk, through a connection of its own: the figures are about reading it.
bool Fill(const book::SiteBook& book, const Scale& scale) {
    // Looks up the connection the book registered under its name, so the rows go into the same
    // database the book opened and no connection is added or removed here.
    QSqlDatabase db = QSqlDatabase::database(book.connectionName());
    const bool pg = book.dialect() == book::Dialect::PostgreSQL;
    // Both forms yield the numbers 1 to n as column i of a source named s, which every statement
    // below refers to as s.i.
    const auto series = [pg](int n) {
        return pg ? QStringLiteral("(SELECT generate_series(1, %1) AS i) s").arg(n)
                  : QStringLiteral(
                        "(WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                        "FROM c WHERE i < %1) SELECT i FROM c) s")
                        .arg(n);
    };
    // Left-pads an SQL expression with zeros. In SQLite, for s.i = 42 and width 4, '0000000' || 42
    // is '000000042', and its last four characters are '0042'.
    const auto pad = [pg](const QString& e, int width) {
        return pg ? QStringLiteral("lpad(CAST(%1 AS TEXT), %2, '0')").arg(e).arg(width)
                  : QStringLiteral("substr('0000000' || (%1), -%2)").arg(e).arg(width);
    };
    const QString time = pad(QStringLiteral("s.i / 60 % 24"), 2) + QStringLiteral(" || ':' || ") +
                         pad(QStringLiteral("s.i % 60"), 2) + QStringLiteral(" || ':00'");
    // For s.i = 1500: the day is 1 + 1500 / 1440 % 28 = 2, the hour 1500 / 60 % 24 = 1 and the
    // minute 0, so occurred_at is '2025-03-02 01:00:00' and shown_time is '02.03.25  01:00:00'.
    const QString day = pad(QStringLiteral("1 + s.i / 1440 % 28"), 2);
    // Each step carries its bound values in order; only the two snapshot steps carry one, the
    // configuration bytes for their '?'. The journal gives code 1130 to every third event and 3401
    // to the rest, and activity gets one row per panel.
    const struct {
        QString sql;
        QVariantList values;
    } steps[] = {
        {QStringLiteral("INSERT INTO panels (panel_key, imei, object_number, name, address, "
                        "search_text, first_seen, last_seen, snapshot_count, event_count) SELECT "
                        "'imei:35693803' || %1, '35693803' || %1, %2, 'Object ' || s.i, "
                        "'Street ' || s.i, 'object ' || s.i || ' street ' || s.i, "
                        "'2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z', %3, %4 FROM %5")
             .arg(pad(QStringLiteral("s.i"), 7), pad(QStringLiteral("s.i"), 4))
             .arg(scale.snapshots)
             .arg(scale.events)
             .arg(series(scale.panels)),
         {}},
        // Two configurations that differ, taken in turn.
        {QStringLiteral("INSERT INTO snapshots (panel_id, taken_at, computer, user_name, "
                        "operation, sections, write_stamp, author, zor) SELECT p.id, "
                        "'2026-01-' || %1 || 'T10:00:00Z', 'pc', 'ann', 'read', 'all', '', '', ? "
                        "FROM panels p, %2 WHERE s.i % 2 = 1")
             .arg(pad(QStringLiteral("s.i"), 2), series(scale.snapshots)),
         {Fixture("in-service.zor")}},
        {QStringLiteral("INSERT INTO snapshots (panel_id, taken_at, computer, user_name, "
                        "operation, sections, write_stamp, author, zor) SELECT p.id, "
                        "'2026-01-' || %1 || 'T10:00:00Z', 'pc', 'ann', 'read', 'all', '', '', ? "
                        "FROM panels p, %2 WHERE s.i % 2 = 0")
             .arg(pad(QStringLiteral("s.i"), 2), series(scale.snapshots)),
         {Fixture("partial-zones.zor")}},
        {QStringLiteral("INSERT INTO journal_events (panel_id, occurred_at, shown_time, "
                        "object_number, code, grp, zone, raw, first_read_at) SELECT p.id, "
                        "'2025-03-' || %1 || ' ' || %2, %1 || '.03.25  ' || %2, "
                        "p.object_number, CASE WHEN s.i % 3 = 0 THEN '1130' ELSE '3401' END, "
                        "'01', '003', '', '2026-01-01' FROM panels p, %3")
             .arg(day, time, series(scale.events)),
         {}},
        {QStringLiteral("INSERT INTO activity (panel_id, at, computer, user_name, operation, "
                        "outcome, detail) SELECT p.id, '2026-01-02T10:00:00Z', 'pc', 'ann', "
                        "'read', 'done', '' FROM panels p"),
         {}},
    };
    // The steps run in order outside a transaction. The first that fails to prepare or run prints
    // its error and ends the fill, leaving the earlier steps' rows in place.
    for (const auto& step : steps) {
        QSqlQuery q(db);
        if (!q.prepare(step.sql)) {
            std::fprintf(stderr, "fill: %s\n", q.lastError().text().toUtf8().constData());
            return false;
        }
        for (const QVariant& v : step.values)
            q.addBindValue(v);
        if (!q.exec()) {
            std::fprintf(stderr, "fill: %s\n", q.lastError().text().toUtf8().constData());
            return false;
        }
    }
    // Refreshes the planner's statistics so the timed queries are planned on the filled tables;
    // its result is not checked.
    QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    return true;
}

struct Figure {
    double median = 0;
    double p99 = 0;
};

// Sorts its own copy. The median is the element at n / 2 and the p99 the one at n x 99 / 100, kept
// inside the array. With 200 samples they are elements 100 and 198; with one sample both are
// element 0; with none both are zero.
Figure Of(std::vector<double> ms) {
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

struct Run {
    Figure list, search, page, diff, journal, deepJournal;
    int concurrentRequests = 0;
    int concurrentErrors = 0;
    double concurrentSeconds = 0;
    double fillSeconds = 0;
    std::map<QString, std::pair<double, double>> serverTimes;  // route: seconds, requests
};

// The console's own time per route so far (process-wide), from /metrics.
std::map<QString, std::pair<double, double>> ServerTimes(httplib::Client& client) {
    std::map<QString, std::pair<double, double>> times;
    const auto metrics = client.Get("/metrics");
    // With no answer the map is empty, so the later difference takes the whole totals.
    if (!metrics)
        return times;
    // The route is the text between the first two double quotes, and the value is the text after
    // the first space. For a line such as quorin_book_query_seconds_sum{route="/x"} 0.42 that
    // gives /x and 0.42. Lines starting with neither name are ignored.
    for (const QString& line : QString::fromStdString(metrics->body).split(QLatin1Char('\n'))) {
        const QString route = line.section(QLatin1Char('"'), 1, 1);
        const double value = line.section(QLatin1Char(' '), 1).toDouble();
        if (line.startsWith(QLatin1String("quorin_book_query_seconds_sum")))
            times[route].first = value;
        else if (line.startsWith(QLatin1String("quorin_book_query_seconds_count")))
            times[route].second = value;
    }
    return times;
}

// Opens the book with migration, fills it, adds an administrator, starts the console and logs in.
// Any failure along the way gives no Run, and main then prints that database's column as zeros.
std::optional<Run> Measure(const book::BookLocation& location, const Scale& scale) {
    QString error;
    auto book = book::SiteBook::Open(location, &error, book::OpenMode::Migrate);
    if (!book) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return std::nullopt;
    }
    Run run;
    const auto filling = Clock::now();
    if (!Fill(*book, scale))
        return std::nullopt;
    run.fillSeconds = std::chrono::duration<double>(Clock::now() - filling).count();
    console::UserStore users(*book);
    users.AddUser(QStringLiteral("bench"), console::Role::Administrator,
                  console::HashPassword("bench password"), QStringLiteral("en"));
    console::HttpOptions options;
    // Port 0 lets the console choose a free port, which is read back through server.port().
    options.port = 0;
    options.maxConnections = 64;
    console::Console server(location, options);
    if (!server.Start(&error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return std::nullopt;
    }
    httplib::Client login("127.0.0.1", server.port());
    const auto answer = login.Post(
        "/api/v1/login", R"({"user":"bench","password":"bench password"})", "application/json");
    // AddUser's result is not checked; if the user is missing, the login fails here.
    if (!answer || answer->status != 200)
        return std::nullopt;
    const std::string setCookie = answer->get_header_value("Set-Cookie");
    // Only the name=value part before the first ';' is sent back: 'sid=abc; HttpOnly' becomes
    // 'sid=abc'.
    const httplib::Headers cookie{{"Cookie", setCookie.substr(0, setCookie.find(';'))}};

    // The counters are cumulative, so these totals from before the timed requests are subtracted
    // afterwards.
    const auto timesBefore = ServerTimes(login);
    // The seed is fixed, so every run, and both databases, ask for the same sequence of panel
    // numbers from 1 to scale.panels.
    std::mt19937 random(31);
    const auto panel = [&] { return std::to_string(1 + random() % scale.panels); };
    // The panel's two newest snapshots, asked before the timed request.
    httplib::Client lookup("127.0.0.1", server.port());
    const auto twoSnapshots = [&](const std::string& p) {
        const auto r = lookup.Get("/api/v1/panels/" + p + "/snapshots?limit=2", cookie);
        const QJsonArray list = r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body))
                                        .object()
                                        .value(QLatin1String("snapshots"))
                                        .toArray()
                                  : QJsonArray();
        const auto id = [&](int i) {
            return std::to_string(list.at(i).toObject().value(QLatin1String("id")).toInteger());
        };
        // Element 1 becomes a and element 0 becomes b. With any other count both ids are 0, and
        // the request still goes out.
        return list.size() == 2 ? "a=" + id(1) + "&b=" + id(0) : std::string("a=0&b=0");
    };
    // Each route gets one keep-alive client with Nagle's delay turned off. The path, with its
    // random panel and snapshot lookup, is built before the clock starts. A non-200 answer is
    // printed with its status (0 for no answer), and its time still counts.
    const auto time = [&](const std::function<std::string()>& path) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        std::vector<double> ms;
        for (int i = 0; i < scale.repeats; ++i) {
            const std::string p = path();
            const auto start = Clock::now();
            const auto r = client.Get(p, cookie);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (!r || r->status != 200)
                std::fprintf(stderr, "  %s: %d\n", p.c_str(), r ? r->status : 0);
        }
        return Of(ms);
    };
    run.list = time([] { return std::string("/api/v1/panels?limit=50"); });
    run.search = time([&] { return "/api/v1/panels?search=street%20" + panel(); });
    run.page = time([&] { return "/api/v1/panels/" + panel(); });
    run.diff = time([&] {
        const std::string p = panel();
        return "/api/v1/panels/" + p + "/diff?" + twoSnapshots(p);
    });
    run.journal = time([&] { return "/api/v1/panels/" + panel() + "/journal?limit=50"; });
    run.deepJournal = time([&] {
        return "/api/v1/panels/" + panel() +
               "/journal?alarms=1&from=2025-03-02&offset=200&limit=50";
    });

    // The server's own time per route during the timed requests (its handlers' book work).
    for (const auto& [route, now] : ServerTimes(login)) {
        const auto before = timesBefore.find(route);
        const auto was = before == timesBefore.end() ? std::pair{0.0, 0.0} : before->second;
        // Only routes whose request count grew during the timed requests are kept, with the
        // seconds and requests added since the earlier totals. A route absent then counts from
        // zero.
        if (now.second > was.second)
            run.serverTimes[route] = {now.first - was.first, now.second - was.second};
    }

    // Atomic because all the client threads add to it.
    std::atomic<int> errors = 0;
    const auto started = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < scale.clients; ++c) {
        // c is captured by value, so each thread keeps its own index. Each thread has its own
        // client and up to 30 s to read an answer.
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30, 0);
            // Client c asks about panel 1 + c and cycles through the four paths by i % 4, so its
            // 40 requests are 10 of each. Any non-200 answer, or none at all, counts as an error.
            const std::string paths[] = {"/api/v1/panels?limit=50",
                                         "/api/v1/panels/" + std::to_string(1 + c),
                                         "/api/v1/panels/" + std::to_string(1 + c) + "/journal",
                                         "/api/v1/jobs?state=queued"};
            for (int i = 0; i < scale.perClient; ++i) {
                const auto r = client.Get(paths[i % 4], cookie);
                if (!r || r->status != 200)
                    ++errors;
            }
        });
    }
    // All threads are joined before the clock is read, so the time runs to the slowest client's
    // last answer.
    for (std::thread& t : clients)
        t.join();
    run.concurrentSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    // The request count is the planned number, not a count of answers received.
    run.concurrentRequests = scale.clients * scale.perClient;
    run.concurrentErrors = errors;
    server.Stop();
    return run;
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
    scale.repeats = ArgValue(args, "--repeats", scale.repeats);
    // Without the console's secrets nothing is measured, and the exit code is 1.
    if (!console::SecretsReady())
        return 1;
    QTemporaryDir dir;
    QString error;
    const auto sqlite =
        book::ParseBookLocation(dir.filePath(QStringLiteral("bench.sqlite")), &error);
    test::PostgresServer pg;
    std::optional<book::BookLocation> postgres;
    if (pg.running() && pg.createDatabase(QStringLiteral("bench")))
        postgres = book::ParseBookLocation(pg.url(QStringLiteral("bench")), &error);
    else
        std::printf("PostgreSQL skipped: %s\n", pg.reason().toUtf8().constData());

    std::printf(
        "console over a book of %d panels x %d snapshots x %d events; %d requests each, "
        "ms as a loopback client sees them\n",
        scale.panels, scale.snapshots, scale.events, scale.repeats);
    const auto s = Measure(*sqlite, scale);
    const auto p = postgres ? Measure(*postgres, scale) : std::nullopt;
    // A database that was skipped or failed is printed from this default Run, all zeros.
    const Run none;
    const Run& a = s ? *s : none;
    const Run& b = p ? *p : none;
    const struct {
        const char* what;
        // Each row holds a pointer to a Run member, so one loop prints that figure for both
        // databases.
        Figure Run::*field;
    } rows[] = {
        {"panel list (50, last seen first)", &Run::list},
        {"panel search (name or address)", &Run::search},
        {"a panel's page", &Run::page},
        {"difference of two snapshots", &Run::diff},
        {"journal page (50, newest)", &Run::journal},
        {"journal page (alarms, from, 200 in)", &Run::deepJournal},
    };
    std::printf("%-38s %9s %9s   %9s %9s\n", "", "SQLite", "p99", "PgSQL", "p99");
    for (const auto& row : rows) {
        std::printf("%-38s %9.2f %9.2f   %9.2f %9.2f\n", row.what, (a.*row.field).median,
                    (a.*row.field).p99, (b.*row.field).median, (b.*row.field).p99);
    }
    std::printf(
        "%d clients at once, %d requests: SQLite %d errors in %.2f s; PostgreSQL %d "
        "errors in %.2f s\n",
        scale.clients, a.concurrentRequests, a.concurrentErrors, a.concurrentSeconds,
        b.concurrentErrors, b.concurrentSeconds);
    std::printf("bulk fill: SQLite %.1f s, PostgreSQL %.1f s\n", a.fillSeconds, b.fillSeconds);
    // Mean time inside the server per route during the timed requests.
    for (const auto& [name, run] : {std::pair{"SQLite", &a}, std::pair{"PostgreSQL", &b}}) {
        std::printf("%s, mean ms inside the server:\n", name);
        // Seconds over requests, in ms: 0.4 s over 200 requests prints 2.00. The request count is
        // never zero here, because only routes whose count grew were stored.
        for (const auto& [route, time] : run->serverTimes)
            std::printf("  %-45s %8.2f\n", route.toUtf8().constData(),
                        1000 * time.first / time.second);
    }
    return 0;
}
