// The administrator's pages: users, groups, the audit trail.

#include <httplib.h>

#include "console/Routes.h"
#include "console/Secrets.h"

namespace quorin::console {

namespace {

// Both bounds count UTF-8 bytes. Ten Cyrillic letters are 20 bytes and pass, and so do five, at 10
// bytes.
constexpr int kLeastPassword = 10;
constexpr int kLongestPassword = 1024;

// Never includes the password hash; createdMs and lastLoginMs are sent as ISO times.
QJsonObject UserJson(const ConsoleUser& u) {
    return {{"name", u.name},
            {"role", RoleName(u.role)},
            {"language", u.language},
            {"disabled", u.disabled},
            {"groups", QJsonArray::fromStringList(u.groups)},
            {"created", IsoTime(u.createdMs)},
            {"lastLogin", IsoTime(u.lastLoginMs)}};
}

void ListUsers(ApiCall& c) {
    const auto users = c.book.users.Users();
    if (!users)
        return c.BookFailed(c.book.users.lastError());
    QJsonArray rows;
    for (const ConsoleUser& u : *users)
        rows.append(UserJson(u));
    c.Json({{"users", rows}});
}

// The fields of a user's add or change, checked; false when answered.
struct UserFields {
    // Each field is empty when the body did not name it, so a change touches only what was sent.
    std::optional<Role> role;
    std::optional<std::string> password;
    std::optional<QString> language;
    std::optional<bool> disabled;
    std::optional<QStringList> groups;
};

// Reads each optional key of the body. On the first bad one it answers 400 itself and returns
// false, so callers only return.
bool ReadFields(ApiCall& c, const QJsonObject& body, UserFields& f) {
    const auto bad = [&](const QString& why) {
        c.Error(400, "bad_request", why);
        return false;
    };
    if (body.contains(QLatin1String("role"))) {
        f.role = RoleOf(body.value(QLatin1String("role")).toString());
        if (!f.role)
            return bad(QStringLiteral("role: administrator, installer or viewer"));
    }
    if (body.contains(QLatin1String("password"))) {
        const std::string password = body.value(QLatin1String("password")).toString().toStdString();
        // Checked on the UTF-8 bytes: from 10 to 1024 of them.
        if (password.size() < kLeastPassword || password.size() > kLongestPassword)
            return bad(QStringLiteral("password: at least 10 characters"));
        f.password = password;
    }
    if (body.contains(QLatin1String("language"))) {
        f.language = body.value(QLatin1String("language")).toString();
        if (*f.language != QLatin1String("uk") && *f.language != QLatin1String("en"))
            return bad(QStringLiteral("language: uk or en"));
    }
    if (body.contains(QLatin1String("disabled"))) {
        if (!body.value(QLatin1String("disabled")).isBool())
            return bad(QStringLiteral("disabled: true or false"));
        f.disabled = body.value(QLatin1String("disabled")).toBool();
    }
    if (body.contains(QLatin1String("groups"))) {
        if (!body.value(QLatin1String("groups")).isArray())
            return bad(QStringLiteral("groups: a list of names"));
        // An empty array still sets the field, as an empty list, which clears the user's groups. A
        // non-string element reads as empty and fails PlainName.
        f.groups = QStringList();
        for (const QJsonValue& g : body.value(QLatin1String("groups")).toArray()) {
            if (!PlainName(g.toString()))
                return bad(QStringLiteral("groups: plain names"));
            *f.groups << g.toString();
        }
    }
    return true;
}

// Applies the fields to an existing user; the names of those changed (never a value of a
// password).
std::optional<QStringList> Apply(ApiCall& c, const ConsoleUser& user, const UserFields& f) {
    // Names of changes are collected even after a failure, but are returned only when every store
    // call succeeded.
    QStringList changed;
    // Once a call fails, ok && skips the store calls that follow.
    bool ok = true;
    // A role equal to the current one is neither written nor listed, so it does not end the user's
    // sessions.
    if (f.role && *f.role != user.role) {
        ok = ok && c.book.users.SetRole(user.id, *f.role);
        changed << QStringLiteral("role=") + RoleName(*f.role);
    }
    if (f.password) {
        // When no slot comes free within its wait, hash stays empty and the change fails as a
        // store failure would.
        const PasswordSlot slot;
        const std::string hash = slot ? HashPassword(*f.password) : std::string();
        // SetPassword, SetRole and SetDisabled(true) also end all of the user's sessions and
        // tokens, including the caller's own when administrators change themselves.
        ok = ok && !hash.empty() && c.book.users.SetPassword(user.id, hash);
        changed << QStringLiteral("password");
    }
    if (f.language) {
        ok = ok && c.book.users.SetLanguage(user.id, *f.language);
        changed << QStringLiteral("language=") + *f.language;
    }
    if (f.disabled) {
        ok = ok && c.book.users.SetDisabled(user.id, *f.disabled);
        changed << (*f.disabled ? QStringLiteral("disabled") : QStringLiteral("enabled"));
    }
    if (f.groups) {
        ok = ok && c.book.users.SetUserGroups(user.id, *f.groups);
        changed << QStringLiteral("groups=") + f.groups->join(QLatin1Char(','));
    }
    if (!ok) {
        c.BookFailed(c.book.users.lastError());
        return std::nullopt;
    }
    return changed;
}

// name, role and password are required. language falls back to uk, and groups are set after the
// user row exists.
void AddUser(ApiCall& c) {
    const auto body = c.Body();
    UserFields f;
    if (!body || !ReadFields(c, *body, f))
        return;
    const QString name = body->value(QLatin1String("name")).toString();
    if (!PlainName(name) || !f.role || !f.password)
        return c.Error(400, "bad_request", QStringLiteral("name, role and password expected"));
    // A found user answers 409; any nullopt lets the add go on.
    const auto existing = c.book.users.FindUser(name);
    if (existing)
        return c.Error(409, "conflict", QStringLiteral("the name is taken"));
    // The slot is taken only after the cheap checks, so a rejected request costs no hash.
    const PasswordSlot slot;
    if (!slot)
        return c.Error(503, "busy", QStringLiteral("too many password changes at once"));
    const std::string hash = HashPassword(*f.password);
    if (hash.empty())
        return c.BookFailed(QStringLiteral("password hash failed"));
    if (!c.book.users.AddUser(name, *f.role, hash, f.language.value_or(QStringLiteral("uk"))))
        return c.BookFailed(c.book.users.lastError());
    // The user is read again by name to get the id that the groups need.
    const auto user = c.book.users.FindUser(name);
    if (!user)
        return c.BookFailed(c.book.users.lastError());
    if (f.groups && !c.book.users.SetUserGroups(user->id, *f.groups))
        return c.BookFailed(c.book.users.lastError());
    c.Audit(QStringLiteral("user_add"), name, RoleName(*f.role));
    c.Json(UserJson(*c.book.users.FindUser(name)), 201);
}

void ChangeUser(ApiCall& c) {
    // The user name comes from the {} in the route's path.
    const QString name = c.captured.value(0);
    const auto body = c.Body();
    UserFields f;
    if (!body || !ReadFields(c, *body, f))
        return;
    // A name that is not plain answers as not found, without any store query.
    const auto user = PlainName(name) ? c.book.users.FindUser(name) : std::nullopt;
    if (!user)
        return c.Error(404, "not_found", QStringLiteral("no such user"));
    // The last way in is never closed by its own hand.
    if (user->id == c.caller->user.id &&
        ((f.disabled && *f.disabled) || (f.role && *f.role != Role::Administrator)))
        return c.Error(400, "bad_request",
                       QStringLiteral("an administrator neither disables nor demotes themselves"));
    // On failure Apply has already answered. Its list becomes the audit detail, such as
    // role=viewer password.
    const auto changed = Apply(c, *user, f);
    if (!changed)
        return;
    c.Audit(QStringLiteral("user_change"), name, changed->join(QLatin1Char(' ')));
    c.Json(UserJson(*c.book.users.FindUser(name)));
}

// Each group's name goes out with the number of panels it holds.
void ListGroups(ApiCall& c) {
    const auto groups = c.book.users.Groups();
    if (!groups)
        return c.BookFailed(c.book.users.lastError());
    QJsonArray rows;
    for (const GroupRow& g : *groups)
        rows.append(QJsonObject{{"name", g.name}, {"panels", g.panels}});
    c.Json({{"groups", rows}});
}

void AuditTrail(ApiCall& c) {
    // Paging answers a bad request itself when it returns nothing.
    const auto page = c.Paging();
    if (!page)
        return;
    qint64 total = 0;
    // total is the count of all audit rows, apart from the size of this page.
    const auto rows = c.book.users.AuditPage(page->offset, page->limit, &total);
    if (!rows)
        return c.BookFailed(c.book.users.lastError());
    QJsonArray items;
    for (const AuditRow& a : *rows) {
        items.append(QJsonObject{{"id", a.id},
                                 {"at", IsoTime(a.atMs)},
                                 {"user", a.user},
                                 {"address", a.address},
                                 {"action", a.action},
                                 {"target", a.target},
                                 {"detail", a.detail}});
    }
    c.Json(PagedList("audit", items, total, *page));
}

// Any signed-in user may list groups; every other route here is for administrators.
constexpr Route kRoutes[] = {
    {"GET", "/api/v1/users", Access::Administrator, ListUsers},
    {"POST", "/api/v1/users", Access::Administrator, AddUser},
    {"PATCH", "/api/v1/users/{}", Access::Administrator, ChangeUser},
    {"GET", "/api/v1/groups", Access::User, ListGroups},
    {"GET", "/api/v1/audit", Access::Administrator, AuditTrail},
};

}  // namespace

std::span<const Route> UserRoutes() {
    return kRoutes;
}

}  // namespace quorin::console
