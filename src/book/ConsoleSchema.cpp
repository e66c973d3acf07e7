/*
 * One migration step that adds the office console's tables to the book, as plain SQL strings. They
 * use the %ID% placeholder for a dialect's id column; where the dialects differ, a "sqlite:" or
 * "postgresql:" prefix marks the statement written for one of them. Users, groups and panels are
 * linked by two join tables with cascading deletes; sessions hang off users by id and failed
 * logins by name. The audit table is guarded against change by triggers. The step also adds an
 * index on the book's own panels table.
 */
#include "ConsoleSchema.h"

namespace quorin::book {

// The caller gives the version, which places the step in the migration chain. No step function is
// set, so all the work is done by these statements.
Migration ConsoleMigration(int version) {
    // Deleting a user removes its group memberships and sessions, deleting a group removes its
    // memberships, and deleting a panel drops it from every group. Failed logins are indexed by
    // name and by address, each with time, so recent failures can be counted either way. The
    // SQLite triggers abort any UPDATE or DELETE on the audit table; the PostgreSQL pair raises an
    // exception from a trigger function before each one. Times are BIGINT, and last_login starts
    // at 0.
    return {
        version,
        "the office console: users, panel groups, sessions, failed logins, audit trail",
        {
            // password_hash: Argon2id in libsodium's string form (salt and cost inside).
            R"(CREATE TABLE console_users (
                     id %ID%,
                     name TEXT NOT NULL UNIQUE,
                     password_hash TEXT NOT NULL,
                     role TEXT NOT NULL
                       CHECK (role IN ('administrator', 'installer', 'viewer')),
                     language TEXT NOT NULL DEFAULT 'uk' CHECK (language IN ('uk', 'en')),
                     disabled INTEGER NOT NULL DEFAULT 0,
                     created_at BIGINT NOT NULL,
                     last_login BIGINT NOT NULL DEFAULT 0))",
            R"(CREATE TABLE console_groups (
                     id %ID%,
                     name TEXT NOT NULL UNIQUE))",
            R"(CREATE TABLE console_group_panels (
                     group_id BIGINT NOT NULL REFERENCES console_groups (id) ON DELETE CASCADE,
                     panel_id BIGINT NOT NULL REFERENCES panels (id) ON DELETE CASCADE,
                     PRIMARY KEY (group_id, panel_id)))",
            "CREATE INDEX console_group_panels_panel ON console_group_panels (panel_id)",
            R"(CREATE TABLE console_user_groups (
                     user_id BIGINT NOT NULL REFERENCES console_users (id) ON DELETE CASCADE,
                     group_id BIGINT NOT NULL REFERENCES console_groups (id) ON DELETE CASCADE,
                     PRIMARY KEY (user_id, group_id)))",
            // A browser's session or a script's token: only the token's hash is kept, so
            // the table read by anyone opens no session. expires_at 0: a token, which
            // lives until its user is disabled or changes password.
            R"(CREATE TABLE console_sessions (
                     token_hash TEXT PRIMARY KEY,
                     user_id BIGINT NOT NULL REFERENCES console_users (id) ON DELETE CASCADE,
                     kind TEXT NOT NULL CHECK (kind IN ('session', 'token')),
                     name TEXT NOT NULL DEFAULT '',
                     address TEXT NOT NULL DEFAULT '',
                     created_at BIGINT NOT NULL,
                     last_used BIGINT NOT NULL,
                     expires_at BIGINT NOT NULL))",
            "CREATE INDEX console_sessions_user ON console_sessions (user_id)",
            R"(CREATE TABLE console_login_failures (
                     id %ID%,
                     user_name TEXT NOT NULL,
                     address TEXT NOT NULL,
                     at BIGINT NOT NULL))",
            "CREATE INDEX console_login_failures_user ON console_login_failures (user_name, at)",
            "CREATE INDEX console_login_failures_address ON console_login_failures (address, at)",
            R"(CREATE TABLE console_audit (
                     id %ID%,
                     at BIGINT NOT NULL,
                     user_name TEXT NOT NULL,
                     address TEXT NOT NULL,
                     action TEXT NOT NULL,
                     target TEXT NOT NULL DEFAULT '',
                     detail TEXT NOT NULL DEFAULT ''))",
            // The audit trail is kept as written, like the activity log.
            "sqlite:CREATE TRIGGER console_audit_kept_update BEFORE UPDATE ON console_audit "
            "BEGIN SELECT RAISE(ABORT, 'the audit trail is kept as written'); END",
            "sqlite:CREATE TRIGGER console_audit_kept_delete BEFORE DELETE ON console_audit "
            "BEGIN SELECT RAISE(ABORT, 'the audit trail is kept as written'); END",
            "postgresql:CREATE FUNCTION console_audit_kept() RETURNS trigger "
            "LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'the audit trail is kept as written'; END $$",
            "postgresql:CREATE TRIGGER console_audit_kept BEFORE UPDATE OR DELETE ON "
            "console_audit FOR EACH ROW EXECUTE FUNCTION console_audit_kept()",
            // The panel list sorts and pages by the last look; a journal page by time.
            "CREATE INDEX panels_last_seen ON panels (last_seen)",
        }};
}

}  // namespace quorin::book
