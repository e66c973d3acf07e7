/*
 * Keeps the fleet server's work in the book. Its migration creates the job, process, lease, key
 * and fleet-panel tables, and JobQueue reads and writes them through Sql statements on the book's
 * connection, timing everything by the database's clock. A job is added as queued and claimed in a
 * transaction by a server process, which then holds its lease and keeps it alive with heartbeats.
 * The job ends through Finish (done, queued again after a delay, or failed) or goes back through
 * HandBack; a lease that runs out lets a later claim take the job again. Failures set error_
 * through Fail and surface as false or an empty optional.
 */
#include "JobQueue.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "book/BookSchema.h"
#include "book/BookSql.h"
#include "book/SiteBook.h"

namespace quorin::book {

namespace {

// The upper bound for RetryDelayMs: one hour in milliseconds.
constexpr int kLongestBackOffMs = 3600 * 1000;

struct Names {
    JobKind kind;
    const char* name;
};
// The text stored in jobs.kind for each kind; the lookups below scan this table both ways, so a
// new kind needs its pair here.
constexpr Names kKinds[] = {{JobKind::Read, "read"},
                            {JobKind::Journal, "journal"},
                            {JobKind::Write, "write"},
                            {JobKind::Clock, "clock"},
                            {JobKind::Flash, "flash"}};
struct StateNames {
    JobState state;
    const char* name;
};
// The text stored in jobs.state. The partial indexes and the SQL in this file spell 'queued',
// 'running', 'done', 'failed' and 'cancelled' literally, so these names must stay as they are.
constexpr StateNames kStates[] = {{JobState::Queued, "queued"},
                                  {JobState::Running, "running"},
                                  {JobState::Done, "done"},
                                  {JobState::Failed, "failed"},
                                  {JobState::Cancelled, "cancelled"}};

// Eighteen columns in a fixed order. JobOf reads them by index 0 to 17 and Find appends the
// payload as index 18, so any change here must move those indices too.
const QString kJobColumns = QStringLiteral(
    "j.id, j.panel_id, p.panel_key, j.kind, j.state, j.attempts, j.max_attempts, j.not_before, "
    "j.time_window, j.queued_by, j.queued_at, j.started_at, j.finished_at, j.lease_process, "
    "j.lease_expires, j.outcome, j.detail, j.payload_size");

// Text the enums do not know falls back to Read for the kind and to Failed for the state rather
// than failing the row.
JobRow JobOf(QSqlQuery& q) {
    JobRow r;
    r.id = q.value(0).toLongLong();
    r.panelId = q.value(1).toLongLong();
    r.panelKey = q.value(2).toString();
    r.kind = JobKindOf(q.value(3).toString()).value_or(JobKind::Read);
    r.state = JobStateOf(q.value(4).toString()).value_or(JobState::Failed);
    r.attempts = q.value(5).toInt();
    r.maxAttempts = q.value(6).toInt();
    r.notBeforeMs = q.value(7).toLongLong();
    r.window = q.value(8).toString();
    r.queuedBy = q.value(9).toString();
    r.queuedAtMs = q.value(10).toLongLong();
    r.startedAtMs = q.value(11).toLongLong();
    r.finishedAtMs = q.value(12).toLongLong();
    r.leaseProcess = q.value(13).toLongLong();
    r.leaseExpiresMs = q.value(14).toLongLong();
    r.outcome = q.value(15).toString();
    r.detail = q.value(16).toString();
    r.payloadSize = q.value(17).toLongLong();
    return r;
}

// A null typed as a byte array rather than an untyped null, used for a job without payload.
QVariant NullBytes() {
    return QVariant(QMetaType(QMetaType::QByteArray));
}

}  // namespace

// The caller gives the version, which places these tables in the chain. Times are BIGINT
// milliseconds from NowExpression, with 0 in columns not yet set.
Migration JobQueueMigration(int version) {
    // The partial unique index allows any number of finished jobs of a kind per panel but refuses
    // a second queued or running one; Add relies on it as the last guard.
    return {version,
            "the fleet's jobs, server processes, panel leases and sealed panel passwords",
            {
                // One row per server process; its heartbeat keeps its leases alive.
                R"(CREATE TABLE server_processes (
                     id %ID%,
                     host TEXT NOT NULL,
                     pid BIGINT NOT NULL,
                     started_at BIGINT NOT NULL,
                     heartbeat_at BIGINT NOT NULL,
                     sessions INTEGER NOT NULL DEFAULT 0,
                     stopped INTEGER NOT NULL DEFAULT 0))",
                // What the fleet knows of a panel beyond the book: its password sealed to the
                // server's key, how often it should call in, when it last did.
                R"(CREATE TABLE fleet_panels (
                     panel_id BIGINT PRIMARY KEY REFERENCES panels (id) ON DELETE CASCADE,
                     sealed_password %BYTES%,
                     call_in_interval INTEGER NOT NULL DEFAULT 0,
                     last_call_in BIGINT NOT NULL DEFAULT 0))",
                // The server's public key; the secret one never leaves the server's key file.
                R"(CREATE TABLE fleet_keys (
                     id INTEGER PRIMARY KEY,
                     public_key %BYTES% NOT NULL))",
                // Which session of which process serves a panel now.
                R"(CREATE TABLE panel_leases (
                     panel_id BIGINT PRIMARY KEY REFERENCES panels (id) ON DELETE CASCADE,
                     process_id BIGINT NOT NULL,
                     session BIGINT NOT NULL,
                     expires_at BIGINT NOT NULL))",
                R"(CREATE TABLE jobs (
                     id %ID%,
                     panel_id BIGINT NOT NULL REFERENCES panels (id) ON DELETE CASCADE,
                     kind TEXT NOT NULL,
                     state TEXT NOT NULL,
                     payload %BYTES%,
                     payload_size BIGINT NOT NULL DEFAULT 0,
                     time_window TEXT NOT NULL DEFAULT '',
                     not_before BIGINT NOT NULL DEFAULT 0,
                     attempts INTEGER NOT NULL DEFAULT 0,
                     max_attempts INTEGER NOT NULL,
                     queued_by TEXT NOT NULL,
                     queued_at BIGINT NOT NULL,
                     started_at BIGINT NOT NULL DEFAULT 0,
                     finished_at BIGINT NOT NULL DEFAULT 0,
                     lease_process BIGINT NOT NULL DEFAULT 0,
                     lease_expires BIGINT NOT NULL DEFAULT 0,
                     outcome TEXT NOT NULL DEFAULT '',
                     detail TEXT NOT NULL DEFAULT ''))",
                // At most one job of a kind waiting or running per panel.
                "CREATE UNIQUE INDEX jobs_one_pending ON jobs (panel_id, kind) "
                "WHERE state IN ('queued', 'running')",
                // A panel's open jobs in queued order, without reading finished ones.
                "CREATE INDEX jobs_panel_open ON jobs (panel_id, id) "
                "WHERE state IN ('queued', 'running')",
                "CREATE INDEX jobs_state ON jobs (state, id)",
            }};
}

// An empty answer from OperatorGrants, given for a role name that is no plain identifier, stops
// here too, before the name is pasted into SQL through %1.
QStringList QueueGrants(const QString& role, QueueRole who) {
    if (OperatorGrants(role).isEmpty())
        return {};
    QStringList grants;
    // The office may add jobs and fleet panels but may update only the columns a cancel and its
    // two panel settings touch. Any other QueueRole gets the server's wider rights, with the audit
    // trail insert-only.
    if (who == QueueRole::Office) {
        grants = {
            QStringLiteral("GRANT INSERT ON jobs, fleet_panels TO %1"),
            // Cancel, and the two facts the office keeps of a panel.
            QStringLiteral("GRANT UPDATE (state, finished_at, outcome) ON jobs TO %1"),
            QStringLiteral(
                "GRANT UPDATE (sealed_password, call_in_interval) ON fleet_panels TO %1"),
        };
    } else {
        grants = {
            QStringLiteral("GRANT INSERT, UPDATE ON jobs, server_processes, fleet_panels, "
                           "fleet_keys TO %1"),
            QStringLiteral("GRANT INSERT, UPDATE, DELETE ON panel_leases TO %1"),
            // The office console it serves: users, groups, sessions, failed logins; the audit
            // trail only grows.
            QStringLiteral("GRANT INSERT, UPDATE, DELETE ON console_users, console_groups, "
                           "console_group_panels, console_user_groups, console_sessions, "
                           "console_login_failures TO %1"),
            QStringLiteral("GRANT INSERT ON console_audit TO %1"),
        };
    }
    // Every %1 becomes the role; the grants hold no other placeholder.
    for (QString& g : grants)
        g = g.arg(role);
    return grants;
}

// A linear scan over the five pairs; a kind not in the table gives empty text.
QString JobKindName(JobKind kind) {
    for (const Names& n : kKinds) {
        if (n.kind == kind)
            return QLatin1String(n.name);
    }
    return {};
}

// A name not in the table, differing case included, gives nullopt.
std::optional<JobKind> JobKindOf(const QString& name) {
    for (const Names& n : kKinds) {
        if (name == QLatin1String(n.name))
            return n.kind;
    }
    return std::nullopt;
}

// The same scan for states; empty text for a state not in the table.
QString JobStateName(JobState state) {
    for (const StateNames& n : kStates) {
        if (n.state == state)
            return QLatin1String(n.name);
    }
    return {};
}

std::optional<JobState> JobStateOf(const QString& name) {
    for (const StateNames& n : kStates) {
        if (name == QLatin1String(n.name))
            return n.state;
    }
    return std::nullopt;
}

// Doubles baseMs for each attempt after the first, stopping at one hour. Example: base 1000 ms
// with 3 attempts used goes 1000, 2000, 4000; 0 or 1 attempt gives the base. The qint64 and the
// early stop keep the doubling from overflowing.
int RetryDelayMs(int attemptsUsed, int baseMs) {
    qint64 delay = baseMs;
    for (int i = 1; i < attemptsUsed && delay < kLongestBackOffMs; ++i)
        delay *= 2;
    return static_cast<int>(std::min<qint64>(delay, kLongestBackOffMs));
}

// nullopt marks a malformed window; otherwise the result says whether minuteOfDay lies in it, with
// the end minute excluded. Example: "22:00-06:00" gives from 1320 and to 360, so minute 30 holds
// and minute 720 does not; with equal ends no minute holds.
std::optional<bool> WindowHolds(const QString& window, int minuteOfDay) {
    if (window.isEmpty())
        return true;
    // Compiled once. It takes two-digit hours 00 to 23 and minutes 00 to 59, and nothing around
    // them.
    static const QRegularExpression form(
        QStringLiteral("^([01][0-9]|2[0-3]):([0-5][0-9])-([01][0-9]|2[0-3]):([0-5][0-9])$"));
    const auto m = form.match(window);
    if (!m.hasMatch())
        return std::nullopt;
    const int from = m.captured(1).toInt() * 60 + m.captured(2).toInt();
    const int to = m.captured(3).toInt() * 60 + m.captured(4).toInt();
    if (from <= to)
        return minuteOfDay >= from && minuteOfDay < to;
    return minuteOfDay >= from || minuteOfDay < to;  // past midnight
}

JobQueue::JobQueue(SiteBook& book) : book_(book) {}

// Always returns false, so callers can write return ok || Fail(...). error_ names the book's
// location, what was being done and the reason.
bool JobQueue::Fail(const QString& what, const QString& why) {
    error_ = QStringLiteral("site book %1: %2: %3").arg(book_.location().Describe(), what, why);
    return false;
}

// Builds a Sql named name on this book's connection and dialect; the statement has already run
// when the next line reads ok(). Statements made while a Transaction on the same connection is
// open run inside it.
#define QUORIN_SQL(name, ...) \
    Sql name(QSqlDatabase::database(book_.connectionName()), book_.dialect(), __VA_ARGS__)

// Reads the database's clock, the same one %NOW% uses in every statement here.
std::optional<qint64> JobQueue::NowMs() {
    QUORIN_SQL(s, QStringLiteral("SELECT %NOW%"));
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("clock"), s.why());
        return std::nullopt;
    }
    return s.query().value(0).toLongLong();
}

std::optional<qint64> JobQueue::Add(const JobRequest& r) {
    // Minute 0 is arbitrary: only an empty result matters here, flagging a malformed window; an
    // empty window passes.
    if (!WindowHolds(r.window, 0)) {
        Fail(QStringLiteral("job"), QStringLiteral("the window is not HH:MM-HH:MM: ") + r.window);
        return std::nullopt;
    }
    // The one job of its kind already waiting, named, rather than the index's words.
    {
        // Looked up first only to name the waiting job. If this query itself fails, the insert
        // still runs and the unique index refuses a duplicate.
        QUORIN_SQL(pending,
                   QStringLiteral("SELECT id FROM jobs WHERE panel_id = ? AND kind = ? AND "
                                  "state IN ('queued', 'running')"),
                   {r.panelId, JobKindName(r.kind)});
        if (pending.ok() && pending.query().next()) {
            Fail(QStringLiteral("job"),
                 QStringLiteral("the panel has a %1 job waiting already (#%2)")
                     .arg(JobKindName(r.kind))
                     .arg(pending.query().value(0).toLongLong()));
            return std::nullopt;
        }
    }
    // A null payload is stored as NULL with size 0. max_attempts is at least 1, so a request of 0
    // still gets one attempt. queued_at comes from the database's clock.
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO jobs (panel_id, kind, state, payload, payload_size, "
                              "time_window, not_before, max_attempts, queued_by, queued_at) "
                              "VALUES (?, ?, 'queued', ?, ?, ?, ?, ?, ?, %NOW%) RETURNING id"),
               {r.panelId, JobKindName(r.kind), r.payload.isNull() ? NullBytes() : r.payload,
                static_cast<qint64>(r.payload.size()), r.window, r.notBeforeMs,
                std::max(1, r.maxAttempts), r.queuedBy});
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("job"), s.why());
        return std::nullopt;
    }
    return s.query().value(0).toLongLong();
}

bool JobQueue::Cancel(qint64 jobId) {
    // Only a queued job changes; a running, finished or cancelled one leaves the row untouched and
    // affected() at 0.
    QUORIN_SQL(s,
               QStringLiteral("UPDATE jobs SET state = 'cancelled', finished_at = %NOW%, "
                              "outcome = 'cancelled' WHERE id = ? AND state = 'queued'"),
               {jobId});
    if (!s.ok())
        return Fail(QStringLiteral("job"), s.why());
    if (s.affected() == 1)
        return true;
    // Find clears error_ first, so an empty error_ with no row means the id does not exist; a
    // non-empty one is Find's own failure, returned as it is.
    const auto job = Find(jobId);
    if (!job)
        return error_.isEmpty()
                   ? Fail(QStringLiteral("job"), QStringLiteral("no job #%1").arg(jobId))
                   : false;
    return Fail(QStringLiteral("job"), QStringLiteral("job #%1 is %2; only a queued job can be "
                                                      "cancelled")
                                           .arg(jobId)
                                           .arg(JobStateName(job->state)));
}

// error_ is cleared so callers can tell no such job (nullopt, empty error) from a failed query
// (nullopt, error set). The inner join needs the job's panel row.
std::optional<JobRow> JobQueue::Find(qint64 jobId) {
    error_.clear();
    QUORIN_SQL(s,
               QStringLiteral("SELECT ") + kJobColumns +
                   QStringLiteral(", j.payload FROM jobs j JOIN panels p ON p.id = j.panel_id "
                                  "WHERE j.id = ?"),
               {jobId});
    if (!s.ok()) {
        Fail(QStringLiteral("job"), s.why());
        return std::nullopt;
    }
    if (!s.query().next())
        return std::nullopt;
    JobRow row = JobOf(s.query());
    // The payload is read only here; List leaves it out.
    row.payload = s.query().value(18).toByteArray();
    return row;
}

// panelId 0 lists every panel's jobs and no state lists every state. Each filter value is bound
// twice because positional placeholders are not reused; List(0, Queued) binds 0, 0, 'queued',
// 'queued'.
std::optional<std::vector<JobRow>> JobQueue::List(qint64 panelId, std::optional<JobState> state) {
    QUORIN_SQL(s,
               QStringLiteral("SELECT ") + kJobColumns +
                   QStringLiteral(" FROM jobs j JOIN panels p ON p.id = j.panel_id "
                                  "WHERE (? = 0 OR j.panel_id = ?) AND (? = '' OR j.state = ?) "
                                  "ORDER BY j.id"),
               {panelId, panelId, state ? JobStateName(*state) : QStringLiteral(""),
                state ? JobStateName(*state) : QStringLiteral("")});
    if (!s.ok()) {
        Fail(QStringLiteral("jobs"), s.why());
        return std::nullopt;
    }
    std::vector<JobRow> rows;
    while (s.query().next())
        rows.push_back(JobOf(s.query()));
    return rows;
}

std::optional<std::vector<ProcessRow>> JobQueue::Processes() {
    QUORIN_SQL(s, QStringLiteral("SELECT id, host, pid, started_at, heartbeat_at, sessions, "
                                 "stopped FROM server_processes ORDER BY id"));
    if (!s.ok()) {
        Fail(QStringLiteral("processes"), s.why());
        return std::nullopt;
    }
    std::vector<ProcessRow> rows;
    while (s.query().next()) {
        QSqlQuery& q = s.query();
        // The fields follow the SELECT's order; stopped is stored as 0 or 1.
        rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(),
                        q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toInt(),
                        q.value(6).toInt() != 0});
    }
    return rows;
}

// Counts work in hand or ready now: running jobs and queued ones whose not_before has passed.
// Queued jobs held for a later time are not counted.
std::optional<int> JobQueue::Depth() {
    QUORIN_SQL(s, QStringLiteral("SELECT COUNT(*) FROM jobs WHERE state = 'running' OR "
                                 "(state = 'queued' AND not_before <= %NOW%)"));
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("jobs"), s.why());
        return std::nullopt;
    }
    return s.query().value(0).toInt();
}

// call_in_interval is in seconds and last_call_in in milliseconds, hence the * 1000. Example:
// interval 600 with the last call-in at 1,000,000 ms is overdue once the clock passes 1,600,000.
// Interval 0 never counts; a panel with an interval but no call-in yet has last_call_in 0 and is
// overdue at once.
std::optional<std::vector<OverduePanel>> JobQueue::Overdue() {
    QUORIN_SQL(s, QStringLiteral("SELECT f.panel_id, p.panel_key, p.object_number, "
                                 "f.last_call_in, f.call_in_interval FROM fleet_panels f "
                                 "JOIN panels p ON p.id = f.panel_id WHERE f.call_in_interval > 0 "
                                 "AND f.last_call_in + f.call_in_interval * 1000 < %NOW% "
                                 "ORDER BY f.last_call_in"));
    if (!s.ok()) {
        Fail(QStringLiteral("panels"), s.why());
        return std::nullopt;
    }
    std::vector<OverduePanel> rows;
    while (s.query().next()) {
        QSqlQuery& q = s.query();
        rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toLongLong(), q.value(4).toInt()});
    }
    return rows;
}

// The upsert creates the fleet row when it is missing and leaves an existing row's other columns
// alone. A negative interval is stored as 0, which Overdue ignores.
bool JobQueue::SetCallInInterval(qint64 panelId, int seconds) {
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO fleet_panels (panel_id, call_in_interval) VALUES (?, ?) "
                              "ON CONFLICT (panel_id) DO UPDATE SET "
                              "call_in_interval = excluded.call_in_interval"),
               {panelId, std::max(0, seconds)});
    return s.ok() || Fail(QStringLiteral("panel"), s.why());
}

// Acts only on PostgreSQL; on SQLite the call succeeds doing nothing. The idle-in-transaction
// limit reuses statementMs, which is why %1 appears twice.
bool JobQueue::BoundWaits(int statementMs, int lockMs) {
    if (book_.dialect() != Dialect::PostgreSQL)
        return true;
    // SET takes no bound parameters; the values are numbers this program chose.
    QSqlQuery q(QSqlDatabase::database(book_.connectionName()));
    const QString set = QStringLiteral(
                            "SET statement_timeout = %1; SET lock_timeout = %2; "
                            "SET idle_in_transaction_session_timeout = %1")
                            .arg(statementMs)
                            .arg(lockMs);
    return q.exec(set) || Fail(QStringLiteral("time-outs"), Why(q.lastError()));
}

// Both times start at the database's clock. RETURNING gives the new row's id, which then names
// this process in its job and panel leases.
std::optional<qint64> JobQueue::RegisterProcess(const QString& host, qint64 pid) {
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO server_processes (host, pid, started_at, heartbeat_at) "
                              "VALUES (?, ?, %NOW%, %NOW%) RETURNING id"),
               {host, pid});
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("process"), s.why());
        return std::nullopt;
    }
    return s.query().value(0).toLongLong();
}

// Renews, in one transaction, the process row, the leases of the running jobs listed and of the
// panels listed. Rows not listed, or held by another process, keep their expiry and will run out.
bool JobQueue::Heartbeat(qint64 processId, int sessions, int leaseMs,
                         const std::vector<qint64>& jobs, const std::vector<qint64>& panels) {
    // "id IN (?, ?, ...)" with one placeholder per id; none: "IN (0)", which holds nothing.
    const auto among = [](const std::vector<qint64>& ids, QVariantList& values) {
        QStringList marks;
        for (qint64 id : ids) {
            marks << QStringLiteral("?");
            values << id;
        }
        return marks.isEmpty()
                   ? QStringLiteral("(0)")
                   : QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    };
    // All three updates run before any result is checked. At the first failure the function
    // returns, and the Transaction's destructor rolls them all back.
    Transaction t(QSqlDatabase::database(book_.connectionName()), book_.dialect());
    if (!t.ok())
        return Fail(QStringLiteral("heartbeat"), t.why());
    QUORIN_SQL(beat,
               QStringLiteral("UPDATE server_processes SET heartbeat_at = %NOW%, sessions = ? "
                              "WHERE id = ?"),
               {sessions, processId});
    // Values bind in placeholder order: the lease length and the process id first, then each id
    // added by among().
    QVariantList jobValues{leaseMs, processId};
    const QString jobIds = among(jobs, jobValues);
    // A job another process took after this one's lease ran out has a different lease_process, so
    // it is not extended.
    QUORIN_SQL(held,
               QStringLiteral("UPDATE jobs SET lease_expires = %NOW% + ? WHERE lease_process = ? "
                              "AND state = 'running' AND id IN ") +
                   jobIds,
               jobValues);
    QVariantList panelValues{leaseMs, processId};
    const QString panelIds = among(panels, panelValues);
    QUORIN_SQL(serving,
               QStringLiteral("UPDATE panel_leases SET expires_at = %NOW% + ? WHERE process_id = ? "
                              "AND panel_id IN ") +
                   panelIds,
               panelValues);
    for (const Sql* s : {&beat, &held, &serving}) {
        if (!s->ok())
            return Fail(QStringLiteral("heartbeat"), s->why());
    }
    return t.Commit() || Fail(QStringLiteral("heartbeat"), t.why());
}

// Marks the process stopped and drops all its panel leases, so other processes can take those
// panels at once; its job leases are left to run out. The two statements run separately, and the
// first failure's text is reported.
bool JobQueue::RetireProcess(qint64 processId) {
    QUORIN_SQL(s,
               QStringLiteral("UPDATE server_processes SET stopped = 1, sessions = 0, "
                              "heartbeat_at = %NOW% WHERE id = ?"),
               {processId});
    QUORIN_SQL(leases, QStringLiteral("DELETE FROM panel_leases WHERE process_id = ?"),
               {processId});
    return (s.ok() && leases.ok()) ||
           Fail(QStringLiteral("process"), s.ok() ? leases.why() : s.why());
}

// The DO UPDATE applies only when the existing lease has run out or belongs to this same process
// and session, in which case it just extends it; otherwise the insert changes nothing.
PanelLease JobQueue::TakePanel(qint64 panelId, qint64 processId, qint64 session, int leaseMs) {
    // Taken when free, run out, or already this session's; a live lease of anybody else stays.
    QUORIN_SQL(take,
               QStringLiteral("INSERT INTO panel_leases (panel_id, process_id, session, "
                              "expires_at) VALUES (?, ?, ?, %NOW% + ?) "
                              "ON CONFLICT (panel_id) DO UPDATE SET "
                              "process_id = excluded.process_id, session = excluded.session, "
                              "expires_at = excluded.expires_at "
                              "WHERE panel_leases.expires_at < %NOW% OR "
                              "(panel_leases.process_id = excluded.process_id AND "
                              "panel_leases.session = excluded.session)"),
               {panelId, processId, session, leaseMs});
    if (!take.ok()) {
        Fail(QStringLiteral("panel lease"), take.why());
        return PanelLease::Failed;
    }
    // Whether the upsert took effect is read back from the row's holder rather than from a row
    // count. Another session's live lease stays, so this returns HeldElsewhere.
    QUORIN_SQL(who,
               QStringLiteral("SELECT process_id, session FROM panel_leases WHERE panel_id = ?"),
               {panelId});
    if (!who.ok() || !who.query().next()) {
        Fail(QStringLiteral("panel lease"), who.why());
        return PanelLease::Failed;
    }
    return who.query().value(0).toLongLong() == processId &&
                   who.query().value(1).toLongLong() == session
               ? PanelLease::Taken
               : PanelLease::HeldElsewhere;
}

// Deletes only this session's own lease and leaves one taken over by someone else; a failure is
// recorded in error_ only.
void JobQueue::ReleasePanel(qint64 panelId, qint64 processId, qint64 session) {
    QUORIN_SQL(s,
               QStringLiteral("DELETE FROM panel_leases WHERE panel_id = ? AND process_id = ? "
                              "AND session = ?"),
               {panelId, processId, session});
    if (!s.ok())
        Fail(QStringLiteral("panel lease"), s.why());
}

// Records the call-in at the database's clock, creating the fleet row when the panel has none.
void JobQueue::NoteCallIn(qint64 panelId) {
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO fleet_panels (panel_id, last_call_in) VALUES "
                              "(?, %NOW%) ON CONFLICT (panel_id) DO UPDATE SET "
                              "last_call_in = excluded.last_call_in"),
               {panelId});
    if (!s.ok())
        Fail(QStringLiteral("panel"), s.why());
}

// Picking and marking a job happen in one transaction; on SQLite it takes the write lock at once,
// and on PostgreSQL the due rows are also locked.
std::optional<JobRow> JobQueue::Claim(qint64 panelId, qint64 processId, int leaseMs,
                                      const std::function<bool(const QString&)>& inWindow) {
    // Cleared so that nullopt with no error means nothing was due or in its window.
    error_.clear();
    const QSqlDatabase db = QSqlDatabase::database(book_.connectionName());
    Transaction t(db, book_.dialect());
    if (!t.ok()) {
        Fail(QStringLiteral("claim"), t.why());
        return std::nullopt;
    }
    // The panel's due jobs, oldest first: queued ones whose time has come, and running ones
    // whose process stopped renewing their lease. Rows another claimer has locked are skipped.
    const QString lock = book_.dialect() == Dialect::PostgreSQL
                             ? QStringLiteral(" FOR UPDATE SKIP LOCKED")
                             : QString();
    QUORIN_SQL(due,
               QStringLiteral("SELECT id, state, attempts, max_attempts, time_window FROM jobs "
                              "WHERE panel_id = ? AND ((state = 'queued' AND not_before <= "
                              "%NOW%) OR (state = 'running' AND lease_expires < %NOW%)) "
                              "ORDER BY id") +
                   lock,
               {panelId});
    if (!due.ok()) {
        Fail(QStringLiteral("claim"), due.why());
        return std::nullopt;
    }
    // abandoned: a running job whose lease has run out.
    struct Candidate {
        qint64 id;
        bool abandoned;
        int attempts;
        int maxAttempts;
        QString window;
    };
    std::vector<Candidate> candidates;
    while (due.query().next()) {
        QSqlQuery& q = due.query();
        candidates.push_back({q.value(0).toLongLong(), q.value(1).toString() == "running",
                              q.value(2).toInt(), q.value(3).toInt(), q.value(4).toString()});
    }
    std::optional<qint64> chosen;
    // Walks the due jobs oldest first. Abandoned ones with no attempt left are failed on the way,
    // jobs outside their window are skipped, and the first one left is chosen. Example: max 3,
    // attempts 3, lease run out: failed; attempts 2: claimed again as the third attempt.
    for (const Candidate& c : candidates) {
        if (c.abandoned && c.attempts >= c.maxAttempts) {
            // Its process died during the last attempt: the job gives up.
            QUORIN_SQL(
                give,
                QStringLiteral("UPDATE jobs SET state = 'failed', finished_at = %NOW%, "
                               "outcome = 'failed', detail = ? WHERE id = ?"),
                {QStringLiteral("gave up: the server serving the last attempt stopped"), c.id});
            if (!give.ok()) {
                Fail(QStringLiteral("claim"), give.why());
                return std::nullopt;
            }
            continue;
        }
        // The window test is the caller's, given the job's window text.
        if (!inWindow(c.window))
            continue;  // left queued for its window
        chosen = c.id;
        break;
    }
    if (chosen) {
        // The attempt is counted at claim time, so Finish compares attempts with max_attempts
        // including this one; the lease runs leaseMs from now.
        QUORIN_SQL(run,
                   QStringLiteral("UPDATE jobs SET state = 'running', attempts = attempts + 1, "
                                  "started_at = %NOW%, lease_process = ?, lease_expires = %NOW% "
                                  "+ ? WHERE id = ?"),
                   {processId, leaseMs, *chosen});
        if (!run.ok()) {
            Fail(QStringLiteral("claim"), run.why());
            return std::nullopt;
        }
    }
    // Committed even when nothing was chosen, so jobs given up above stay failed.
    if (!t.Commit()) {
        Fail(QStringLiteral("claim"), t.why());
        return std::nullopt;
    }
    if (!chosen)
        return std::nullopt;
    // Read again after the commit to return the full row with its payload.
    return Find(*chosen);
}

// The three done flags fill three placeholders. Not done with attempts 1 of 3: queued again with
// not_before = now + retryAfterMs and finished_at 0. Not done with attempts 3 of 3: failed and
// finished now. Done: finished now with not_before kept. outcome and detail are written in every
// case.
bool JobQueue::Finish(qint64 jobId, qint64 processId, bool done, const QString& outcome,
                      const QString& detail, int retryAfterMs) {
    // Only the lease holder ends an attempt: a process that lost its lease (it stalled past the
    // expiry and another took the job) records nothing over the new attempt.
    QUORIN_SQL(
        s,
        QStringLiteral("UPDATE jobs SET "
                       "state = CASE WHEN ? = 1 THEN 'done' WHEN attempts >= max_attempts "
                       "THEN 'failed' ELSE 'queued' END, "
                       "finished_at = CASE WHEN ? = 1 OR attempts >= max_attempts THEN %NOW% "
                       "ELSE 0 END, "
                       "not_before = CASE WHEN ? = 1 THEN not_before ELSE %NOW% + ? END, "
                       "lease_process = 0, lease_expires = 0, outcome = ?, detail = ? "
                       "WHERE id = ? AND state = 'running' AND lease_process = ?"),
        {done ? 1 : 0, done ? 1 : 0, done ? 1 : 0, retryAfterMs, outcome, detail, jobId,
         processId});
    if (!s.ok())
        return Fail(QStringLiteral("job"), s.why());
    // A count other than 1 means the job no longer runs under this process.
    if (s.affected() != 1)
        return Fail(QStringLiteral("job"),
                    QStringLiteral("job #%1 is no longer this server's").arg(jobId));
    return true;
}

// Returns a claimed job to the queue without counting the attempt Claim added. not_before is
// untouched, so the job is due again at once. A row that no longer matches, because the lease was
// lost, gives no error here.
bool JobQueue::HandBack(qint64 jobId, qint64 processId) {
    QUORIN_SQL(s,
               QStringLiteral("UPDATE jobs SET state = 'queued', attempts = attempts - 1, "
                              "lease_process = 0, lease_expires = 0 WHERE id = ? AND "
                              "state = 'running' AND lease_process = ?"),
               {jobId, processId});
    return s.ok() || Fail(QStringLiteral("job"), s.why());
}

// The key lives in the single row with id 1 and is replaced on each publish.
bool JobQueue::PublishServerKey(const QByteArray& publicKey) {
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO fleet_keys (id, public_key) VALUES (1, ?) "
                              "ON CONFLICT (id) DO UPDATE SET public_key = excluded.public_key"),
               {publicKey});
    return s.ok() || Fail(QStringLiteral("server key"), s.why());
}

// nullopt with an empty error_ means no key has been published yet.
std::optional<QByteArray> JobQueue::ServerKey() {
    error_.clear();
    QUORIN_SQL(s, QStringLiteral("SELECT public_key FROM fleet_keys WHERE id = 1"));
    if (!s.ok()) {
        Fail(QStringLiteral("server key"), s.why());
        return std::nullopt;
    }
    if (!s.query().next())
        return std::nullopt;
    return s.query().value(0).toByteArray();
}

// The upsert creates the fleet row if needed and replaces only the sealed password.
bool JobQueue::SetSealedPassword(qint64 panelId, const QByteArray& sealed) {
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO fleet_panels (panel_id, sealed_password) VALUES (?, ?) "
                              "ON CONFLICT (panel_id) DO UPDATE SET "
                              "sealed_password = excluded.sealed_password"),
               {panelId, sealed});
    return s.ok() || Fail(QStringLiteral("panel password"), s.why());
}

// nullopt also when the panel has no fleet row or a NULL sealed password; error_ is set only when
// the query fails.
std::optional<QByteArray> JobQueue::SealedPassword(qint64 panelId) {
    error_.clear();
    QUORIN_SQL(s, QStringLiteral("SELECT sealed_password FROM fleet_panels WHERE panel_id = ?"),
               {panelId});
    if (!s.ok()) {
        Fail(QStringLiteral("panel password"), s.why());
        return std::nullopt;
    }
    if (!s.query().next() || s.query().value(0).isNull())
        return std::nullopt;
    return s.query().value(0).toByteArray();
}

#undef QUORIN_SQL

}  // namespace quorin::book
