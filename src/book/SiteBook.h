#pragma once
// The site book: every panel an installer (or a company) looks after, every configuration it
// had, every event it logged and who did what to it. Lives in SQLite or PostgreSQL (BookLocation).
//
// Every statement binds its values; every recording is one transaction, so two programs
// recording into one book at once (two windows, a window and the CLI) lose nothing, and the
// journal's unique event identity keeps an event read twice once. An operation on a panel is
// recorded whole (RecordOperation): its snapshot or journal events and its activity row are
// kept together or, when anything fails on the way (a refused row, a lost connection, a crash),
// not at all. A failure is returned with its reason (lastError()): callers record after the
// operation on the panel has ended, and a book that cannot be written never fails that operation.
//
// One SiteBook is one connection, used on the thread that opened it.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QString>

class QSqlDatabase;

#include "book/BookEntries.h"
#include "book/BookLocation.h"
#include "book/BookSchema.h"

namespace quorin::book {

class BookTransaction;

// What recording an operation added.
struct RecordedOperation {
    qint64 snapshotId = 0;     // 0: the operation kept no snapshot
    int eventsAdded = 0;       // events the book did not hold yet
    bool alreadyKept = false;  // its key was in the book: recorded before, nothing added now
};

// One operation on a panel, as the book keeps it.
struct OperationRecord {
    // Whom the activity row and the events are filed under; empty when a failed attempt never
    // learnt which panel it was (then it can carry no events).
    PanelIdentity panel;
    Operation operation = Operation::Read;
    Outcome outcome = Outcome::Done;
    QString detail;
    // The configuration read, written or imported; filed under its own panel.
    std::optional<SnapshotInput> snapshot;
    // The journal events read or imported.
    std::optional<std::vector<JournalEvent>> events;
    // The activity row's detail from what the rest added (how many events were new), when it
    // depends on that; detail otherwise.
    std::function<QString(const RecordedOperation&)> describe;
    // A journal read: whether it read on until the ring's end or the archive (true), or broke off
    // (false). Its span of times and ring addresses is kept, so that a later "new only" read
    // stops only inside a span a complete read covered and goes on past a broken one. Unset for
    // events that are no read of the ring (an imported file).
    std::optional<bool> journalReadComplete;
    // The operation's own name (a UUID): a record written twice (replayed from the outbox after
    // a commit whose answer was lost) is kept once. Empty: none.
    QString key;
    // When the operation happened (BookTimeNow's form); empty: now.
    QString at;
};

// Use: the operations' own rights (SELECT and INSERT, UPDATE on panels). Migrate: the owner's,
// creating or upgrading the schema.
enum class OpenMode { Use, Migrate };

class SiteBook {
public:
    // Opens the book. An SQLite file is created (mode 0600, with its folder) and brought up to
    // date by whoever opens it: it is its user's own. A PostgreSQL book is created and upgraded
    // only in Migrate mode; in Use mode one with an older schema is refused with what to run.
    // nullptr with the reason in *error when it cannot be used: not reachable, damaged, empty,
    // locked beyond the busy time-out, too old, or made by a newer program.
    static std::unique_ptr<SiteBook> Open(const BookLocation& location, QString* error,
                                          OpenMode mode = OpenMode::Use);
    ~SiteBook();
    SiteBook(const SiteBook&) = delete;
    SiteBook& operator=(const SiteBook&) = delete;

    const BookLocation& location() const { return location_; }
    Dialect dialect() const { return dialect_; }
    const QString& lastError() const { return error_; }
    // A thorough look at an SQLite file's pages (PRAGMA quick_check); true for PostgreSQL,
    // which checks its own pages. False with what is damaged.
    bool Check(QString* why);
    // The Qt SQL connection's name, for the book's companions on the same thread (JobQueue).
    const QString& connectionName() const { return connection_; }

    // ---- recording ----
    // The whole operation in one transaction: all of it or nothing.
    std::optional<RecordedOperation> RecordOperation(const OperationRecord& record);
    // One part alone, each a transaction of its own.
    // The snapshot's id.
    std::optional<qint64> RecordSnapshot(const SnapshotInput& snapshot);
    // The number of events the book did not hold yet.
    std::optional<int> RecordJournal(const PanelIdentity& panel,
                                     const std::vector<JournalEvent>& events);
    bool RecordActivity(const PanelIdentity& panel, Operation operation, Outcome outcome,
                        const QString& detail = {});
    // The installer's own words about a panel.
    bool SetPanelDetails(qint64 panelId, const QString& name, const QString& address,
                         const QString& note);

    // ---- queries ----
    // A listing whose rows a caller uses one at a time (printing them) comes to visit row by row
    // as the query delivers it, held nowhere: a forward-only query, which PostgreSQL also sends
    // row by row. visit returns false to stop early. The listing returns false when its query
    // failed, at the start or between rows (lastError says why); the rows before stand. visit
    // must not use the book: the connection is busy until the listing ends.
    template <typename Row>
    using RowVisitor = std::function<bool(const Row&)>;

    // Panels whose object number or IMEI begins with search, or whose name or address holds it
    // (any case); all of them when search is empty. Last seen first.
    std::vector<PanelRow> Panels(const QString& search = {});
    bool VisitPanels(const QString& search, const RowVisitor<PanelRow>& visit);
    // A panel by its number in the book, key, IMEI, MAC address or object number.
    std::optional<PanelRow> FindPanel(const QString& reference);
    // Newest first; without the bytes.
    std::vector<SnapshotRow> History(qint64 panelId);
    std::optional<SnapshotRow> Snapshot(qint64 snapshotId);
    // Newest first; since: "YYYY-MM-DD[ hh:mm:ss]" of the panel's clock, inclusive.
    std::vector<JournalEventRow> Journal(qint64 panelId, const QString& since = {}, int limit = -1,
                                         int offset = 0);
    bool VisitJournal(qint64 panelId, const QString& since,
                      const RowVisitor<JournalEventRow>& visit);
    // Newest first; panelId 0: every panel.
    std::vector<ActivityRow> Activity(qint64 panelId = 0, int limit = -1);
    bool VisitActivity(qint64 panelId, const RowVisitor<ActivityRow>& visit);
    // The identities (JournalEvent::Identity) of the events kept for a panel that lie in the span
    // of a complete journal read: everything older down to that read's end is kept too, so a
    // "new only" read stops at the first of them. Events a broken read left are not among them:
    // the next read goes on past them and fills the gap.
    std::set<std::string> JournalIdentities(const PanelIdentity& panel);

private:
    SiteBook(BookLocation location, QString connection, Dialect dialect);
    static bool EnsureSqliteBook(const QString& file, QString* why);
    QSqlDatabase Database() const;
    bool Connect(OpenMode mode, QString* why);
    // The session's settings: its time-outs (PostgreSQL), foreign keys and secure deletion
    // (SQLite).
    bool Configure(QString* why);
    // A PostgreSQL connection the server dropped, opened again; false for SQLite.
    bool Reconnect();
    std::optional<int> SchemaVersion(QString* why);
    bool BringUpToDate(bool mayMigrate, QString* why);
    bool Begin(std::optional<BookTransaction>& transaction, const QString& what);
    std::optional<qint64> EnsurePanel(const PanelIdentity& panel, const QString& now);
    std::optional<qint64> ExistingPanel(const PanelIdentity& panel);
    // The parts of a recording, inside its transaction.
    std::optional<qint64> InsertSnapshot(const SnapshotInput& snapshot, qint64 panelId,
                                         const QString& now);
    std::optional<int> InsertEvents(const std::vector<JournalEvent>& events, qint64 panelId,
                                    const QString& now);
    bool InsertJournalRead(const std::vector<JournalEvent>& events, bool complete, qint64 panelId,
                           const QString& now);
    bool InsertActivity(std::optional<qint64> panelId, Operation operation, Outcome outcome,
                        const QString& detail, const QString& now, const QString& key = {});
    bool Fail(const QString& what, const QString& why);
    // The queries behind the listings; limit -1: every row.
    bool VisitJournal(qint64 panelId, const QString& since, int limit, int offset,
                      const RowVisitor<JournalEventRow>& visit);
    bool VisitActivity(qint64 panelId, int limit, const RowVisitor<ActivityRow>& visit);

    BookLocation location_;
    QString connection_;
    Dialect dialect_;
    OpenMode mode_ = OpenMode::Use;
    QString error_;
};

// UTC now as the book writes times.
QString BookTimeNow();

}  // namespace quorin::book
