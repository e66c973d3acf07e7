/*
 * Two migration steps that rewrite rows an older program stored. Each gets the book's connection
 * inside the migration's transaction and returns an error text, or an empty one when done.
 * ScrubSecrets lists the snapshot ids, then reads, cleans (through BookSecrets) and writes back
 * each snapshot on its own, skipping any already clean. SplitMergedPanels collects the panels
 * whose key the identity rule would not give them, moves each snapshot whose configuration names
 * another identity to that identity's row, and renames the old row as unidentified. It then logs
 * the change in activity and recounts every panel's snapshots and events. The first error returned
 * stops the step.
 */
#include "BookScrub.h"

#include <vector>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "book/BookEntries.h"
#include "book/BookSecrets.h"
#include "book/SiteBook.h"
#include "config/ConfigFile.h"

namespace quorin::book {

// Both statements are plain SQL, so the dialect is not used. It returns at the first failing read
// or write with the database's text; an empty text means every snapshot was read and, where it
// changed, written.
QString ScrubSecrets(QSqlDatabase& db, Dialect) {
    // The ids first: a book holds thousands of snapshots, each rewritten by itself, so neither
    // side holds every configuration at once.
    std::vector<qint64> ids;
    {
        // The scan is forward-only and lives in its own block, so the id list is complete and the
        // scan is closed before any row is read or written.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT id FROM snapshots ORDER BY id")))
            return q.lastError().text();
        while (q.next())
            ids.push_back(q.value(0).toLongLong());
    }
    // Both statements are prepared once and rebound for every id; when either prepare fails, the
    // two error texts are returned joined.
    QSqlQuery read(db);
    QSqlQuery write(db);
    if (!read.prepare(QStringLiteral("SELECT zor, raw FROM snapshots WHERE id = ?")) ||
        !write.prepare(QStringLiteral("UPDATE snapshots SET zor = ?, raw = ? WHERE id = ?")))
        return read.lastError().text() + write.lastError().text();
    for (const qint64 id : ids) {
        read.addBindValue(id);
        // Each exec uses only the one id just bound.
        if (!read.exec() || !read.next())
            return read.lastError().text();
        const QByteArray zor = read.value(0).toByteArray();
        const QVariant rawValue = read.value(1);
        // finish() releases the read's result, so the same prepared statement can be bound and run
        // for the next id; both column values are already copied out above.
        read.finish();
        // A NULL raw column becomes a null QByteArray, which RawWithoutSecrets hands back
        // unchanged, so the comparison below finds it equal.
        const QByteArray raw = rawValue.isNull() ? QByteArray() : rawValue.toByteArray();
        const QByteArray cleanZor = ScrubZor(zor);
        const QByteArray cleanRaw = RawWithoutSecrets(raw);
        // ScrubZor returns the very bytes it got when they hold no secret, so already-clean
        // snapshots are never written.
        if (cleanZor == zor && cleanRaw == raw)
            continue;
        write.addBindValue(cleanZor);
        // A NULL raw stays NULL, bound as a null typed as a byte array rather than as empty bytes.
        write.addBindValue(rawValue.isNull() ? QVariant(QMetaType(QMetaType::QByteArray))
                                             : QVariant(cleanRaw));
        write.addBindValue(id);
        if (!write.exec())
            return write.lastError().text();
    }
    return {};
}

namespace {

// A panel row to be reworked: its id and the key it had before the identity rule.
struct OldPanel {
    qint64 id;
    QString key;
};

// Runs one statement with its values; why it failed, empty when it ran.
QString Exec(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    // The shared query is re-prepared on every call, so one QSqlQuery serves statements of
    // different shapes; values bind positionally in list order.
    if (!q.prepare(sql))
        return q.lastError().text();
    for (const QVariant& v : values) {
        // The text columns hold empty text, never NULL.
        const bool nullText = v.typeId() == QMetaType::QString && v.toString().isNull();
        q.addBindValue(nullText ? QVariant(QStringLiteral("")) : v);
    }
    return q.exec() ? QString() : q.lastError().text();
}

}  // namespace

// All of a panel's snapshots are read before any of them moves, so no select is open while the
// panel and snapshot rows are written.
QString SplitMergedPanels(QSqlDatabase& db, Dialect) {
    std::vector<OldPanel> old;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Here only the row's own imei and mac are tested against its key; its snapshots are
        // looked at later, for the rows that fail the test.
        if (!q.exec(QStringLiteral("SELECT id, panel_key, imei, mac FROM panels ORDER BY id")))
            return q.lastError().text();
        while (q.next()) {
            PanelIdentity id;
            id.imei = q.value(2).toString();
            id.mac = q.value(3).toString();
            const QString key = q.value(1).toString();
            // A row the rule keeps as it is: its key is its well-formed IMEI or MAC.
            if (!key.isEmpty() && key == id.Key())
                continue;
            // Every other row is reworked, one with an empty key included.
            old.push_back({q.value(0).toLongLong(), key});
        }
    }
    QSqlQuery q(db);
    // One time, taken once, for every activity row this step writes.
    const QString now = BookTimeNow();
    for (const OldPanel& panel : old) {
        // Snapshots whose configuration names their panel.
        std::vector<std::pair<qint64, PanelIdentity>> named;
        int left = 0;
        {
            QSqlQuery s(db);
            s.setForwardOnly(true);
            // The select lives in its own block and is closed before this panel's inserts and
            // updates run.
            if (!s.prepare(QStringLiteral(
                    "SELECT id, zor, taken_at FROM snapshots WHERE panel_id = ? ORDER BY id")))
                return s.lastError().text();
            s.addBindValue(panel.id);
            if (!s.exec())
                return s.lastError().text();
            while (s.next()) {
                const QByteArray zor = s.value(1).toByteArray();
                // The identity comes from the snapshot's stored configuration. Its observation
                // time is the snapshot's taken_at, which becomes a new panel's facts time and
                // first and last seen times.
                PanelIdentity id = IdentityOf(
                    config::LoadConfigurationBytes(std::string_view(zor.constData(), zor.size()))
                        .document);
                id.observedAt = s.value(2).toString();
                // A configuration naming no identity, or naming the old key itself, cannot be
                // moved and is only counted. Example: three snapshots, one naming another MAC,
                // gives one moved and left = 2.
                if (id.Key().isEmpty() || id.Key() == panel.key)
                    ++left;
                else
                    named.emplace_back(s.value(0).toLongLong(), id);
            }
        }
        QStringList moved;
        for (const auto& [snapshot, id] : named) {
            // ON CONFLICT DO NOTHING reuses a panel that already has this key, whether a row kept
            // by the rule or one made for an earlier snapshot in this loop, so snapshots with the
            // same identity land on one row.
            QString why =
                Exec(q,
                     QStringLiteral("INSERT INTO panels (panel_key, imei, mac, object_number, "
                                    "source, facts_at, first_seen, last_seen) VALUES "
                                    "(?, ?, ?, ?, '', ?, ?, ?) ON CONFLICT (panel_key) DO NOTHING"),
                     {id.Key(), id.imei, id.mac, id.objectNumber, id.observedAt, id.observedAt,
                      id.observedAt});
            if (why.isEmpty()) {
                // The subquery finds the row's id whether it was just inserted or was already
                // there.
                why = Exec(q,
                           QStringLiteral("UPDATE snapshots SET panel_id = (SELECT id FROM panels "
                                          "WHERE panel_key = ?) WHERE id = ?"),
                           {id.Key(), snapshot});
            }
            if (!why.isEmpty())
                return why;
            // Each entry reads "snapshot <id> to <key>"; they are joined into the activity detail
            // below.
            moved << QStringLiteral("snapshot %1 to %2").arg(snapshot).arg(id.Key());
        }
        // The row itself: unidentified, named by what it was.
        const QString source = QStringLiteral("before the identity rule: ") + panel.key;
        // The old keys were unique, so the "unidentified:" key made from one stays unique.
        // Blanking imei and mac leaves the row with no identity fields.
        QString why = Exec(q,
                           QStringLiteral("UPDATE panels SET panel_key = ?, source = ?, imei = '', "
                                          "mac = '' WHERE id = ?"),
                           {QStringLiteral("unidentified:") + source, source, panel.id});
        if (!why.isEmpty())
            return why;
        // The two-argument arg() fills %1 and %2 in one pass; %3 then gets the count of snapshots
        // that stayed. Example: key K, nothing moved, 4 left gives "identity rule: K became
        // unidentified; nothing moved; 4 snapshots, …".
        const QString detail =
            QStringLiteral(
                "identity rule: %1 became unidentified; %2; %3 snapshots, its journal "
                "events and activity could not be told apart and stay with it")
                .arg(panel.key, moved.isEmpty()
                                    ? QStringLiteral("nothing moved")
                                    : QStringLiteral("moved ") + moved.join(QStringLiteral(", ")))
                .arg(left);
        // The activity row is tied to the reworked panel's id, which the rename above leaves as it
        // was.
        why = Exec(q,
                   QStringLiteral("INSERT INTO activity (panel_id, at, computer, user_name, "
                                  "operation, outcome, detail) VALUES (?, ?, ?, ?, 'migrate', "
                                  "'done', ?)"),
                   {panel.id, now, CurrentActor().computer, CurrentActor().user, detail});
        if (!why.isEmpty())
            return why;
    }
    // With nothing reworked no count can have changed, so the recount is skipped.
    if (old.empty())
        return {};
    // Snapshots moved between rows, so every panel's counters are recomputed from the tables
    // themselves rather than adjusted one by one.
    return Exec(q,
                QStringLiteral("UPDATE panels SET snapshot_count = (SELECT COUNT(*) FROM snapshots "
                               "WHERE panel_id = panels.id), event_count = (SELECT COUNT(*) FROM "
                               "journal_events WHERE panel_id = panels.id)"),
                {});
}

}  // namespace quorin::book
