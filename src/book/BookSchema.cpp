/*
 * Holds the ordered list of schema migrations that both databases share, and the text helpers
 * around it. Table builds the list once, Migrations and CurrentSchemaVersion read it, InDialect
 * turns one stored statement into SQLite or PostgreSQL text, and OperatorGrants gives the
 * PostgreSQL statements for an operator role. Statements are written once, with placeholders and
 * optional dialect prefixes, and versions 3 and 4 also carry a function. Versions 2 and 9 come
 * from JobQueueMigration and ConsoleMigration. The numbers given here ascend with the list's
 * order.
 */
#include "BookSchema.h"

#include <utility>
#include <vector>

#include <QRegularExpression>

#include "book/BookScrub.h"
#include "book/ConsoleSchema.h"
#include "book/JobQueue.h"

namespace quorin::book {

namespace {

// Times are ISO 8601 text in UTC ("2026-12-13T15:07:31.204Z") so they sort as text in both
// databases; a journal event's time is the panel's own clock ("2025-03-05 14:07:31").
const std::vector<Migration>& Table() {
    // Built once on first use; each entry has a version, a description and statements, and
    // versions 3 and 4 also have a function. The unique journal_identity index makes a second read
    // of the same events add nothing. activity_operation does the same for operation keys, while
    // older rows with a NULL key do not collide. Version 5 states the panel identity as a CHECK
    // with regular expressions on PostgreSQL and as insert and update triggers on SQLite. Version
    // 8 makes every update or delete of activity raise an error.
    static const std::vector<Migration> migrations = {
        {1,
         "panels, snapshots, journal events, activity",
         {
             R"(CREATE TABLE panels (
                  id %ID%,
                  panel_key TEXT NOT NULL UNIQUE,
                  imei TEXT NOT NULL DEFAULT '',
                  mac TEXT NOT NULL DEFAULT '',
                  object_number TEXT NOT NULL DEFAULT '',
                  device_code TEXT NOT NULL DEFAULT '',
                  versions TEXT NOT NULL DEFAULT '',
                  name TEXT NOT NULL DEFAULT '',
                  address TEXT NOT NULL DEFAULT '',
                  note TEXT NOT NULL DEFAULT '',
                  search_text TEXT NOT NULL DEFAULT '',
                  snapshot_count INTEGER NOT NULL DEFAULT 0,
                  event_count INTEGER NOT NULL DEFAULT 0,
                  first_seen TEXT NOT NULL,
                  last_seen TEXT NOT NULL))",
             "CREATE INDEX panels_imei ON panels (imei)",
             "CREATE INDEX panels_object ON panels (object_number)",
             R"(CREATE TABLE snapshots (
                  id %ID%,
                  panel_id BIGINT NOT NULL REFERENCES panels (id) ON DELETE CASCADE,
                  taken_at TEXT NOT NULL,
                  computer TEXT NOT NULL,
                  user_name TEXT NOT NULL,
                  operation TEXT NOT NULL,
                  sections TEXT NOT NULL,
                  write_stamp TEXT NOT NULL,
                  author TEXT NOT NULL,
                  source TEXT NOT NULL DEFAULT '',
                  zor %BYTES% NOT NULL,
                  raw %BYTES%))",
             "CREATE INDEX snapshots_panel ON snapshots (panel_id, taken_at)",
             R"(CREATE TABLE journal_events (
                  id %ID%,
                  panel_id BIGINT NOT NULL REFERENCES panels (id) ON DELETE CASCADE,
                  occurred_at TEXT NOT NULL,
                  shown_time TEXT NOT NULL,
                  object_number TEXT NOT NULL,
                  code TEXT NOT NULL,
                  grp TEXT NOT NULL,
                  zone TEXT NOT NULL,
                  ring_address INTEGER,
                  raw TEXT NOT NULL DEFAULT '',
                  first_read_at TEXT NOT NULL))",
             // What tells two events apart (JournalEvent::Identity): a second read adds nothing.
             "CREATE UNIQUE INDEX journal_identity ON journal_events "
             "(panel_id, occurred_at, object_number, code, grp, zone)",
             // A page of one panel's journal, newest first, without sorting the panel's events.
             "CREATE INDEX journal_page ON journal_events (panel_id, occurred_at, id)",
             "CREATE INDEX journal_object ON journal_events (object_number)",
             R"(CREATE TABLE activity (
                  id %ID%,
                  panel_id BIGINT REFERENCES panels (id) ON DELETE SET NULL,
                  at TEXT NOT NULL,
                  computer TEXT NOT NULL,
                  user_name TEXT NOT NULL,
                  operation TEXT NOT NULL,
                  outcome TEXT NOT NULL,
                  detail TEXT NOT NULL DEFAULT ''))",
             "CREATE INDEX activity_panel ON activity (panel_id, at)",
         }},
        JobQueueMigration(2),
        {3, "no secret kept: stored snapshots cleaned of every secret", {}, ScrubSecrets},
        {4,
         "a panel is itself: IMEI, else MAC, each well-formed; the object number an attribute",
         {
             "ALTER TABLE panels ADD COLUMN source TEXT NOT NULL DEFAULT ''",
             // When the facts a row holds were true: older facts never replace newer ones.
             "ALTER TABLE panels ADD COLUMN facts_at TEXT NOT NULL DEFAULT ''",
             "UPDATE panels SET facts_at = last_seen",
         },
         SplitMergedPanels},
        {5,
         "the identity rule held by the book itself",
         {
             // A key is an IMEI of 15 digits, a MAC address of 12 hex digits, or unidentified
             // with its source, and agrees with the columns it comes from.
             "postgresql:ALTER TABLE panels ADD CONSTRAINT panels_identity CHECK ("
             "(panel_key = 'imei:' || imei AND imei ~ '^[0-9]{15}$') OR "
             "(panel_key = 'mac:' || mac AND imei = '' AND "
             "mac ~ '^[0-9A-F]{2}(:[0-9A-F]{2}){5}$') OR "
             "(panel_key = 'unidentified:' || source AND imei = '' AND mac = '' AND source <> ''))",
             "sqlite:CREATE TRIGGER panels_identity_insert BEFORE INSERT ON panels "
             "WHEN NOT (%SQLITE_IDENTITY%) BEGIN "
             "SELECT RAISE(ABORT, 'panel identity: IMEI of 15 digits, else MAC of 12 hex digits, "
             "else unidentified with its source'); END",
             "sqlite:CREATE TRIGGER panels_identity_update BEFORE UPDATE ON panels "
             "WHEN NOT (%SQLITE_IDENTITY%) BEGIN "
             "SELECT RAISE(ABORT, 'panel identity: IMEI of 15 digits, else MAC of 12 hex digits, "
             "else unidentified with its source'); END",
         }},
        {6,
         "operation keys: a record replayed from the outbox is kept once",
         {
             "ALTER TABLE activity ADD COLUMN operation_key TEXT",
             "CREATE UNIQUE INDEX activity_operation ON activity (operation_key)",
         }},
        {7,
         "journal reads: the spans of the ring each read covered",
         {
             R"(CREATE TABLE journal_reads (
                  id %ID%,
                  panel_id BIGINT NOT NULL REFERENCES panels (id) ON DELETE CASCADE,
                  read_at TEXT NOT NULL,
                  complete INTEGER NOT NULL,
                  newest_at TEXT NOT NULL,
                  oldest_at TEXT NOT NULL,
                  newest_address INTEGER,
                  oldest_address INTEGER,
                  events INTEGER NOT NULL))",
             "CREATE INDEX journal_reads_panel ON journal_reads (panel_id, complete)",
         }},
        {8,
         "the activity log cannot be changed, by anyone",
         {
             "sqlite:CREATE TRIGGER activity_kept_update BEFORE UPDATE ON activity BEGIN "
             "SELECT RAISE(ABORT, 'the activity log is kept as written'); END",
             "sqlite:CREATE TRIGGER activity_kept_delete BEFORE DELETE ON activity BEGIN "
             "SELECT RAISE(ABORT, 'the activity log is kept as written'); END",
             "postgresql:CREATE FUNCTION activity_kept() RETURNS trigger LANGUAGE plpgsql AS "
             "$$ BEGIN RAISE EXCEPTION 'the activity log is kept as written'; END $$",
             "postgresql:CREATE TRIGGER activity_kept BEFORE UPDATE OR DELETE ON activity "
             "FOR EACH ROW EXECUTE FUNCTION activity_kept()",
         }},
        ConsoleMigration(9),
    };
    return migrations;
}

}  // namespace

// A view over the static table, valid for the program's whole life.
std::span<const Migration> Migrations() {
    return Table();
}

// The version of the last entry, which is why a new migration is appended with the next number and
// never inserted.
int CurrentSchemaVersion() {
    return Table().back().version;
}

// role is pasted into SQL text with arg, so only a lowercase identifier of 1 to 63 characters
// passes; anything else, such as "Ops" or "a-b", gives an empty list.
QStringList OperatorGrants(const QString& role) {
    static const QRegularExpression identifier(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!identifier.match(role).hasMatch())
        return {};
    // The operator gets SELECT on every table, INSERT on five tables, UPDATE only on panels and
    // DELETE on none. Sequence usage lets inserts draw BIGSERIAL ids, and PUBLIC loses CREATE on
    // the public schema.
    QStringList grants{
        QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"),
        QStringLiteral("GRANT USAGE ON SCHEMA public TO %1"),
        QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1"),
        QStringLiteral("GRANT INSERT ON panels, snapshots, journal_events, journal_reads, activity "
                       "TO %1"),
        QStringLiteral("GRANT UPDATE ON panels TO %1"),
        QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1"),
    };
    // The REVOKE has no %1, so only the grants receive the role name.
    for (QString& g : grants) {
        if (g.contains(QLatin1String("%1")))
            g = g.arg(role);
    }
    return grants;
}

// A statement whose prefix names the other dialect returns an empty string. A matching prefix is
// cut off, so "sqlite:CREATE TRIGGER …" reaches SQLite as "CREATE TRIGGER …" and PostgreSQL as "".
QString InDialect(QString statement, Dialect dialect) {
    const bool pg = dialect == Dialect::PostgreSQL;
    // A statement for one dialect only.
    for (const auto& [prefix, only] : {std::pair{QLatin1String("postgresql:"), Dialect::PostgreSQL},
                                       std::pair{QLatin1String("sqlite:"), Dialect::SQLite}}) {
        if (statement.startsWith(prefix)) {
            if (dialect != only)
                return {};
            statement = statement.mid(prefix.size());
        }
    }
    // The SQLite form of the identity rule uses length and GLOB in place of the PostgreSQL regular
    // expressions. It accepts an IMEI of 15 characters with none outside 0-9, or a MAC of 17
    // characters made of six pairs of uppercase hex digits joined by ':'.
    statement.replace(
        QLatin1String("%SQLITE_IDENTITY%"),
        QLatin1String("(NEW.panel_key = 'imei:' || NEW.imei AND length(NEW.imei) = 15 AND "
                      "NEW.imei NOT GLOB '*[^0-9]*') OR "
                      "(NEW.panel_key = 'mac:' || NEW.mac AND NEW.imei = '' AND "
                      "length(NEW.mac) = 17 AND NEW.mac GLOB "
                      "'[0-9A-F][0-9A-F]:[0-9A-F][0-9A-F]:[0-9A-F][0-9A-F]:[0-9A-F][0-9A-F]:"
                      "[0-9A-F][0-9A-F]:[0-9A-F][0-9A-F]') OR "
                      "(NEW.panel_key = 'unidentified:' || NEW.source AND NEW.imei = '' AND "
                      "NEW.mac = '' AND NEW.source <> '')"));
    // %ID% becomes an auto-numbered key in each dialect: BIGSERIAL on PostgreSQL, and on SQLite an
    // INTEGER PRIMARY KEY, which is an alias of the rowid.
    statement.replace(QLatin1String("%ID%"), pg ? QLatin1String("BIGSERIAL PRIMARY KEY")
                                                : QLatin1String("INTEGER PRIMARY KEY"));
    // Byte columns are BYTEA on PostgreSQL and BLOB on SQLite.
    statement.replace(QLatin1String("%BYTES%"),
                      pg ? QLatin1String("BYTEA") : QLatin1String("BLOB"));
    return statement;
}

}  // namespace quorin::book
