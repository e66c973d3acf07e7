// The site book window's queue for a panel's next call-in, over a real SQLite book and a real
// PostgreSQL server the test starts: read, journal and a write of the chosen snapshot or of the
// open configuration are queued as `quorin job add` queues them (the write sealed to the server's
// key), a second waiting job of a kind is refused, the panel's jobs show their states, attempts
// and outcome, a queued job is cancelled, and the page speaks both languages with accessible
// names equal to its labels.

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "../support/PostgresServer.h"
#include "AppTestSupport.h"
#include "app/dialogs/SiteBookJobs.h"
#include "app/dialogs/SiteBookWindow.h"
#include "app/shell/SiteBookRecorder.h"
#include "book/JobQueue.h"
#include "book/SiteBook.h"
#include "config/ConfigFile.h"
#include "server/SealedBox.h"

namespace quorin::app::test {

namespace {

quorin::test::PostgresServer& Postgres() {
    static quorin::test::PostgresServer server;
    return server;
}

class SiteBookJobsTest : public WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (GetParam()) {
            if (!Postgres().running())
                GTEST_SKIP() << Postgres().reason().toStdString();
            address = Postgres().freshDatabase(QStringLiteral("windowjobs"));
        } else {
            address = dir.filePath(QStringLiteral("book.sqlite"));
        }
        QString error;
        // The owner makes the book; a quorin-server that opened it has published its key.
        auto owner = book::SiteBook::Open(*book::ParseBookLocation(address, &error), &error,
                                          book::OpenMode::Migrate);
        ASSERT_TRUE(owner) << error.toStdString();
        auto loaded = server::ServerKey::Load(dir.filePath(QStringLiteral("server.key")), &error);
        ASSERT_TRUE(loaded) << error.toStdString();
        key = std::make_unique<server::ServerKey>(std::move(*loaded));
        ASSERT_TRUE(book::JobQueue(*owner).PublishServerKey(key->publicKey()));
        settings->setValue(QStringLiteral("SiteBookLocation"), address);
        start(true);
        openDemoPort();
        window->readConfiguration();
        ASSERT_TRUE(waitForIdle());
        bookWindow = window->findChild<SiteBookWindow*>();
        bookWindow->refresh();
        ASSERT_EQ(bookWindow->panels()->rowCount(), 1);
        jobs = bookWindow->jobs()->jobs();
    }
    void press(const char* button) {
        bookWindow->findChild<QPushButton*>(QLatin1String(button))->click();
    }
    // The cell of the job's row in the page's table.
    QString cell(qint64 job, int column) const {
        for (int r = 0; r < jobs->rowCount(); ++r) {
            if (jobs->item(r, 0)->text().toLongLong() == job)
                return jobs->item(r, column)->text();
        }
        return {};
    }
    void choose(qint64 job) {
        for (int r = 0; r < jobs->rowCount(); ++r) {
            if (jobs->item(r, 0)->text().toLongLong() == job)
                jobs->selectRow(r);
        }
    }
    std::unique_ptr<book::JobQueue> queue() {
        return std::make_unique<book::JobQueue>(*SiteBookRecorder::Of(*window)->book());
    }
    QByteArray opened(qint64 job) {
        const auto row = queue()->Find(job);
        EXPECT_TRUE(row);
        return row ? QByteArray::fromStdString(key->Open(row->payload).value_or("")) : QByteArray();
    }

    QString address;
    std::unique_ptr<server::ServerKey> key;
    SiteBookWindow* bookWindow = nullptr;
    QTableWidget* jobs = nullptr;
    QString lastSaid;
};

TEST_P(SiteBookJobsTest, QueuesShowsAndCancelsThePanelsJobs) {
    QObject::connect(bookWindow->jobs(), &SiteBookJobs::said,
                     [this](const QString& text) { lastSaid = text; });
    press("SiteBook_QueueRead");
    press("SiteBook_QueueJournal");
    ASSERT_EQ(jobs->rowCount(), 2) << lastSaid.toStdString();
    // A write of the snapshot chosen in the history: sealed, it is that snapshot's file.
    press("SiteBook_QueueWriteSnapshot");
    EXPECT_EQ(lastSaid, U("Виберіть у історії конфігурацію для запису."));
    bookWindow->history()->selectRow(0);
    press("SiteBook_QueueWriteSnapshot");
    ASSERT_EQ(jobs->rowCount(), 3) << lastSaid.toStdString();
    const qint64 snapshotWrite = jobs->item(0, 0)->text().toLongLong();
    EXPECT_EQ(lastSaid, U("Завдання №%1 чекає наступного виклику приладу.").arg(snapshotWrite));
    const auto snapshot = SiteBookRecorder::Of(*window)->book()->Snapshot(
        bookWindow->history()->item(0, 0)->data(Qt::UserRole).toLongLong());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(opened(snapshotWrite), snapshot->zor);
    // One waiting write at a time.
    press("SiteBook_QueueWriteOpen");
    EXPECT_EQ(lastSaid, U("Таке завдання вже чекає виклику: №%1.").arg(snapshotWrite));
    EXPECT_EQ(jobs->rowCount(), 3);

    // Cancel: only a queued job.
    choose(snapshotWrite);
    QPushButton* cancel = bookWindow->findChild<QPushButton*>(QStringLiteral("SiteBook_CancelJob"));
    ASSERT_TRUE(cancel->isEnabled());
    cancel->click();
    EXPECT_EQ(cell(snapshotWrite, 2), U("скасовано"));
    EXPECT_EQ(queue()->Find(snapshotWrite)->state, book::JobState::Cancelled);
    choose(snapshotWrite);
    EXPECT_FALSE(cancel->isEnabled());

    // The open configuration, with an edit the panel does not hold yet.
    window->document().SetText("EeAdr_NomerObject", "4321");
    press("SiteBook_QueueWriteOpen");
    ASSERT_EQ(jobs->rowCount(), 4) << lastSaid.toStdString();
    const qint64 openWrite = jobs->item(0, 0)->text().toLongLong();
    EXPECT_EQ(config::LoadConfigurationBytes(opened(openWrite).toStdString())
                  .document.Text("EeAdr_NomerObject"),
              "4321");

    // A server works the queue: the read done, the journal failed once and waiting again.
    auto q = queue();
    const qint64 process = *q->RegisterProcess(QStringLiteral("office"), 77);
    const qint64 panel = snapshot->panelId;
    const auto any = [](const QString&) { return true; };
    const auto read = q->Claim(panel, process, 60000, any);
    ASSERT_TRUE(read);
    ASSERT_TRUE(q->Finish(read->id, process, true, QStringLiteral("done"),
                          QStringLiteral("snapshot #9"), 0));
    const auto journal = q->Claim(panel, process, 60000, any);
    ASSERT_TRUE(journal);
    ASSERT_TRUE(q->Finish(journal->id, process, false, QStringLiteral("failed"),
                          QStringLiteral("no answer"), 60000));
    bookWindow->refresh();
    struct Row {
        qint64 job;
        const char* kind;
        const char* state;
        const char* attempts;
        const char* outcome;
    };
    for (const Row& r : {Row{read->id, "читання", "виконано", "1/5", "done: snapshot #9"},
                         Row{journal->id, "журнал", "у черзі", "1/5", "failed: no answer"},
                         Row{openWrite, "запис", "у черзі", "0/5", ""}}) {
        SCOPED_TRACE(r.kind);
        EXPECT_EQ(cell(r.job, 1), U(r.kind));
        EXPECT_EQ(cell(r.job, 2), U(r.state));
        EXPECT_EQ(cell(r.job, 3), QLatin1String(r.attempts));
        EXPECT_EQ(cell(r.job, 7), QLatin1String(r.outcome));
        EXPECT_FALSE(cell(r.job, 5).isEmpty());  // who queued it
    }
    EXPECT_FALSE(cell(journal->id, 4).isEmpty());  // not before: the back-off

    // In English, every label and every accessible name.
    window->setLanguage(Language::English);
    const std::pair<const char*, const char*> labels[] = {
        {"SiteBook_QueueRead", "Read the configuration"},
        {"SiteBook_QueueJournal", "Read the journal"},
        {"SiteBook_QueueWriteSnapshot", "Write the chosen configuration"},
        {"SiteBook_QueueWriteOpen", "Write the open configuration"},
        {"SiteBook_CancelJob", "Cancel the job"},
    };
    for (const auto& [name, label] : labels) {
        auto* button = bookWindow->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_EQ(button->text(), QLatin1String(label));
        EXPECT_EQ(button->accessibleName(), button->text());
    }
    EXPECT_EQ(cell(read->id, 2), QStringLiteral("done"));
    EXPECT_EQ(cell(openWrite, 1), QStringLiteral("write"));
    EXPECT_EQ(jobs->accessibleName(), QStringLiteral("Panel's jobs"));
    auto* tabs = bookWindow->findChild<QTabWidget*>();
    EXPECT_EQ(tabs->tabText(tabs->indexOf(bookWindow->jobs())), QStringLiteral("Queue"));
}

INSTANTIATE_TEST_SUITE_P(Books, SiteBookJobsTest, ::testing::Values(false, true),
                         [](const auto& param) {
                             return param.param ? std::string("PostgreSQL") : std::string("SQLite");
                         });

}  // namespace

}  // namespace quorin::app::test
