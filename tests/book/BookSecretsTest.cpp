// No secret reaches the book's storage: a read's snapshot (its .zor and its memory image), a
// write's snapshot (its frames) and an imported file are recorded, and then every byte the
// database keeps on disk (the SQLite file with its WAL; PostgreSQL's whole data folder) and the
// server's log of every statement (log_statement=all) are searched for every secret, in every
// form it could take there. A book made by an older program is cleaned by its migration.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "../support/PostgresServer.h"
#include "book/BookImport.h"
#include "book/SiteBook.h"
#include "config/ConfigFile.h"
#include "config/PanelImage.h"
#include "config/SecretSettings.h"
#include "config/WritePlan.h"
#include "link/FrameCodec.h"

namespace {

using namespace quorin::book;
using quorin::config::ConfigDocument;

enum class Backend { SQLite, PostgreSQL };

struct Secret {
    const char* setting;  // empty: a user's code
    const char* value;
    // How its bytes look in the panel's memory, as hex: searched for as binary (the image) and
    // as text (the frames).
    const char* memoryHex;
};

// Distinct values, none of which occurs anywhere else in a configuration.
const Secret kSecrets[] = {
    {"EeAdr_PassInstalator", "73519284", "73519284"},
    {"EEADR_PASS_INST_1", "C4A9", "C4A9"},
    {"EeAdr_PASS_DTMF", "D8F2", "D8F2"},
    {"EeAdr_COD_VHOD", "B7E3", "B7E3"},
    {"AdvEdit_SIM_PIN", "5E1C", "5E1C"},
    {"EeAdr_APN_password_1", "ApnSecretOne", "41706E5365637265744F6E65"},
    {"EeAdr_APN_password_2", "ApnSecretTwo", "41706E5365637265745477"},
    {"EeAdr_MQTT_Password", "MqttSecret9", "4D71747453656372657439"},
    {"EeAdr_TelegramKey", "TgBotKey77", "5467426F744B65793737"},
    {"EditPassComm", "9182736", ""},
    // User 1's password 918273 (type 2: one digit pair per digit) and user 2's key code.
    {"", "918273", "090108020703"},
    {"", "", "D1E2F3A4B5C6"},
};
constexpr const char* kPasswordUser = "02000000000006090108020703000000";
constexpr const char* kKeyUser = "0300000000000000D1E2F3A4B5C60000";

ConfigDocument WithSecrets() {
    ConfigDocument doc;
    doc.SetText("sLabel_IMEI", "IMEI: 356938035643809");
    for (const Secret& s : kSecrets) {
        if (*s.setting) {
            EXPECT_TRUE(doc.SetText(s.setting, s.value)) << s.setting;
        }
    }
    doc.SetEntry(quorin::config::ArrayId::RAM_USERS, 0, kPasswordUser);
    doc.SetEntry(quorin::config::ArrayId::RAM_USERS, 1, kKeyUser);
    return doc;
}

// Every form a secret could take in stored bytes or in a log.
std::vector<QByteArray> Needles() {
    std::vector<QByteArray> needles;
    for (const Secret& s : kSecrets) {
        if (QByteArray(s.value).size() >= 4)
            needles.push_back(s.value);
        const QByteArray hex(s.memoryHex);
        if (!hex.isEmpty()) {
            needles.push_back(hex);
            needles.push_back(hex.toLower());
            // As binary only when long enough not to turn up by chance.
            if (hex.size() >= 8)
                needles.push_back(QByteArray::fromHex(hex));
        }
    }
    return needles;
}

// The needles found in the files under path (a file or a folder), with where.
QStringList Search(const QStringList& paths) {
    QStringList found;
    const auto look = [&](const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = f.readAll();
        for (const QByteArray& needle : Needles()) {
            if (bytes.contains(needle))
                found << file + QStringLiteral(": ") + QString::fromLatin1(needle.toHex());
        }
    };
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                look(it.next());
        } else {
            look(path);
        }
    }
    return found;
}

// A read: the document and the bytes the panel answered (what a write of it sends).
SnapshotInput ReadSnapshot() {
    const ConfigDocument doc = WithSecrets();
    SnapshotInput in;
    in.panel = IdentityOf(doc);
    in.operation = Operation::Read;
    in.sections = QStringLiteral("all");
    in.document = doc;
    const auto build = quorin::config::BuildWriteFrames(doc, quorin::config::Selection::All(),
                                                        {{2026, 12, 13, 10, 0, 0}, "pc/ann"});
    EXPECT_TRUE(build.ok());
    quorin::config::PanelImage image;
    for (const auto& frame : build.frames) {
        if (frame.block != nullptr)
            image.PutHex(frame.block->address, quorin::config::WriteFrameData(frame));
    }
    EXPECT_TRUE(image.Known(0x2082, 2));
    in.raw = QByteArray::fromStdString(image.Serialize());
    return in;
}

SnapshotInput WriteSnapshotOf() {
    const ConfigDocument doc = WithSecrets();
    const quorin::config::WriteHead head{{2026, 12, 13, 10, 0, 0}, "pc/ann"};
    const auto build =
        quorin::config::BuildWriteFrames(doc, quorin::config::Selection::All(), head);
    return WriteSnapshot(IdentityOf(doc), QStringLiteral("all"), doc, head, build.frames);
}

class BookSecrets : public ::testing::TestWithParam<Backend> {
public:
    static void SetUpTestSuite() {
        server_ = std::make_unique<quorin::test::PostgresServer>(
            QStringList{QStringLiteral("log_statement=all")});
    }
    static void TearDownTestSuite() { server_.reset(); }

protected:
    void SetUp() override {
        if (pg()) {
            if (!server_->running())
                GTEST_SKIP() << "PostgreSQL: " << server_->reason().toStdString();
            address_ = server_->freshDatabase(QStringLiteral("secrets"));
            ASSERT_FALSE(address_.isEmpty()) << server_->reason().toStdString();
        } else {
            address_ = dir_.filePath(QStringLiteral("site-book.sqlite"));
        }
        QString error;
        location_ = *ParseBookLocation(address_, &error);
    }
    bool pg() const { return GetParam() == Backend::PostgreSQL; }
    // Where the database keeps its bytes, and the server's log.
    QStringList Storage() const {
        if (pg())
            return {server_->dataDir(), server_->logFile()};
        return {address_, address_ + QStringLiteral("-wal")};
    }
    // Everything written so far is in PostgreSQL's files, not only in the server's memory.
    void Checkpoint() {
        if (!pg())
            return;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "checkpoint");
            db.setHostName(location_.host);
            db.setDatabaseName(location_.database);
            db.setUserName(location_.user);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CHECKPOINT")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("checkpoint"));
    }

    static inline std::unique_ptr<quorin::test::PostgresServer> server_;
    QTemporaryDir dir_;
    QString address_;
    BookLocation location_;
};

TEST_P(BookSecrets, NoSecretReachesTheDiskOrTheLog) {
    // The secrets are real: the same search finds them in a file saved with them.
    {
        const QString plain = dir_.filePath(QStringLiteral("plain.zor"));
        ASSERT_TRUE(quorin::config::SaveConfigurationFile(WithSecrets(), plain.toStdString(),
                                                          "13.12.2026", "10:00:00"));
        EXPECT_FALSE(Search({plain}).isEmpty());
    }
    QString error;
    {
        auto book = SiteBook::Open(location_, &error, OpenMode::Migrate);
        ASSERT_TRUE(book) << error.toStdString();
        for (const SnapshotInput& in : {ReadSnapshot(), WriteSnapshotOf()}) {
            OperationRecord record;
            record.panel = in.panel;
            record.operation = in.operation;
            record.snapshot = in;
            ASSERT_TRUE(book->RecordOperation(record)) << book->lastError().toStdString();
        }
        const QString file = dir_.filePath(QStringLiteral("import.zor"));
        ASSERT_TRUE(quorin::config::SaveConfigurationFile(WithSecrets(), file.toStdString(),
                                                          "13.12.2026", "10:00:00"));
        const ImportResult imported = ImportFile(*book, file);
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        QFile::remove(file);
        // What comes back is clean, and still the configuration.
        for (const auto& s : book->History(book->FindPanel(QStringLiteral("#1"))->id)) {
            const auto full = book->Snapshot(s.id);
            ASSERT_TRUE(full);
            const auto loaded = quorin::config::LoadConfigurationBytes(full->zor.toStdString());
            EXPECT_FALSE(quorin::config::HoldsSecrets(loaded.document))
                << s.operation.toStdString();
            EXPECT_EQ(loaded.document.Text("sLabel_IMEI").value_or(""),
                      std::string("IMEI: 356938035643809"));
            if (s.operation == QLatin1String("read")) {
                const auto image = quorin::config::PanelImage::Deserialize(full->raw.toStdString());
                ASSERT_TRUE(image);
                EXPECT_FALSE(image->Known(0x2082, 1));  // not known, rather than zero
                EXPECT_TRUE(image->Known(0x0101, 2));   // the object number is
            }
        }
    }
    Checkpoint();
    const QStringList found = Search(Storage());
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// A book an older program filled, with its secrets, is cleaned when it is brought up to date.
TEST_P(BookSecrets, AnOlderBookIsCleanedByItsMigration) {
    QString error;
    // Schema 1 as an older program left it: snapshots with every secret in the clear.
    const SnapshotInput read = ReadSnapshot();
    const SnapshotInput write = WriteSnapshotOf();
    const std::string zor =
        quorin::config::ConfigurationBytes(WithSecrets(), "13.12.2026", "10:00:00");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            pg() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), QStringLiteral("older"));
        if (pg()) {
            db.setHostName(location_.host);
            db.setDatabaseName(location_.database);
            db.setUserName(location_.user);
        } else {
            db.setDatabaseName(location_.file);
        }
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        const Dialect dialect = pg() ? Dialect::PostgreSQL : Dialect::SQLite;
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE book_schema (version INTEGER NOT NULL)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO book_schema VALUES (1)")));
        for (const QString& statement : Migrations().front().statements)
            ASSERT_TRUE(q.exec(InDialect(statement, dialect))) << statement.toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO panels (panel_key, first_seen, last_seen) VALUES ('imei:1', 'a', 'a')")));
        for (const QByteArray& raw : {read.raw, write.raw}) {
            ASSERT_TRUE(q.prepare(QStringLiteral(
                "INSERT INTO snapshots (panel_id, taken_at, computer, user_name, operation, "
                "sections, write_stamp, author, zor, raw) VALUES "
                "((SELECT MIN(id) FROM panels), 'a', 'pc', 'ann', 'read', 'all', '', '', ?, ?)")));
            q.addBindValue(QByteArray::fromStdString(zor));
            q.addBindValue(raw);
            ASSERT_TRUE(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    if (pg()) {
        // An operation's rights do not reach the schema: it says what to run.
        EXPECT_FALSE(SiteBook::Open(location_, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("book migrate"))) << error.toStdString();
    }
    {
        auto book = SiteBook::Open(location_, &error, OpenMode::Migrate);
        ASSERT_TRUE(book) << error.toStdString();
        int snapshots = 0;
        for (const PanelRow& panel : book->Panels()) {
            for (const auto& s : book->History(panel.id)) {
                const auto full = book->Snapshot(s.id);
                const auto loaded = quorin::config::LoadConfigurationBytes(full->zor.toStdString());
                EXPECT_FALSE(quorin::config::HoldsSecrets(loaded.document));
                EXPECT_FALSE(full->raw.contains("C4A9")) << full->raw.left(200).toStdString();
                ++snapshots;
            }
        }
        EXPECT_EQ(snapshots, 2);
    }
    if (!pg()) {
        // The file itself: the pages the old rows were in are overwritten.
        const QStringList found = Search(Storage());
        EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BookSecrets,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) {
                             return param.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
