// The fleet's jobs: a panel's, and the queue across panels by state; queue and cancel; the
// server processes with the sessions they serve.

#include <httplib.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include "book/BookSql.h"
#include "console/Routes.h"
#include "server/WriteJobPayload.h"

namespace quorin::console {

namespace {

// Caps the decoded size of an uploaded .zor file at 1 MiB; its base64 text is about a third
// larger.
constexpr qsizetype kLargestZor = 1024 * 1024;
// A process whose heartbeat is older than this is no longer counted alive.
constexpr qint64 kAliveMs = 30000;

QJsonObject JobJson(const book::JobRow& j) {
    return {{"id", j.id},
            {"panel", j.panelId},
            {"panelKey", j.panelKey},
            {"kind", book::JobKindName(j.kind)},
            {"state", book::JobStateName(j.state)},
            {"attempts", j.attempts},
            {"maxAttempts", j.maxAttempts},
            {"notBefore", IsoTime(j.notBeforeMs)},
            {"window", j.window},
            {"queuedBy", j.queuedBy},
            {"queuedAt", IsoTime(j.queuedAtMs)},
            {"startedAt", IsoTime(j.startedAtMs)},
            {"finishedAt", IsoTime(j.finishedAtMs)},
            {"outcome", j.outcome},
            {"detail", j.detail},
            {"payloadSize", j.payloadSize}};
}

// Newest first, one page of them.
void AnswerJobs(ApiCall& c, qint64 panelId, std::optional<book::JobState> state) {
    const auto page = c.Paging();
    if (!page)
        return;
    const auto jobs = c.book.queue.List(panelId, state);
    if (!jobs)
        return c.BookFailed(c.book.queue.lastError());
    QJsonArray rows;
    const auto total = static_cast<qint64>(jobs->size());
    // The list is read from its end, so offset counts back from the last entry: with 120 jobs,
    // offset 50 and limit 50, i runs from 69 down to 20. An offset past the end leaves rows empty
    // while total stays 120.
    for (qint64 i = total - 1 - page->offset; i >= 0 && rows.size() < page->limit; --i)
        rows.append(JobJson((*jobs)[static_cast<std::size_t>(i)]));
    c.Json(PagedList("jobs", rows, total, *page));
}

bool PanelExists(ApiCall& c, qint64 id) {
    // A bare existence query on this worker's own connection, so a missing panel answers 404
    // instead of an empty list.
    book::Sql s(QSqlDatabase::database(c.book.book->connectionName()), c.book.book->dialect(),
                QStringLiteral("SELECT 1 FROM panels WHERE id = ?"), {id});
    if (!s.ok()) {
        c.BookFailed(s.why());
        return false;
    }
    if (s.query().next())
        return true;
    c.Error(404, "not_found", QStringLiteral("no such panel"));
    return false;
}

void PanelJobs(ApiCall& c) {
    const auto id = c.Id(0);
    // An unreadable id has already been answered 404 by Id; PanelExists answers its own 404 or
    // 500.
    if (id && PanelExists(c, *id))
        AnswerJobs(c, *id, std::nullopt);
}

void AllJobs(ApiCall& c) {
    const QString state = c.Param("state");
    const auto parsed = book::JobStateOf(state);
    // An absent state leaves parsed empty and lists jobs of every state; a present but unknown one
    // answers 400.
    if (!state.isEmpty() && !parsed)
        return c.Error(400, "bad_request",
                       QStringLiteral("state: queued, running, done, failed or cancelled"));
    AnswerJobs(c, 0, parsed);
}

// A write's configuration: the panel's snapshot or an uploaded file, sealed; nullopt when
// answered.
std::optional<QByteArray> WriteJobPayload(ApiCall& c, qint64 panelId, const QJsonObject& body) {
    const QJsonValue snapshot = body.value(QLatin1String("snapshot"));
    const QJsonValue zor = body.value(QLatin1String("zor"));
    // Exactly one of the two must be given; both or neither answers 400.
    if (snapshot.isUndefined() == zor.isUndefined()) {
        c.Error(400, "bad_request", QStringLiteral("a write takes a snapshot or a zor file"));
        return std::nullopt;
    }
    QByteArray bytes;
    if (!snapshot.isUndefined()) {
        const auto s = c.book.book->Snapshot(static_cast<qint64>(snapshot.toDouble()));
        // A snapshot value that is not a number, is not found or belongs to another panel gets the
        // same 404.
        if (!snapshot.isDouble() || !s || s->panelId != panelId) {
            c.Error(404, "not_found", QStringLiteral("no such snapshot of this panel"));
            return std::nullopt;
        }
        bytes = s->zor;
    } else {
        const QByteArray text = zor.toString().toLatin1();
        auto decoded =
            QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        // Decoding stops on any character outside base64, so such text answers 400, as do an empty
        // file and one over kLargestZor.
        if (!zor.isString() || !decoded || decoded.decoded.isEmpty() ||
            decoded.decoded.size() > kLargestZor) {
            c.Error(400, "bad_request",
                    QStringLiteral("zor: a .zor file of at most 1 MiB, base64"));
            return std::nullopt;
        }
        bytes = std::move(decoded.decoded);
    }
    // caller is set because every route here needs a user; only "en" picks English, and any other
    // language gives Ukrainian.
    const Language lang =
        c.caller->user.language == QLatin1String("en") ? Language::English : Language::Ukrainian;
    // Only SealFailure::None yields a payload; every other case writes its answer and falls
    // through to nullopt.
    server::SealedWrite write = server::SealWriteJob(c.book.queue, bytes);
    switch (write.failure) {
        case server::SealFailure::None:
            return std::move(write.payload);
        case server::SealFailure::Faults:
            c.Error(400, "bad_request",
                    QString::fromStdString(config::FaultMessage(write.faults.front(), lang)));
            break;
        case server::SealFailure::NoServerKey:
            c.Error(409, "conflict",
                    QStringLiteral("no server has opened the book: no key to seal to"));
            break;
        case server::SealFailure::BookFailed:
            c.BookFailed(write.detail);
            break;
        case server::SealFailure::NotSealed:
            c.Error(400, "bad_request", QStringLiteral("not a configuration"));
            break;
    }
    return std::nullopt;
}

void QueueJob(ApiCall& c) {
    const auto id = c.Id(0);
    if (!id)
        return;
    const auto body = c.Body();
    // Order decides the answer: a bad id gives 404, a bad body 400, a missing panel 404, and only
    // then does a caller who may not change the panel get 403.
    if (!body || !PanelExists(c, *id) || !c.MayChange(*id))
        return;
    const QString kindName = body->value(QLatin1String("kind")).toString();
    const auto kind = book::JobKindOf(kindName);
    // Flash is a known kind but cannot be queued from the console.
    if (!kind || *kind == book::JobKind::Flash)
        return c.Error(400, "bad_request", QStringLiteral("kind: read, journal, clock or write"));
    book::JobRequest request;
    request.panelId = *id;
    request.kind = *kind;
    request.queuedBy = QStringLiteral("console:") + c.caller->user.name;
    const QJsonValue window = body->value(QLatin1String("window"));
    if (!window.isUndefined()) {
        // WindowHolds checks the window text, so a malformed window is refused before anything is
        // queued.
        if (!window.isString() || !book::WindowHolds(window.toString(), 0))
            return c.Error(400, "bad_request", QStringLiteral("window: HH:MM-HH:MM"));
        request.window = window.toString();
    }
    const QJsonValue notBefore = body->value(QLatin1String("notBefore"));
    if (!notBefore.isUndefined()) {
        // notBefore must be a string that Qt reads as ISO 8601; a number or an unreadable date
        // answers 400.
        const QDateTime at = QDateTime::fromString(notBefore.toString(), Qt::ISODate);
        if (!notBefore.isString() || !at.isValid())
            return c.Error(400, "bad_request", QStringLiteral("notBefore: an ISO 8601 time"));
        request.notBeforeMs = at.toMSecsSinceEpoch();
    }
    // Only a write carries a payload, and it is sealed after the cheaper field checks have passed.
    if (*kind == book::JobKind::Write) {
        auto payload = WriteJobPayload(c, *id, *body);
        if (!payload)
            return;
        request.payload = std::move(*payload);
    }
    const auto job = c.book.queue.Add(request);
    // A refused Add answers 409, reported as a job of that kind already waiting.
    if (!job)
        return c.Error(409, "conflict",
                       QStringLiteral("a %1 job is waiting already").arg(kindName));
    // The audit row is written only once the job exists; its target is the new job's number.
    c.Audit(QStringLiteral("job_queue"), QString::number(*job),
            QStringLiteral("panel %1 %2").arg(*id).arg(kindName));
    // Read back so the 201 carries the stored row rather than the request.
    const auto row = c.book.queue.Find(*job);
    if (!row)
        return c.BookFailed(c.book.queue.lastError());
    c.Json(JobJson(*row), 201);
}

void CancelJob(ApiCall& c) {
    const auto id = c.Id(0);
    if (!id)
        return;
    // The job is read first to learn its panel, which MayChange needs; an unknown job answers 404
    // before any permission check.
    const auto job = c.book.queue.Find(*id);
    if (!job)
        return c.Error(404, "not_found", QStringLiteral("no such job"));
    if (!c.MayChange(job->panelId))
        return;
    // Cancel returning false answers 409, reported as a job no longer queued.
    if (!c.book.queue.Cancel(*id))
        return c.Error(409, "conflict", QStringLiteral("the job is no longer queued"));
    c.Audit(QStringLiteral("job_cancel"), QString::number(*id),
            QStringLiteral("panel %1 %2").arg(job->panelId).arg(book::JobKindName(job->kind)));
    const auto row = c.book.queue.Find(*id);
    if (!row)
        return c.BookFailed(c.book.queue.lastError());
    c.Json(JobJson(*row));
}

void Processes(ApiCall& c) {
    const auto processes = c.book.queue.Processes();
    const auto now = c.book.queue.NowMs();
    if (!processes || !now)
        return c.BookFailed(c.book.queue.lastError());
    // Only unexpired leases are read, sorted by process and session and joined to panels for the
    // panel key.
    book::Sql leases(QSqlDatabase::database(c.book.book->connectionName()), c.book.book->dialect(),
                     QStringLiteral("SELECT l.process_id, l.session, l.panel_id, p.panel_key, "
                                    "l.expires_at FROM panel_leases l JOIN panels p ON "
                                    "p.id = l.panel_id WHERE l.expires_at > %NOW% "
                                    "ORDER BY l.process_id, l.session"));
    if (!leases.ok())
        return c.BookFailed(leases.why());
    // Leases are grouped by process id, each array appended in query order.
    std::map<qint64, QJsonArray> sessions;
    while (leases.query().next()) {
        QSqlQuery& q = leases.query();
        sessions[q.value(0).toLongLong()].append(
            QJsonObject{{"session", q.value(1).toLongLong()},
                        {"panel", q.value(2).toLongLong()},
                        {"panelKey", q.value(3).toString()},
                        {"expiresAt", IsoTime(q.value(4).toLongLong())}});
    }
    QJsonArray rows;
    for (const book::ProcessRow& p : *processes) {
        // alive needs both no stop mark and a heartbeat less than kAliveMs old: at now 100000, a
        // heartbeat at 75000 is alive and one at 70000 is not. sessions[p.id] gives an empty array
        // for a process holding no lease.
        rows.append(QJsonObject{{"id", p.id},
                                {"host", p.host},
                                {"pid", p.pid},
                                {"startedAt", IsoTime(p.startedMs)},
                                {"heartbeatAt", IsoTime(p.heartbeatMs)},
                                {"alive", !p.stopped && *now - p.heartbeatMs < kAliveMs},
                                {"stopped", p.stopped},
                                {"sessionCount", p.sessions},
                                {"sessions", sessions[p.id]}});
    }
    c.Json({{"processes", rows}});
}

// Every job route needs a logged-in user of any role; whether that user may change a panel is
// decided inside the handler by MayChange.
constexpr Route kRoutes[] = {
    {"GET", "/api/v1/panels/{}/jobs", Access::User, PanelJobs},
    {"POST", "/api/v1/panels/{}/jobs", Access::User, QueueJob},
    {"GET", "/api/v1/jobs", Access::User, AllJobs},
    {"DELETE", "/api/v1/jobs/{}", Access::User, CancelJob},
    {"GET", "/api/v1/processes", Access::User, Processes},
};

}  // namespace

// Handed to FindRoute, which scans this table after the session and panel tables.
std::span<const Route> JobRoutes() {
    return kRoutes;
}

}  // namespace quorin::console
