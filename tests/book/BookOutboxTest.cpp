// No record lost: what the book cannot take while its server is down waits in the outbox and is
// written at the next open, in order and once; a record whose commit went through but whose
// answer was lost is kept once when it is written again.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "../support/PostgresServer.h"
#include "book/BookOutbox.h"
#include "book/SiteBook.h"

namespace {

using namespace quorin::book;

OperationRecord Journal(int first, int last) {
    OperationRecord r;
    r.panel.imei = QStringLiteral("356938035643809");
    r.operation = Operation::Journal;
    std::vector<JournalEvent> events;
    for (int i = first; i <= last; ++i) {
        JournalEvent e;
        e.dateTime = QStringLiteral("05.03.25  14:07:%1").arg(i, 2, 10, QLatin1Char('0'));
        e.object = QStringLiteral("1234");
        e.code = QStringLiteral("E130");
        e.group = QStringLiteral("1");
        e.zone = QString::number(i);
        events.push_back(e);
    }
    r.events = events;
    r.describe = [](const RecordedOperation& done) {
        return QStringLiteral("%1 new").arg(done.eventsAdded);
    };
    return r;
}

TEST(BookOutbox, AServerStoppedMidOperationLosesNoRecordAndDuplicatesNone) {
    quorin::test::PostgresServer server;
    if (!server.running())
        GTEST_SKIP() << "PostgreSQL: " << server.reason().toStdString();
    QTemporaryDir dir;
    const QString address = server.freshDatabase(QStringLiteral("outbox"));
    QString error;
    const BookLocation location = *ParseBookLocation(address, &error);
    ASSERT_TRUE(SiteBook::Open(location, &error, OpenMode::Migrate)) << error.toStdString();
    BookOutbox outbox(dir.filePath(QStringLiteral("data/outbox.jsonl")));

    auto book = SiteBook::Open(location, &error);
    ASSERT_TRUE(book) << error.toStdString();
    ASSERT_TRUE(book->RecordOperation(Journal(1, 3)));
    // The server goes away with the book open: the next records cannot be written.
    server.stop();
    const OperationRecord records[] = {Journal(3, 6), Journal(6, 9)};
    for (const OperationRecord& r : records) {
        EXPECT_FALSE(book->RecordOperation(r));
        EXPECT_FALSE(book->lastError().isEmpty());
        ASSERT_TRUE(outbox.Append(location, r, &error)) << error.toStdString();
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(outbox.file()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(outbox.Waiting(&error)->size(), 2u);

    ASSERT_TRUE(server.startAgain()) << server.reason().toStdString();
    // The connection the server dropped is opened again, and the outbox written in order.
    const ReplayResult replay = outbox.Replay(*book);
    EXPECT_EQ(replay.written, 2) << replay.why.toStdString();
    EXPECT_EQ(replay.left, 0);
    EXPECT_TRUE(outbox.Waiting(&error)->empty());
    EXPECT_EQ(outbox.Replay(*book).written, 0);
    const auto panel = book->FindPanel(QStringLiteral("356938035643809"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->events, 9);
    const auto activity = book->Activity(panel->id);
    ASSERT_EQ(activity.size(), 3u);
    EXPECT_EQ(activity[0].detail, QStringLiteral("3 new"));  // 6..9, after 3..6
    EXPECT_EQ(activity[1].detail, QStringLiteral("3 new"));
}

TEST(BookOutbox, ARecordWrittenBeforeIsKeptOnceByItsKey) {
    QTemporaryDir dir;
    QString error;
    const BookLocation location = *ParseBookLocation(dir.filePath("book.sqlite"), &error);
    auto book = SiteBook::Open(location, &error);
    ASSERT_TRUE(book) << error.toStdString();
    OperationRecord r = Journal(1, 2);
    r.key = NewOperationKey();
    BookOutbox outbox(dir.filePath(QStringLiteral("outbox.jsonl")));
    ASSERT_TRUE(outbox.Append(location, r, &error));
    // The commit went through; only its answer was lost.
    ASSERT_TRUE(book->RecordOperation(r));
    const ReplayResult replay = outbox.Replay(*book);
    EXPECT_EQ(replay.written, 1);
    EXPECT_EQ(book->Activity().size(), 1u);
    EXPECT_EQ(QFile(outbox.file()).size(), 0);  // nothing waits: emptied
}

}  // namespace
