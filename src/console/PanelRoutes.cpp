// The panels: the paged list with search and the overdue mark, a panel's page and its edit,
// snapshots and their labelled difference, the journal archive (JSON and CSV), the activity.

#include <httplib.h>

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include "book/BookJson.h"
#include "book/BookSql.h"
#include "config/ConfigDescription.h"
#include "config/ConfigFile.h"
#include "config/SecretSettings.h"
#include "console/Routes.h"
#include "console/SheetPdf.h"
#include "journal/EventDescriptions.h"

namespace quorin::console {

namespace {

// Limits on request input: search length, name and address length, note length, and the longest
// call-in interval, 365 days or 31536000 seconds.
constexpr int kLongestSearch = 100;
constexpr int kLongestText = 200;
constexpr int kLongestNote = 2000;
constexpr qint64 kLongestInterval = 365LL * 24 * 3600;

// Needs an ApiCall named c in scope; each use opens the book's connection by its name and hands
// the book's dialect to book::Sql.
#define CONSOLE_SQL(name, ...)                                                                    \
    book::Sql name(QSqlDatabase::database(c.book.book->connectionName()), c.book.book->dialect(), \
                   __VA_ARGS__)

// The column order is what PanelJson reads by index, 0 to 17. The interval is in seconds and the
// last call-in in milliseconds: with an interval of 3600 the panel is overdue once %NOW% passes
// last_call_in + 3600000. The last column joins the newest activity row's time, operation and
// outcome with spaces.
const QString kPanelColumns = QStringLiteral(
    "p.id, p.panel_key, p.imei, p.mac, p.object_number, p.device_code, p.versions, p.name, "
    "p.address, p.note, p.first_seen, p.last_seen, p.snapshot_count, p.event_count, "
    "COALESCE(f.call_in_interval, 0), COALESCE(f.last_call_in, 0), "
    "CASE WHEN COALESCE(f.call_in_interval, 0) > 0 AND "
    "COALESCE(f.last_call_in, 0) + f.call_in_interval * 1000 < %NOW% THEN 1 ELSE 0 END, "
    "(SELECT a.at || ' ' || a.operation || ' ' || a.outcome FROM activity a "
    "WHERE a.panel_id = p.id ORDER BY a.at DESC, a.id DESC LIMIT 1)");
const QString kPanelFrom =
    QStringLiteral(" FROM panels p LEFT JOIN fleet_panels f ON f.panel_id = p.id ");

// Only a split into exactly three parts becomes lastOperation; no activity (an empty string, one
// part) or any part holding a space gives null.
QJsonObject PanelJson(QSqlQuery& q) {
    QJsonValue last = QJsonValue::Null;
    const QStringList op = q.value(17).toString().split(QLatin1Char(' '));
    if (op.size() == 3)
        last = QJsonObject{{"at", op[0]}, {"operation", op[1]}, {"outcome", op[2]}};
    const auto text = [&](int i) { return q.value(i).toString(); };
    // An empty text column becomes JSON null instead of "".
    const auto iso = [&](int i) { return text(i).isEmpty() ? QJsonValue() : QJsonValue(text(i)); };
    return {{"id", q.value(0).toLongLong()},
            {"key", text(1)},
            {"imei", text(2)},
            {"mac", text(3)},
            {"object", text(4)},
            {"deviceCode", text(5)},
            {"versions", text(6)},
            {"name", text(7)},
            {"address", text(8)},
            {"note", text(9)},
            {"firstSeen", iso(10)},
            {"lastSeen", iso(11)},
            {"snapshots", q.value(12).toInt()},
            {"events", q.value(13).toInt()},
            {"expectedInterval", q.value(14).toInt()},
            {"lastCallIn", IsoTime(q.value(15).toLongLong())},
            {"overdue", q.value(16).toInt() != 0},
            {"lastOperation", last}};
}

// The search as the book's own panel search takes it: literal, any case.
QVariantList SearchValues(const QString& search) {
    // The backslash is escaped first so the backslashes added for % and _ are not doubled again;
    // "12_a" becomes "12\_a".
    QString literal = search.trimmed().toLower();
    literal.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    // Five values in the order of kSearchWhere's placeholders: the bare text for the empty test,
    // prefix patterns for object number, IMEI and MAC, and a contains pattern for the search text.
    return {literal, literal + QLatin1Char('%'), literal + QLatin1Char('%'),
            literal + QLatin1Char('%'), QLatin1Char('%') + literal + QLatin1Char('%')};
}
const QString kSearchWhere = QStringLiteral(
    "WHERE (? = '' OR LOWER(p.object_number) LIKE ? ESCAPE '\\' OR p.imei LIKE ? ESCAPE '\\' "
    "OR LOWER(p.mac) LIKE ? ESCAPE '\\' OR p.search_text LIKE ? ESCAPE '\\') ");
// Its single placeholder is the overdue flag; 0 turns the filter off.
const QString kOverdueWhere = QStringLiteral(
    "AND (? = 0 OR (COALESCE(f.call_in_interval, 0) > 0 AND "
    "COALESCE(f.last_call_in, 0) + f.call_in_interval * 1000 < %NOW%)) ");

void ListPanels(ApiCall& c) {
    const QString search = c.Param("search");
    if (search.size() > kLongestSearch)
        return c.Error(400, "bad_request", QStringLiteral("search: at most 100 characters"));
    // Each helper answers the request itself when it fails, so a nullopt here only needs a plain
    // return.
    const auto overdue = c.Number("overdue", 0, 0, 1);
    const auto page = c.Paging();
    if (!overdue || !page)
        return;
    QVariantList values = SearchValues(search);
    // Six values so far, matching the placeholders of both where clauses; the count uses exactly
    // these.
    values << *overdue;
    qint64 total = 0;
    {
        CONSOLE_SQL(s,
                    QStringLiteral("SELECT COUNT(*)") + kPanelFrom + kSearchWhere + kOverdueWhere,
                    values);
        if (!s.ok() || !s.query().next())
            return c.BookFailed(s.why());
        total = s.query().value(0).toLongLong();
    }
    // Limit and offset are added only after the count, for the two extra placeholders of the page
    // query.
    values << page->limit << page->offset;
    // Ordering by id after last_seen keeps pages stable when panels share a last_seen.
    CONSOLE_SQL(s,
                QStringLiteral("SELECT ") + kPanelColumns + kPanelFrom + kSearchWhere +
                    kOverdueWhere +
                    QStringLiteral("ORDER BY p.last_seen DESC, p.id DESC LIMIT ? OFFSET ?"),
                values);
    if (!s.ok())
        return c.BookFailed(s.why());
    QJsonArray panels;
    while (s.query().next())
        panels.append(PanelJson(s.query()));
    c.Json(PagedList("panels", panels, total, *page));
}

// The panel's JSON with its groups and whether the caller may change it; nullopt when answered
// (404, or a book failure).
std::optional<QJsonObject> PanelOf(ApiCall& c, qint64 id) {
    QJsonObject panel;
    {
        CONSOLE_SQL(s,
                    QStringLiteral("SELECT ") + kPanelColumns + kPanelFrom +
                        QStringLiteral("WHERE p.id = ?"),
                    {id});
        if (!s.ok()) {
            c.BookFailed(s.why());
            return std::nullopt;
        }
        if (!s.query().next()) {
            c.Error(404, "not_found", QStringLiteral("no such panel"));
            return std::nullopt;
        }
        panel = PanelJson(s.query());
    }
    // A panel that exists but whose groups cannot be read is answered as a book failure, not as
    // the panel without groups.
    const auto groups = c.book.users.PanelGroups(id);
    if (!groups) {
        c.BookFailed(c.book.users.lastError());
        return std::nullopt;
    }
    panel.insert(QStringLiteral("groups"), QJsonArray::fromStringList(*groups));
    // Only reported here; EditPanel enforces it with MayChange.
    panel.insert(QStringLiteral("mayChange"), c.MayChangeQuietly(id));
    return panel;
}

void ShowPanel(ApiCall& c) {
    const auto id = c.Id(0);
    if (!id)
        return;
    if (const auto panel = PanelOf(c, *id))
        c.Json(*panel);
}

// A text field of an edit: absent (keep), or a string of at most most characters.
bool TextField(ApiCall& c, const QJsonObject& body, const char* name, int most, QString& value) {
    // Undefined means the key is absent; a JSON null or a number is not a string and is rejected.
    const QJsonValue v = body.value(QLatin1String(name));
    if (v.isUndefined())
        return true;
    if (!v.isString() || v.toString().size() > most) {
        c.Error(
            400, "bad_request",
            QStringLiteral("%1: text of at most %2 characters").arg(QLatin1String(name)).arg(most));
        return false;
    }
    value = v.toString();
    return true;
}

void EditPanel(ApiCall& c) {
    const auto id = c.Id(0);
    if (!id)
        return;
    const auto body = c.Body();
    if (!body)
        return;
    // Looking the panel up first answers 404 for an unknown id before any permission check.
    auto panel = PanelOf(c, *id);
    if (!panel || !c.MayChange(*id))
        return;
    // Starting from the stored values makes absent fields keep what they had when everything is
    // written back.
    QString name = (*panel)[QLatin1String("name")].toString();
    QString address = (*panel)[QLatin1String("address")].toString();
    QString note = (*panel)[QLatin1String("note")].toString();
    if (!TextField(c, *body, "name", kLongestText, name) ||
        !TextField(c, *body, "address", kLongestText, address) ||
        !TextField(c, *body, "note", kLongestNote, note))
        return;
    const QJsonValue interval = body->value(QLatin1String("expectedInterval"));
    // Takes the whole-number part; 90.5 becomes 90, which differs from 90.5 and is rejected. 0 is
    // accepted, as is 60 through 31536000, so 30 is refused. Absent, seconds stays -1 and is never
    // used.
    const qint64 seconds = interval.isDouble() ? static_cast<qint64>(interval.toDouble()) : -1;
    if (!interval.isUndefined() &&
        (!interval.isDouble() || interval.toDouble() != static_cast<double>(seconds) ||
         !(seconds == 0 || (seconds >= 60 && seconds <= kLongestInterval))))
        return c.Error(400, "bad_request",
                       QStringLiteral("expectedInterval: 0, or 60 to 31536000 seconds"));
    const QJsonValue groups = body->value(QLatin1String("groups"));
    QStringList groupNames;
    if (!groups.isUndefined()) {
        // Setting groups is refused for any role but administrator, whatever the list holds.
        if (c.caller->user.role != Role::Administrator)
            return c.Error(403, "forbidden", QStringLiteral("only an administrator sets groups"));
        for (const QJsonValue& g : groups.toArray()) {
            if (!PlainName(g.toString()))
                return c.Error(400, "bad_request", QStringLiteral("groups: plain names"));
            groupNames << g.toString();
        }
        if (!groups.isArray())
            return c.Error(400, "bad_request", QStringLiteral("groups: a list of names"));
    }
    // The three writes run in this order and each failure answers at once, so a later failure
    // comes after the earlier writes have been made.
    if (!c.book.book->SetPanelDetails(*id, name, address, note))
        return c.BookFailed(c.book.book->lastError());
    if (!interval.isUndefined() && !c.book.queue.SetCallInInterval(*id, static_cast<int>(seconds)))
        return c.BookFailed(c.book.queue.lastError());
    if (!groups.isUndefined() && !c.book.users.SetPanelGroups(*id, groupNames))
        return c.BookFailed(c.book.users.lastError());
    // The audit records every top-level key the body sent, including keys this edit does not read.
    QStringList changed = body->keys();
    c.Audit(QStringLiteral("panel_edit"), QString::number(*id), changed.join(QLatin1Char(',')));
    // Reading the panel again answers with what the book now holds.
    if (const auto now = PanelOf(c, *id))
        c.Json(*now);
}

void Snapshots(ApiCall& c) {
    const auto id = c.Id(0);
    // Paging is parsed only when the id was good, so only the first failure answers.
    const auto page = id ? c.Paging() : std::nullopt;
    if (!page || !PanelOf(c, *id))
        return;
    // The whole history is fetched and paged here in memory: offset skips rows and limit caps what
    // is sent, while total is the full count.
    const auto history = c.book.book->History(*id);
    // A book error counts only when no history came back.
    if (!c.book.book->lastError().isEmpty() && history.empty())
        return c.BookFailed(c.book.book->lastError());
    QJsonArray rows;
    for (std::size_t i = static_cast<std::size_t>(page->offset);
         i < history.size() && rows.size() < page->limit; ++i)
        rows.append(book::SnapshotJson(history[i]));
    c.Json(PagedList("snapshots", rows, static_cast<qint64>(history.size()), *page));
}

Language LanguageOf(ApiCall& c) {
    const QString asked = c.Param("language");
    const QString language = asked.isEmpty() ? c.caller->user.language : asked;
    // An explicit language parameter wins over the user's; any value other than "en" gives
    // Ukrainian.
    return language == QLatin1String("en") ? Language::English : Language::Ukrainian;
}

// The panel's snapshot named by the parameter, with its bytes; nullopt when answered.
std::optional<book::SnapshotRow> PanelSnapshot(ApiCall& c, qint64 panelId, const char* name) {
    const auto id = c.Number(name, 0, 1, std::numeric_limits<qint64>::max());
    if (!id)
        return std::nullopt;
    // A zero, below the range's least value of 1, is taken as the parameter giving no number.
    if (*id == 0) {
        c.Error(400, "bad_request",
                QStringLiteral("%1: a snapshot's number").arg(QLatin1String(name)));
        return std::nullopt;
    }
    auto s = c.book.book->Snapshot(*id);
    // A snapshot of another panel gets the same 404 as a missing one.
    if (!s || s->panelId != panelId) {
        c.Error(404, "not_found", QStringLiteral("no such snapshot of this panel"));
        return std::nullopt;
    }
    return s;
}

config::ConfigDocument DocumentOf(const book::SnapshotRow& s) {
    // Only the document of the load result is kept.
    return config::LoadConfigurationBytes(s.zor.toStdString()).document;
}

void Diff(ApiCall& c) {
    const auto id = c.Id(0);
    if (!id)
        return;
    const auto a = PanelSnapshot(c, *id, "a");
    if (!a)
        return;
    // b is read only after a succeeded, so a bad a is the one answered.
    const auto b = PanelSnapshot(c, *id, "b");
    if (!b)
        return;
    const Language lang = LanguageOf(c);
    auto differences = config::DiffDocuments(DocumentOf(*a), DocumentOf(*b), lang);
    // Secrets are withheld from the differences before anything is written out.
    config::WithholdSecrets(differences, lang);
    // The list as `quorin diff --json` writes it, placed into the answer as it is: parsing it
    // only to write it again would double the time of a large difference.
    c.res.set_header("Cache-Control", "no-store");
    // The JSON object is assembled as text; the ids are numbers, so they need no quoting.
    c.res.set_content("{\"a\":" + std::to_string(a->id) + ",\"b\":" + std::to_string(b->id) +
                          ",\"differences\":" + config::DifferencesJson(differences) + "}",
                      "application/json");
}

// A journal page's bounds: "YYYY-MM-DD"; the end is inclusive of its whole day.
std::optional<QString> DayParam(ApiCall& c, const char* name) {
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString text = c.Param(name);
    // An empty QString means no bound; nullopt means an error was already answered.
    if (text.isEmpty())
        return QString();
    // The pattern checks the shape and QDate checks that the day exists, so month 13 fails the
    // second test.
    if (!day.match(text).hasMatch() ||
        !QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid()) {
        c.Error(400, "bad_request", QStringLiteral("%1: YYYY-MM-DD").arg(QLatin1String(name)));
        return std::nullopt;
    }
    return text;
}

// A CSV cell: quoted, and one a spreadsheet would run as a formula made plain text.
QString CsvCell(QString text) {
    // A cell that starts with =, +, - or @ gets a leading apostrophe; "=SUM(A1)" becomes
    // "'=SUM(A1)".
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
        text.prepend(QLatin1Char('\''));
    // Inner quotes are doubled, so a"b becomes "a""b".
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void Journal(ApiCall& c) {
    const auto id = c.Id(0);
    if (!id)
        return;
    const auto from = DayParam(c, "from");
    // Each parse runs only when the one before it succeeded, so just the first failure is
    // answered.
    const auto to = from ? DayParam(c, "to") : std::nullopt;
    const auto alarms = to ? c.Number("alarms", 0, 0, 1) : std::nullopt;
    const auto page = alarms ? c.Paging() : std::nullopt;
    if (!page || !PanelOf(c, *id))
        return;
    const bool csv = c.Param("format") == QLatin1String("csv");
    if (!csv && !c.Param("format").isEmpty())
        return c.Error(400, "bad_request", QStringLiteral("format: csv or none"));
    // "~" sorts after every time of the day.
    const QVariantList where{*id, *from,
                             to->isEmpty() ? QStringLiteral("~") : *to + QLatin1Char('~'), *alarms};
    // The alarm test looks at the code's second character.
    const QString whereSql = QStringLiteral(
        " FROM journal_events WHERE panel_id = ? AND occurred_at >= ? AND occurred_at < ? AND "
        "(? = 0 OR substr(code, 2, 1) = '1') ");
    qint64 total = 0;
    // Only the paged JSON answer needs the total; the CSV form skips the count.
    if (!csv) {
        CONSOLE_SQL(s, QStringLiteral("SELECT COUNT(*)") + whereSql, where);
        if (!s.ok() || !s.query().next())
            return c.BookFailed(s.why());
        total = s.query().value(0).toLongLong();
    }
    // The CSV is every row of the filter; a page is one page of them.
    QVariantList values = where;
    if (!csv)
        values << page->limit << page->offset;
    CONSOLE_SQL(s,
                QStringLiteral("SELECT id, shown_time, occurred_at, object_number, code, grp, "
                               "zone, first_read_at") +
                    whereSql + QStringLiteral("ORDER BY occurred_at DESC, id DESC") +
                    (csv ? QString() : QStringLiteral(" LIMIT ? OFFSET ?")),
                values);
    if (!s.ok())
        return c.BookFailed(s.why());
    const Language lang = LanguageOf(c);
    QJsonArray events;
    // The header row and each data row end in CRLF.
    QString text = QStringLiteral("occurredAt,object,code,event,group,zone,alarm\r\n");
    while (s.query().next()) {
        QSqlQuery& q = s.query();
        const QString code = q.value(4).toString();
        const QString event = QString::fromStdString(EventCellText(code.toStdString(), lang));
        // The category is the event number's first digit (the code's second character).
        const bool alarm = code.size() == 4 && code[1] == QLatin1Char('1');
        if (csv) {
            text += QStringList{CsvCell(q.value(2).toString()),
                                CsvCell(q.value(3).toString()),
                                CsvCell(code),
                                CsvCell(event),
                                CsvCell(q.value(5).toString()),
                                CsvCell(q.value(6).toString()),
                                alarm ? QStringLiteral("1") : QStringLiteral("0")}
                        .join(QLatin1Char(',')) +
                    QStringLiteral("\r\n");
            continue;
        }
        events.append(QJsonObject{{"id", q.value(0).toLongLong()},
                                  {"dateTime", q.value(1).toString()},
                                  {"occurredAt", q.value(2).toString()},
                                  {"object", q.value(3).toString()},
                                  {"code", code},
                                  {"group", q.value(5).toString()},
                                  {"zone", q.value(6).toString()},
                                  {"event", event},
                                  {"alarm", alarm},
                                  {"firstReadAt", q.value(7).toString()}});
    }
    if (!csv)
        return c.Json(PagedList("events", events, total, *page));
    // The file name carries the panel id, e.g. journal-42.csv.
    c.res.set_header("Content-Disposition",
                     "attachment; filename=\"journal-" + std::to_string(*id) + ".csv\"");
    c.res.set_header("Cache-Control", "no-store");
    c.res.set_content(text.toStdString(), "text/csv; charset=utf-8");
}

void Activity(ApiCall& c) {
    const auto id = c.Id(0);
    const auto page = id ? c.Paging() : std::nullopt;
    if (!page || !PanelOf(c, *id))
        return;
    qint64 total = 0;
    {
        // Counted before paging, so total covers all of the panel's activity rows.
        CONSOLE_SQL(s, QStringLiteral("SELECT COUNT(*) FROM activity WHERE panel_id = ?"), {*id});
        if (!s.ok() || !s.query().next())
            return c.BookFailed(s.why());
        total = s.query().value(0).toLongLong();
    }
    // Ordering by id after the time keeps rows that share a time in a stable order across pages.
    CONSOLE_SQL(s,
                QStringLiteral("SELECT id, at, computer, user_name, operation, outcome, detail "
                               "FROM activity WHERE panel_id = ? ORDER BY at DESC, id DESC "
                               "LIMIT ? OFFSET ?"),
                {*id, page->limit, page->offset});
    if (!s.ok())
        return c.BookFailed(s.why());
    QJsonArray rows;
    while (s.query().next()) {
        QSqlQuery& q = s.query();
        rows.append(QJsonObject{{"id", q.value(0).toLongLong()},
                                {"at", q.value(1).toString()},
                                {"computer", q.value(2).toString()},
                                {"user", q.value(3).toString()},
                                {"operation", q.value(4).toString()},
                                {"outcome", q.value(5).toString()},
                                {"detail", q.value(6).toString()}});
    }
    c.Json(PagedList("activity", rows, total, *page));
}

void Sheet(ApiCall& c) {
    const auto id = c.Id(0);
    // Id(1) is the second "{}" part of the path, the snapshot number.
    const auto snapshotId = id ? c.Id(1) : std::nullopt;
    if (!snapshotId)
        return;
    const auto s = c.book.book->Snapshot(*snapshotId);
    // Only the snapshot's owner is checked against the path; a snapshot of another panel answers
    // the same 404 as a missing one.
    if (!s || s->panelId != *id)
        return c.Error(404, "not_found", QStringLiteral("no such snapshot of this panel"));
    QString why;
    const auto pdf = SheetPdf(s->zor, LanguageOf(c), c.caller->user.name, &why);
    // The reason SheetPdf gives is added to the 503 message.
    if (!pdf)
        return c.Error(503, "busy", QStringLiteral("the sheet could not be made: ") + why);
    c.res.set_header("Content-Disposition",
                     "attachment; filename=\"sheet-" + std::to_string(*snapshotId) + ".pdf\"");
    c.res.set_header("Cache-Control", "no-store");
    c.res.set_content(pdf->toStdString(), "application/pdf");
}

// Each "{}" captures one path part in order: the panel id is Id(0) and the snapshot is Id(1).
// Every route needs a signed-in user; EditPanel makes the per-panel check itself.
constexpr Route kRoutes[] = {
    {"GET", "/api/v1/panels", Access::User, ListPanels},
    {"GET", "/api/v1/panels/{}", Access::User, ShowPanel},
    {"PATCH", "/api/v1/panels/{}", Access::User, EditPanel},
    {"GET", "/api/v1/panels/{}/snapshots", Access::User, Snapshots},
    {"GET", "/api/v1/panels/{}/diff", Access::User, Diff},
    {"GET", "/api/v1/panels/{}/snapshots/{}/sheet.pdf", Access::User, Sheet},
    {"GET", "/api/v1/panels/{}/journal", Access::User, Journal},
    {"GET", "/api/v1/panels/{}/activity", Access::User, Activity},
};

}  // namespace

std::span<const Route> PanelRoutes() {
    return kRoutes;
}

}  // namespace quorin::console
