#include "FleetServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QThread>

#include "server/SealedBox.h"
#include "server/ServerLog.h"
#include "server/SystemdNotify.h"

namespace quorin::server {

namespace {

// A live process's heartbeat is never older than this many leases.
constexpr int kLiveLeases = 2;

// The caller is refused at once: a reset, not a connection left to time out.
void Refuse(qintptr fd) {
    const linger abortive{1, 0};
    ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(static_cast<int>(fd));
}

QString PeerOf(qintptr fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return {};
    QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
    // An IPv4 caller on a dual-stack socket is counted by its IPv4 address.
    bool v4 = false;
    const quint32 ip4 = peer.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : peer.toString();
}

}  // namespace

FleetServer::FleetServer(const ServerConfig& config, const ServerKey& key,
                         book::BookLocation book)
    : config_(config), shared_{config, key, std::move(book), 0, {}, {}, {}} {
    heartbeat_.setInterval(config.heartbeat);
    connect(&heartbeat_, &QTimer::timeout, this, &FleetServer::Heartbeat);
    grace_.setSingleShot(true);
    connect(&grace_, &QTimer::timeout, this, [this] {
        if (!sessions_.empty())
            LogEvent(QStringLiteral("stop grace over: stopping %1 sessions' jobs; they are "
                                    "handed back")
                         .arg(sessions_.size()));
        shared_.stopNow = true;
    });
}

FleetServer::~FleetServer() {
    shared_.stopNow = true;
    for (auto& [thread, address] : sessions_) {
        thread->wait();
        delete thread;
    }
}

bool FleetServer::OpenBook(QString* error) {
    book_ = book::SiteBook::Open(shared_.book, error);
    return book_ != nullptr;
}

bool FleetServer::Start(QString* error) {
    if (!OpenBook(error))
        return false;
    book::JobQueue queue(*book_);
    if (book_->dialect() == book::Dialect::SQLite) {
        // SQLite has no row locks to share the queue with: one process only.
        const auto now = queue.NowMs();
        const auto processes = queue.Processes();
        if (now && processes) {
            for (const book::ProcessRow& p : *processes) {
                if (!p.stopped && p.heartbeatMs > *now - kLiveLeases * config_.lease.count()) {
                    *error = QStringLiteral("an SQLite site book serves one process only, and "
                                            "process %1 on %2 (pid %3) is serving it; use "
                                            "PostgreSQL for more")
                                 .arg(p.id)
                                 .arg(p.host)
                                 .arg(p.pid);
                    return false;
                }
            }
        }
        LogEvent(QStringLiteral("site book is SQLite: this process must be its only server; "
                                "use PostgreSQL to run more"));
    }
    if (!queue.PublishServerKey(shared_.key.publicKey())) {
        *error = queue.lastError();
        return false;
    }
    const auto id = queue.RegisterProcess(QHostInfo::localHostName(), QCoreApplication::applicationPid());
    if (!id) {
        *error = queue.lastError();
        return false;
    }
    shared_.processId = *id;
    if (!listen(config_.listenAddress, config_.listenPort)) {
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(config_.listenAddress.toString())
                     .arg(config_.listenPort)
                     .arg(errorString());
        queue.RetireProcess(*id);
        return false;
    }
    heartbeat_.start();
    LogEvent(QStringLiteral("listening on %1:%2 as process %3, book %4%5; at most %6 sessions, "
                            "%7 per address")
                 .arg(config_.listenAddress.toString())
                 .arg(serverPort())
                 .arg(*id)
                 .arg(shared_.book.Describe(),
                      config_.enrol ? QStringLiteral(", enrolling new panels") : QString())
                 .arg(config_.maxSessions)
                 .arg(config_.maxPerAddress));
    NotifySystemd(QStringLiteral("READY=1\nSTATUS=listening on port %1").arg(serverPort()));
    return true;
}

void FleetServer::incomingConnection(qintptr fd) {
    const QString peer = PeerOf(fd);
    const auto refuse = [&](const QString& why) {
        Refuse(fd);
        LogEvent(QStringLiteral("refused %1: %2").arg(peer, why));
    };
    if (stopping_)
        return refuse(QStringLiteral("the server stops"));
    if (static_cast<int>(sessions_.size()) >= config_.maxSessions)
        return refuse(QStringLiteral("%1 sessions already (--max-sessions)").arg(sessions_.size()));
    int& fromPeer = perAddress_[peer];
    if (fromPeer >= config_.maxPerAddress)
        return refuse(QStringLiteral("%1 sessions from this address already (--max-per-address)")
                          .arg(fromPeer));
    ++fromPeer;
    const qint64 number = nextSession_++;
    ++shared_.sessions;
    QThread* thread = QThread::create(
        [this, fd, number, peer] { RunCallSession(fd, number, peer, shared_); });
    thread->setObjectName(QStringLiteral("session %1").arg(number));
    sessions_.emplace(thread, peer);
    connect(thread, &QThread::finished, this,
            [this, thread, peer] { SessionEnded(thread, peer); }, Qt::QueuedConnection);
    thread->start();
}

void FleetServer::SessionEnded(QThread* thread, const QString& address) {
    thread->wait();
    sessions_.erase(thread);
    delete thread;
    --shared_.sessions;
    if (--perAddress_[address] <= 0)
        perAddress_.erase(address);
    if (stopping_ && sessions_.empty())
        FinishStop();
}

void FleetServer::Heartbeat() {
    if (!book_) {
        QString error;
        if (!OpenBook(&error)) {
            LogEvent(QStringLiteral("heartbeat: ") + error);
            return;
        }
    }
    book::JobQueue queue(*book_);
    if (!queue.Heartbeat(shared_.processId, shared_.sessions.load(),
                         static_cast<int>(config_.lease.count()))) {
        // A connection the database dropped (a restart) is opened afresh next time.
        LogEvent(QStringLiteral("heartbeat: ") + queue.lastError());
        book_.reset();
    }
}

void FleetServer::Stop() {
    if (stopping_)
        return;
    stopping_ = true;
    shared_.stopping = true;
    close();
    NotifySystemd(QStringLiteral("STOPPING=1"));
    LogEvent(QStringLiteral("stopping: %1 sessions finish the job under way (%2 s at most)")
                 .arg(sessions_.size())
                 .arg(config_.stopGrace.count() / 1000.0));
    if (sessions_.empty()) {
        FinishStop();
        return;
    }
    grace_.start(config_.stopGrace);
}

void FleetServer::FinishStop() {
    heartbeat_.stop();
    grace_.stop();
    QString error;
    if (book_ || OpenBook(&error)) {
        book::JobQueue queue(*book_);
        if (!queue.RetireProcess(shared_.processId))
            LogEvent(queue.lastError());
    }
    LogEvent(QStringLiteral("stopped"));
    QCoreApplication::quit();
}

}  // namespace quorin::server
