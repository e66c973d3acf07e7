/*
 * Serves the console. Static pages and /metrics are answered straight away. Every other request is
 * matched against the route tables, its caller is checked, and it is then passed to the route's
 * handler through an ApiCall. Each worker thread reaches the book through ThreadBook, and each
 * request is recorded with NoteRequest; only requests that got as far as the route lookup are
 * timed. Start refuses a public address unless behind a proxy and needs a random source before the
 * HTTP front begins calling Handle; Stop and the destructor tear the front down.
 */
#include "Console.h"

#include <chrono>

#include <httplib.h>

#include <QFile>
#include <QRegularExpression>

#include "console/HttpFront.h"
#include "console/Metrics.h"
#include "console/Routes.h"
#include "console/Secrets.h"
#include "console/web/ConsolePages.h"
#include "server/ServerLog.h"

namespace quorin::console {

namespace {

// Sessions unused for longer than an hour are not found by FindSession; /metrics is given the same
// bound.
constexpr qint64 kIdleMs = 3600LL * 1000;
// A session's last use is written at most this often.
constexpr qint64 kTouchEveryMs = 60LL * 1000;

// The pages' files: name and content type by extension.
struct ContentType {
    const char* extension;
    const char* type;
};
constexpr ContentType kContentTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".json", "application/json"},
    {".woff2", "font/woff2"},
};

void ServePage(const QString& name, httplib::Response& res) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    const auto notFound = [&] {
        res.status = 404;
        res.set_content(R"({"error":"not_found","message":"no such page"})", "application/json");
    };
    // Only a bare name of letters, digits, dots, underscores and hyphens passes, so a slash never
    // does and only files directly under :/console/ are read; a leading dot is refused as well.
    if (!plain.match(name).hasMatch() || name.startsWith(QLatin1Char('.')))
        return notFound();
    QFile file(QStringLiteral(":/console/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return notFound();
    const char* type = "application/octet-stream";
    // The last matching extension wins; a name matching none of them goes out as
    // application/octet-stream.
    for (const ContentType& t : kContentTypes) {
        if (name.endsWith(QLatin1String(t.extension)))
            type = t.type;
    }
    // HTML pages are marked no-store; the other files get no Cache-Control header here.
    if (name.endsWith(QLatin1String(".html")))
        res.set_header("Cache-Control", "no-store");
    res.set_content(file.readAll().toStdString(), type);
}

// The route whose pattern the path meets, with the captured parts; the method must match too.
// pathMatched tells a path known under another method.
const Route* FindRoute(const std::string& method, const QString& path, QStringList& captured,
                       bool& pathMatched) {
    // A leading slash gives an empty first part on both sides, so "/api/v1/jobs/7" splits into
    // five parts and meets "/api/v1/jobs/{}" with captured ["7"].
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const auto& table : {SessionRoutes(), PanelRoutes(), JobRoutes(), UserRoutes()}) {
        for (const Route& r : table) {
            const QStringList pattern = QString::fromLatin1(r.pattern).split(QLatin1Char('/'));
            if (pattern.size() != parts.size())
                continue;
            QStringList caught;
            bool same = true;
            for (qsizetype i = 0; i < parts.size() && same; ++i) {
                if (pattern[i] == QLatin1String("{}"))
                    caught << parts[i];
                else
                    same = pattern[i] == parts[i];
            }
            if (!same)
                continue;
            // Set as soon as the path fits any route, so a method mismatch later turns into 405
            // rather than 404.
            pathMatched = true;
            // The first route whose path and method both fit wins, in the table order sessions,
            // panels, jobs, users.
            if (method == r.method) {
                captured = caught;
                return &r;
            }
        }
    }
    return nullptr;
}

// The session token from the cookie, or a script's token from the Authorization header.
QString PresentedToken(const httplib::Request& req, bool& viaHeader) {
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    const std::string auth = req.get_header_value("Authorization");
    // A "Bearer " header wins over any cookie; substr(7) drops that prefix.
    viaHeader = auth.rfind("Bearer ", 0) == 0;
    if (viaHeader) {
        const QString token = QString::fromStdString(auth.substr(7)).trimmed();
        // A token that is not of the 43-character form comes back empty, which Handle treats as no
        // token at all.
        return form.match(token).hasMatch() ? token : QString();
    }
    const QString cookies = QString::fromStdString(req.get_header_value("Cookie"));
    for (const QString& part : cookies.split(QLatin1Char(';'))) {
        const QString c = part.trimmed();
        if (c.startsWith(QLatin1String("quorin_session="))) {
            // 15 is the length of "quorin_session="; only the first such cookie is looked at.
            const QString token = c.mid(15);
            return form.match(token).hasMatch() ? token : QString();
        }
    }
    return {};
}

}  // namespace

Console::Console(book::BookLocation book, HttpOptions options)
    : book_(std::move(book)), options_(std::move(options)) {}

Console::~Console() {
    Stop();
}

bool Console::Start(QString* error) {
    // behindProxy is checked first, so any address is accepted once a proxy is declared.
    if (!options_.behindProxy && !IsLoopback(options_.address)) {
        *error = QStringLiteral(
                     "console: %1 is not a loopback address; the console serves other machines "
                     "only behind a reverse proxy that holds TLS (--http-behind-proxy)")
                     .arg(options_.address);
        return false;
    }
    if (!SecretsReady()) {
        *error = QStringLiteral("console: no random source");
        return false;
    }
    // InitPages runs before the front is created, so it precedes every call of Handle.
    InitPages();
    front_ = std::make_unique<HttpFront>(
        options_,
        [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    return front_->Start(error);
}

void Console::Stop() {
    if (front_ != nullptr)
        front_->Stop();
    front_.reset();
}

quint16 Console::port() const {
    return front_ != nullptr ? front_->port() : 0;
}

void Console::Handle(const httplib::Request& req, httplib::Response& res) {
    const auto started = std::chrono::steady_clock::now();
    const QString path = QString::fromStdString(req.path);
    // The page and /metrics branches come before the route lookup or any token read, so they
    // answer without a caller and are recorded with no route and zero time.
    if (req.method == "GET" &&
        (path == QLatin1String("/") || path == QLatin1String("/index.html"))) {
        ServePage(QStringLiteral("index.html"), res);
        return NoteRequest(nullptr, res.status, 0);
    }
    if (req.method == "GET" && path.startsWith(QLatin1String("/static/"))) {
        ServePage(path.mid(8), res);
        return NoteRequest(nullptr, res.status, 0);
    }
    QString why;
    ConsoleBook* book = ThreadBook(book_, &why);
    // No ApiCall exists yet, so the failure is answered by hand in the same form BookFailed uses;
    // the next request on this thread tries to open the book again.
    if (book == nullptr) {
        server::LogEvent(QStringLiteral("console: ") + why);
        res.status = 500;
        res.set_content(R"({"error":"book","message":"the site book failed"})", "application/json");
        return NoteRequest(nullptr, res.status, 0);
    }
    ApiCall call{req, res, *book, options_, {}, std::nullopt, {}};
    if (req.method == "GET" && path == QLatin1String("/metrics")) {
        const QString text = MetricsText(*book, kIdleMs);
        if (text.isEmpty())
            call.BookFailed(book->users.lastError());
        else
            res.set_content(text.toStdString(), "text/plain; version=0.0.4; charset=utf-8");
        return NoteRequest(nullptr, res.status, 0);
    }
    // Behind the proxy the client is whoever the proxy says; otherwise the peer.
    const std::string realIp = req.get_header_value("X-Real-IP");
    // X-Real-IP is believed only behind the proxy; either way the address is cut to 64 characters
    // before Audit can use it.
    call.address =
        QString::fromStdString(options_.behindProxy && !realIp.empty() ? realIp : req.remote_addr)
            .left(64);
    bool pathMatched = false;
    const Route* route = FindRoute(req.method, path, call.captured, pathMatched);
    // Every answer from here on is recorded with its route's pattern, or none, and the seconds
    // since the request began.
    const auto finish = [&] {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        NoteRequest(route != nullptr ? route->pattern : nullptr, res.status, seconds);
    };
    if (route == nullptr) {
        call.Error(
            pathMatched ? 405 : 404, pathMatched ? "bad_request" : "not_found",
            pathMatched ? QStringLiteral("method not allowed") : QStringLiteral("no such route"));
        return finish();
    }
    if (route->access != Access::Anyone) {
        bool viaHeader = false;
        const QString token = PresentedToken(req, viaHeader);
        std::optional<SessionRow> session;
        if (!token.isEmpty()) {
            // The request carries the token itself; the book is searched by its hash.
            session = book->users.FindSession(TokenHash(token), kIdleMs);
            // nullopt with an empty lastError means no live session; with an error it is a book
            // failure and answers 500 rather than 401.
            if (!session && !book->users.lastError().isEmpty()) {
                call.BookFailed(book->users.lastError());
                return finish();
            }
        }
        // A token only as a header, a session only as the cookie.
        if (!session || session->token != viaHeader) {
            call.Error(401, "unauthenticated", QStringLiteral("log in first"));
            return finish();
        }
        call.caller = Caller{session->user, session->tokenHash, session->token,
                             session->token ? QString() : CsrfOf(token)};
        // Only cookie sessions need the CSRF header, and only for methods other than GET; a
        // script's token carries no CSRF value.
        if (!session->token && req.method != "GET") {
            const QString presented = QString::fromStdString(req.get_header_value("X-CSRF-Token"));
            if (!SameSecret(presented, call.caller->csrf)) {
                call.Error(403, "csrf", QStringLiteral("the change lacks its CSRF token"));
                return finish();
            }
        }
        if (route->access == Access::Administrator && session->user.role != Role::Administrator) {
            call.Error(403, "forbidden", QStringLiteral("for administrators only"));
            return finish();
        }
        const auto now = book->users.NowMs();
        // The last use is written only after more than kTouchEveryMs, so a busy session costs
        // about one write a minute; a failed clock read skips the write.
        if (now && *now - session->lastUsedMs > kTouchEveryMs)
            book->users.TouchSession(session->tokenHash);
    }
    route->handle(call);
    finish();
}

}  // namespace quorin::console
