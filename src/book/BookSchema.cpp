#include "BookSchema.h"

#include <vector>

#include "book/JobQueue.h"

namespace quorin::book {

namespace {

// Times are ISO 8601 text in UTC ("2026-12-13T15:07:31.204Z") so they sort as text in both
// databases; a journal event's time is the panel's own clock ("2025-03-05 14:07:31").
const std::vector<Migration>& Table() {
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
    };
    return migrations;
}

}  // namespace

std::span<const Migration> Migrations() {
    return Table();
}

int CurrentSchemaVersion() {
    return Table().back().version;
}

QString InDialect(QString statement, Dialect dialect) {
    const bool pg = dialect == Dialect::PostgreSQL;
    statement.replace(QLatin1String("%ID%"), pg ? QLatin1String("BIGSERIAL PRIMARY KEY")
                                                : QLatin1String("INTEGER PRIMARY KEY"));
    statement.replace(QLatin1String("%BYTES%"),
                      pg ? QLatin1String("BYTEA") : QLatin1String("BLOB"));
    return statement;
}

}  // namespace quorin::book
