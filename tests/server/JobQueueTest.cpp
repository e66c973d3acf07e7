// The fleet's queue over real books (SQLite, and PostgreSQL when its server programs are
// there): order, leases, back-off, give-up, cancel, one pending job of a kind.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QTemporaryDir>

#include "../support/PostgresServer.h"
#include "book/JobQueue.h"
#include "book/SiteBook.h"

namespace {

using namespace quorin::book;

// A function-local static, so every test in the run shares one PostgreSQL server, built on the
// first call.
quorin::test::PostgresServer& Postgres() {
    static quorin::test::PostgresServer server;
    return server;
}

// A window check that accepts any window text, so Claim never holds a job back for its window.
const auto kAnyWindow = [](const QString&) { return true; };

// The parameter picks the book: false is an SQLite file in the temporary directory, true is a
// fresh PostgreSQL database. The suite is instantiated with both at the end of the file.
class JobQueueTest : public ::testing::TestWithParam<bool> {
protected:
    // PostgreSQL runs are skipped when no server is running. Every test then gets a migrated book,
    // a non-migrating connection in book_, and one panel whose id every job uses.
    void SetUp() override {
        if (GetParam()) {
            if (!Postgres().running())
                GTEST_SKIP() << Postgres().reason().toStdString();
            address_ = Postgres().freshDatabase(QStringLiteral("queue"));
        } else {
            address_ = dir_.filePath(QStringLiteral("book.sqlite"));
        }
        // Made by its owner; the queue then works with an operator's rights.
        QString error;
        // The migrating handle is a temporary, so it is dropped at the end of this statement,
        // before book_ opens its own connection.
        ASSERT_TRUE(SiteBook::Open(*ParseBookLocation(address_, &error), &error, OpenMode::Migrate))
            << error.toStdString();
        book_ = Open();
        ASSERT_TRUE(book_);
        PanelIdentity panel;
        panel.imei = QStringLiteral("356938030000042");
        // Recording an activity for an IMEI-only identity is what creates the panel row. FindPanel
        // by its key then gives the id.
        ASSERT_TRUE(book_->RecordActivity(panel, Operation::Service, Outcome::Done));
        panelId_ = book_->FindPanel(panel.Key())->id;
    }
    // Each call makes a new connection to the same book. It returns nullptr when the address does
    // not parse or opening fails, and the concurrent test relies on it to give each thread its own
    // connection.
    std::unique_ptr<SiteBook> Open() {
        QString error;
        const auto location = ParseBookLocation(address_, &error);
        return location ? SiteBook::Open(*location, &error) : nullptr;
    }
    // Returns the new job id, or 0 when the queue refuses the request, so callers can check the
    // result with ASSERT_GT.
    qint64 Add(JobQueue& q, JobKind kind, int attempts = kDefaultJobAttempts) {
        JobRequest r;
        r.panelId = panelId_;
        r.kind = kind;
        r.queuedBy = QStringLiteral("test");
        r.maxAttempts = attempts;
        return q.Add(r).value_or(0);
    }

    QTemporaryDir dir_;
    QString address_;
    std::unique_ptr<SiteBook> book_;
    qint64 panelId_ = 0;
};

TEST_P(JobQueueTest, ClaimsInQueuedOrderAndOnlyDueJobs) {
    JobQueue q(*book_);
    ASSERT_TRUE(q.BoundWaits(30000, 10000)) << q.lastError().toStdString();
    const qint64 read = Add(q, JobKind::Read);
    const qint64 journal = Add(q, JobKind::Journal);
    ASSERT_GT(read, 0);
    // A second Read for the same panel, built positionally, is refused while the first is still
    // pending.
    EXPECT_FALSE(q.Add({panelId_, JobKind::Read, {}, 0, {}, QStringLiteral("test"), 5}))
        << "one pending job of a kind";
    const qint64 process = *q.RegisterProcess(QStringLiteral("h"), 1);
    // Claims come back in the order the jobs were added: Read before Journal.
    EXPECT_EQ(q.Claim(panelId_, process, 60000, kAnyWindow)->id, read);
    EXPECT_EQ(q.Claim(panelId_, process, 60000, kAnyWindow)->id, journal);
    EXPECT_FALSE(q.Claim(panelId_, process, 60000, kAnyWindow)) << "both running";
    EXPECT_FALSE(q.Cancel(read)) << "running";
    // A failed attempt waits out its back-off; the last one gives up.
    ASSERT_TRUE(q.Finish(read, process, false, QStringLiteral("failed"), {}, 3600000));
    EXPECT_FALSE(q.Claim(panelId_, process, 60000, kAnyWindow));
    EXPECT_EQ(q.Find(read)->state, JobState::Queued);
    ASSERT_TRUE(q.Finish(journal, process, true, QStringLiteral("done"), {}, 0));
    EXPECT_EQ(q.Find(journal)->state, JobState::Done);
    // Cancel works again now that the job is back in Queued. It was refused above only because the
    // job was running.
    EXPECT_TRUE(q.Cancel(read));
    EXPECT_EQ(q.Find(read)->state, JobState::Cancelled);
    // With maxAttempts 1, the first failure is the last attempt, so the job goes to Failed rather
    // than Queued even with a zero delay.
    const qint64 once = Add(q, JobKind::Clock, 1);
    ASSERT_EQ(q.Claim(panelId_, process, 60000, kAnyWindow)->id, once);
    ASSERT_TRUE(q.Finish(once, process, false, QStringLiteral("failed"), {}, 0));
    EXPECT_EQ(q.Find(once)->state, JobState::Failed);
    // A job outside its window stays queued.
    const qint64 flash = Add(q, JobKind::Flash);
    // A claim that the window check turns down leaves the attempt count at 0.
    EXPECT_FALSE(q.Claim(panelId_, process, 60000, [](const QString&) { return false; }));
    EXPECT_EQ(q.Find(flash)->attempts, 0);
}

// Both the panel lease and the job lease of the "crashed" process last 300 ms and are never
// renewed.
TEST_P(JobQueueTest, ACrashedProcessesLeasesRunOut) {
    JobQueue q(*book_);
    const qint64 job = Add(q, JobKind::Read, 2);
    const qint64 crashed = *q.RegisterProcess(QStringLiteral("a"), 1);
    const qint64 other = *q.RegisterProcess(QStringLiteral("b"), 2);
    EXPECT_EQ(q.TakePanel(panelId_, crashed, 1, 300), PanelLease::Taken);
    // While the first process holds the panel, the second is turned away from both the panel and
    // its job.
    EXPECT_EQ(q.TakePanel(panelId_, other, 1, 300), PanelLease::HeldElsewhere);
    ASSERT_EQ(q.Claim(panelId_, crashed, 300, kAnyWindow)->id, job);
    EXPECT_FALSE(q.Claim(panelId_, other, 300, kAnyWindow));
    // The wait of 600 ms is twice the 300 ms lease, so both leases have run out.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(q.TakePanel(panelId_, other, 1, 60000), PanelLease::Taken);
    const auto again = q.Claim(panelId_, other, 60000, kAnyWindow);
    ASSERT_TRUE(again);
    // The crashed claim counted as attempt 1 and this reclaim as attempt 2, which is the job's
    // last one (maxAttempts 2).
    EXPECT_EQ(again->attempts, 2);
    // The job is now leased to the other process, so the crashed process can no longer finish it.
    EXPECT_FALSE(q.Finish(job, crashed, true, QStringLiteral("done"), {}, 0))
        << "a lease lost is no longer the process's";
    // A heartbeat keeps the leases of what the process still holds alive, and only those.
    EXPECT_TRUE(q.Heartbeat(other, 1, 60000, {job}, {panelId_}));
    EXPECT_TRUE(q.Finish(job, other, true, QStringLiteral("done"), {}, 0));
    EXPECT_EQ(q.Find(job)->state, JobState::Done);
}

// A panel expected to call in at an interval is overdue once that much time has passed since
// its last call-in (or at once, when it never called).
TEST_P(JobQueueTest, OverduePanels) {
    JobQueue q(*book_);
    EXPECT_TRUE(q.Overdue()->empty()) << "no interval set";
    // The 1200 ms wait below must outlast this interval of 1 for the panel to turn overdue again.
    ASSERT_TRUE(q.SetCallInInterval(panelId_, 1));
    EXPECT_EQ(q.Overdue()->size(), 1u) << "never called in";
    q.NoteCallIn(panelId_);
    EXPECT_TRUE(q.Overdue()->empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_EQ(q.Overdue()->size(), 1u);
    EXPECT_EQ(q.Overdue()->front().panelId, panelId_);
}

// Claimers on their own connections at once: every job claimed by exactly one.
TEST_P(JobQueueTest, ConcurrentClaimersNeverShareAJob) {
    if (!GetParam())
        GTEST_SKIP() << "SQLite serves one process";
    JobQueue q(*book_);
    // Four different kinds, because the queue allows only one pending job of each kind.
    for (JobKind kind : {JobKind::Read, JobKind::Journal, JobKind::Clock, JobKind::Write})
        ASSERT_GT(Add(q, kind), 0);
    std::atomic<int> claimed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread has its own SiteBook, JobQueue and registered process, and claims until
        // Claim comes back empty.
        threads.emplace_back([&, t] {
            auto book = Open();
            JobQueue mine(*book);
            const qint64 process = *mine.RegisterProcess(QStringLiteral("t"), t);
            while (mine.Claim(panelId_, process, 60000, kAnyWindow))
                ++claimed;
        });
    }
    for (auto& t : threads)
        t.join();
    // A total of exactly 4 means no job was handed to two threads and none was left unclaimed.
    EXPECT_EQ(claimed.load(), 4);
}

// WindowHolds takes a window and a minute of the day. An empty window always holds. The window end
// is excluded: 02:00-04:00 holds at 150 (02:30) but not at 240 (04:00). A window that wraps past
// midnight holds at 00:30. "24:00" and a one-digit hour give nullopt.
TEST(JobRules, WindowsAndBackOff) {
    struct Row {
        const char* window;
        int minute;
        std::optional<bool> holds;
    };
    for (const Row& r :
         {Row{"", 0, true}, Row{"02:00-04:00", 150, true}, Row{"02:00-04:00", 240, false},
          Row{"23:00-01:00", 30, true}, Row{"23:00-01:00", 120, false},
          Row{"24:00-01:00", 0, std::nullopt}, Row{"2:00-4:00", 0, std::nullopt}}) {
        EXPECT_EQ(WindowHolds(QLatin1String(r.window), r.minute), r.holds) << r.window;
    }
    // The delay doubles from the base with each attempt: attempt 3 gives 1000·2² = 4000. It stops
    // at 3600000, which is what attempt 40 gets instead of 1000·2³⁹.
    EXPECT_EQ(RetryDelayMs(1, 1000), 1000);
    EXPECT_EQ(RetryDelayMs(3, 1000), 4000);
    EXPECT_EQ(RetryDelayMs(40, 1000), 3600000);
}

// Test names end in SQLite or PostgreSQL rather than the parameter's index.
INSTANTIATE_TEST_SUITE_P(Books, JobQueueTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return row.param ? "PostgreSQL" : "SQLite";
                         });

}  // namespace
