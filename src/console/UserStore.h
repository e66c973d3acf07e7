#pragma once
// The console's users, panel groups, sessions, failed logins and audit trail, kept in the site
// book (ConsoleSchema) over one book connection. Every statement binds its values. Times are
// milliseconds since the epoch of the database's clock.

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

namespace quorin::book {
class SiteBook;
}

namespace quorin::console {

enum class Role { Viewer, Installer, Administrator };
QString RoleName(Role role);  // "viewer", "installer", "administrator"
std::optional<Role> RoleOf(const QString& name);

// A user name, group name or token name: [A-Za-z0-9._-], 1 to 64 characters.
bool PlainName(const QString& name);

struct ConsoleUser {
    qint64 id = 0;
    QString name;
    Role role = Role::Viewer;
    QString language;
    bool disabled = false;
    QStringList groups;
    qint64 createdMs = 0;
    qint64 lastLoginMs = 0;
};

// A live session or token with its user.
struct SessionRow {
    QString tokenHash;
    bool token = false;  // a script's token, not a browser's session
    qint64 lastUsedMs = 0;
    ConsoleUser user;
};

struct AuditRow {
    qint64 id = 0;
    qint64 atMs = 0;
    QString user;
    QString address;
    QString action;
    QString target;
    QString detail;
};

struct GroupRow {
    QString name;
    int panels = 0;
};

class UserStore {
public:
    explicit UserStore(book::SiteBook& book);
    const QString& lastError() const { return error_; }
    std::optional<qint64> NowMs();

    // ---- users ----
    std::optional<qint64> AddUser(const QString& name, Role role, const std::string& passwordHash,
                                  const QString& language);
    // nullopt and an empty lastError when there is none.
    std::optional<ConsoleUser> FindUser(const QString& name, std::string* passwordHash = nullptr);
    std::optional<std::vector<ConsoleUser>> Users();
    // A new password, disabling, or a new role ends the user's sessions and tokens.
    bool SetPassword(qint64 userId, const std::string& passwordHash);
    bool SetDisabled(qint64 userId, bool disabled);
    bool SetRole(qint64 userId, Role role);
    bool SetLanguage(qint64 userId, const QString& language);
    bool SetUserGroups(qint64 userId, const QStringList& groups);
    bool NoteLogin(qint64 userId);

    // ---- groups ----
    std::optional<std::vector<GroupRow>> Groups();
    std::optional<QStringList> PanelGroups(qint64 panelId);
    bool SetPanelGroups(qint64 panelId, const QStringList& groups);
    // Whether an installer's groups hold the panel.
    std::optional<bool> GroupsHold(qint64 userId, qint64 panelId);

    // ---- sessions and tokens ----
    bool AddSession(const QString& tokenHash, qint64 userId, bool token, const QString& name,
                    const QString& address, qint64 expiresMs);
    // The live session (not expired, idle no longer than idleMs, its user enabled); nullopt and
    // an empty lastError when there is none.
    std::optional<SessionRow> FindSession(const QString& tokenHash, qint64 idleMs);
    bool TouchSession(const QString& tokenHash);
    bool EndSession(const QString& tokenHash);
    std::optional<int> OpenSessions(qint64 idleMs);

    // ---- failed logins ----
    bool NoteFailure(const QString& user, const QString& address);
    // Failures of the user name and from the address since sinceMs.
    std::optional<std::pair<int, int>> Failures(const QString& user, const QString& address,
                                                qint64 sinceMs);
    // The newest failure of the user name or from the address since sinceMs (0: none).
    std::optional<qint64> LastFailure(const QString& user, const QString& address, qint64 sinceMs);
    bool ClearFailures(const QString& user);
    // Forgets the failures older than sinceMs and the sessions that ended (expired or idle
    // beyond their life); tokens stay.
    bool Prune(qint64 sinceMs);

    // ---- audit ----
    bool Audit(const QString& user, const QString& address, const QString& action,
               const QString& target = {}, const QString& detail = {});
    std::optional<std::vector<AuditRow>> AuditPage(int offset, int limit, qint64* total);

private:
    bool Fail(const QString& what, const QString& why);
    bool EndSessionsOf(qint64 userId);
    std::optional<qint64> GroupId(const QString& name);
    // The groups of one user or one panel become exactly `groups`, in one transaction: table
    // and owner are this file's own names, never input.
    bool ReplaceGroups(const char* table, const char* owner, qint64 ownerId,
                       const QStringList& groups);

    book::SiteBook& book_;
    QString error_;
};

}  // namespace quorin::console
