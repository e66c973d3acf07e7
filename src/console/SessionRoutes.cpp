// Logging in and out, who am I, my language, a script's token.

#include <httplib.h>

#include "console/Routes.h"
#include "console/Secrets.h"

namespace quorin::console {

namespace {

// A browser session ends 12 hours after login however busy it is, since expires_at is fixed here;
// the idle limit is checked separately, through FindSession's idleMs.
constexpr qint64 kSessionLifeMs = 12LL * 3600 * 1000;
// The lock-out: this many failures of one user name (or from one address) within the window
// lock it for the window's length after the last failure.
constexpr qint64 kLockWindowMs = 15LL * 60 * 1000;
// A user name locks after 5 failures within the window and an address after 20, so one address
// trying many names is also stopped.
constexpr int kFailuresPerUser = 5;
constexpr int kFailuresPerAddress = 20;
// Bounded in UTF-8 bytes, not characters, and checked before any hashing is done.
constexpr int kLongestPassword = 1024;

// An empty csrf goes out as JSON null rather than as an empty string.
QJsonObject MeJson(const ConsoleUser& user, const QString& csrf) {
    return {{"user", user.name},
            {"role", RoleName(user.role)},
            {"language", user.language},
            {"csrf", csrf.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(csrf)},
            {"groups", QJsonArray::fromStringList(user.groups)}};
}

// The lock-out is checked before a hashing slot is taken, so a locked name costs no hash. An
// unknown or disabled user then goes through the same failure path as a wrong password.
void Login(ApiCall& c) {
    const auto body = c.Body();
    if (!body)
        return;
    const QString name = body->value(QLatin1String("user")).toString();
    const std::string password = body->value(QLatin1String("password")).toString().toStdString();
    if (!PlainName(name) || password.empty() ||
        password.size() > static_cast<std::size_t>(kLongestPassword))
        return c.Error(400, "bad_request", QStringLiteral("user and password expected"));
    const auto now = c.book.users.NowMs();
    if (!now)
        return c.BookFailed(c.book.users.lastError());
    // first is the count for this name and second for this address, over the last 15 minutes by
    // the database's clock.
    const auto failures = c.book.users.Failures(name, c.address, *now - kLockWindowMs);
    if (!failures)
        return c.BookFailed(c.book.users.lastError());
    if (failures->first >= kFailuresPerUser || failures->second >= kFailuresPerAddress) {
        const qint64 last =
            c.book.users.LastFailure(name, c.address, *now - kLockWindowMs).value_or(*now);
        // Seconds until the latest failure leaves the window, rounded up and at least 1. A failure
        // 60 s ago gives (900000 - 60000 + 999) / 1000 = 840.
        const qint64 wait = std::max<qint64>(1, (last + kLockWindowMs - *now + 999) / 1000);
        c.res.set_header("Retry-After", std::to_string(wait));
        c.book.users.Audit(name, c.address, QStringLiteral("login_locked"), name);
        return c.Error(429, "locked_out", QStringLiteral("too many failed logins; try later"));
    }
    const PasswordSlot slot;
    if (!slot)
        return c.Error(503, "busy", QStringLiteral("too many logins at once; try again"));
    // Failures older than the window and expired sessions are cleared on each attempt that gets
    // this far.
    c.book.users.Prune(*now - kLockWindowMs);
    std::string hash;
    const auto user = c.book.users.FindUser(name, &hash);
    // FindUser clears the last error first, so nullopt with an empty error means no such user
    // rather than a failed read.
    if (!user && !c.book.users.lastError().isEmpty())
        return c.BookFailed(c.book.users.lastError());
    // A disabled user is treated like an unknown one: the password is not checked, but the same
    // time is spent.
    bool good = false;
    if (user && !user->disabled)
        good = PasswordMatches(hash, password);
    else
        SpendPasswordCheck();
    if (!good) {
        c.book.users.NoteFailure(name, c.address);
        c.book.users.Audit(name, c.address, QStringLiteral("login_failed"), name);
        return c.Error(401, "bad_credentials", QStringLiteral("wrong user name or password"));
    }
    // Only this token's hash is stored; the raw token goes to the browser in the cookie.
    const QString token = NewToken();
    // Only this name's failures are cleared; failures counted against the address stay.
    if (!c.book.users.ClearFailures(name) ||
        !c.book.users.AddSession(TokenHash(token), user->id, false, {}, c.address,
                                 *now + kSessionLifeMs) ||
        !c.book.users.NoteLogin(user->id))
        return c.BookFailed(c.book.users.lastError());
    // Setting the caller here lets c.Audit record the login as made by the new user, and gives
    // MeJson the CSRF token derived from the new session token.
    c.caller = Caller{*user, TokenHash(token), false, CsrfOf(token)};
    c.Audit(QStringLiteral("login"), name);
    std::string cookie =
        "quorin_session=" + token.toStdString() + "; HttpOnly; SameSite=Strict; Path=/";
    // Secure is added only when options.behindProxy is on; browsers send a Secure cookie back only
    // over HTTPS.
    if (c.options.behindProxy)
        cookie += "; Secure";
    c.res.set_header("Set-Cookie", cookie);
    c.Json(MeJson(*user, c.caller->csrf));
}

void Logout(ApiCall& c) {
    // Ends only this session; the user's other sessions and script tokens stay. c.caller is
    // dereferenced without a check, and this handler is listed only as Access::User.
    if (!c.book.users.EndSession(c.caller->tokenHash))
        return c.BookFailed(c.book.users.lastError());
    c.Audit(QStringLiteral("logout"), c.caller->user.name);
    // An empty value with Max-Age=0 makes the browser drop the cookie.
    c.res.set_header("Set-Cookie", "quorin_session=; HttpOnly; SameSite=Strict; Path=/; Max-Age=0");
    c.NoContent();
}

void Me(ApiCall& c) {
    c.Json(MeJson(c.caller->user, c.caller->csrf));
}

void Language(ApiCall& c) {
    const auto body = c.Body();
    if (!body)
        return;
    const QString language = body->value(QLatin1String("language")).toString();
    // Only uk and en are accepted, the same two that UserRoutes' ReadFields allows.
    if (language != QLatin1String("uk") && language != QLatin1String("en"))
        return c.Error(400, "bad_request", QStringLiteral("language: uk or en"));
    if (!c.book.users.SetLanguage(c.caller->user.id, language))
        return c.BookFailed(c.book.users.lastError());
    c.Audit(QStringLiteral("language"), c.caller->user.name, language);
    c.Json({{"language", language}});
}

void AddToken(ApiCall& c) {
    const auto body = c.Body();
    if (!body)
        return;
    const QString name = body->value(QLatin1String("name")).toString();
    if (!PlainName(name))
        return c.Error(400, "bad_request", QStringLiteral("name: 1 to 64 of A-Z a-z 0-9 . _ -"));
    const QString token = NewToken();
    // Stored with kind token and expiry 0. FindSession accepts kind token without any expiry or
    // idle check, and Prune removes only kind session, so the token lasts until it is ended. The
    // raw token appears in this reply only.
    if (!c.book.users.AddSession(TokenHash(token), c.caller->user.id, true, name, c.address, 0))
        return c.BookFailed(c.book.users.lastError());
    c.Audit(QStringLiteral("token_add"), c.caller->user.name, name);
    c.Json({{"token", token}}, 201);
}

// Login is the only route open to anyone; every other route here needs a signed-in user.
constexpr Route kRoutes[] = {
    {"POST", "/api/v1/login", Access::Anyone, Login},
    {"POST", "/api/v1/logout", Access::User, Logout},
    {"GET", "/api/v1/me", Access::User, Me},
    {"PUT", "/api/v1/me/language", Access::User, Language},
    {"POST", "/api/v1/tokens", Access::User, AddToken},
};

}  // namespace

std::span<const Route> SessionRoutes() {
    return kRoutes;
}

}  // namespace quorin::console
