/*
 * Serves one incoming panel connection on the calling thread. It takes over the socket, identifies
 * the panel from its header blocks, and finds or enrols it in the site book. It then leases the
 * panel so only one session serves it, and logs in with the panel's sealed password or the
 * enrolment one. Next it claims and runs the panel's due jobs one after another, recording each
 * end. The order is fixed: identity before the book, the lease before login, and release plus the
 * closing frame whatever the reason. Configuration, key, stop flags and the held-ids lists are
 * shared with other sessions through ServerShared.
 */
#include "CallSession.h"

#include <thread>

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>

#include "book/JobQueue.h"
#include "book/SiteBook.h"
#include "config/ConfigDocument.h"
#include "config/DeviceIdentity.h"
#include "config/ReadPlan.h"
#include "link/FrameCodec.h"
#include "link/LinkSession.h"
#include "link/Login.h"
#include "link/TcpAcknowledge.h"
#include "link/TcpKeepAlive.h"
#include "server/JobWork.h"
#include "server/PeerTransport.h"
#include "server/SealedBox.h"
#include "server/ServerLog.h"
#include "server/SessionHost.h"

namespace quorin::server {

namespace {

// The number of tries SendWait is given for the closing frame.
constexpr int kEndRemoteTries = 2;
// The address of the header block whose read answer yields the object number.
constexpr std::uint16_t kObjectNumberAt = 0x0101;
// The pause between lease attempts in TakePanel. It is also added to the give-up time, so one more
// attempt falls after a full lease has passed.
constexpr std::chrono::milliseconds kLeasePoll{1000};
// The longest a statement, or a wait for a lock, may hold a call (a journal of 1,024 events is
// recorded in well under a second).
constexpr int kStatementLimitMs = 30000;
// In milliseconds, like kStatementLimitMs; both are passed to BoundWaits on every connection
// ReopenBook opens.
constexpr int kLockLimitMs = 10000;

// The panel's identity as its header blocks tell it, and its object number.
std::optional<book::PanelIdentity> Identify(LinkSession& link) {
    CommandExchange& ex = link.exchange();
    // The identity is read inside one operation. That operation is ended, with progress reset,
    // whether or not the labels came.
    if (ex.BeginOperation(8) != OperationStatus::Done)
        return std::nullopt;
    const auto labels = config::ReadIdentity(link);
    QString objectNumber;
    if (labels) {
        // Scans the block table for the block at kObjectNumberAt. The loop stops at the first
        // match whether or not its read succeeds, so a failed read leaves the object number empty
        // rather than trying further blocks.
        for (const config::MemoryBlock& block : config::AllBlocks()) {
            if (block.address != kObjectNumberAt || block.readBytes == 0)
                continue;
            const config::ReadStep step{&block, config::ReadPayload(block)};
            // A scratch document used only to decode this one answer into the object-number
            // setting.
            config::ConfigDocument doc;
            if (ex.ReadExchange(step.payload) &&
                config::ApplyReadAnswer(doc, step, link.state().AnswerText)) {
                objectNumber = QString::fromStdString(doc.Text("EeAdr_NomerObject").value_or(""));
            }
            break;
        }
    }
    ex.SetProgress(0);
    ex.EndOperation();
    // Without labels there is no identity, even if the object number was read.
    if (!labels)
        return std::nullopt;
    return book::IdentityOfLabels(labels->imei, labels->mac, objectNumber);
}

// Only a well-formed IMEI (15 digits) or MAC address (12 hex digits) tells a panel apart; erased
// bytes or an object number alone never do.
book::PanelIdentity WellFormed(book::PanelIdentity id) {
    static const QRegularExpression imei(QStringLiteral("^[0-9]{15}$"));
    static const QRegularExpression mac(QStringLiteral("^([0-9A-F]{2}:?){5}[0-9A-F]{2}$"));
    // A 14-digit IMEI, or one holding a letter, is cleared rather than refused. WellFormed's
    // caller decides what an identity with nothing left means.
    if (!imei.match(id.imei).hasMatch())
        id.imei.clear();
    // The MAC may be written with or without colons. The all-zero and all-F addresses are cleared
    // too, even though they match the pattern.
    const QString digits = QString(id.mac).remove(QLatin1Char(':'));
    if (!mac.match(id.mac).hasMatch() || digits == QLatin1String("000000000000") ||
        digits == QLatin1String("FFFFFFFFFFFF"))
        id.mac.clear();
    return id;
}

void EndRemote(LinkSession& link) {
    // No closing frame is sent on a connection that is already gone. Otherwise its answer is not
    // checked, since the call ends either way.
    if (!link.exchange().transport()->isReady())
        return;
    link.state().RequestText = BuildFrame("003C");
    link.exchange().SendWait(kEndRemoteTries);
}

bool InWindowNow(const QString& window) {
    const QTime now = QTime::currentTime();
    // Minutes since midnight: 14:35 gives 875. A window WindowHolds cannot judge counts as closed,
    // so no job is claimed for it.
    return book::WindowHolds(window, now.hour() * 60 + now.minute()).value_or(false);
}

class Session {
public:
    // Members are built in declaration order, so host_ exists before link_ is given it.
    Session(qintptr fd, qint64 number, const QString& peer, ServerShared& shared)
        : fd_(fd),
          number_(number),
          peer_(peer),
          shared_(shared),
          host_(QStringLiteral("session %1 (%2)").arg(number).arg(peer), shared.stopNow),
          link_(host_, LinkSettings{}) {}

    void Run() {
        QElapsedTimer clock;
        clock.start();
        // The descriptor was accepted elsewhere; the socket takes it over here, and failure ends
        // the session before any transport exists.
        if (!socket_.setSocketDescriptor(fd_)) {
            Log(QStringLiteral("refused: the connection cannot be used"));
            return;
        }
        const qintptr fd = socket_.socketDescriptor();
        // The socket buffers no more than kPeerReceiveLimit ahead of the session's reads.
        socket_.setReadBufferSize(static_cast<qint64>(kPeerReceiveLimit));
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        AcknowledgeEverySegment(fd);
        SetKeepAlive(fd, kPeerKeepAlive);
        SetUserTimeout(fd, shared_.config.userTimeout);
        // The first frame from the panel must come within firstFrameDeadline from now.
        PeerTransport transport(
            socket_, std::chrono::steady_clock::now() + shared_.config.firstFrameDeadline);
        link_.UseTransport(&transport);
        Log(QStringLiteral("started"));
        const QString why = Serve();
        // Closing runs whatever Serve returned. It sends the closing frame, waits up to 1 s for an
        // orderly disconnect, then aborts to drop whatever remains.
        EndRemote(link_);
        socket_.disconnectFromHost();
        if (socket_.state() != QAbstractSocket::UnconnectedState)
            socket_.waitForDisconnected(1000);
        socket_.abort();
        Log(QStringLiteral("ended after %1 s: %2")
                .arg(static_cast<double>(clock.elapsed()) / 1000.0, 0, 'f', 1)
                .arg(why));
    }

private:
    // Once the panel key is known, it follows the peer in every log line.
    void Log(const QString& what) const {
        LogEvent(QStringLiteral("session %1 (%2)%3: %4")
                     .arg(number_)
                     .arg(peer_, panelKey_.isEmpty() ? QString() : QStringLiteral(" ") + panelKey_,
                          what));
    }

    // The call's work; returns why it ended.
    QString Serve() {
        const auto told = Identify(link_);
        if (!told)
            return QStringLiteral("no identity (%1)").arg(LinkProblem());
        const book::PanelIdentity who = WellFormed(*told);
        // With both IMEI and MAC cleared, only an object number could be left, and that never
        // tells a panel apart.
        if (who.imei.isEmpty() && who.mac.isEmpty())
            return QStringLiteral("refused: the caller tells neither a valid IMEI nor MAC");
        panelKey_ = who.Key();
        host_.setPrefix(QStringLiteral("session %1 (%2) %3").arg(number_).arg(peer_, panelKey_));
        QString error;
        // Each session opens its own book connection.
        if (!ReopenBook(&error))
            return QStringLiteral("site book unusable: ") + error;
        book::JobQueue queue(*book_);
        auto row = book_->FindPanel(panelKey_);
        if (!row) {
            if (!shared_.config.enrol)
                return QStringLiteral("refused: a panel the book does not know");
            // An unknown panel is enrolled only when the configuration allows it. The row is then
            // looked up again, because enrolment records activity rather than returning the row.
            if (!Enrol(queue, who))
                return QStringLiteral("enrolment failed: ") + queue.lastError() +
                       book_->lastError();
            row = book_->FindPanel(panelKey_);
            if (!row)
                return QStringLiteral("enrolment failed: ") + book_->lastError();
        }
        panelId_ = row->id;
        if (!TakePanel(queue))
            return QStringLiteral("the panel is being served by another session");
        // The panel id stays in the shared held list while this session keeps the lease, and is
        // dropped after the release.
        shared_.held.Hold(shared_.held.panels, panelId_);
        const QString end = ServeJobs(who);
        // Without a book (it went away) the lease is simply no longer renewed and runs out.
        if (book_)
            book::JobQueue(*book_).ReleasePanel(panelId_, shared_.processId, number_);
        shared_.held.Drop(shared_.held.panels, panelId_);
        return end;
    }

    bool Enrol(book::JobQueue& queue, const book::PanelIdentity& who) {
        if (!book_->RecordActivity(who, book::Operation::Service, book::Outcome::Done,
                                   QStringLiteral("enrolled by quorin-server")))
            return false;
        const auto row = book_->FindPanel(panelKey_);
        if (!row)
            return false;
        // The enrolment password is sealed with the server's public key before being stored. An
        // empty sealed result counts as failure.
        const QByteArray sealed =
            SealSecret(shared_.key.publicKey(), shared_.config.enrolPassword.toStdString());
        if (sealed.isEmpty() || !queue.SetSealedPassword(row->id, sealed))
            return false;
        book::JobRequest first;
        first.panelId = row->id;
        first.kind = book::JobKind::Read;
        first.queuedBy = QStringLiteral("quorin-server (enrolment)");
        // The enrolment is logged even when queuing the first read fails; the return value tells
        // the caller.
        const bool queued = queue.Add(first).has_value();
        Log(QStringLiteral("enrolled; first job a full read"));
        return queued;
    }

    // Waits, up to one lease, for a session of a stopped or crashed process to let go.
    bool TakePanel(book::JobQueue& queue) {
        const int lease = static_cast<int>(shared_.config.lease.count());
        // With a 60 s lease, the session keeps trying for 61 s after its first attempt.
        const auto giveUp = std::chrono::steady_clock::now() + shared_.config.lease + kLeasePoll;
        while (true) {
            switch (queue.TakePanel(panelId_, shared_.processId, number_, lease)) {
                case book::PanelLease::Taken:
                    return true;
                case book::PanelLease::Failed:
                    Log(queue.lastError());
                    return false;
                case book::PanelLease::HeldElsewhere:
                    break;
            }
            // The session also gives up when the server is stopping or the panel has hung up,
            // rather than waiting out the lease.
            if (std::chrono::steady_clock::now() > giveUp || shared_.stopping ||
                !link_.exchange().transport()->isReady())
                return false;
            std::this_thread::sleep_for(kLeasePoll);
        }
    }

    // A connection of the session's own; opened again after the database went away (a
    // restart), so the attempt's end can still be recorded.
    bool ReopenBook(QString* error) {
        // The old connection is reset first, so a failed open leaves book_ null rather than stale.
        book_.reset();
        book_ = book::SiteBook::Open(shared_.book, error);
        if (book_)
            book::JobQueue(*book_).BoundWaits(kStatementLimitMs, kLockLimitMs);
        return book_ != nullptr;
    }

    // Records the attempt's end, on a fresh connection when the first try fails.
    bool FinishJob(const book::JobRow& job, const JobEnd& end, const QString& outcome) {
        // The retry delay is derived from the attempts so far and the configured retryAfter.
        const int retry =
            book::RetryDelayMs(job.attempts, static_cast<int>(shared_.config.retryAfter.count()));
        // There are two tries, the second on a reopened connection, so a database restart between
        // claim and finish does not lose the attempt's end.
        for (int tries = 0; tries < 2; ++tries) {
            QString error;
            if (tries > 0 && !ReopenBook(&error)) {
                Log(error);
                return false;
            }
            book::JobQueue queue(*book_);
            if (queue.Finish(job.id, shared_.processId, end.done, outcome, end.detail, retry))
                return true;
            Log(queue.lastError());
        }
        return false;
    }

    QString ServeJobs(const book::PanelIdentity& who) {
        book::JobQueue queue(*book_);
        // The panel's own password, sealed in the book; a panel that has none kept is tried with
        // the default one, as a new panel leaves the factory.
        std::string password = shared_.config.enrolPassword.toStdString();
        // A sealed password that this server's key cannot open ends the session. It never falls
        // back to the default password.
        if (const auto sealed = queue.SealedPassword(panelId_)) {
            const auto opened = shared_.key.Open(*sealed);
            if (!opened)
                return QStringLiteral("the panel's password is sealed to another server key");
            password = *opened;
        }
        link_.setInstallerPassword(std::move(password));
        CommandExchange& ex = link_.exchange();
        if (ex.BeginOperation(1) != OperationStatus::Done)
            return QStringLiteral("the panel hung up");
        const LoginOutcome login = LoginToDevice(link_, LoginMode::Panel);
        ex.EndOperation();
        if (login.result != LoginResult::Accepted)
            return QStringLiteral("login refused (%1)").arg(LinkProblem());
        // The call-in is noted only after the panel accepted the login.
        queue.NoteCallIn(panelId_);
        book::PanelIdentity panel = who;
        panel.deviceCode = QString::fromStdString(link_.deviceCode());
        const int lease = static_cast<int>(shared_.config.lease.count());
        int served = 0;
        while (!shared_.stopping) {
            // Each claim is made on a new queue over the connection book_ holds now, which
            // FinishJob may have reopened.
            const auto job =
                book::JobQueue(*book_).Claim(panelId_, shared_.processId, lease, InWindowNow);
            if (!job)
                break;  // nothing due, or the book failed: the session ends either way
            shared_.held.Hold(shared_.held.jobs, job->id);
            Log(QStringLiteral("job #%1 %2 started (attempt %3 of %4)")
                    .arg(job->id)
                    .arg(book::JobKindName(job->kind))
                    .arg(job->attempts)
                    .arg(job->maxAttempts));
            const JobEnd end = RunClaimed(*job, panel);
            // Only a job stopped while the server stops is handed back unrecorded. A job that
            // stopped for any other reason is finished as failed.
            if (end.stopped && shared_.stopNow) {
                book::JobQueue(*book_).HandBack(job->id, shared_.processId);
                shared_.held.Drop(shared_.held.jobs, job->id);
                Log(QStringLiteral("job #%1 handed back: the server stops").arg(job->id));
                return QStringLiteral("the server stops");
            }
            const QString outcome = end.done ? QStringLiteral("done") : QStringLiteral("failed");
            // The end is recorded before the job leaves the held list.
            const bool recorded = FinishJob(*job, end, outcome);
            shared_.held.Drop(shared_.held.jobs, job->id);
            Log(QStringLiteral("job #%1 %2 %3: %4")
                    .arg(job->id)
                    .arg(book::JobKindName(job->kind), outcome, end.detail));
            if (!recorded)
                return QStringLiteral("the book cannot record the job's end; its lease runs out");
            ++served;
            // Once a job has been recorded, a panel that restarts or left ends the session.
            if (end.callEnds)
                return QStringLiteral("%1 jobs; the panel restarts or left").arg(served);
        }
        return QStringLiteral("%1 jobs").arg(served);
    }

    // A configuration to write comes sealed to the server's key (it holds passwords and codes).
    JobEnd RunClaimed(book::JobRow job, const book::PanelIdentity& panel) {
        // Only Write jobs carry a sealed payload; every other kind is passed on as it is.
        if (job.kind == book::JobKind::Write) {
            auto opened = shared_.key.Open(job.payload);
            if (!opened) {
                JobEnd refused;
                refused.detail =
                    QStringLiteral("the configuration is sealed to another server key");
                return refused;
            }
            // The job was taken by value, so the opened configuration replaces only this local
            // copy's payload.
            job.payload = QByteArray::fromStdString(*opened);
        }
        return RunJob(link_, host_, *book_, panel, job);
    }

    // Why the link failed: the connection's own reason (cut off, hung up) first, since the
    // exchange then only says that no answer came.
    QString LinkProblem() {
        const QString cut = link_.exchange().transport()->errorText();
        if (!cut.isEmpty())
            return cut;
        return host_.lastProblem().isEmpty() ? QStringLiteral("no answer") : host_.lastProblem();
    }

    qintptr fd_;
    qint64 number_;
    QString peer_;
    ServerShared& shared_;
    QTcpSocket socket_;
    SessionHost host_;
    LinkSession link_;
    // This session's own connection, null while ReopenBook's open has failed.
    std::unique_ptr<book::SiteBook> book_;
    QString panelKey_;
    // Zero until the panel's book row is found.
    qint64 panelId_ = 0;
};

}  // namespace

// Runs the whole session on the calling thread and returns when the call has ended.
void RunCallSession(qintptr socketDescriptor, qint64 sessionNumber, const QString& peer,
                    ServerShared& shared) {
    Session session(socketDescriptor, sessionNumber, peer, shared);
    session.Run();
}

}  // namespace quorin::server
