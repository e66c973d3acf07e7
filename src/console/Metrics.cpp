/*
 * Keeps the console's own request counts and per-route timing histograms in memory, and builds the
 * whole /metrics page in the Prometheus text format. NoteRequest fills two maps under one mutex.
 * MetricsText first asks the book for open sessions, job counts by state, finished-job durations
 * and overdue panels, then takes the same mutex to add the in-memory histograms and status counts.
 */
#include "Metrics.h"

#include <array>
#include <map>
#include <mutex>

#include <QSqlQuery>
#include <QVariant>

#include "book/BookSql.h"
#include "console/ConsoleBook.h"

namespace quorin::console {

namespace {

// Bucket upper bounds in seconds: the first set is for per-route book time, the second for
// finished-job durations.
constexpr std::array kQueryBuckets{0.001, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1.0, 5.0};
constexpr std::array kJobBuckets{1.0, 5.0, 15.0, 30.0, 60.0, 120.0, 300.0, 900.0, 3600.0};

// Buckets are cumulative: each one counts every observation at or under its bound, so the last
// bucket is never larger than count.
struct Histogram {
    std::array<quint64, kQueryBuckets.size()> buckets{};
    quint64 count = 0;
    double sum = 0;
};

// Guards both maps below; taken by NoteRequest and by the tail of MetricsText.
std::mutex gMutex;
std::map<QString, Histogram> gQueries;  // by route
std::map<int, quint64> gStatuses;

// Twelve significant digits in the shortest form, so bounds print as "0.025" or "3600" and not in
// fixed notation.
QString Number(double v) {
    return QString::number(v, 'g', 12);
}

}  // namespace

void NoteRequest(const char* route, int status, double seconds) {
    std::lock_guard lock(gMutex);
    // The status is counted before the route test, so a request with a null route still shows in
    // quorin_console_requests_total but in no histogram.
    ++gStatuses[status];
    if (route == nullptr)
        return;
    Histogram& h = gQueries[QLatin1String(route)];
    // A 0.03 s request raises the 0.05 bucket and all six after it, and none of the first four.
    for (std::size_t i = 0; i < kQueryBuckets.size(); ++i) {
        if (seconds <= kQueryBuckets[i])
            ++h.buckets[i];
    }
    ++h.count;
    h.sum += seconds;
}

QString MetricsText(ConsoleBook& book, qint64 idleMs) {
    QString out;
    const auto sessions = book.users.OpenSessions(idleMs);
    // A failure in any book query gives an empty string, so a partly built page is never returned.
    if (!sessions)
        return {};
    out += QStringLiteral(
               "# HELP quorin_console_sessions_open Console sessions open now.\n"
               "# TYPE quorin_console_sessions_open gauge\n"
               "quorin_console_sessions_open %1\n")
               .arg(*sessions);
    const QSqlDatabase db = QSqlDatabase::database(book.book->connectionName());
    {
        book::Sql s(db, book.book->dialect(),
                    QStringLiteral("SELECT state, COUNT(*) FROM jobs GROUP BY state"));
        if (!s.ok())
            return {};
        // Seeding the five states makes each appear with 0 when no job has it; any other state the
        // table holds is added by the loop, and std::map prints them alphabetically.
        std::map<QString, qint64> counts{{QStringLiteral("queued"), 0},
                                         {QStringLiteral("running"), 0},
                                         {QStringLiteral("done"), 0},
                                         {QStringLiteral("failed"), 0},
                                         {QStringLiteral("cancelled"), 0}};
        while (s.query().next())
            counts[s.query().value(0).toString()] = s.query().value(1).toLongLong();
        out += QStringLiteral(
            "# HELP quorin_jobs Jobs in the book by state.\n"
            "# TYPE quorin_jobs gauge\n");
        for (const auto& [state, n] : counts)
            out += QStringLiteral("quorin_jobs{state=\"%1\"} %2\n").arg(state).arg(n);
    }
    {
        // Finished jobs' durations, from their last attempt's start to their end.
        QString buckets;
        QVariantList values;
        // One SUM column per bound; the bound is turned into milliseconds for the SQL, e.g. 15.0
        // becomes 15000, so the stored times are compared as milliseconds.
        for (double b : kJobBuckets) {
            buckets +=
                QStringLiteral("SUM(CASE WHEN finished_at - started_at <= ? THEN 1 ELSE 0 END), ");
            values << static_cast<qint64>(b * 1000);
        }
        book::Sql s(db, book.book->dialect(),
                    QStringLiteral("SELECT ") + buckets +
                        QStringLiteral("COUNT(*), COALESCE(SUM(finished_at - started_at), 0) FROM "
                                       "jobs WHERE finished_at > 0 AND started_at > 0"),
                    values);
        if (!s.ok() || !s.query().next())
            return {};
        out += QStringLiteral(
            "# HELP quorin_job_duration_seconds Finished jobs' last attempts.\n"
            "# TYPE quorin_job_duration_seconds histogram\n");
        // Column i is bucket i; COUNT(*) follows at index n and the summed duration at n + 1.
        for (std::size_t i = 0; i < kJobBuckets.size(); ++i) {
            out += QStringLiteral("quorin_job_duration_seconds_bucket{le=\"%1\"} %2\n")
                       .arg(Number(kJobBuckets[i]))
                       .arg(s.query().value(static_cast<int>(i)).toLongLong());
        }
        const int n = static_cast<int>(kJobBuckets.size());
        // %1 fills both the +Inf bucket and the count, since every counted job falls under +Inf;
        // the sum goes from milliseconds back to seconds.
        out += QStringLiteral(
                   "quorin_job_duration_seconds_bucket{le=\"+Inf\"} %1\n"
                   "quorin_job_duration_seconds_sum %2\n"
                   "quorin_job_duration_seconds_count %1\n")
                   .arg(s.query().value(n).toLongLong())
                   .arg(Number(s.query().value(n + 1).toDouble() / 1000));
    }
    const auto overdue = book.queue.Overdue();
    if (!overdue)
        return {};
    out += QStringLiteral(
               "# HELP quorin_panels_overdue Panels whose expected call-in is late.\n"
               "# TYPE quorin_panels_overdue gauge\n"
               "quorin_panels_overdue %1\n")
               .arg(overdue->size());
    // Taken only now, so the book queries above never run with the lock held; it stays held until
    // the return.
    std::lock_guard lock(gMutex);
    out += QStringLiteral(
        "# HELP quorin_book_query_seconds The console's book work per route.\n"
        "# TYPE quorin_book_query_seconds histogram\n");
    for (const auto& [route, h] : gQueries) {
        for (std::size_t i = 0; i < kQueryBuckets.size(); ++i) {
            out += QStringLiteral("quorin_book_query_seconds_bucket{route=\"%1\",le=\"%2\"} %3\n")
                       .arg(route, Number(kQueryBuckets[i]))
                       .arg(h.buckets[i]);
        }
        out += QStringLiteral(
                   "quorin_book_query_seconds_bucket{route=\"%1\",le=\"+Inf\"} %2\n"
                   "quorin_book_query_seconds_sum{route=\"%1\"} %3\n"
                   "quorin_book_query_seconds_count{route=\"%1\"} %2\n")
                   .arg(route)
                   .arg(h.count)
                   .arg(Number(h.sum));
    }
    out += QStringLiteral(
        "# HELP quorin_console_requests_total Console answers by status.\n"
        "# TYPE quorin_console_requests_total counter\n");
    for (const auto& [status, n] : gStatuses)
        out +=
            QStringLiteral("quorin_console_requests_total{status=\"%1\"} %2\n").arg(status).arg(n);
    return out;
}

}  // namespace quorin::console
