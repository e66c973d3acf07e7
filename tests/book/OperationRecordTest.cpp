// An operation's record is all or nothing, against a real SQLite file and a real PostgreSQL
// server started for the test: every operation the CLI and the window record (a read, a write, a
// journal read, an imported configuration, an imported journal) meets a failure between its
// parts — a refused activity row, a refused snapshot or event row, a connection lost on the way —
// and leaves the book exactly as it was; without the failure the same operation keeps all its
// parts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "../support/PostgresServer.h"
#include "book/BookImport.h"
#include "book/SiteBook.h"
#include "config/ConfigFile.h"
#include "journal/JournalFile.h"

namespace {

using namespace quorin::book;
using quorin::config::ConfigDocument;

enum class Backend { SQLite, PostgreSQL };

const QString kImei = QStringLiteral("356938035643809");
const QString kObject = QStringLiteral("0417");

PanelIdentity ThePanel() {
    PanelIdentity p;
    p.imei = kImei;
    p.objectNumber = kObject;
    return p;
}

ConfigDocument TheDocument() {
    ConfigDocument doc;
    doc.SetText("sLabel_IMEI", ("IMEI: " + kImei).toStdString());
    doc.SetText("EeAdr_NomerObject", kObject.toStdString());
    doc.SetText("EeAdr_ConfComent", "after the visit");
    return doc;
}

// A journal of count events from minute `minute`, newest first as a read gives them; a new
// minute for every run, so each run brings events the book does not hold yet.
std::vector<JournalEvent> Events(int minute, int count) {
    std::vector<JournalEvent> events;
    for (int s = count - 1; s >= 0; --s) {
        JournalEvent e;
        e.dateTime = QStringLiteral("05.03.25  14:%1:%2")
                         .arg(minute % 60, 2, 10, QLatin1Char('0'))
                         .arg(s, 2, 10, QLatin1Char('0'));
        e.object = kObject;
        e.code = QStringLiteral("1130");
        e.group = QStringLiteral("01");
        e.zone = QStringLiteral("001");
        events.push_back(e);
    }
    return events;
}

// A connection of the test's own to the book's database, beside the book's.
class RawConnection {
public:
    explicit RawConnection(const BookLocation& location)
        : name_(QStringLiteral("raw-%1").arg(++counter_)) {
        const bool pg = location.kind == BookLocation::Kind::PostgreSQL;
        QSqlDatabase db = QSqlDatabase::addDatabase(
            pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name_);
        if (pg) {
            db.setHostName(location.host);
            db.setDatabaseName(location.database);
            db.setUserName(location.user);
        } else {
            db.setDatabaseName(location.file);
        }
        open_ = db.open();
    }
    ~RawConnection() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    bool open() const { return open_; }
    // Empty, or why the statement failed.
    QString exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        return q.exec(sql) ? QString() : sql + QStringLiteral(": ") + q.lastError().text();
    }
    int count(const char* table) {
        QSqlQuery q(QSqlDatabase::database(name_));
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // Every row of the book's tables, as text: two dumps are equal when nothing changed.
    QStringList dump() {
        QStringList rows;
        for (const char* table : {"panels", "snapshots", "journal_events", "activity"}) {
            QSqlQuery q(QSqlDatabase::database(name_));
            if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)))) {
                rows << QStringLiteral("%1: %2").arg(QLatin1String(table), q.lastError().text());
                continue;
            }
            while (q.next()) {
                QStringList values{QLatin1String(table)};
                for (int i = 0; i < q.record().count(); ++i) {
                    const QVariant v = q.value(i);
                    values << (v.typeId() == QMetaType::QByteArray
                                   ? QString::fromLatin1(v.toByteArray().toHex())
                                   : v.toString());
                }
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }

private:
    static inline int counter_ = 0;
    QString name_;
    bool open_ = false;
};

// The rows one dump has and the other not, one a line; empty when the two are the same. A row's
// text is cut short: a snapshot's bytes are long.
std::string Changes(const QStringList& before, const QStringList& after) {
    std::string changes;
    for (const QString& row : before)
        if (!after.contains(row))
            changes += "- " + row.left(160).toStdString() + "\n";
    for (const QString& row : after)
        if (!before.contains(row))
            changes += "+ " + row.left(160).toStdString() + "\n";
    return changes;
}

// An operation as the CLI and the window record it; true when it was recorded.
struct OperationCase {
    const char* name;
    const char* keptIn;  // the table of the part beside the activity row
    std::function<bool(SiteBook&, const QTemporaryDir&, int run)> record;
};

bool Recorded(SiteBook& book, const OperationRecord& record) {
    return book.RecordOperation(record).has_value();
}

bool Imported(SiteBook& book, const QString& file) {
    const ImportResult r = ImportFile(book, file);
    EXPECT_EQ(r.ok, r.error.isEmpty()) << r.error.toStdString();
    return r.ok;
}

const OperationCase kOperations[] = {
    {"a read", "snapshots",
     [](SiteBook& book, const QTemporaryDir&, int) {
         OperationRecord r;
         r.panel = ThePanel();
         r.operation = Operation::Read;
         r.detail = QStringLiteral("all");
         SnapshotInput in;
         in.panel = r.panel;
         in.operation = Operation::Read;
         in.sections = QStringLiteral("all");
         in.document = TheDocument();
         in.raw = QByteArray("p000A\x00\xFF;", 9);
         r.snapshot = in;
         return Recorded(book, r);
     }},
    {"a write", "snapshots",
     [](SiteBook& book, const QTemporaryDir&, int) {
         OperationRecord r;
         r.panel = ThePanel();
         r.operation = Operation::Write;
         r.detail = QStringLiteral("grzn");
         quorin::config::WriteHead head;
         head.stamp = {2026, 12, 13, 15, 7, 31};
         head.author = "PC/ann";
         r.snapshot = WriteSnapshot(r.panel, r.detail, TheDocument(), head, {});
         return Recorded(book, r);
     }},
    {"a journal read", "journal_events",
     [](SiteBook& book, const QTemporaryDir&, int run) {
         OperationRecord r;
         r.panel = ThePanel();
         r.operation = Operation::Journal;
         r.events = Events(run, 40);
         r.describe = [](const RecordedOperation& done) {
             return QStringLiteral("%1 new").arg(done.eventsAdded);
         };
         return Recorded(book, r);
     }},
    {"an imported configuration", "snapshots",
     [](SiteBook& book, const QTemporaryDir& dir, int run) {
         const QString file = dir.filePath(QStringLiteral("import-%1.zor").arg(run));
         std::string error;
         EXPECT_TRUE(quorin::config::SaveConfigurationFile(TheDocument(), file.toStdString(),
                                                           "13.12.2026", "15:07:31", &error))
             << error;
         return Imported(book, file);
     }},
    {"an imported journal", "journal_events",
     [](SiteBook& book, const QTemporaryDir& dir, int run) {
         const QString file = dir.filePath(QStringLiteral("import-%1.zlg").arg(run));
         quorin::JournalGrid grid;
         for (const JournalEvent& e : Events(run, 10)) {
             grid.AddEvent({"1", e.dateTime.toStdString(), e.object.toStdString(),
                            (e.code + QStringLiteral(" - Burglary")).toStdString(),
                            e.group.toStdString(), e.zone.toStdString(), ""});
         }
         std::string error;
         EXPECT_TRUE(quorin::SaveJournalFile(grid, file.toStdString(), &error)) << error;
         return Imported(book, file);
     }},
};

// A failure put between the parts of an operation by the database itself; an empty list: the
// failure cannot happen so on that database.
struct Failure {
    const char* name;
    QStringList sqlite, sqliteUndo;
    QStringList postgres, postgresUndo;
};

// PostgreSQL's trigger function that refuses a row.
const QString kPgRefuse = QStringLiteral(
    "CREATE OR REPLACE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
    "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$");
// ... and the one that ends its own connection, as a server restart or a lost network does.
const QString kPgLoseConnection = QStringLiteral(
    "CREATE OR REPLACE FUNCTION lose_connection() RETURNS trigger LANGUAGE plpgsql AS "
    "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$");

QString SqliteRefusal(const char* table, const char* how) {
    return QStringLiteral(
               "CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(%2, "
               "'refused by the test'); END")
        .arg(QLatin1String(table), QLatin1String(how));
}

QString PgTrigger(const char* table, const char* function) {
    return QStringLiteral(
               "CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 FOR EACH ROW EXECUTE "
               "FUNCTION %2()")
        .arg(QLatin1String(table), QLatin1String(function));
}

const QString kSqliteUndo = QStringLiteral("DROP TRIGGER refuse_%1");
const QString kPgUndo = QStringLiteral("DROP TRIGGER refuse_%1 ON %1");

std::vector<Failure> Failures() {
    return {
        // The last part of every operation: what came before it must go too.
        {"the activity row refused",
         {SqliteRefusal("activity", "ABORT")},
         {kSqliteUndo.arg(QLatin1String("activity"))},
         {kPgRefuse, PgTrigger("activity", "refuse_row")},
         {kPgUndo.arg(QLatin1String("activity"))}},
        // SQLite keeps what the transaction wrote before a failing statement of this kind: the
        // book must roll it back itself.
        {"the activity row refused, what came before kept by the database",
         {SqliteRefusal("activity", "FAIL")},
         {kSqliteUndo.arg(QLatin1String("activity"))},
         {},
         {}},
        // The database rolls the transaction back itself: the book must not go on without one.
        {"the activity row refused, the transaction ended by the database",
         {SqliteRefusal("activity", "ROLLBACK")},
         {kSqliteUndo.arg(QLatin1String("activity"))},
         {},
         {}},
        // The first part: no activity row tells of an operation whose record is missing.
        {"the snapshot or the events refused",
         {SqliteRefusal("snapshots", "ABORT"), SqliteRefusal("journal_events", "ABORT")},
         {kSqliteUndo.arg(QLatin1String("snapshots")),
          kSqliteUndo.arg(QLatin1String("journal_events"))},
         {kPgRefuse, PgTrigger("snapshots", "refuse_row"),
          PgTrigger("journal_events", "refuse_row")},
         {kPgUndo.arg(QLatin1String("snapshots")), kPgUndo.arg(QLatin1String("journal_events"))}},
        {"the connection lost before the activity row",
         {},
         {},
         {kPgLoseConnection, PgTrigger("activity", "lose_connection")},
         {kPgUndo.arg(QLatin1String("activity"))}},
    };
}

class OperationRecordTest : public ::testing::TestWithParam<Backend> {
public:
    static void SetUpTestSuite() { server_ = std::make_unique<quorin::test::PostgresServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

protected:
    void SetUp() override {
        QString address;
        if (GetParam() == Backend::PostgreSQL) {
            if (!server_->running())
                GTEST_SKIP() << "PostgreSQL: " << server_->reason().toStdString();
            address = server_->freshDatabase(QStringLiteral("operation"));
            ASSERT_FALSE(address.isEmpty()) << server_->reason().toStdString();
        } else {
            address = dir_.filePath(QStringLiteral("site-book.sqlite"));
        }
        QString error;
        const auto location = ParseBookLocation(address, &error);
        ASSERT_TRUE(location) << error.toStdString();
        location_ = *location;
        ASSERT_TRUE(SiteBook::Open(location_, &error, OpenMode::Migrate)) << error.toStdString();
    }
    std::unique_ptr<SiteBook> open() {
        QString error;
        auto book = SiteBook::Open(location_, &error);
        EXPECT_TRUE(book) << error.toStdString();
        return book;
    }
    bool pg() const { return GetParam() == Backend::PostgreSQL; }

    static inline std::unique_ptr<quorin::test::PostgresServer> server_;
    QTemporaryDir dir_;
    BookLocation location_;
};

TEST_P(OperationRecordTest, AFailureBetweenThePartsLeavesNothingOfTheOperation) {
    // The panel is known already (its row's counters and last look must stay as they were).
    {
        auto book = open();
        ASSERT_TRUE(book);
        ASSERT_TRUE(kOperations[0].record(*book, dir_, 0)) << book->lastError().toStdString();
        ASSERT_TRUE(kOperations[2].record(*book, dir_, 0)) << book->lastError().toStdString();
    }
    RawConnection raw(location_);
    ASSERT_TRUE(raw.open());
    int run = 0;
    for (const Failure& failure : Failures()) {
        const QStringList& inject = pg() ? failure.postgres : failure.sqlite;
        const QStringList& undo = pg() ? failure.postgresUndo : failure.sqliteUndo;
        if (inject.isEmpty())
            continue;
        for (const OperationCase& operation : kOperations) {
            SCOPED_TRACE(std::string(operation.name) + ", " + failure.name);
            ++run;
            auto book = open();
            ASSERT_TRUE(book);
            const QStringList before = raw.dump();
            for (const QString& sql : inject)
                ASSERT_EQ(raw.exec(sql), QString());
            EXPECT_FALSE(operation.record(*book, dir_, run));
            EXPECT_TRUE(book->lastError().contains(QStringLiteral("site book")))
                << book->lastError().toStdString();
            EXPECT_EQ(Changes(before, raw.dump()), "");
            for (const QString& sql : undo)
                ASSERT_EQ(raw.exec(sql), QString());

            // The same operation again without the failure, by the same book (connected again
            // when its connection was lost), keeps both its parts.
            const int activity = raw.count("activity");
            const int kept = raw.count(operation.keptIn);
            EXPECT_TRUE(operation.record(*book, dir_, run)) << book->lastError().toStdString();
            EXPECT_EQ(raw.count("activity"), activity + 1);
            EXPECT_GT(raw.count(operation.keptIn), kept);
        }
    }
    EXPECT_GT(run, 0);
}

TEST_P(OperationRecordTest, EveryPartOfAnOperationCarriesOneMomentAndOnePanel) {
    auto book = open();
    ASSERT_TRUE(book);
    OperationRecord r;
    r.panel = ThePanel();
    r.operation = Operation::Journal;
    r.events = Events(3, 5);
    r.describe = [](const RecordedOperation& done) {
        return QStringLiteral("%1 new").arg(done.eventsAdded);
    };
    SnapshotInput in;
    in.panel = r.panel;
    in.document = TheDocument();
    r.snapshot = in;
    const auto done = book->RecordOperation(r);
    ASSERT_TRUE(done) << book->lastError().toStdString();
    EXPECT_GT(done->snapshotId, 0);
    EXPECT_EQ(done->eventsAdded, 5);
    // Read again: nothing new, and the activity says so.
    ASSERT_TRUE(book->RecordOperation(r));

    const auto panels = book->Panels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].snapshots, 2);
    EXPECT_EQ(panels[0].events, 5);
    const auto activity = book->Activity(panels[0].id);
    ASSERT_EQ(activity.size(), 2u);
    EXPECT_EQ(activity[0].detail, QStringLiteral("0 new"));
    EXPECT_EQ(activity[1].detail, QStringLiteral("5 new"));
    const auto snapshot = book->Snapshot(done->snapshotId);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->takenAt, activity[1].at);
    const auto events = book->Journal(panels[0].id);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].firstReadAt, activity[1].at);
}

TEST_P(OperationRecordTest, AFailedAttemptThatNeverLearntItsPanelKeepsItsActivityAlone) {
    auto book = open();
    ASSERT_TRUE(book);
    OperationRecord r;
    r.operation = Operation::Read;
    r.outcome = Outcome::Failed;
    r.detail = QStringLiteral("no answer");
    ASSERT_TRUE(book->RecordOperation(r)) << book->lastError().toStdString();
    const auto activity = book->Activity();
    ASSERT_EQ(activity.size(), 1u);
    EXPECT_EQ(activity[0].panelId, 0);
    EXPECT_EQ(activity[0].outcome, QStringLiteral("failed"));
    EXPECT_TRUE(book->Panels().empty());
    // Events of a panel that told nothing are filed under a panel of their own, never merged.
    r.events = Events(1, 3);
    ASSERT_TRUE(book->RecordOperation(r)) << book->lastError().toStdString();
    ASSERT_TRUE(book->RecordOperation(r)) << book->lastError().toStdString();
    const auto panels = book->Panels();
    ASSERT_EQ(panels.size(), 2u);
    for (const PanelRow& p : panels)
        EXPECT_TRUE(p.key.startsWith(QStringLiteral("unidentified:"))) << p.key.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, OperationRecordTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) {
                             return param.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
