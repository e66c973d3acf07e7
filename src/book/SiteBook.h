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

#include "book/BookEntries.h"
#include "book/BookLocation.h"
#include "book/BookSchema.h"

namespace quorin::book {

// What recording an operation added.
struct RecordedOperation {
    qint64 snapshotId = 0;  // 0: the operation kept no snapshot
    int eventsAdded = 0;    // events the book did not hold yet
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
};

class SiteBook {
public:
    // Opens the book, creating it (an SQLite file with mode 0600 and its folder) and bringing
    // its schema up to date. nullptr with the reason in *error when it cannot be used: not
    // reachable, damaged, locked beyond the busy time-out, or made by a newer program.
    static std::unique_ptr<SiteBook> Open(const BookLocation& location, QString* error);
    ~SiteBook();
    SiteBook(const SiteBook&) = delete;
    SiteBook& operator=(const SiteBook&) = delete;

    const BookLocation& location() const { return location_; }
    Dialect dialect() const { return dialect_; }
    const QString& lastError() const { return error_; }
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
    // The identities (JournalEvent::Identity) of the events kept for a panel: a journal read
    // that knows the archive stops at the first of them.
    std::set<std::string> JournalIdentities(const PanelIdentity& panel);

private:
    SiteBook(BookLocation location, QString connection, Dialect dialect);
    std::optional<qint64> EnsurePanel(const PanelIdentity& panel, const QString& now);
    std::optional<qint64> ExistingPanel(const PanelIdentity& panel);
    // The parts of a recording, inside its transaction.
    std::optional<qint64> InsertSnapshot(const SnapshotInput& snapshot, qint64 panelId,
                                         const QString& now);
    std::optional<int> InsertEvents(const std::vector<JournalEvent>& events, qint64 panelId,
                                    const QString& now);
    bool InsertActivity(std::optional<qint64> panelId, Operation operation, Outcome outcome,
                        const QString& detail, const QString& now);
    bool Fail(const QString& what, const QString& why);
    // The queries behind the listings; limit -1: every row.
    bool VisitJournal(qint64 panelId, const QString& since, int limit, int offset,
                      const RowVisitor<JournalEventRow>& visit);
    bool VisitActivity(qint64 panelId, int limit, const RowVisitor<ActivityRow>& visit);

    BookLocation location_;
    QString connection_;
    Dialect dialect_;
    QString error_;
};

// UTC now as the book writes times.
QString BookTimeNow();

}  // namespace quorin::book
