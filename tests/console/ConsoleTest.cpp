// The console in-process over a real site book, SQLite and a PostgreSQL of the test's own:
// roles and CSRF refused by the server, the lock-out, the journal's filters and paging, the
// overdue mark from the expected interval, and an audit trail nobody can rewrite.

#include <algorithm>

#include <gtest/gtest.h>
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "../support/PostgresServer.h"
#include "book/SiteBook.h"
#include "console/Console.h"
#include "console/Secrets.h"
#include "console/UserStore.h"

namespace {

using namespace quorin;
using namespace quorin::book;
using console::Role;

// Each test runs once per backend, with the site book either in an SQLite file or in a database on
// the test's own PostgreSQL server.
enum class Backend { SQLite, PostgreSQL };

// A console account seeded into every book; there is one per role, so a test picks a role by
// picking the name.
struct Account {
    const char* name;
    Role role;
    const char* password;
};
constexpr Account kAccounts[] = {{"admin", Role::Administrator, "correct horse 1"},
                                 {"inna", Role::Installer, "installer pass"},
                                 {"vera", Role::Viewer, "viewer password"}};

// Builds a journal event on the given day of March, with the day padded to two digits; day 5 gives
// "05.03.25  14:07:31", which the journal page returns as "2025-03-05 14:07:31".
JournalEvent Event(int day, const QString& code) {
    JournalEvent e;
    e.dateTime = QStringLiteral("%1.03.25  14:07:31").arg(day, 2, 10, QLatin1Char('0'));
    e.object = QStringLiteral("0417");
    e.code = code;
    e.group = QStringLiteral("01");
    e.zone = QStringLiteral("003");
    return e;
}

// A logged-in browser: the cookie and the CSRF token.
struct Session {
    std::string cookie;
    std::string csrf;
};

// There is one PostgreSQL server for the whole suite; each test gets a fresh book, a seeded panel
// and users, and a console listening on a free local port.
class ConsoleTest : public ::testing::TestWithParam<Backend> {
public:
    // Each test then asks this shared server for a fresh database, so tests do not see each
    // other's rows.
    static void SetUpTestSuite() { server_ = std::make_unique<test::PostgresServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

protected:
    void SetUp() override {
        ASSERT_TRUE(console::SecretsReady());
        QString address;
        if (GetParam() == Backend::PostgreSQL) {
            // Without a running server the PostgreSQL run is skipped, with the server's reason,
            // rather than failed.
            if (!server_->running())
                GTEST_SKIP() << "PostgreSQL: " << server_->reason().toStdString();
            address = server_->freshDatabase(QStringLiteral("console"));
            ASSERT_FALSE(address.isEmpty());
        } else {
            // dir_ belongs to the fixture, so each SQLite test starts from an empty file of its
            // own.
            address = dir_.filePath(QStringLiteral("book.sqlite"));
        }
        QString error;
        const auto location = ParseBookLocation(address, &error);
        ASSERT_TRUE(location) << error.toStdString();
        // Migrate builds the schema in the empty book before anything is recorded.
        book_ = SiteBook::Open(*location, &error, OpenMode::Migrate);
        ASSERT_TRUE(book_) << error.toStdString();
        // One panel with a snapshot and a month of journal: an alarm (1xxx) every other day.
        OperationRecord record;
        record.panel.imei = QStringLiteral("356938035643809");
        record.panel.objectNumber = QStringLiteral("0417");
        record.operation = Operation::Journal;
        // Days run from 30 down to 1. The even days are 1130 alarms, 15 of them; the odd days
        // alternate between 1401 on days 1, 5, 9 and so on and 3401 on days 3, 7, 11 and so on.
        std::vector<JournalEvent> events;
        // 1130 is an alarm (event 130, category 1); 3401 and 1401 are not (category 4, whatever
        // the qualifier before it says).
        for (int day = 30; day >= 1; --day)
            events.push_back(Event(day, day % 2 == 0   ? QStringLiteral("1130")
                                        : day % 4 == 1 ? QStringLiteral("1401")
                                                       : QStringLiteral("3401")));
        record.events = events;
        ASSERT_TRUE(book_->RecordOperation(record)) << book_->lastError().toStdString();
        // The panel's id is known only after RecordOperation has created the panel from its IMEI.
        panel_ = book_->FindPanel(QStringLiteral("356938035643809"))->id;
        console::UserStore users(*book_);
        for (const Account& a : kAccounts) {
            ASSERT_TRUE(users.AddUser(QLatin1String(a.name), a.role,
                                      console::HashPassword(a.password), QStringLiteral("en")));
        }
        const qint64 inna = users.FindUser(QStringLiteral("inna"))->id;
        // inna is in group north only; the role test later puts the panel in north, and only then
        // may she queue a job on it.
        ASSERT_TRUE(users.SetUserGroups(inna, {QStringLiteral("north")}));
        console::HttpOptions options;
        // Port 0 lets the system pick a free port, which is read back through console_->port()
        // once Start succeeds.
        options.port = 0;
        options.maxConnections = 8;
        console_ = std::make_unique<console::Console>(*location, options);
        ASSERT_TRUE(console_->Start(&error)) << error.toStdString();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", console_->port());
        client_->set_read_timeout(30, 0);
        client_->set_connection_timeout(10, 0);
    }

    // console_ is null when SetUp was skipped or failed before creating it, so Stop is called only
    // on a console that exists.
    void TearDown() override {
        if (console_)
            console_->Stop();
    }

    // The status and body of a request; csrf false leaves the token out.
    std::pair<int, QJsonObject> Call(const Session* s, const std::string& method,
                                     const std::string& path, const std::string& body = {},
                                     bool csrf = true) {
        // Without a session neither cookie nor token is sent; with csrf false the cookie goes
        // alone, which the server must refuse on a change.
        httplib::Headers headers;
        if (s != nullptr) {
            headers.emplace("Cookie", s->cookie);
            if (csrf)
                headers.emplace("X-CSRF-Token", s->csrf);
        }
        // GET, POST, PATCH and DELETE go as named, and any other method string is sent as PUT,
        // each with a JSON body.
        httplib::Result r =
            method == "GET"      ? client_->Get(path, headers)
            : method == "POST"   ? client_->Post(path, headers, body, "application/json")
            : method == "PATCH"  ? client_->Patch(path, headers, body, "application/json")
            : method == "DELETE" ? client_->Delete(path, headers, body, "application/json")
                                 : client_->Put(path, headers, body, "application/json");
        // A transport failure reports status 0 with an empty body, so a test sees it as a wrong
        // status.
        if (!r)
            return {0, {}};
        // A body that is not a JSON object, such as CSV, yields an empty object.
        return {r->status, QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object()};
    }

    // Returns the session on a 200 reply; status, when given, receives the HTTP status, or 0 on a
    // transport failure.
    std::optional<Session> Login(const char* user, const char* password, int* status = nullptr) {
        // The body is built by joining text, so names and passwords passed here must hold no quote
        // or backslash.
        const std::string body =
            std::string(R"({"user":")") + user + R"(","password":")" + password + R"("})";
        httplib::Result r = client_->Post("/api/v1/login", body, "application/json");
        if (status != nullptr)
            *status = r ? r->status : 0;
        if (!r || r->status != 200)
            return std::nullopt;
        // Only the name=value part before the first ';' is sent back as the Cookie header; the
        // attributes after it are checked but not kept.
        const std::string cookie = r->get_header_value("Set-Cookie");
        EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
        EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
        const auto me = QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
        // The CSRF token comes from the login reply's "csrf" field.
        return Session{cookie.substr(0, cookie.find(';')),
                       me.value(QLatin1String("csrf")).toString().toStdString()};
    }

    std::string PanelPath(const std::string& rest = {}) {
        return "/api/v1/panels/" + std::to_string(panel_) + rest;
    }

    // Shared by every test of the suite and by both backends.
    static inline std::unique_ptr<test::PostgresServer> server_;
    QTemporaryDir dir_;
    std::unique_ptr<SiteBook> book_;
    std::unique_ptr<console::Console> console_;
    std::unique_ptr<httplib::Client> client_;
    qint64 panel_ = 0;
};

// Reading is open to a viewer, changes need a role and the panel's group, and every change without
// the token is refused, even for the administrator.
TEST_P(ConsoleTest, TheServerChecksEveryRoleAndEveryChangesToken) {
    const auto admin = Login("admin", "correct horse 1");
    const auto inna = Login("inna", "installer pass");
    const auto vera = Login("vera", "viewer password");
    ASSERT_TRUE(admin && inna && vera);
    struct Row {
        const Session* who;
        const char* method;
        std::string path;
        const char* body;
        bool csrf;
        int status;
    };
    // The rows run in order and share state: the administrator's PATCH puts the panel in north, so
    // inna's read job then gets 201, and the same request again gets 409 while that job stands.
    // Unknown job kinds and injected text in a path or query get 400 or 404.
    const Row rows[] = {
        {nullptr, "GET", "/api/v1/panels", "", true, 401},
        {&*vera, "GET", PanelPath(), "", true, 200},
        {&*vera, "GET", "/api/v1/panels?search=0417&limit=5", "", true, 200},
        {&*vera, "GET", PanelPath("/snapshots"), "", true, 200},
        {&*vera, "GET", PanelPath("/activity"), "", true, 200},
        {&*vera, "GET", PanelPath("/jobs"), "", true, 200},
        {&*vera, "GET", "/api/v1/jobs?state=queued", "", true, 200},
        {&*vera, "GET", "/api/v1/processes", "", true, 200},
        {&*vera, "GET", "/api/v1/groups", "", true, 200},
        {nullptr, "GET", "/metrics", "", true, 200},
        {&*vera, "POST", PanelPath("/jobs"), R"({"kind":"read"})", true, 403},
        {&*vera, "PATCH", PanelPath(), R"({"name":"x"})", true, 403},
        {&*vera, "GET", "/api/v1/audit", "", true, 403},
        // The panel is in none of the installer's groups yet.
        {&*inna, "POST", PanelPath("/jobs"), R"({"kind":"read"})", true, 403},
        {&*admin, "PATCH", PanelPath(), R"({"groups":["north"]})", false, 403},
        {&*admin, "PATCH", PanelPath(), R"({"groups":["north"]})", true, 200},
        {&*inna, "POST", PanelPath("/jobs"), R"({"kind":"read"})", false, 403},
        {&*inna, "POST", PanelPath("/jobs"), R"({"kind":"read"})", true, 201},
        {&*inna, "POST", PanelPath("/jobs"), R"({"kind":"read"})", true, 409},
        {&*inna, "PATCH", PanelPath(), R"({"groups":["south"]})", true, 403},
        {&*inna, "POST", "/api/v1/users", R"({"name":"x","role":"viewer","password":"0123456789"})",
         true, 403},
        {&*admin, "POST", PanelPath("/jobs"), R"({"kind":"flash"})", true, 400},
        {&*admin, "POST", PanelPath("/jobs"), R"({"kind":"read; DROP TABLE jobs"})", true, 400},
        {&*admin, "GET", "/api/v1/panels/1%20OR%201=1", "", true, 404},
        {&*admin, "GET", "/api/v1/jobs?state=queued'--", "", true, 400},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Call(r.who, r.method, r.path, r.body, r.csrf).first, r.status)
            << r.method << " " << r.path << " " << r.body;
    }
}

// Five failures for one name each return 401, after which even the right password gets 429; the
// count is kept per name, so vera can still log in.
TEST_P(ConsoleTest, RepeatedFailedLoginsLockTheNameEvenForItsPassword) {
    int status = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Login("inna", "a guess", &status));
        EXPECT_EQ(status, 401);
    }
    EXPECT_FALSE(Login("inna", "installer pass", &status));
    EXPECT_EQ(status, 429);
    // Another name is not locked by them.
    EXPECT_TRUE(Login("vera", "viewer password"));
}

// After logout the cookie no longer opens /me, and disabling inna ends her live session without
// her logging out.
TEST_P(ConsoleTest, AnEndedSessionOpensNothing) {
    const auto vera = Login("vera", "viewer password");
    ASSERT_TRUE(vera);
    EXPECT_EQ(Call(&*vera, "POST", "/api/v1/logout").first, 204);
    EXPECT_EQ(Call(&*vera, "GET", "/api/v1/me").first, 401);
    // Disabling a user ends their sessions at once.
    const auto inna = Login("inna", "installer pass");
    const auto admin = Login("admin", "correct horse 1");
    ASSERT_TRUE(inna && admin);
    EXPECT_EQ(Call(&*admin, "PATCH", "/api/v1/users/inna", R"({"disabled":true})").first, 200);
    EXPECT_EQ(Call(&*inna, "GET", "/api/v1/me").first, 401);
}

// Events come newest first. Days 10 to 19 hold 10 events, of which the even days 10 to 18 are 5
// alarms, the newest on the 18th; with limit 7 and offset 7, days 30 to 24 are skipped and the
// page starts on the 23rd.
TEST_P(ConsoleTest, TheJournalPageFiltersByDateAndAlarmsAndPages) {
    const auto vera = Login("vera", "viewer password");
    ASSERT_TRUE(vera);
    struct Row {
        std::string query;
        int total;
        int onPage;
        const char* newest;
    };
    const Row rows[] = {
        {"", 30, 30, "2025-03-30 14:07:31"},
        {"?alarms=1", 15, 15, "2025-03-30 14:07:31"},
        {"?from=2025-03-10&to=2025-03-19", 10, 10, "2025-03-19 14:07:31"},
        {"?from=2025-03-10&to=2025-03-19&alarms=1", 5, 5, "2025-03-18 14:07:31"},
        {"?limit=7&offset=7", 30, 7, "2025-03-23 14:07:31"},
    };
    for (const Row& r : rows) {
        const auto [status, page] = Call(&*vera, "GET", PanelPath("/journal") + r.query);
        ASSERT_EQ(status, 200) << r.query;
        const QJsonArray events = page.value(QLatin1String("events")).toArray();
        EXPECT_EQ(page.value(QLatin1String("total")).toInt(), r.total) << r.query;
        ASSERT_EQ(events.size(), r.onPage) << r.query;
        EXPECT_EQ(events.first().toObject().value(QLatin1String("occurredAt")).toString(),
                  QLatin1String(r.newest))
            << r.query;
    }
    // The CSV holds every row of the filter, however the page is set, with its header.
    httplib::Headers cookie{{"Cookie", vera->cookie}};
    // format=csv ignores limit=2, so the 15 alarm rows plus one header make 16 lines.
    const auto csv = client_->Get(PanelPath("/journal?alarms=1&limit=2&format=csv"), cookie);
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->status, 200);
    EXPECT_EQ(std::count(csv->body.begin(), csv->body.end(), '\n'), 1 + 15);
    // A month of 13, a path, a limit of 0 or 501, alarms=2 and an unknown format are each refused
    // with 400.
    for (const char* wrong : {"?from=2025-13-01", "?from=../../etc/passwd", "?limit=0",
                              "?limit=501", "?alarms=2", "?format=xml"}) {
        EXPECT_EQ(Call(&*vera, "GET", PanelPath("/journal") + wrong).first, 400) << wrong;
    }
}

// With no interval set the panel is not overdue; setting 60 makes it overdue right away here, and
// the list's overdue filter then counts it.
TEST_P(ConsoleTest, APanelIsOverdueOnceItsExpectedIntervalPassesWithoutACall) {
    const auto admin = Login("admin", "correct horse 1");
    ASSERT_TRUE(admin);
    EXPECT_FALSE(Call(&*admin, "GET", PanelPath()).second.value(QLatin1String("overdue")).toBool());
    EXPECT_EQ(Call(&*admin, "PATCH", PanelPath(), R"({"expectedInterval":60})").first, 200);
    const auto [status, panel] = Call(&*admin, "GET", PanelPath());
    EXPECT_EQ(panel.value(QLatin1String("expectedInterval")).toInt(), 60);
    EXPECT_TRUE(panel.value(QLatin1String("overdue")).toBool());
    EXPECT_EQ(Call(&*admin, "GET", "/api/v1/panels?overdue=1")
                  .second.value(QLatin1String("total"))
                  .toInt(),
              1);
    // 60 is accepted, while 59, -1, the string "60" and 1.5 are each refused.
    for (const char* wrong : {R"({"expectedInterval":59})", R"({"expectedInterval":-1})",
                              R"({"expectedInterval":"60"})", R"({"expectedInterval":1.5})"})
        EXPECT_EQ(Call(&*admin, "PATCH", PanelPath(), wrong).first, 400) << wrong;
}

// The audit lists entries newest first: the job, the panel edit, vera's failed login, then admin's
// login; each entry records the client's address, here the loopback one.
TEST_P(ConsoleTest, EveryChangeAndLoginIsAuditedAndTheTrailCannotBeRewritten) {
    const auto admin = Login("admin", "correct horse 1");
    ASSERT_TRUE(admin);
    EXPECT_FALSE(Login("vera", "not the password"));
    EXPECT_EQ(Call(&*admin, "PATCH", PanelPath(), R"({"note":"gate code at the desk"})").first,
              200);
    EXPECT_EQ(Call(&*admin, "POST", PanelPath("/jobs"), R"({"kind":"clock"})").first, 201);
    const auto [status, page] = Call(&*admin, "GET", "/api/v1/audit");
    ASSERT_EQ(status, 200);
    QStringList actions;
    for (const QJsonValue& a : page.value(QLatin1String("audit")).toArray()) {
        actions << a.toObject().value(QLatin1String("action")).toString();
        EXPECT_EQ(a.toObject().value(QLatin1String("address")).toString(),
                  QLatin1String("127.0.0.1"));
    }
    EXPECT_EQ(actions, (QStringList{"job_queue", "panel_edit", "login_failed", "login"}));
    // Raw SQL over the book's own connection: on either backend, the audit table refuses both
    // UPDATE and DELETE.
    QSqlQuery q(QSqlDatabase::database(book_->connectionName()));
    EXPECT_FALSE(q.exec(QStringLiteral("UPDATE console_audit SET user_name = 'nobody'")));
    EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM console_audit")));
    // Only hashes of the session tokens are kept.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT token_hash FROM console_sessions")));
    // Each stored hash is 64 characters long and none of them appears inside admin's cookie.
    while (q.next()) {
        EXPECT_EQ(q.value(0).toString().size(), 64);
        EXPECT_EQ(admin->cookie.find(q.value(0).toString().toStdString()), std::string::npos);
    }
}

// The two snapshots of the one panel differ only in the configuration comment, so the diff holds
// exactly one entry, with both values.
TEST_P(ConsoleTest, TheDifferenceOfTwoSnapshotsIsLabelledAndKeepsToThePanel) {
    PanelIdentity identity;
    identity.imei = QStringLiteral("356938035643809");
    std::vector<qint64> ids;
    for (const char* comment : {"before the visit", "after the visit"}) {
        SnapshotInput snapshot;
        snapshot.panel = identity;
        snapshot.sections = QStringLiteral("all");
        snapshot.document.SetText("EeAdr_ConfComent", comment);
        const auto id = book_->RecordSnapshot(snapshot);
        ASSERT_TRUE(id) << book_->lastError().toStdString();
        ids.push_back(*id);
    }
    const auto vera = Login("vera", "viewer password");
    ASSERT_TRUE(vera);
    // a and b are snapshot ids, and language picks the language of the labels.
    const std::string query =
        "/diff?a=" + std::to_string(ids[0]) + "&b=" + std::to_string(ids[1]) + "&language=en";
    const auto [status, diff] = Call(&*vera, "GET", PanelPath(query));
    ASSERT_EQ(status, 200);
    const QJsonArray differences = diff.value(QLatin1String("differences")).toArray();
    ASSERT_EQ(differences.size(), 1);
    const QJsonObject d = differences.first().toObject();
    EXPECT_EQ(d.value(QLatin1String("before")).toString(), QLatin1String("before the visit"));
    EXPECT_EQ(d.value(QLatin1String("after")).toString(), QLatin1String("after the visit"));
    // Placed as the editor shows it: its page (the comment box has no caption of its own).
    EXPECT_FALSE(d.value(QLatin1String("page")).toString().isEmpty());
    EXPECT_TRUE(d.contains(QLatin1String("box")) && d.contains(QLatin1String("label")));
    // Another panel's snapshot, or none, is not this panel's.
    EXPECT_EQ(Call(&*vera, "GET", "/api/v1/panels/999/diff?a=1&b=2").first, 404);
    EXPECT_EQ(Call(&*vera, "GET", PanelPath("/diff?a=999&b=" + std::to_string(ids[1]))).first, 404);
    // An id that is not a number is a bad request (400), while a well-formed id that is not this
    // panel's gives 404.
    EXPECT_EQ(Call(&*vera, "GET", PanelPath("/diff?a=x&b=1")).first, 400);
    const auto pdf =
        Call(&*vera, "GET", PanelPath("/snapshots/" + std::to_string(ids[0]) + "/sheet.pdf"));
    // No text engine in this test's process: the sheet is refused as busy, not made wrong.
    EXPECT_EQ(pdf.first, 503);
}

// Runs every test once per backend; the lambda names the instances SQLite and PostgreSQL in the
// test names.
INSTANTIATE_TEST_SUITE_P(Books, ConsoleTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& backend) {
                             return backend.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
