#pragma once
// One request to the API as its handler sees it: who asks (checked before the handler runs),
// the path's captured parts, the book, and the helpers that answer in the API's form.

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "console/ConsoleBook.h"
#include "console/HttpOptions.h"
#include "console/UserStore.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace quorin::console {

struct Caller {
    ConsoleUser user;
    QString tokenHash;  // the session's or token's
    bool token = false;
    QString csrf;  // the session's CSRF token; empty for a script's token
};

struct ApiCall {
    const httplib::Request& req;
    httplib::Response& res;
    ConsoleBook& book;
    const HttpOptions& options;
    QString address;               // the client's
    std::optional<Caller> caller;  // none only on routes open to anyone
    QStringList captured;          // the path's parts, in order

    // ---- answers ----
    void Json(const QJsonObject& body, int status = 200);
    void Error(int status, const char* code, const QString& message);
    void NoContent();
    // A book failure: logged with its reason, answered without it.
    void BookFailed(const QString& why);

    // ---- input ----
    // A query parameter; empty when absent.
    QString Param(const char* name) const;
    // A whole number in [least, most]; fallback when absent; nullopt (answered 400) when not one.
    std::optional<qint64> Number(const char* name, qint64 fallback, qint64 least, qint64 most);
    // The body as a JSON object; nullopt (answered 400) when it is not one.
    std::optional<QJsonObject> Body();
    // The captured part i as a book number; nullopt (answered 404) when it is not one.
    std::optional<qint64> Id(int i);

    // Paging: offset and limit (50 by default, at most 500).
    struct Page {
        int offset = 0;
        int limit = 50;
    };
    std::optional<Page> Paging();

    // The audit row of a change by the caller.
    void Audit(const QString& action, const QString& target, const QString& detail = {});
    // Whether the caller may change the panel (edit it, queue and cancel its jobs): an
    // administrator any, an installer those of their groups; answered 403 otherwise.
    bool MayChange(qint64 panelId);
    bool MayChangeQuietly(qint64 panelId);
};

// ISO 8601 UTC of milliseconds since the epoch; null for 0.
QJsonValue IsoTime(qint64 ms);
QJsonObject PagedList(const char* key, const QJsonArray& items, qint64 total,
                      const ApiCall::Page& page);

}  // namespace quorin::console
