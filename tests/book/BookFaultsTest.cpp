// Every fault the site book was found with, one row each, on both back ends (a real SQLite file
// and a PostgreSQL server of the test's own). Faults with a test of their own elsewhere (secrets
// on disk and in the server log, the outbox across a server restart, a snapshot written back)
// have a row here for what the book itself must do.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "../support/PostgresServer.h"
#include "book/BookImport.h"
#include "book/SiteBook.h"
#include "config/ConfigFile.h"
#include "config/SecretSettings.h"
#include "journal/JournalFile.h"

namespace {

using namespace quorin::book;
using quorin::config::ConfigDocument;

enum class Backend { SQLite, PostgreSQL };

PanelIdentity Imei(const char* imei, const char* object = "1234") {
    PanelIdentity p;
    p.imei = QString::fromLatin1(imei);
    p.objectNumber = QString::fromLatin1(object);
    return p;
}

std::vector<JournalEvent> Events(int from, int to, const char* object = "1234") {
    std::vector<JournalEvent> events;
    for (int s = to; s >= from; --s) {
        JournalEvent e;
        e.dateTime = QStringLiteral("17.03.25  14:%1:00").arg(s, 2, 10, QLatin1Char('0'));
        e.object = QString::fromLatin1(object);
        e.code = QStringLiteral("E130");
        e.group = QStringLiteral("01");
        e.zone = QStringLiteral("001");
        events.push_back(e);
    }
    return events;
}

class Faults : public ::testing::TestWithParam<Backend> {
public:
    static void SetUpTestSuite() { server_ = std::make_unique<quorin::test::PostgresServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    // Public for the rows of the table below.
    void SetUp() override {
        if (pg()) {
            if (!server_->running())
                GTEST_SKIP() << "PostgreSQL: " << server_->reason().toStdString();
            address_ = server_->freshDatabase(QStringLiteral("faults"));
            ASSERT_FALSE(address_.isEmpty());
        } else {
            static int n = 0;
            address_ = dir_.filePath(QStringLiteral("site-book-%1.sqlite").arg(++n));
        }
        QString error;
        location_ = *ParseBookLocation(address_, &error);
        ASSERT_TRUE(SiteBook::Open(location_, &error, OpenMode::Migrate)) << error.toStdString();
        book_ = SiteBook::Open(location_, &error);
        ASSERT_TRUE(book_) << error.toStdString();
    }
    bool pg() const { return GetParam() == Backend::PostgreSQL; }
    bool Record(const OperationRecord& r) {
        const bool ok = book_->RecordOperation(r).has_value();
        EXPECT_TRUE(ok) << book_->lastError().toStdString();
        return ok;
    }
    // A connection of the test's own, as user (empty: the owner); closed with the scope.
    struct Raw {
        explicit Raw(const BookLocation& l, const QString& user = {}) {
            static int n = 0;
            name = QStringLiteral("raw%1").arg(++n);
            QSqlDatabase db = QSqlDatabase::addDatabase(
                l.kind == BookLocation::Kind::PostgreSQL ? "QPSQL" : "QSQLITE", name);
            if (l.kind == BookLocation::Kind::PostgreSQL) {
                db.setHostName(l.host);
                db.setDatabaseName(l.database);
                db.setUserName(user.isEmpty() ? l.user : user);
            } else {
                db.setDatabaseName(l.file);
            }
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        }
        ~Raw() {
            QSqlDatabase::database(name).close();
            QSqlDatabase::removeDatabase(name);
        }
        bool Exec(const QString& sql) {
            QSqlQuery q(QSqlDatabase::database(name));
            return q.exec(sql);
        }
        QString name;
    };

    static inline std::unique_ptr<quorin::test::PostgresServer> server_;
    QTemporaryDir dir_;
    QString address_;
    BookLocation location_;
    std::unique_ptr<SiteBook> book_;
};

struct FaultRow {
    const char* fault;
    std::function<void(Faults&)> check;
};

const FaultRow kFaults[] = {
    {"a snapshot keeps no secret, in its .zor or its bytes",
     [](Faults& f) {
         ConfigDocument doc;
         doc.SetText("EEADR_PASS_INST_1", "C4A9");
         doc.SetText("EeAdr_PASS_DTMF", "D8F2");
         OperationRecord r;
         r.panel = Imei("356938035643809");
         r.snapshot = SnapshotInput{r.panel, Operation::Read, "all", doc, {}, {}};
         ASSERT_TRUE(f.Record(r));
         const auto s = f.book_->Snapshot(1);
         ASSERT_TRUE(s);
         EXPECT_FALSE(s->zor.contains("C4A9"));
         EXPECT_FALSE(quorin::config::HoldsSecrets(
             quorin::config::LoadConfigurationBytes(s->zor.toStdString()).document));
     }},
    {"a malformed address never shows its password",
     [](Faults&) {
         QString error;
         EXPECT_FALSE(ParseBookLocation("postgresql://u:S3cr3t@127.0.0.1:99999/db", &error));
         EXPECT_FALSE(error.contains("S3cr3t")) << error.toStdString();
     }},
    {"a broken journal read leaves no gap: the next 'new only' goes past it",
     [](Faults& f) {
         OperationRecord r;
         r.panel = Imei("356938035643809");
         r.operation = Operation::Journal;
         r.events = Events(1, 10);
         r.journalReadComplete = true;
         ASSERT_TRUE(f.Record(r));
         r.events = Events(30, 40);  // 11..40 read, broke off after 40..30
         r.journalReadComplete = false;
         ASSERT_TRUE(f.Record(r));
         EXPECT_EQ(f.book_->JournalIdentities(r.panel).size(), 10u);
     }},
    {"a panel without IMEI and MAC is not filed under another with its object number",
     [](Faults& f) {
         OperationRecord r;
         r.panel = Imei("356938035643809");
         ASSERT_TRUE(f.Record(r));
         r.panel = Imei("");  // object number 1234 alone
         r.events = Events(1, 2);
         ASSERT_TRUE(f.Record(r));
         const auto panels = f.book_->Panels();
         ASSERT_EQ(panels.size(), 2u);
         EXPECT_EQ(f.book_->FindPanel("356938035643809")->identity.imei,
                   QStringLiteral("356938035643809"));  // its IMEI never "changes to blank"
     }},
    {"a .zlg goes to no panel by its object number alone",
     [](Faults& f) {
         OperationRecord r;
         r.panel = Imei("356938035643809");
         r.events = Events(1, 3);
         ASSERT_TRUE(f.Record(r));
         quorin::JournalGrid grid;
         for (const JournalEvent& e : Events(1, 3)) {
             grid.AddEvent({"1", e.dateTime.toStdString(), "1234", "E130 - x", "01", "001", ""});
         }
         const QString zlg = f.dir_.filePath("p0001.zlg");
         std::string error;
         ASSERT_TRUE(quorin::SaveJournalFile(grid, zlg.toStdString(), &error));
         const ImportResult imported = ImportFile(*f.book_, zlg);
         ASSERT_TRUE(imported.ok) << imported.error.toStdString();
         EXPECT_TRUE(imported.panelKey.startsWith("unidentified:"));
         EXPECT_EQ(f.book_->FindPanel("356938035643809")->events, 3);
     }},
    {"an older file never overwrites newer facts",
     [](Faults& f) {
         OperationRecord r;
         r.panel = Imei("356938035643809", "7777");
         ASSERT_TRUE(f.Record(r));
         ConfigDocument doc;
         doc.SetText("sLabel_IMEI", "IMEI: 356938035643809");
         doc.SetText("EeAdr_NomerObject", "0000");
         const QString zor = f.dir_.filePath("old.zor");
         ASSERT_TRUE(
             quorin::config::SaveConfigurationFile(doc, zor.toStdString(), "01.01.20", "10:00:00"));
         ASSERT_TRUE(ImportFile(*f.book_, zor).ok);
         EXPECT_EQ(f.book_->FindPanel("356938035643809")->identity.objectNumber,
                   QStringLiteral("7777"));
     }},
    {"an ambiguous look-up lists its candidates and fails",
     [](Faults& f) {
         for (const char* imei : {"356938035643809", "356938035643817"}) {
             OperationRecord r;
             r.panel = Imei(imei, "1234");
             ASSERT_TRUE(f.Record(r));
         }
         EXPECT_FALSE(f.book_->FindPanel("1234"));
         EXPECT_TRUE(f.book_->lastError().contains("356938035643809"));
         EXPECT_TRUE(f.book_->lastError().contains("356938035643817"));
         EXPECT_TRUE(f.book_->FindPanel("#1"));
     }},
    {"erased IMEI and MAC bytes are no identity",
     [](Faults& f) {
         const PanelIdentity erased =
             IdentityOfLabels(QString::fromUtf8("IMEI: яяяяяяяяяяяяяяя"), "MAC: FF:FF:FF:FF:FF:FF");
         EXPECT_TRUE(erased.imei.isEmpty());
         EXPECT_TRUE(erased.mac.isEmpty());
         for (int i = 0; i < 2; ++i) {
             OperationRecord r;
             r.panel = erased;
             r.events = Events(1, 2);
             ASSERT_TRUE(f.Record(r));
         }
         EXPECT_EQ(f.book_->Panels().size(), 2u);  // two panels, not one
     }},
    {"a journal read does not overwrite the configuration's object number",
     [](Faults& f) {
         OperationRecord r;
         r.panel = Imei("356938035643809", "7777");
         ASSERT_TRUE(f.Record(r));
         r.panel.objectNumber.clear();  // as a journal read learns the panel: by its header
         r.operation = Operation::Journal;
         r.events = Events(1, 3, "0001");
         ASSERT_TRUE(f.Record(r));
         EXPECT_EQ(f.book_->FindPanel("#1")->identity.objectNumber, QStringLiteral("7777"));
     }},
    {"the book itself refuses a panel row against the identity rule",
     [](Faults& f) {
         Faults::Raw raw(f.location_);
         EXPECT_FALSE(
             raw.Exec("INSERT INTO panels (panel_key, imei, first_seen, last_seen) "
                      "VALUES ('object:1234', '', 'a', 'a')"));
         EXPECT_FALSE(
             raw.Exec("INSERT INTO panels (panel_key, imei, first_seen, last_seen) "
                      "VALUES ('imei:яяя', 'яяя', 'a', 'a')"));
     }},
    {"a lock held by another program never holds a recording",
     [](Faults& f) {
         Faults::Raw other(f.location_);
         ASSERT_TRUE(other.Exec(f.pg() ? "BEGIN" : "BEGIN EXCLUSIVE"));
         if (f.pg()) {
             ASSERT_TRUE(other.Exec("LOCK TABLE activity IN ACCESS EXCLUSIVE MODE"));
         }
         QElapsedTimer t;
         t.start();
         OperationRecord r;
         r.panel = Imei("356938035643809");
         EXPECT_FALSE(f.book_->RecordOperation(r));
         EXPECT_LT(t.elapsed(), 30000);
         EXPECT_FALSE(f.book_->lastError().isEmpty());
         other.Exec("ROLLBACK");
     }},
    {"the activity log cannot be changed",
     [](Faults& f) {
         OperationRecord r;
         r.panel = Imei("356938035643809");
         ASSERT_TRUE(f.Record(r));
         Faults::Raw owner(f.location_);
         EXPECT_FALSE(owner.Exec("UPDATE activity SET outcome = 'done', detail = 'forged'"));
         EXPECT_FALSE(owner.Exec("DELETE FROM activity"));
         EXPECT_EQ(f.book_->Activity().size(), 1u);
     }},
    {"an operating role records and queries, and cannot migrate or change what was kept",
     [](Faults& f) {
         if (!f.pg())
             return;  // an SQLite file has no roles: it is its user's own
         Faults::Raw owner(f.location_);
         owner.Exec("CREATE ROLE installer LOGIN");
         for (const QString& grant : OperatorGrants("installer"))
             ASSERT_TRUE(owner.Exec(grant)) << grant.toStdString();
         BookLocation asInstaller = f.location_;
         asInstaller.user = "installer";
         QString error;
         auto book = SiteBook::Open(asInstaller, &error);
         ASSERT_TRUE(book) << error.toStdString();
         OperationRecord r;
         r.panel = Imei("356938035643809");
         r.events = Events(1, 3);
         r.snapshot = SnapshotInput{r.panel, Operation::Read, "all", ConfigDocument(), {}, {}};
         ASSERT_TRUE(book->RecordOperation(r)) << book->lastError().toStdString();
         ASSERT_TRUE(book->SetPanelDetails(1, "Shop", "Main st. 1", ""));
         EXPECT_EQ(book->Panels("shop").size(), 1u);
         Faults::Raw installer(asInstaller, "installer");
         EXPECT_FALSE(installer.Exec("UPDATE snapshots SET zor = ''"));
         EXPECT_FALSE(installer.Exec("DELETE FROM journal_events"));
         EXPECT_FALSE(installer.Exec("CREATE TABLE mine (x INTEGER)"));
         EXPECT_FALSE(installer.Exec("DROP TABLE activity"));
         // A too-old schema is refused with what to run, not upgraded with the operator's rights.
         owner.Exec(
             "DELETE FROM book_schema WHERE version = (SELECT MAX(version) FROM "
             "book_schema)");
         EXPECT_FALSE(SiteBook::Open(asInstaller, &error));
         EXPECT_TRUE(error.contains("book migrate")) << error.toStdString();
     }},
    {"reading takes no write lock",
     [](Faults& f) {
         Faults::Raw writer(f.location_);
         ASSERT_TRUE(writer.Exec(f.pg() ? "BEGIN" : "BEGIN IMMEDIATE"));
         ASSERT_TRUE(
             writer.Exec("INSERT INTO panels (panel_key, imei, first_seen, last_seen) "
                         "VALUES ('imei:356938035643809', '356938035643809', 'a', 'a')"));
         QString error;
         QElapsedTimer t;
         t.start();
         auto reader = SiteBook::Open(f.location_, &error);
         ASSERT_TRUE(reader) << error.toStdString();
         EXPECT_TRUE(reader->VisitPanels({}, [](const PanelRow&) { return true; }))
             << reader->lastError().toStdString();
         EXPECT_LT(t.elapsed(), 5000);
         writer.Exec("ROLLBACK");
     }},
    {"programs creating a new book at once all succeed",
     [](Faults& f) {
         BookLocation fresh = f.location_;
         if (f.pg()) {
             QString e;
             fresh = *ParseBookLocation(f.server_->freshDatabase("race"), &e);
         } else {
             fresh.file = f.dir_.filePath("race/new.sqlite");
         }
         std::vector<std::thread> programs;
         std::atomic<int> opened{0};
         std::mutex m;
         QStringList errors;
         for (int i = 0; i < 6; ++i) {
             programs.emplace_back([&] {
                 QString error;
                 if (SiteBook::Open(fresh, &error, OpenMode::Migrate)) {
                     ++opened;
                 } else {
                     std::lock_guard lock(m);
                     errors << error;
                 }
             });
         }
         for (auto& p : programs)
             p.join();
         EXPECT_EQ(opened, 6) << errors.join('\n').toStdString();
         if (!f.pg()) {
             struct stat st {};
             ASSERT_EQ(::stat(QFile::encodeName(fresh.file).constData(), &st), 0);
             EXPECT_EQ(st.st_mode & 0777, 0600u);
         }
     }},
    {"search is literal and ignores case on both back ends",
     [](Faults& f) {
         const char* objects[] = {"12AB", "12CD"};
         const char* names[] = {"100% sure_one", "100x surexone"};
         const char* imeis[] = {"356938035643809", "356938035643817"};
         for (int i = 0; i < 2; ++i) {
             OperationRecord r;
             r.panel = Imei(imeis[i], objects[i]);
             ASSERT_TRUE(f.Record(r));
             ASSERT_TRUE(f.book_->SetPanelDetails(i + 1, names[i], "a\\b", ""));
         }
         const auto count = [&](const char* search) {
             return f.book_->Panels(QString::fromUtf8(search)).size();
         };
         EXPECT_EQ(count("12ab"), 1u);
         EXPECT_EQ(count("12Ab"), 1u);
         EXPECT_EQ(count("%"), 1u);
         EXPECT_EQ(count("e_o"), 1u);
         EXPECT_EQ(count("_"), 1u);
         EXPECT_EQ(count("a\\b"), 2u);
         EXPECT_EQ(count("\\"), 2u);
         EXPECT_EQ(count("SURE"), 2u);
     }},
    {"a book damaged inside is found by the check; an empty file is refused",
     [](Faults& f) {
         QString why;
         EXPECT_TRUE(f.book_->Check(&why)) << why.toStdString();
         if (f.pg())
             return;  // PostgreSQL checks its own pages
         OperationRecord r;
         r.panel = Imei("356938035643809");
         r.events = Events(1, 59);
         ASSERT_TRUE(f.Record(r));
         int page = 0;
         {
             Faults::Raw raw(f.location_);
             QSqlQuery q(QSqlDatabase::database(raw.name));
             // The journal's unique index: a b-tree page in the middle of the file.
             ASSERT_TRUE(q.exec("SELECT rootpage FROM sqlite_master WHERE name = "
                                "'journal_identity'") &&
                         q.next());
             page = q.value(0).toInt();
         }
         f.book_.reset();
         {
             QFile file(f.location_.file);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_GT(page, 1);
             file.seek(qint64(page - 1) * 4096 + 8);
             file.write(QByteArray(1000, '\x5A'));
         }
         auto damaged = SiteBook::Open(f.location_, &why);
         if (damaged) {
             EXPECT_FALSE(damaged->Check(&why));
             EXPECT_TRUE(why.contains("damaged")) << why.toStdString();
         }
         const QString empty = f.dir_.filePath("empty.sqlite");
         QFile(empty).open(QIODevice::WriteOnly);
         EXPECT_FALSE(SiteBook::Open(*ParseBookLocation(empty, &why), &why));
         EXPECT_TRUE(why.contains("empty")) << why.toStdString();
         EXPECT_EQ(QFile(empty).size(), 0);
     }},
    {"--since takes the journal's date form and ISO, and nothing else",
     [](Faults& f) {
         EXPECT_EQ(SinceBound("17.03.25"), QStringLiteral("2025-03-17"));
         EXPECT_EQ(SinceBound("17.03.25 14:05"), QStringLiteral("2025-03-17 14:05"));
         EXPECT_EQ(SinceBound("2025-03-17T14:05:09"), QStringLiteral("2025-03-17 14:05:09"));
         for (const char* bad : {"yesterday", "2025-13-01", "17/03/25", "32.01.25", "2025-03"})
             EXPECT_FALSE(SinceBound(bad)) << bad;
         OperationRecord r;
         r.panel = Imei("356938035643809");
         r.events = Events(1, 10);
         ASSERT_TRUE(f.Record(r));
         EXPECT_EQ(f.book_->Journal(1, *SinceBound("17.03.25 14:06")).size(), 5u);
     }},
    {"a lost connection's error names its reason",
     [](Faults& f) {
         if (!f.pg())
             return;
         Faults::Raw owner(f.location_);
         // The server ends this book's connection, as a restart would.
         ASSERT_TRUE(
             owner.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                        "datname = current_database() AND pid <> pg_backend_pid()"));
         std::this_thread::sleep_for(std::chrono::milliseconds(200));
         OperationRecord r;
         r.panel = Imei("356938035643809");
         // Opened again at the next recording.
         EXPECT_TRUE(f.book_->RecordOperation(r)) << f.book_->lastError().toStdString();
     }},
};

TEST_P(Faults, EveryFaultFoundIsGone) {
    for (const FaultRow& row : kFaults) {
        SCOPED_TRACE(row.fault);
        // Every row on a book of its own.
        TearDown();
        SetUp();
        if (IsSkipped())
            return;
        row.check(*this);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Faults, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) {
                             return param.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
