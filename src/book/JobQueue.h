#pragma once
// The fleet's work, kept in the site book: jobs queued for a panel's next call-in, the server
// processes that serve call-ins, which process holds which panel, and the panels' sealed
// passwords.
//
// The book is the queue; there is no other. Several server processes share it:
//  - A session that has a panel on the line first takes the panel's lease (one row per panel,
//    an owner and an expiry). While the lease is live no other session, in this process or
//    another, serves that panel; a crashed process's leases simply run out.
//  - It then claims the panel's jobs one at a time, oldest first: on PostgreSQL the candidate
//    rows are locked with FOR UPDATE SKIP LOCKED, so two claimers never wait on or take one row;
//    the claimed job carries the claiming process and a lease expiry as well. SQLite serialises
//    writers with BEGIN IMMEDIATE instead and is for one process only.
//  - Every process keeps a row (host, pid, start, heartbeat, sessions); its heartbeat extends
//    the leases of everything it holds. A running job whose lease has run out is claimable
//    again: the attempt it used is counted, and after its last attempt the job gives up.
//  - A failed attempt goes back to the queue after a back-off that doubles per attempt.
//
// Times the queue compares (not before, lease expiries, heartbeats) are milliseconds since the
// epoch taken from the database's clock, never a client's: the processes of a fleet run on
// several machines whose clocks need not agree.
//
// Panel passwords are kept sealed (libsodium's sealed box) to the server's public key, which
// the server publishes here; only the server, holding the secret key, can open them. Nothing in
// this file sees a password in the clear.

#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "book/BookSchema.h"

namespace quorin::book {

class SiteBook;

// The schema step that adds the queue's tables.
Migration JobQueueMigration(int version);

enum class JobKind { Read, Journal, Write, Clock, Flash };
enum class JobState { Queued, Running, Done, Failed, Cancelled };

QString JobKindName(JobKind kind);  // "read", "journal", "write", "clock", "flash"
std::optional<JobKind> JobKindOf(const QString& name);
QString JobStateName(JobState state);  // "queued", "running", "done", "failed", "cancelled"
std::optional<JobState> JobStateOf(const QString& name);

// The most attempts a job gets unless it is queued with another number.
inline constexpr int kDefaultJobAttempts = 5;

struct JobRequest {
    qint64 panelId = 0;
    JobKind kind = JobKind::Read;
    QByteArray payload;      // write: the configuration (.zor bytes); flash: the HEX text
    qint64 notBeforeMs = 0;  // 0: at once
    QString window;          // "HH:MM-HH:MM" of the server's clock; empty: any time
    QString queuedBy;        // who asked (user@computer, or the server's enrolment)
    int maxAttempts = kDefaultJobAttempts;
};

struct JobRow {
    qint64 id = 0;
    qint64 panelId = 0;
    QString panelKey;
    JobKind kind = JobKind::Read;
    JobState state = JobState::Queued;
    int attempts = 0;
    int maxAttempts = 0;
    qint64 notBeforeMs = 0;
    QString window;
    QString queuedBy;
    qint64 queuedAtMs = 0;
    qint64 startedAtMs = 0;   // the last attempt's start; 0 before the first
    qint64 finishedAtMs = 0;  // 0 while queued or running
    qint64 leaseProcess = 0;  // the process holding a running job
    qint64 leaseExpiresMs = 0;
    QString outcome;
    QString detail;
    qint64 payloadSize = 0;
    QByteArray payload;  // filled by Claim() and Find(), not by listings
};

struct ProcessRow {
    qint64 id = 0;
    QString host;
    qint64 pid = 0;
    qint64 startedMs = 0;
    qint64 heartbeatMs = 0;
    int sessions = 0;
    bool stopped = false;
};

struct OverduePanel {
    qint64 panelId = 0;
    QString panelKey;
    QString objectNumber;
    qint64 lastCallInMs = 0;  // 0: never called in
    int intervalSeconds = 0;
};

// How a session's attempt to take a panel ended.
enum class PanelLease { Taken, HeldElsewhere, Failed };

class JobQueue {
public:
    // Works over the book's connection, on the thread that opened the book.
    explicit JobQueue(SiteBook& book);

    const QString& lastError() const { return error_; }
    // The database's clock.
    std::optional<qint64> NowMs();

    // ---- queueing and watching (the CLI, the console) ----
    // The job's id; nullopt with the reason (a queued job of that kind is waiting already).
    std::optional<qint64> Add(const JobRequest& request);
    // Only a queued job can be cancelled; false with the reason otherwise.
    bool Cancel(qint64 jobId);
    std::optional<JobRow> Find(qint64 jobId);
    // Oldest first; panelId 0: every panel; state nullopt: every state.
    std::optional<std::vector<JobRow>> List(qint64 panelId, std::optional<JobState> state);
    std::optional<std::vector<ProcessRow>> Processes();
    // Jobs queued and due, and all running ones.
    std::optional<int> Depth();
    // Panels with a call-in interval whose last call-in is older than it.
    std::optional<std::vector<OverduePanel>> Overdue();
    bool SetCallInInterval(qint64 panelId, int seconds);

    // ---- the server ----
    // Bounds every wait of this connection on PostgreSQL (a statement, a lock, a transaction
    // left open), so that a stuck database ends a call or a heartbeat instead of holding it;
    // SQLite's busy time-out bounds its waits already.
    bool BoundWaits(int statementMs, int lockMs);
    std::optional<qint64> RegisterProcess(const QString& host, qint64 pid);
    // Marks the process alive with its sessions and extends the leases of the jobs and panels
    // its sessions still hold (a job whose end could not be recorded is not among them: its
    // lease runs out and it comes back).
    bool Heartbeat(qint64 processId, int sessions, int leaseMs, const std::vector<qint64>& jobs,
                   const std::vector<qint64>& panels);
    bool RetireProcess(qint64 processId);

    PanelLease TakePanel(qint64 panelId, qint64 processId, qint64 session, int leaseMs);
    void ReleasePanel(qint64 panelId, qint64 processId, qint64 session);
    void NoteCallIn(qint64 panelId);

    // The panel's oldest due job, now running under this process's lease (payload included);
    // nullopt when nothing is due (or on failure: see lastError). inWindow tells whether the
    // server's clock is inside a job's window; jobs outside theirs are left queued.
    std::optional<JobRow> Claim(qint64 panelId, qint64 processId, int leaseMs,
                                const std::function<bool(const QString& window)>& inWindow);
    // The attempt's end: done, or failed (queued again after retryAfterMs unless it was the
    // last attempt).
    bool Finish(qint64 jobId, qint64 processId, bool done, const QString& outcome,
                const QString& detail, int retryAfterMs);
    // Back to the queue without using an attempt (the server stops before it began).
    bool HandBack(qint64 jobId, qint64 processId);

    // ---- sealed secrets ----
    bool PublishServerKey(const QByteArray& publicKey);
    std::optional<QByteArray> ServerKey();
    bool SetSealedPassword(qint64 panelId, const QByteArray& sealed);
    // nullopt: none kept (or failure: see lastError).
    std::optional<QByteArray> SealedPassword(qint64 panelId);

private:
    bool Fail(const QString& what, const QString& why);

    SiteBook& book_;
    QString error_;
};

// The back-off after a failed attempt: base, doubled per attempt used, at most an hour.
int RetryDelayMs(int attemptsUsed, int baseMs);

// Whether "HH:MM-HH:MM" holds the minute of the day (a window may pass midnight); an empty
// window holds every minute. nullopt for a window that is not one.
std::optional<bool> WindowHolds(const QString& window, int minuteOfDay);

}  // namespace quorin::book
