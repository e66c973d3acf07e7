// The quorin command-line tool recording into the site book against the virtual panel, with a
// real SQLite file and a PostgreSQL server of the test's own: read, write and journal land in the
// book; a journal read twice keeps every event once; an operation whose activity row the book
// refuses keeps nothing else either; a damaged book never fails the operation.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include "../support/CliProcess.h"
#include "../support/PostgresServer.h"
#include "../support/SimProcess.h"
#include "config/ConfigFile.h"
#include "config/SecretSettings.h"

namespace {

using quorin::test::CliRun;
using quorin::test::SimProcess;

// Each BookEndToEnd test runs once per backend, as listed in INSTANTIATE_TEST_SUITE_P at the end.
enum class Backend { SQLite, PostgreSQL };

class BookEndToEnd : public ::testing::TestWithParam<Backend> {
public:
    // One PostgreSQL server serves the whole suite and is created even when only SQLite cases run;
    // each PostgreSQL case gets a fresh database from it rather than a fresh server.
    static void SetUpTestSuite() { server_ = std::make_unique<quorin::test::PostgresServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

protected:
    // A PostgreSQL book needs "book migrate" before its first use here, while the SQLite book is
    // only a path in the test's temporary directory with no migrate step.
    void SetUp() override {
        if (GetParam() == Backend::PostgreSQL) {
            // Without a running server the PostgreSQL case is skipped, not failed, and reason()
            // says why.
            if (!server_->running())
                GTEST_SKIP() << "PostgreSQL: " << server_->reason().toStdString();
            book_ = server_->freshDatabase(QStringLiteral("cli"));
            ASSERT_FALSE(book_.isEmpty()) << server_->reason().toStdString();
            const CliRun migrated = Quorin({"book", "migrate"});
            ASSERT_EQ(migrated.exitCode, 0) << migrated.err.toStdString();
        } else {
            book_ = dir_.filePath(QStringLiteral("site-book.sqlite"));
        }
        // Each test gets its own simulated panel on a pseudo-terminal, with its memory file in the
        // temporary directory and a journal of 3 events; that is where the counts of 3 below come
        // from.
        ASSERT_TRUE(
            panel_.startPty(QStringLiteral(QUORIN_SIM_PATH), dir_.filePath(QStringLiteral("panel")),
                            {QStringLiteral("--memory"), dir_.filePath(QStringLiteral("panel.mem")),
                             QStringLiteral("--journal"), QStringLiteral("3")}));
    }
    // Panel operations get the port and -y ahead of their own arguments, and Quorin puts --book in
    // front of all of them.
    CliRun onPanel(const QStringList& args) {
        return Quorin(QStringList{"--port", panel_.path(), "-y"} + args);
    }
    CliRun Quorin(const QStringList& args) {
        return quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH),
                                        QStringList{"--book", book_} + args);
    }
    // Listings come back as a JSON array, or as an object holding the array under "snapshots", as
    // history does; any other output gives an empty array, and a non-zero exit is recorded as a
    // failure.
    QJsonArray Json(const QStringList& args) {
        const CliRun r = Quorin(QStringList{"book"} + args + QStringList{"--json"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8());
        return doc.isArray() ? doc.array() : doc.object().value("snapshots").toArray();
    }
    QString file(const char* name) { return dir_.filePath(QString::fromLatin1(name)); }

    // An inline static, so every instance of the fixture shares the one server without a
    // definition outside the class.
    static inline std::unique_ptr<quorin::test::PostgresServer> server_;
    QTemporaryDir dir_;
    SimProcess panel_;
    QString book_;
};

TEST_P(BookEndToEnd, ReadWriteAndJournalLandInTheBookOnce) {
    const CliRun read = onPanel({"read", "-o", file("read.zor")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    ASSERT_FALSE(read.err.contains("site book")) << read.err.toStdString();

    const QJsonArray panels = Json({"panels"});
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0]["imei"].toString(), QStringLiteral("356938035643809"));
    // One read has filed exactly one snapshot under the panel's IMEI.
    EXPECT_EQ(panels[0]["snapshots"].toInt(), 1);

    ASSERT_EQ(Quorin({"new", "-o", file("new.zor")}).exitCode, 0);
    const CliRun write = onPanel({"write", file("new.zor")});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    const QJsonArray history = Json({"history", "356938035643809"});
    // History lists newest first, so the write made after the read is history[0] and the read is
    // history[1].
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0]["operation"].toString(), QStringLiteral("write"));
    EXPECT_EQ(history[1]["operation"].toString(), QStringLiteral("read"));
    // The two snapshots differ as the standard configuration differs from the panel's.
    const CliRun diff = Quorin({"book", "diff", QString::number(history[1]["id"].toInt()),
                                QString::number(history[0]["id"].toInt())});
    ASSERT_EQ(diff.exitCode, 0) << diff.err.toStdString();
    EXPECT_FALSE(diff.out.isEmpty());

    // The journal is read twice, but the book must hold each of the panel's 3 events once, and a
    // following --new-only read prints nothing because every event is already filed.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(onPanel({"journal"}).exitCode, 0);
    EXPECT_EQ(Json({"journal", "356938035643809"}).size(), 3);
    const CliRun newOnly = onPanel({"journal", "--new-only"});
    ASSERT_EQ(newOnly.exitCode, 0) << newOnly.err.toStdString();
    EXPECT_TRUE(newOnly.out.trimmed().isEmpty()) << newOnly.out.toStdString();

    // Activity is newest first: three journal runs, then the write, then the read, and the latest
    // journal run's detail mentions the archive.
    const QJsonArray activity = Json({"activity"});
    QStringList seen;
    for (const QJsonValue& a : activity)
        seen << a["operation"].toString() + QLatin1Char(' ') + a["outcome"].toString();
    EXPECT_EQ(seen, (QStringList{"journal done", "journal done", "journal done", "write done",
                                 "read done"}));
    EXPECT_TRUE(activity[0]["detail"].toString().contains("archive"));
}

// The journal file is imported after its events were already filed by the journal run, so none is
// new ("0 of 3"), and importing the exported snapshot leaves history at 2 entries.
TEST_P(BookEndToEnd, ExportedSnapshotsAndJournalsImportAgainWithoutDoubles) {
    ASSERT_EQ(onPanel({"read", "-o", file("read.zor")}).exitCode, 0);
    ASSERT_EQ(onPanel({"journal", "-o", file("j.zlg")}).exitCode, 0);
    ASSERT_EQ(Quorin({"book", "export", "1", "-o", file("out.zor")}).exitCode, 0);
    const CliRun imported =
        Quorin({"book", "import", file("out.zor"), file("j.zlg"), "--panel", "356938035643809"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains("0 of 3 events new")) << imported.out.toStdString();
    EXPECT_EQ(Json({"history", "356938035643809"}).size(), 2);
    const CliRun exported =
        Quorin({"book", "export", "356938035643809", "--journal", "-o", file("back.zlg")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(QFile::exists(file("back.zlg")));
}

// A snapshot from the book has no secret; written back, the panel keeps every one of its own,
// and what the installer changed beside them arrives.
TEST_P(BookEndToEnd, ASnapshotWrittenBackLeavesThePanelsSecretsAsTheyWere) {
    using quorin::config::ArrayId;
    ASSERT_EQ(Quorin({"new", "-o", file("new.zor")}).exitCode, 0);
    auto loaded = quorin::config::LoadConfigurationFile(file("new.zor").toStdString());
    ASSERT_TRUE(loaded);
    quorin::config::ConfigDocument doc = loaded->document;
    // Setting names paired with test values, written into a fresh configuration so that the later
    // checks can look for each value.
    const std::pair<const char*, const char*> secrets[] = {
        {"EEADR_PASS_INST_1", "C4A9"},
        {"EeAdr_PASS_DTMF", "D8F2"},
        {"AdvEdit_SIM_PIN", "5E1C"},
        {"EeAdr_APN_password_1", "ApnSecretOne"},
        {"EeAdr_MQTT_Password", "MqttSecret9"},
    };
    for (const auto& [setting, value] : secrets)
        ASSERT_TRUE(doc.SetText(setting, value));
    const std::string user = "02000000000006090108020703000000";  // password 918273
    doc.SetEntry(ArrayId::RAM_USERS, 0, user);
    ASSERT_TRUE(quorin::config::SaveConfigurationFile(doc, file("secrets.zor").toStdString(),
                                                      "13.12.2026", "10:00:00"));
    // The first write puts the secrets and the user entry on the panel and files the book's first
    // snapshot.
    const CliRun first = onPanel({"write", file("secrets.zor")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();

    // What the book shows and gives back holds none of them.
    const CliRun show = Quorin({"book", "show", "1", "--json"});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    // The snapshot as the book shows it must hold none of the values, the user's password
    // included.
    for (const char* value : {"C4A9", "D8F2", "5E1C", "ApnSecretOne", "MqttSecret9", "918273"})
        EXPECT_FALSE(show.out.contains(QLatin1String(value))) << value;
    ASSERT_EQ(Quorin({"book", "export", "1", "-o", file("back.zor")}).exitCode, 0);
    auto back = quorin::config::LoadConfigurationFile(file("back.zor").toStdString());
    ASSERT_TRUE(back);
    EXPECT_FALSE(quorin::config::HoldsSecrets(back->document));
    // The installer changes a comment in it and writes it back.
    back->document.SetText("EeAdr_ConfComent", "changed from the book");
    ASSERT_TRUE(quorin::config::SaveConfigurationFile(
        back->document, file("back.zor").toStdString(), "13.12.2026", "10:00:00"));
    // With --keep-panel-secrets the panel keeps the secrets the snapshot lacks, while the changed
    // comment is still written.
    const CliRun again = onPanel({"write", file("back.zor"), "--keep-panel-secrets"});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();

    ASSERT_EQ(onPanel({"read", "-o", file("after.zor")}).exitCode, 0);
    const auto after = quorin::config::LoadConfigurationFile(file("after.zor").toStdString());
    ASSERT_TRUE(after);
    for (const auto& [setting, value] : secrets)
        EXPECT_EQ(after->document.Text(setting).value_or(""), std::string(value)) << setting;
    EXPECT_EQ(after->document.Entry(ArrayId::RAM_USERS, 0), user);
    // The installer password is not in the list above; after both writes it must still equal the
    // value in the document written first.
    EXPECT_EQ(after->document.Text("EeAdr_PassInstalator"), doc.Text("EeAdr_PassInstalator"));
    EXPECT_EQ(after->document.Text("EeAdr_ConfComent").value_or(""),
              std::string("changed from the book"));
}

// Runs statements on the book through a connection of the test's own; empty, or why not.
QString OnBook(const QString& book, const QStringList& statements) {
    const bool pg = book.startsWith(QLatin1String("postgresql:"));
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), QStringLiteral("test"));
        if (pg) {
            const QUrl url(book);
            db.setHostName(QUrlQuery(url).queryItemValue(QStringLiteral("host")));
            db.setDatabaseName(url.path().mid(1));
            db.setUserName(url.userName());
        } else {
            db.setDatabaseName(book);
        }
        if (!db.open())
            why = db.lastError().text();
        // Once a step fails, the remaining statements are skipped, so why holds only the first
        // error.
        for (const QString& sql : statements) {
            QSqlQuery q(db);
            if (why.isEmpty() && !q.exec(sql))
                why = sql + QStringLiteral(": ") + q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test"));
    return why;
}

TEST_P(BookEndToEnd, AnOperationWhoseActivityTheBookRefusesKeepsNothingAndSucceeds) {
    ASSERT_EQ(Quorin({"new", "-o", file("new.zor")}).exitCode, 0);
    // Listing the panels first makes the book and its tables exist, so the trigger below has an
    // activity table to attach to.
    ASSERT_EQ(Json({"panels"}).size(), 0);  // the book and its tables exist
    // SQLite takes the trigger in one statement; PostgreSQL needs a trigger function first and
    // then the trigger that calls it.
    const QStringList refuse =
        GetParam() == Backend::SQLite
            ? QStringList{"CREATE TRIGGER refuse BEFORE INSERT ON activity BEGIN "
                          "SELECT RAISE(ABORT, 'refused by the test'); END"}
            : QStringList{"CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$",
                          "CREATE TRIGGER refuse BEFORE INSERT ON activity FOR EACH ROW "
                          "EXECUTE FUNCTION refuse()"};
    ASSERT_EQ(OnBook(book_, refuse), QString());
    const QStringList operations[] = {
        {"read", "-o", file("read.zor")}, {"write", file("new.zor")}, {"journal"}};
    // Each operation must still exit 0 and report the refusal exactly once with the trigger's
    // text; no panel in the book afterwards shows that the snapshot or events filed with the
    // activity row were undone as well.
    for (const QStringList& operation : operations) {
        const CliRun r = onPanel(operation);
        EXPECT_EQ(r.exitCode, 0) << operation.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(r.err.count("The site book could not be updated"), 1)
            << operation.join(' ').toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("refused by the test")) << r.err.toStdString();
        // Neither the snapshot nor the events nor the panel they would be filed under.
        EXPECT_EQ(Json({"panels"}).size(), 0) << operation.join(' ').toStdString();
    }
}

// A listing that cannot be printed whole fails, whichever end broke: the output (a full disk)
// or the book; a script must not take what came for the whole listing.
TEST_P(BookEndToEnd, AListingThatCannotBePrintedWholeFails) {
    ASSERT_EQ(onPanel({"read", "-o", file("read.zor")}).exitCode, 0);
    ASSERT_EQ(onPanel({"journal"}).exitCode, 0);
    const QStringList listings[] = {{"panels"},         {"panels", "--json"},
                                    {"activity"},       {"activity", "--json"},
                                    {"journal", "#1"},  {"journal", "#1", "--json"},
                                    {"activity", "#1"}, {"journal", "#1", "--since", "2000-01-01"}};
    for (const QStringList& listing : listings) {
        SCOPED_TRACE(listing.join(' ').toStdString());
        QProcess p;
        // Every write to /dev/full fails, so no listing can reach its stdout; each must exit 2 and
        // name stdout in its error.
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(QUORIN_CLI_PATH), QStringList{"--book", book_, "book"} + listing);
        ASSERT_TRUE(p.waitForFinished(quorin::test::kCliRunTimeoutMs));
        EXPECT_EQ(p.exitCode(), 2);
        EXPECT_TRUE(p.readAllStandardError().contains("stdout"))
            << p.readAllStandardError().constData();
    }

    // Then the book side breaks: with the activity table dropped, the JSON listing must exit 2 and
    // print no closing bracket, so a part of it is never taken for the whole.
    ASSERT_EQ(OnBook(book_, {"DROP TABLE activity"}), QString());
    const CliRun broken = Quorin({"book", "activity", "--json"});
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_TRUE(broken.err.contains("activity")) << broken.err.toStdString();
    EXPECT_FALSE(broken.out.contains(']')) << broken.out.toStdString();
}

// The lambda's strings become the suffixes of the test names.
INSTANTIATE_TEST_SUITE_P(Backends, BookEndToEnd,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) {
                             return param.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

// The book's server stops: the operations go on, their records wait in the outbox (listed by
// `book outbox`), and the first use of the book after the restart writes each exactly once.
TEST(BookFailure, RecordsMadeWhileTheServerIsDownAreWrittenOnceAfterIt) {
    // A server of its own, because this test stops it and starts it again.
    quorin::test::PostgresServer server;
    if (!server.running())
        GTEST_SKIP() << "PostgreSQL: " << server.reason().toStdString();
    QTemporaryDir dir;
    SimProcess panel;
    ASSERT_TRUE(panel.startPty(QStringLiteral(QUORIN_SIM_PATH), dir.filePath("panel"),
                               {QStringLiteral("--journal"), QStringLiteral("3")}));
    const QString book = server.freshDatabase(QStringLiteral("down"));
    const auto quorin = [&](const QStringList& args) {
        return quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH),
                                        QStringList{"--book", book} + args);
    };
    const auto onPanel = [&](const QStringList& args) {
        return quorin(QStringList{"--port", panel.path(), "-y"} + args);
    };
    ASSERT_EQ(quorin({"book", "migrate"}).exitCode, 0);
    ASSERT_EQ(onPanel({"read", "-o", dir.filePath("a.zor")}).exitCode, 0);
    // While the server is down, the journal and the read must still succeed, and each says that
    // its record waits in the outbox.
    server.stop();
    for (const QStringList& operation :
         {QStringList{"journal"}, QStringList{"read", "-o", dir.filePath("b.zor")}}) {
        const CliRun r = onPanel(operation);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("waits in")) << r.err.toStdString();
    }
    const CliRun waiting = quorin({"book", "outbox", "--json"});
    ASSERT_EQ(waiting.exitCode, 0) << waiting.err.toStdString();
    const QJsonArray records = QJsonDocument::fromJson(waiting.out.toUtf8()).array();
    // Two waiting records in order: the journal with its 3 events first, then the read, which
    // carries a snapshot.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0]["operation"].toString(), QStringLiteral("journal"));
    EXPECT_EQ(records[0]["events"].toInt(), 3);
    EXPECT_TRUE(records[1]["snapshot"].toBool());

    // Activity is listed twice after the restart: newest first, it shows the waited read, the
    // waited journal and the read from before the stop, and the second listing shows the records
    // were not written again.
    ASSERT_TRUE(server.startAgain());
    for (int i = 0; i < 2; ++i) {
        const CliRun listed = quorin({"book", "activity", "--json"});
        ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        QStringList seen;
        for (const QJsonValue& a : QJsonDocument::fromJson(listed.out.toUtf8()).array())
            seen << a["operation"].toString();
        EXPECT_EQ(seen, (QStringList{"read", "journal", "read"}));
    }
    // The panel's history now holds both read snapshots, and the outbox is empty.
    const CliRun history = quorin({"book", "history", "356938035643809", "--json"});
    EXPECT_EQ(QJsonDocument::fromJson(history.out.toUtf8())["snapshots"].toArray().size(), 2);
    EXPECT_EQ(
        QJsonDocument::fromJson(quorin({"book", "outbox", "--json"}).out.toUtf8()).array().size(),
        0);
}

TEST(BookFailure, ADamagedBookNeverFailsTheOperationAndSaysWhy) {
    QTemporaryDir dir;
    SimProcess panel;
    ASSERT_TRUE(panel.startPty(QStringLiteral(QUORIN_SIM_PATH), dir.filePath("panel")));
    const QString book = dir.filePath("damaged.sqlite");
    // 4096 bytes of 'x' that are not a database: the read must still write a.zor, exit 0 and
    // report the book once, and the file must stay byte for byte as it was.
    const QByteArray junk(4096, 'x');
    {
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    const CliRun r = quorin::test::RunProgram(
        QStringLiteral(QUORIN_CLI_PATH),
        {"--book", book, "--port", panel.path(), "-y", "read", "-o", dir.filePath("a.zor")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("a.zor")));
    EXPECT_EQ(r.err.count("The site book could not be updated"), 1) << r.err.toStdString();
    QFile f(book);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
}

}  // namespace
