/*
 * Keeps the console's users, groups, sessions, login failures and audit trail in the site book's
 * database. Each method runs one or more statements through QUORIN_SQL on the book's connection
 * and dialect. Times are written and compared with %NOW%, which NowMs also reads, so they come
 * from the database's clock. A failed statement records a message in error_ through Fail and
 * yields false or nullopt; FindUser and FindSession clear error_ first so callers can tell not
 * found from failure. Changing a password or role, or disabling a user, ends that user's sessions,
 * and group lists are replaced whole inside a transaction.
 */
#include "UserStore.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include "book/BookSql.h"
#include "book/SiteBook.h"

namespace quorin::console {

namespace {

// Maps each Role to the name stored in the database and sent in JSON; RoleName and RoleOf walk it
// in either direction.
struct RoleNames {
    Role role;
    const char* name;
};
constexpr RoleNames kRoles[] = {{Role::Viewer, "viewer"},
                                {Role::Installer, "installer"},
                                {Role::Administrator, "administrator"}};

// UserOf reads the columns in this order: id at offset 0 through last_login at offset 6.
const QString kUserColumns =
    QStringLiteral("u.id, u.name, u.role, u.language, u.disabled, u.created_at, u.last_login");

// first is the column where the user columns begin: 0 for a plain user query, 3 after
// FindSession's three session columns. A role name that RoleOf does not know reads as Viewer.
ConsoleUser UserOf(QSqlQuery& q, int first = 0) {
    ConsoleUser u;
    u.id = q.value(first).toLongLong();
    u.name = q.value(first + 1).toString();
    u.role = RoleOf(q.value(first + 2).toString()).value_or(Role::Viewer);
    u.language = q.value(first + 3).toString();
    u.disabled = q.value(first + 4).toInt() != 0;
    u.createdMs = q.value(first + 5).toLongLong();
    u.lastLoginMs = q.value(first + 6).toLongLong();
    return u;
}

}  // namespace

// A role missing from kRoles yields an empty string.
QString RoleName(Role role) {
    for (const RoleNames& r : kRoles) {
        if (r.role == role)
            return QLatin1String(r.name);
    }
    return {};
}

// The match is exact and case-sensitive, so Viewer or ADMINISTRATOR give nullopt.
std::optional<Role> RoleOf(const QString& name) {
    for (const RoleNames& r : kRoles) {
        if (name == QLatin1String(r.name))
            return r.role;
    }
    return std::nullopt;
}

// 1 to 64 letters, digits, dots, underscores or hyphens, with . and .. refused. a.b passes; an
// empty name or one of 65 characters does not.
bool PlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return plain.match(name).hasMatch() && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

UserStore::UserStore(book::SiteBook& book) : book_(book) {}

// Returns false every time, so callers can write s.ok() || Fail(...) to record the error and yield
// the result in one step.
bool UserStore::Fail(const QString& what, const QString& why) {
    error_ = QStringLiteral("site book %1: %2: %3").arg(book_.location().Describe(), what, why);
    return false;
}

// Builds a book::Sql on this store's connection and dialect. It refers to book_, so it works only
// inside UserStore's members.
#define QUORIN_SQL(name, ...) \
    book::Sql name(QSqlDatabase::database(book_.connectionName()), book_.dialect(), __VA_ARGS__)

// Reads the database's clock in the units of the at columns, so Login's window arithmetic lines up
// with what NoteFailure wrote.
std::optional<qint64> UserStore::NowMs() {
    QUORIN_SQL(s, QStringLiteral("SELECT %NOW%"));
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("clock"), s.why());
        return std::nullopt;
    }
    return s.query().value(0).toLongLong();
}

// created_at is set by the database; the new row's id is returned.
std::optional<qint64> UserStore::AddUser(const QString& name, Role role,
                                         const std::string& passwordHash, const QString& language) {
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO console_users (name, password_hash, role, language, "
                              "created_at) VALUES (?, ?, ?, ?, %NOW%) RETURNING id"),
               {name, QString::fromStdString(passwordHash), RoleName(role), language});
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("user"), s.why());
        return std::nullopt;
    }
    return s.query().value(0).toLongLong();
}

// Two statements: the user row, with its hash at column 7, then its group names in name order. The
// inner block ends the first statement before the second runs.
std::optional<ConsoleUser> UserStore::FindUser(const QString& name, std::string* passwordHash) {
    error_.clear();
    ConsoleUser user;
    {
        QUORIN_SQL(s,
                   QStringLiteral("SELECT ") + kUserColumns +
                       QStringLiteral(", u.password_hash FROM console_users u WHERE u.name = ?"),
                   {name});
        if (!s.ok()) {
            Fail(QStringLiteral("user"), s.why());
            return std::nullopt;
        }
        // No matching row is not an error, and error_ stays empty.
        if (!s.query().next())
            return std::nullopt;
        user = UserOf(s.query());
        if (passwordHash != nullptr)
            *passwordHash = s.query().value(7).toString().toStdString();
    }
    QUORIN_SQL(g,
               QStringLiteral("SELECT g.name FROM console_user_groups ug JOIN console_groups g "
                              "ON g.id = ug.group_id WHERE ug.user_id = ? ORDER BY g.name"),
               {user.id});
    if (!g.ok()) {
        Fail(QStringLiteral("user"), g.why());
        return std::nullopt;
    }
    while (g.query().next())
        user.groups << g.query().value(0).toString();
    return user;
}

// Reads all users in name order, then every user-group pair in one query, and matches the pairs to
// users in memory.
std::optional<std::vector<ConsoleUser>> UserStore::Users() {
    std::vector<ConsoleUser> users;
    {
        QUORIN_SQL(s, QStringLiteral("SELECT ") + kUserColumns +
                          QStringLiteral(" FROM console_users u ORDER BY u.name"));
        if (!s.ok()) {
            Fail(QStringLiteral("users"), s.why());
            return std::nullopt;
        }
        while (s.query().next())
            users.push_back(UserOf(s.query()));
    }
    QUORIN_SQL(g, QStringLiteral("SELECT ug.user_id, g.name FROM console_user_groups ug JOIN "
                                 "console_groups g ON g.id = ug.group_id ORDER BY g.name"));
    if (!g.ok()) {
        Fail(QStringLiteral("users"), g.why());
        return std::nullopt;
    }
    while (g.query().next()) {
        for (ConsoleUser& u : users) {
            if (u.id == g.query().value(0).toLongLong())
                u.groups << g.query().value(1).toString();
        }
    }
    return users;
}

// Deletes every row of the user: browser sessions and script tokens alike.
bool UserStore::EndSessionsOf(qint64 userId) {
    QUORIN_SQL(s, QStringLiteral("DELETE FROM console_sessions WHERE user_id = ?"), {userId});
    return s.ok() || Fail(QStringLiteral("sessions"), s.why());
}

bool UserStore::SetPassword(qint64 userId, const std::string& passwordHash) {
    QUORIN_SQL(s, QStringLiteral("UPDATE console_users SET password_hash = ? WHERE id = ?"),
               {QString::fromStdString(passwordHash), userId});
    // The hash is written first; sessions are ended only when that write succeeded.
    return (s.ok() || Fail(QStringLiteral("user"), s.why())) && EndSessionsOf(userId);
}

bool UserStore::SetDisabled(qint64 userId, bool disabled) {
    QUORIN_SQL(s, QStringLiteral("UPDATE console_users SET disabled = ? WHERE id = ?"),
               {disabled ? 1 : 0, userId});
    // Sessions are ended only when disabling; enabling leaves them as they are.
    return (s.ok() || Fail(QStringLiteral("user"), s.why())) &&
           (!disabled || EndSessionsOf(userId));
}

bool UserStore::SetRole(qint64 userId, Role role) {
    QUORIN_SQL(s, QStringLiteral("UPDATE console_users SET role = ? WHERE id = ?"),
               {RoleName(role), userId});
    // A role change ends all of the user's sessions and tokens.
    return (s.ok() || Fail(QStringLiteral("user"), s.why())) && EndSessionsOf(userId);
}

bool UserStore::SetLanguage(qint64 userId, const QString& language) {
    QUORIN_SQL(s, QStringLiteral("UPDATE console_users SET language = ? WHERE id = ?"),
               {language, userId});
    // Unlike a role or password change, a language change keeps the user's sessions.
    return s.ok() || Fail(QStringLiteral("user"), s.why());
}

// Stamps last_login with the database's clock.
bool UserStore::NoteLogin(qint64 userId) {
    QUORIN_SQL(s, QStringLiteral("UPDATE console_users SET last_login = %NOW% WHERE id = ?"),
               {userId});
    return s.ok() || Fail(QStringLiteral("user"), s.why());
}

// Finds a group by name or creates it, so naming an unknown group in SetUserGroups or
// SetPanelGroups adds that group. The block lets the second statement reuse the name s.
std::optional<qint64> UserStore::GroupId(const QString& name) {
    {
        QUORIN_SQL(s, QStringLiteral("SELECT id FROM console_groups WHERE name = ?"), {name});
        if (!s.ok()) {
            Fail(QStringLiteral("group"), s.why());
            return std::nullopt;
        }
        if (s.query().next())
            return s.query().value(0).toLongLong();
    }
    QUORIN_SQL(s, QStringLiteral("INSERT INTO console_groups (name) VALUES (?) RETURNING id"),
               {name});
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("group"), s.why());
        return std::nullopt;
    }
    return s.query().value(0).toLongLong();
}

bool UserStore::SetUserGroups(qint64 userId, const QStringList& groups) {
    return ReplaceGroups("console_user_groups", "user_id", userId, groups);
}

// Replaces every group of one user or panel: inside one transaction it deletes the owner's rows,
// then inserts one row per name. Any failure returns before Commit. table and owner are pasted
// into the SQL text and come only from the literals in SetUserGroups and SetPanelGroups.
bool UserStore::ReplaceGroups(const char* table, const char* owner, qint64 ownerId,
                              const QStringList& groups) {
    book::Transaction t(QSqlDatabase::database(book_.connectionName()), book_.dialect());
    if (!t.ok())
        return Fail(QStringLiteral("groups"), t.why());
    {
        QUORIN_SQL(s, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, owner), {ownerId});
        if (!s.ok())
            return Fail(QStringLiteral("groups"), s.why());
    }
    for (const QString& name : groups) {
        const auto group = GroupId(name);
        if (!group)
            return false;
        // ON CONFLICT DO NOTHING turns a name listed twice, as in a,a, into a single row.
        QUORIN_SQL(s,
                   QStringLiteral("INSERT INTO %1 (%2, group_id) VALUES (?, ?) ON CONFLICT DO "
                                  "NOTHING")
                       .arg(table, owner),
                   {ownerId, *group});
        if (!s.ok())
            return Fail(QStringLiteral("groups"), s.why());
    }
    return t.Commit() || Fail(QStringLiteral("groups"), t.why());
}

// The LEFT JOIN keeps groups that hold no panels, counted as 0.
std::optional<std::vector<GroupRow>> UserStore::Groups() {
    QUORIN_SQL(s, QStringLiteral("SELECT g.name, COUNT(gp.panel_id) FROM console_groups g LEFT "
                                 "JOIN console_group_panels gp ON gp.group_id = g.id "
                                 "GROUP BY g.id, g.name ORDER BY g.name"));
    if (!s.ok()) {
        Fail(QStringLiteral("groups"), s.why());
        return std::nullopt;
    }
    std::vector<GroupRow> rows;
    while (s.query().next())
        rows.push_back({s.query().value(0).toString(), s.query().value(1).toInt()});
    return rows;
}

std::optional<QStringList> UserStore::PanelGroups(qint64 panelId) {
    QUORIN_SQL(s,
               QStringLiteral("SELECT g.name FROM console_group_panels gp JOIN console_groups g "
                              "ON g.id = gp.group_id WHERE gp.panel_id = ? ORDER BY g.name"),
               {panelId});
    if (!s.ok()) {
        Fail(QStringLiteral("groups"), s.why());
        return std::nullopt;
    }
    QStringList names;
    while (s.query().next())
        names << s.query().value(0).toString();
    return names;
}

bool UserStore::SetPanelGroups(qint64 panelId, const QStringList& groups) {
    return ReplaceGroups("console_group_panels", "panel_id", panelId, groups);
}

// True when any of the user's groups holds the panel, false when no row matches.
std::optional<bool> UserStore::GroupsHold(qint64 userId, qint64 panelId) {
    QUORIN_SQL(s,
               QStringLiteral("SELECT 1 FROM console_user_groups ug JOIN console_group_panels gp "
                              "ON gp.group_id = ug.group_id WHERE ug.user_id = ? AND "
                              "gp.panel_id = ?"),
               {userId, panelId});
    if (!s.ok()) {
        Fail(QStringLiteral("groups"), s.why());
        return std::nullopt;
    }
    return s.query().next();
}

// token selects the kind: 'token' for script tokens, 'session' for browser logins. expiresMs is
// stored as given.
bool UserStore::AddSession(const QString& tokenHash, qint64 userId, bool token, const QString& name,
                           const QString& address, qint64 expiresMs) {
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO console_sessions (token_hash, user_id, kind, name, "
                              "address, created_at, last_used, expires_at) "
                              "VALUES (?, ?, ?, ?, ?, %NOW%, %NOW%, ?)"),
               {tokenHash, userId, token ? QStringLiteral("token") : QStringLiteral("session"),
                name, address, expiresMs});
    return s.ok() || Fail(QStringLiteral("session"), s.why());
}

// A row is found only for an enabled user. For kind session, both expires_at and last_used +
// idleMs must still be ahead of now: with idleMs 1800000, a session last used 31 minutes ago is
// not found. Kind token skips both checks.
std::optional<SessionRow> UserStore::FindSession(const QString& tokenHash, qint64 idleMs) {
    error_.clear();
    SessionRow row;
    {
        QUORIN_SQL(s,
                   QStringLiteral("SELECT s.token_hash, s.kind, s.last_used, ") + kUserColumns +
                       QStringLiteral(" FROM console_sessions s JOIN console_users u ON "
                                      "u.id = s.user_id WHERE s.token_hash = ? AND "
                                      "u.disabled = 0 AND (s.kind = 'token' OR "
                                      "(s.expires_at > %NOW% AND s.last_used + ? > %NOW%))"),
                   {tokenHash, idleMs});
        if (!s.ok()) {
            Fail(QStringLiteral("session"), s.why());
            return std::nullopt;
        }
        if (!s.query().next())
            return std::nullopt;
        row.tokenHash = s.query().value(0).toString();
        row.token = s.query().value(1).toString() == QLatin1String("token");
        row.lastUsedMs = s.query().value(2).toLongLong();
        row.user = UserOf(s.query(), 3);
    }
    QUORIN_SQL(g,
               QStringLiteral("SELECT g.name FROM console_user_groups ug JOIN console_groups g "
                              "ON g.id = ug.group_id WHERE ug.user_id = ? ORDER BY g.name"),
               {row.user.id});
    if (!g.ok()) {
        Fail(QStringLiteral("session"), g.why());
        return std::nullopt;
    }
    while (g.query().next())
        row.user.groups << g.query().value(0).toString();
    return row;
}

// Moves last_used to now, which restarts the idle time that FindSession checks.
bool UserStore::TouchSession(const QString& tokenHash) {
    QUORIN_SQL(s,
               QStringLiteral("UPDATE console_sessions SET last_used = %NOW% WHERE token_hash = ?"),
               {tokenHash});
    return s.ok() || Fail(QStringLiteral("session"), s.why());
}

bool UserStore::EndSession(const QString& tokenHash) {
    QUORIN_SQL(s, QStringLiteral("DELETE FROM console_sessions WHERE token_hash = ?"), {tokenHash});
    return s.ok() || Fail(QStringLiteral("session"), s.why());
}

// Counts live browser sessions by FindSession's time rule, without the disabled check; script
// tokens are not counted.
std::optional<int> UserStore::OpenSessions(qint64 idleMs) {
    QUORIN_SQL(s,
               QStringLiteral("SELECT COUNT(*) FROM console_sessions WHERE kind = 'session' AND "
                              "expires_at > %NOW% AND last_used + ? > %NOW%"),
               {idleMs});
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("sessions"), s.why());
        return std::nullopt;
    }
    return s.query().value(0).toInt();
}

// One row per failed attempt, holding both the name and the address, so it counts toward both
// limits.
bool UserStore::NoteFailure(const QString& user, const QString& address) {
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO console_login_failures (user_name, address, at) "
                              "VALUES (?, ?, %NOW%)"),
               {user, address});
    return s.ok() || Fail(QStringLiteral("login"), s.why());
}

// Both counts in one statement: first by user name, second by address, each since sinceMs.
std::optional<std::pair<int, int>> UserStore::Failures(const QString& user, const QString& address,
                                                       qint64 sinceMs) {
    QUORIN_SQL(s,
               QStringLiteral("SELECT (SELECT COUNT(*) FROM console_login_failures WHERE "
                              "user_name = ? AND at >= ?), (SELECT COUNT(*) FROM "
                              "console_login_failures WHERE address = ? AND at >= ?)"),
               {user, sinceMs, address, sinceMs});
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("login"), s.why());
        return std::nullopt;
    }
    return std::pair{s.query().value(0).toInt(), s.query().value(1).toInt()};
}

// The latest failure of either the name or the address since sinceMs; Login uses it to time
// Retry-After.
std::optional<qint64> UserStore::LastFailure(const QString& user, const QString& address,
                                             qint64 sinceMs) {
    QUORIN_SQL(s,
               QStringLiteral("SELECT MAX(at) FROM console_login_failures WHERE at >= ? AND "
                              "(user_name = ? OR address = ?)"),
               {sinceMs, user, address});
    if (!s.ok() || !s.query().next()) {
        Fail(QStringLiteral("login"), s.why());
        return std::nullopt;
    }
    return s.query().value(0).toLongLong();
}

// Clears by name only; rows from the same address under other names stay.
bool UserStore::ClearFailures(const QString& user) {
    QUORIN_SQL(s, QStringLiteral("DELETE FROM console_login_failures WHERE user_name = ?"), {user});
    return s.ok() || Fail(QStringLiteral("login"), s.why());
}

// Deletes failures older than sinceMs and browser sessions past expires_at. Script tokens, and
// idle sessions that have not yet expired, remain.
bool UserStore::Prune(qint64 sinceMs) {
    QUORIN_SQL(f, QStringLiteral("DELETE FROM console_login_failures WHERE at < ?"), {sinceMs});
    if (!f.ok())
        return Fail(QStringLiteral("login"), f.why());
    QUORIN_SQL(s, QStringLiteral("DELETE FROM console_sessions WHERE kind = 'session' AND "
                                 "expires_at <= %NOW%"));
    return s.ok() || Fail(QStringLiteral("sessions"), s.why());
}

bool UserStore::Audit(const QString& user, const QString& address, const QString& action,
                      const QString& target, const QString& detail) {
    QUORIN_SQL(s,
               QStringLiteral("INSERT INTO console_audit (at, user_name, address, action, target, "
                              "detail) VALUES (%NOW%, ?, ?, ?, ?, ?)"),
               {user, address, action, target, detail});
    return s.ok() || Fail(QStringLiteral("audit"), s.why());
}

// total counts every audit row, apart from the page. Rows come newest first by id: up to limit of
// them, after skipping offset rows.
std::optional<std::vector<AuditRow>> UserStore::AuditPage(int offset, int limit, qint64* total) {
    {
        QUORIN_SQL(s, QStringLiteral("SELECT COUNT(*) FROM console_audit"));
        if (!s.ok() || !s.query().next()) {
            Fail(QStringLiteral("audit"), s.why());
            return std::nullopt;
        }
        *total = s.query().value(0).toLongLong();
    }
    QUORIN_SQL(s,
               QStringLiteral("SELECT id, at, user_name, address, action, target, detail FROM "
                              "console_audit ORDER BY id DESC LIMIT ? OFFSET ?"),
               {limit, offset});
    if (!s.ok()) {
        Fail(QStringLiteral("audit"), s.why());
        return std::nullopt;
    }
    std::vector<AuditRow> rows;
    while (s.query().next()) {
        QSqlQuery& q = s.query();
        rows.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                        q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                        q.value(6).toString()});
    }
    return rows;
}

}  // namespace quorin::console
