// The site book against a real SQLite file and a real PostgreSQL server started for the test:
// what it keeps, what it keeps once, what it refuses, and two writers at once.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <set>
#include <thread>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "../support/PostgresServer.h"
#include "book/BookImport.h"
#include "book/SiteBook.h"
#include "common/Cp1251.h"
#include "config/ConfigFile.h"
#include "journal/JournalFile.h"

namespace {

using namespace quorin::book;
using quorin::config::ConfigDocument;

enum class Backend { SQLite, PostgreSQL };

PanelIdentity Panel(const QString& imei, const QString& object = QStringLiteral("0417")) {
    PanelIdentity p;
    p.imei = imei;
    p.mac = QStringLiteral("A1:B2:C3:D4:E5:F6");
    p.objectNumber = object;
    p.deviceCode = QStringLiteral("00");
    return p;
}

JournalEvent Event(int second, const QString& code = QStringLiteral("1130"),
                   const QString& zone = QStringLiteral("001")) {
    JournalEvent e;
    e.dateTime = QStringLiteral("05.03.25  14:07:%1").arg(second, 2, 10, QLatin1Char('0'));
    e.object = QStringLiteral("0417");
    e.code = code;
    e.group = QStringLiteral("01");
    e.zone = zone;
    e.ringAddress = 0x7EF0 - 16 * second;
    e.raw = QStringLiteral("0503251407%1000004171130010010").arg(second, 2, 10, QLatin1Char('0'));
    return e;
}

std::vector<JournalEvent> Events(int from, int to) {
    std::vector<JournalEvent> events;
    for (int s = to; s >= from; --s)  // newest first, as a read gives them
        events.push_back(Event(s));
    return events;
}

class BookTest : public ::testing::TestWithParam<Backend> {
public:
    static void SetUpTestSuite() { server_ = std::make_unique<quorin::test::PostgresServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

protected:
    void SetUp() override {
        if (GetParam() == Backend::PostgreSQL) {
            if (!server_->running())
                GTEST_SKIP() << "PostgreSQL: " << server_->reason().toStdString();
            // A database of its own for every test.
            address_ = server_->freshDatabase(QStringLiteral("book"));
            ASSERT_FALSE(address_.isEmpty()) << server_->reason().toStdString();
        } else {
            address_ = dir_.filePath(QStringLiteral("books/site-book.sqlite"));
        }
        QString error;
        const auto location = ParseBookLocation(address_, &error);
        ASSERT_TRUE(location) << error.toStdString();
        location_ = *location;
        // Made by its owner; the tests then use it as an operation does.
        ASSERT_TRUE(SiteBook::Open(location_, &error, OpenMode::Migrate)) << error.toStdString();
        book_ = open();
        ASSERT_TRUE(book_);
    }
    std::unique_ptr<SiteBook> open() {
        QString error;
        auto book = SiteBook::Open(location_, &error);
        EXPECT_TRUE(book) << error.toStdString();
        return book;
    }

    static inline std::unique_ptr<quorin::test::PostgresServer> server_;
    QTemporaryDir dir_;
    QString address_;
    BookLocation location_;
    std::unique_ptr<SiteBook> book_;
};

TEST_P(BookTest, SnapshotKeepsTheConfigurationAndTheRawBytesButNotTheLoginPassword) {
    ConfigDocument doc;
    doc.SetText("sLabel_IMEI", "IMEI: 356938035643809");
    doc.SetText("EeAdr_ConfComent", "after the visit");
    doc.SetText("EditPassComm", "93571");
    doc.SetText("EeAdr_PassInstalator", "93571");
    SnapshotInput in;
    in.panel = IdentityOf(doc, QStringLiteral("41"));
    in.operation = Operation::Read;
    in.sections = QStringLiteral("all");
    in.document = doc;
    in.raw = QByteArray("p000A\x00\xFF;", 9);
    const auto id = book_->RecordSnapshot(in);
    ASSERT_TRUE(id) << book_->lastError().toStdString();

    const auto panel = book_->FindPanel(QStringLiteral("356938035643809"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->key, QStringLiteral("imei:356938035643809"));
    EXPECT_EQ(panel->identity.deviceCode, QStringLiteral("41"));
    EXPECT_EQ(panel->snapshots, 1);

    const auto history = book_->History(panel->id);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].operation, QStringLiteral("read"));
    const auto snapshot = book_->Snapshot(*id);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->raw, in.raw);
    EXPECT_FALSE(snapshot->zor.contains("93571"));
    const auto loaded = quorin::config::LoadConfigurationBytes(snapshot->zor.toStdString());
    EXPECT_EQ(loaded.document.Text("EeAdr_ConfComent"), std::string("after the visit"));
    EXPECT_EQ(loaded.document.Text("sLabel_IMEI").value_or(""),
              doc.Text("sLabel_IMEI").value_or(""));
}

TEST_P(BookTest, AJournalReadTwiceOrOverlappingKeepsEveryEventOnce) {
    const PanelIdentity panel = Panel(QStringLiteral("356938035643809"));
    struct Step {
        int from, to;
        int added;
    };
    // The first read, the same read again, a read overlapping it with two newer events, and a
    // read of records overwritten by the ring's wrap (new events, older ones gone).
    const Step steps[] = {{1, 3, 3}, {1, 3, 0}, {2, 5, 2}, {4, 9, 4}};
    for (const Step& s : steps) {
        const auto added = book_->RecordJournal(panel, Events(s.from, s.to));
        ASSERT_TRUE(added) << book_->lastError().toStdString();
        EXPECT_EQ(*added, s.added) << s.from << ".." << s.to;
    }
    const auto id = book_->FindPanel(QStringLiteral("0417"))->id;
    const auto all = book_->Journal(id);
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all.front().event.dateTime, QStringLiteral("05.03.25  14:07:09"));
    EXPECT_EQ(all.front().occurredAt, QStringLiteral("2025-03-05 14:07:09"));
    EXPECT_EQ(book_->Journal(id, QStringLiteral("2025-03-05 14:07:07")).size(), 3u);
    EXPECT_EQ(book_->Journal(id, {}, 2, 2).front().event.dateTime,
              QStringLiteral("05.03.25  14:07:07"));
    // Recorded without a read's span (imports, older programs): no "new only" read stops there.
    EXPECT_TRUE(book_->JournalIdentities(panel).empty());
    OperationRecord complete;
    complete.panel = panel;
    complete.operation = Operation::Journal;
    complete.events = Events(1, 9);
    complete.journalReadComplete = true;
    ASSERT_TRUE(book_->RecordOperation(complete)) << book_->lastError().toStdString();
    EXPECT_EQ(book_->JournalIdentities(panel).size(), 9u);
    // The identities the book gives are those of the events as a read makes them.
    std::set<std::string> read;
    for (const JournalEvent& e : Events(1, 9))
        read.insert(e.Identity());
    EXPECT_EQ(book_->JournalIdentities(panel), read);
}

// A "new only" read that broke off keeps what it got, and the next one goes on past it instead
// of stopping at its first event: the archive keeps no gap.
TEST_P(BookTest, ABrokenJournalReadLeavesNoGapInTheArchive) {
    const PanelIdentity panel = Panel(QStringLiteral("356938035643809"));
    const auto read = [&](int from, int to, bool complete) {
        OperationRecord r;
        r.panel = panel;
        r.operation = Operation::Journal;
        r.events = Events(from, to);
        r.journalReadComplete = complete;
        ASSERT_TRUE(book_->RecordOperation(r)) << book_->lastError().toStdString();
    };
    read(1, 20, true);    // the ring as it was
    read(41, 60, false);  // a read of 21..60 broke off after the newest 20
    // Stops neither at 60..41 nor anywhere above 20: 40..21 are read this time.
    std::set<std::string> stopAt = book_->JournalIdentities(panel);
    EXPECT_EQ(stopAt.size(), 20u);
    EXPECT_EQ(stopAt.count(Event(50).Identity()), 0u);
    EXPECT_EQ(stopAt.count(Event(20).Identity()), 1u);
    read(21, 60, true);  // the next read, on to the archive
    stopAt = book_->JournalIdentities(panel);
    EXPECT_EQ(stopAt.size(), 60u);
    EXPECT_EQ(book_->FindPanel(QStringLiteral("#1"))->events, 60);
}

TEST_P(BookTest, AnImportedJournalMeetsTheEventsReadFromThePanel) {
    ASSERT_TRUE(book_->RecordJournal(Panel(QStringLiteral("356938035643809")), Events(1, 2)));
    const QString zlg = dir_.filePath(QStringLiteral("j.zlg"));
    quorin::JournalGrid grid;
    for (const JournalEvent& e : Events(1, 4)) {
        grid.AddEvent({"1", e.dateTime.toStdString(), e.object.toStdString(),
                       (e.code + QStringLiteral(" - Burglary")).toStdString(),
                       e.group.toStdString(), e.zone.toStdString(), ""});
    }
    std::string error;
    ASSERT_TRUE(quorin::SaveJournalFile(grid, zlg.toStdString(), &error)) << error;
    // A journal file names no panel: given one, it meets that panel's events.
    const ImportResult r = ImportFile(*book_, zlg, QStringLiteral("356938035643809"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.eventsInFile, 4);
    EXPECT_EQ(r.eventsAdded, 2);
    EXPECT_EQ(book_->Panels().size(), 1u);
    // Given none, it is never filed by the object number it shares with that panel.
    const ImportResult alone = ImportFile(*book_, zlg);
    ASSERT_TRUE(alone.ok) << alone.error.toStdString();
    EXPECT_EQ(alone.eventsAdded, 4);
    EXPECT_TRUE(alone.panelKey.startsWith(QStringLiteral("unidentified:")))
        << alone.panelKey.toStdString();
    EXPECT_TRUE(alone.panelKey.endsWith(QStringLiteral("j.zlg")));
    EXPECT_EQ(book_->Panels().size(), 2u);
    // The same file again is the same unidentified panel.
    EXPECT_EQ(ImportFile(*book_, zlg).eventsAdded, 0);
    EXPECT_EQ(book_->Panels().size(), 2u);
}

TEST_P(BookTest, ActivityKeepsFailuresAlsoOfPanelsThatSaidNothing) {
    ASSERT_TRUE(book_->RecordActivity(Panel(QStringLiteral("356938035643809")), Operation::Read,
                                      Outcome::Done, QStringLiteral("all")));
    ASSERT_TRUE(book_->RecordActivity(PanelIdentity{}, Operation::Write, Outcome::Failed,
                                      QStringLiteral("no answer")));
    const auto all = book_->Activity();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(book_->Activity(book_->Panels().front().id).size(), 1u);
    bool failureKept = false;
    for (const ActivityRow& a : all)
        failureKept |= a.outcome == QStringLiteral("failed") && a.panelId == 0;
    EXPECT_TRUE(failureKept);
}

TEST_P(BookTest, PanelsAreFoundByImeiObjectNumberNameAndAddress) {
    ASSERT_TRUE(
        book_->RecordActivity(Panel(QStringLiteral("356938035643809"), QStringLiteral("0417")),
                              Operation::Read, Outcome::Done));
    ASSERT_TRUE(
        book_->RecordActivity(Panel(QStringLiteral("490154203237518"), QStringLiteral("1200")),
                              Operation::Read, Outcome::Done));
    const qint64 id = book_->FindPanel(QStringLiteral("1200"))->id;
    ASSERT_TRUE(book_->SetPanelDetails(id, QString::fromUtf8("Аптека"),
                                       QString::fromUtf8("Київ, Хрещатик 1"), QStringLiteral("")));
    struct Case {
        const char* search;
        std::size_t found;
    };
    const Case cases[] = {{"", 2},       {"3569", 1},     {"04", 1},  {"1", 1},
                          {"аптека", 1}, {"хрещатик", 1}, {"9999", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(book_->Panels(QString::fromUtf8(c.search)).size(), c.found) << c.search;
}

TEST_P(BookTest, ABookOfANewerProgramIsRefusedAndLeftAsItIs) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            GetParam() == Backend::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
            QStringLiteral("raw"));
        if (GetParam() == Backend::SQLite) {
            db.setDatabaseName(location_.file);
        } else {
            db.setHostName(location_.host);
            db.setDatabaseName(location_.database);
            db.setUserName(location_.user);
        }
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("INSERT INTO book_schema VALUES (99)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    QString error;
    EXPECT_FALSE(SiteBook::Open(location_, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("newer program"))) << error.toStdString();
    // Still readable by this connection, and nothing was added.
    EXPECT_TRUE(book_->Panels().empty());
}

TEST_P(BookTest, TwoWritersAtOnceLoseAndDuplicateNothing) {
    const PanelIdentity panel = Panel(QStringLiteral("356938035643809"));
    constexpr int kRounds = 20;
    // Each writer reads an overlapping stretch of the journal again and again, records a
    // snapshot and an activity every round.
    const auto writer = [&](int first) {
        QString error;
        auto book = SiteBook::Open(location_, &error);
        ASSERT_TRUE(book) << error.toStdString();
        for (int round = 0; round < kRounds; ++round) {
            ASSERT_TRUE(book->RecordJournal(panel, Events(first, first + 40)))
                << book->lastError().toStdString();
            ASSERT_TRUE(book->RecordActivity(panel, Operation::Journal, Outcome::Done))
                << book->lastError().toStdString();
            SnapshotInput in;
            in.panel = panel;
            ASSERT_TRUE(book->RecordSnapshot(in)) << book->lastError().toStdString();
        }
    };
    std::thread a(writer, 0);
    std::thread b(writer, 19);
    a.join();
    b.join();
    const qint64 id = book_->FindPanel(panel.imei)->id;
    EXPECT_EQ(book_->Journal(id).size(), 60u);  // seconds 0..59, each once
    EXPECT_EQ(book_->Activity(id).size(), 2u * kRounds);
    EXPECT_EQ(book_->History(id).size(), 2u * kRounds);
    ASSERT_EQ(book_->Panels().size(), 1u);
    EXPECT_EQ(book_->Panels().front().events, 60);
    EXPECT_EQ(book_->Panels().front().snapshots, 2 * kRounds);
}

// A listing a caller stops after its first row (a printer whose output failed) leaves rows of
// the result unread: the book must still answer and record afterwards, and every listing comes
// newest first.
TEST_P(BookTest, AListingStoppedEarlyLeavesTheBookUsable) {
    const PanelIdentity panel = Panel(QStringLiteral("356938035643809"));
    ASSERT_TRUE(book_->RecordJournal(panel, Events(1, 40)));
    ASSERT_TRUE(
        book_->RecordActivity(Panel(QStringLiteral("490154203237518"), QStringLiteral("1200")),
                              Operation::Read, Outcome::Done));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(book_->RecordActivity(panel, Operation::Journal, Outcome::Done));
    const qint64 id = book_->FindPanel(panel.imei)->id;

    const struct {
        const char* listing;
        std::function<bool(SiteBook&, QString* first)> stopAtFirst;
    } cases[] = {
        {"panels",
         [](SiteBook& b, QString* first) {
             return b.VisitPanels({}, [=](const PanelRow& p) {
                 *first = p.identity.imei;
                 return false;
             });
         }},
        {"journal",
         [id](SiteBook& b, QString* first) {
             return b.VisitJournal(id, {}, [=](const JournalEventRow& e) {
                 *first = e.event.dateTime;
                 return false;
             });
         }},
        {"activity",
         [](SiteBook& b, QString* first) {
             return b.VisitActivity(0, [=](const ActivityRow& a) {
                 *first = a.operation;
                 return false;
             });
         }},
    };
    const QString newest[] = {panel.imei, Event(40).dateTime, QStringLiteral("read")};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].listing);
        QString first;
        EXPECT_TRUE(cases[i].stopAtFirst(*book_, &first)) << book_->lastError().toStdString();
        EXPECT_EQ(first, newest[i]);
        EXPECT_TRUE(book_->RecordActivity(panel, Operation::Read, Outcome::Done))
            << book_->lastError().toStdString();
        EXPECT_EQ(book_->Journal(id).size(), 40u);
    }
    EXPECT_EQ(book_->Activity().size(), 44u);
    EXPECT_EQ(book_->Panels().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, BookTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) {
                             return param.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

// ---- SQLite only: the file ----

TEST(SqliteBook, IsCreatedOnFirstUseReadableByItsOwnerOnly) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a/b/site-book.sqlite"));
    QString error;
    auto book = SiteBook::Open(*ParseBookLocation(file, &error), &error);
    ASSERT_TRUE(book) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(file.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SqliteBook, ADamagedFileIsRefusedWithItsReasonAndLeftAsItWas) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("site-book.sqlite"));
    const QByteArray junk(8192, 'x');
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    QString error;
    EXPECT_FALSE(SiteBook::Open(*ParseBookLocation(file, &error), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("site book"))) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
}

TEST(BookLocationText, IsAFileOrAPostgresAddressWithoutItsPasswordInMessages) {
    QString error;
    const auto pg =
        ParseBookLocation(QStringLiteral("postgresql://ann:secret@db.example:5433/book"), &error);
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->kind, BookLocation::Kind::PostgreSQL);
    EXPECT_EQ(pg->host, QStringLiteral("db.example"));
    EXPECT_EQ(pg->port, 5433);
    EXPECT_EQ(pg->database, QStringLiteral("book"));
    EXPECT_EQ(pg->password, QStringLiteral("secret"));
    EXPECT_FALSE(pg->Describe().contains(QStringLiteral("secret")));
    const auto socket =
        ParseBookLocation(QStringLiteral("postgresql://ann@/book?host=/run/pg"), &error);
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->host, QStringLiteral("/run/pg"));
    EXPECT_FALSE(ParseBookLocation(QStringLiteral("postgresql://host/"), &error));
    EXPECT_EQ(ParseBookLocation(QStringLiteral("x.sqlite"), &error)->kind,
              BookLocation::Kind::SQLite);
}

// However an address fails, its message names it without the password.
TEST(BookLocationText, AMalformedAddressNeverShowsItsPassword) {
    const char* const addresses[] = {
        "postgresql://u:S3cr3t@127.0.0.1:99999/db", "postgresql://u:S3cr3t@host/",
        "postgresql://u:S3cr3t@ho st/db",           "postgres://u:S3cr3t@[::1/db",
        "postgresql://u:S3cr3t@host:port/db",       "postgresql://u:S3c%ZZr3t@host/db",
    };
    for (const char* address : addresses) {
        QString error;
        EXPECT_FALSE(ParseBookLocation(QString::fromLatin1(address), &error)) << address;
        EXPECT_FALSE(error.isEmpty()) << address;
        EXPECT_FALSE(error.contains(QStringLiteral("S3cr3t"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("S3c"))) << error.toStdString();
    }
    EXPECT_EQ(MaskedAddress(QStringLiteral("postgresql://u:p@w@h:1/d")),
              QStringLiteral("postgresql://u:***@h:1/d"));
    EXPECT_EQ(MaskedAddress(QStringLiteral("postgresql://u@h/d")),
              QStringLiteral("postgresql://u@h/d"));
}

}  // namespace
