/*
 * Builds a handler's answers and reads its input for one ApiCall. Each input helper that fails has
 * already written its 400 or 404 answer and returns nullopt, so the handler only has to return.
 * Paging chains two Number reads, and MayChange wraps MayChangeQuietly with a 403 answer. Audit
 * and BookFailed send book failures to the server log rather than to the client.
 */
#include "ApiCall.h"

#include <httplib.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>

#include "server/ServerLog.h"

namespace quorin::console {

void ApiCall::Json(const QJsonObject& body, int status) {
    res.status = status;
    // Every JSON answer, errors included, is marked no-store.
    res.set_header("Cache-Control", "no-store");
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(),
                    "application/json");
}

void ApiCall::Error(int status, const char* code, const QString& message) {
    Json({{"error", QLatin1String(code)}, {"message", message}}, status);
}

void ApiCall::NoContent() {
    res.status = 204;
}

void ApiCall::BookFailed(const QString& why) {
    server::LogEvent(QStringLiteral("console: ") + why);
    Error(500, "book", QStringLiteral("the site book failed"));
}

QString ApiCall::Param(const char* name) const {
    return QString::fromStdString(req.get_param_value(name));
}

std::optional<qint64> ApiCall::Number(const char* name, qint64 fallback, qint64 least,
                                      qint64 most) {
    if (!req.has_param(name))
        return fallback;
    bool ok = false;
    const QString text = Param(name);
    const qint64 value = text.toLongLong(&ok);
    // toLongLong accepts a leading '+', so it is refused here on its own: "limit=+5" answers 400
    // while "limit=5" passes.
    if (!ok || value < least || value > most || text.startsWith(QLatin1Char('+'))) {
        Error(400, "bad_request",
              QStringLiteral("%1: a number from %2 to %3")
                  .arg(QLatin1String(name))
                  .arg(least)
                  .arg(most));
        return std::nullopt;
    }
    return value;
}

std::optional<QJsonObject> ApiCall::Body() {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        Error(400, "bad_request", QStringLiteral("the body is no JSON object"));
        return std::nullopt;
    }
    return doc.object();
}

std::optional<qint64> ApiCall::Id(int i) {
    bool ok = false;
    const QString text = captured.value(i);
    const qint64 id = text.toLongLong(&ok);
    // ok is tested first, so an empty part never reaches front(). At most 18 characters keeps the
    // number inside qint64, and a leading digit refuses a sign: "-3", "+3" and "0" all answer 404.
    if (!ok || id <= 0 || text.size() > 18 || !text.front().isDigit()) {
        Error(404, "not_found", QStringLiteral("no such thing"));
        return std::nullopt;
    }
    return id;
}

std::optional<ApiCall::Page> ApiCall::Paging() {
    const auto offset = Number("offset", 0, 0, 1'000'000'000);
    if (!offset)
        return std::nullopt;
    const auto limit = Number("limit", 50, 1, 500);
    if (!limit)
        return std::nullopt;
    return Page{static_cast<int>(*offset), static_cast<int>(*limit)};
}

void ApiCall::Audit(const QString& action, const QString& target, const QString& detail) {
    const QString who = caller ? caller->user.name : QString();
    // A failed audit write is only logged; the caller's change has already been made and the
    // answer goes on.
    if (!book.users.Audit(who, address, action, target, detail))
        server::LogEvent(QStringLiteral("console: audit: ") + book.users.lastError());
}

bool ApiCall::MayChangeQuietly(qint64 panelId) {
    if (!caller)
        return false;
    switch (caller->user.role) {
        case Role::Administrator:
            return true;
        case Role::Viewer:
            return false;
        case Role::Installer:
            // A failed group lookup gives nullopt, which counts as no.
            return book.users.GroupsHold(caller->user.id, panelId).value_or(false);
    }
    // Reached only for a role value outside the three cases.
    return false;
}

bool ApiCall::MayChange(qint64 panelId) {
    if (MayChangeQuietly(panelId))
        return true;
    Error(403, "forbidden", QStringLiteral("not yours to change"));
    return false;
}

QJsonValue IsoTime(qint64 ms) {
    // Zero and negative times come out as JSON null, not as the epoch.
    if (ms <= 0)
        return QJsonValue::Null;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
}

QJsonObject PagedList(const char* key, const QJsonArray& items, qint64 total,
                      const ApiCall::Page& page) {
    return {{"total", total},
            {"offset", page.offset},
            {"limit", page.limit},
            {QLatin1String(key), items}};
}

}  // namespace quorin::console
