/*
 * Starts and runs the server process on the main thread. Start opens the site book, refuses to
 * start on an SQLite book another live process still serves, publishes the server key, registers
 * the process and listens, either alone on the port or on a socket other processes may bind too.
 * Each accepted connection is checked against the caps and gets a QThread running RunCallSession;
 * the thread's finished signal is queued back to the main thread, where SessionEnded frees the
 * thread and its per-address count. A timer heartbeats the process row with the jobs and panels
 * the sessions hold. Stop closes the listener and raises the shared stopping flag, a single-shot
 * grace timer later raises stopNow, and FinishStop retires the process and quits the event loop
 * once the last session has ended.
 */
#include "FleetServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
// The longest a heartbeat statement may take.
constexpr int kHeartbeatLimitMs = 3000;

// The caller is refused at once: a reset, not a connection left to time out.
void Refuse(qintptr fd) {
    // An enabled linger with a zero timeout makes close send a reset and discard unsent data,
    // instead of the normal close handshake.
    const linger abortive{1, 0};
    ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(static_cast<int>(fd));
}

// Returns the caller's address as text, or an empty string when getpeername fails; that text keys
// perAddress_, so every descriptor whose peer cannot be read shares the empty key.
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

// A listening socket that other processes may bind as well; -1 with errno on failure.
int SharedListeningSocket(const QHostAddress& address, quint16 port) {
    sockaddr_storage storage{};
    socklen_t size = 0;
    int family = AF_INET;
    // Any is bound as the IPv6 wildcard so that, with V6ONLY turned off below, one socket takes
    // callers of both families; a specific IPv4 address takes the else branch.
    if (address.protocol() == QAbstractSocket::IPv6Protocol || address == QHostAddress::Any) {
        family = AF_INET6;
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR ip = address == QHostAddress::Any
                                  ? QHostAddress(QHostAddress::AnyIPv6).toIPv6Address()
                                  : address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, &ip, sizeof ip);
        size = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        size = sizeof(sockaddr_in);
    }
    // SOCK_CLOEXEC keeps the listening descriptor out of any program the process executes.
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    const int off = 0;
    if (family == AF_INET6 && address == QHostAddress::Any)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);  // IPv4 callers too
    // SO_REUSEPORT lets several processes bind the same address and port, with the kernel
    // spreading new connections among them; any failing step closes the socket and returns -1.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&storage), size) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        // close may overwrite errno, and Listen reads errno through strerror after this returns.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

}  // namespace

// Without reusePort, QTcpServer opens the socket itself; with it, the socket is built here and
// handed over through setSocketDescriptor, after which QTcpServer accepts on it as usual.
bool FleetServer::Listen(QString* error) {
    if (!config_.reusePort) {
        if (listen(config_.listenAddress, config_.listenPort))
            return true;
        *error = errorString();
        return false;
    }
    const int fd = SharedListeningSocket(config_.listenAddress, config_.listenPort);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A descriptor QTcpServer did not adopt has no other owner, so it is closed here.
    if (!setSocketDescriptor(fd)) {
        ::close(fd);
        *error = errorString();
        return false;
    }
    return true;
}

FleetServer::FleetServer(const ServerConfig& config, const ServerKey& key, book::BookLocation book)
    : config_(config), shared_{config, key, std::move(book), 0, {}, {}, {}, {}} {
    heartbeat_.setInterval(config.heartbeat);
    connect(&heartbeat_, &QTimer::timeout, this, &FleetServer::Heartbeat);
    grace_.setSingleShot(true);
    // Raising stopNow tells the sessions to stop the operation under way; their ends still arrive
    // through SessionEnded, which completes the stop.
    connect(&grace_, &QTimer::timeout, this, [this] {
        if (!sessions_.empty())
            LogEvent(QStringLiteral("stop grace over: stopping %1 sessions' jobs; they are "
                                    "handed back")
                         .arg(sessions_.size()));
        shared_.stopNow = true;
    });
}

// stopNow is raised first so running sessions stop their operations; each thread is then waited
// for, since Qt does not allow destroying a QThread that is still running.
FleetServer::~FleetServer() {
    shared_.stopNow = true;
    for (auto& [thread, address] : sessions_) {
        thread->wait();
        delete thread;
    }
}

bool FleetServer::OpenBook(QString* error) {
    book_ = book::SiteBook::Open(shared_.book, error);
    // The heartbeat runs on the listener's thread: a stuck database must not hold it long.
    if (book_)
        book::JobQueue(*book_).BoundWaits(kHeartbeatLimitMs, kHeartbeatLimitMs);
    return book_ != nullptr;
}

// The order matters: the book is needed for the SQLite check and the registration, the id is
// needed before listening, and a failed listen retires the freshly registered row so it does not
// look like a live process.
bool FleetServer::Start(QString* error) {
    if (!OpenBook(error))
        return false;
    book::JobQueue queue(*book_);
    if (book_->dialect() == book::Dialect::SQLite) {
        // SQLite has no row locks to share the queue with: one process only.
        const auto now = queue.NowMs();
        const auto processes = queue.Processes();
        // When either query fails the single-process check is skipped and start goes on.
        if (now && processes) {
            for (const book::ProcessRow& p : *processes) {
                // With a lease of 30000 (milliseconds, as heartbeatMs is) and kLiveLeases 2, a
                // process not stopped whose last heartbeat is under 60 s old blocks this start;
                // one last heard 61 s ago does not.
                if (!p.stopped && p.heartbeatMs > *now - kLiveLeases * config_.lease.count()) {
                    *error = QStringLiteral(
                                 "an SQLite site book serves one process only, and "
                                 "process %1 on %2 (pid %3) is serving it; use "
                                 "PostgreSQL for more")
                                 .arg(p.id)
                                 .arg(p.host)
                                 .arg(p.pid);
                    return false;
                }
            }
        }
        LogEvent(
            QStringLiteral("site book is SQLite: this process must be its only server; "
                           "use PostgreSQL to run more"));
    }
    if (!queue.PublishServerKey(shared_.key.publicKey())) {
        *error = queue.lastError();
        return false;
    }
    const auto id =
        queue.RegisterProcess(QHostInfo::localHostName(), QCoreApplication::applicationPid());
    if (!id) {
        *error = queue.lastError();
        return false;
    }
    shared_.processId = *id;
    QString why;
    if (!Listen(&why)) {
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(config_.listenAddress.toString())
                     .arg(config_.listenPort)
                     .arg(why);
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
    // systemd hears READY only after the socket listens, so a unit that depends on this one starts
    // once callers can connect.
    NotifySystemd(QStringLiteral("READY=1\nSTATUS=listening on port %1").arg(serverPort()));
    return true;
}

// Checks run in order: stopping, the total cap, then the per-address cap. With maxPerAddress 2, a
// third caller from the same address is reset while its first two sessions still run.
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
    // operator[] creates a zero entry for a new address; the count rises only for an admitted
    // caller and SessionEnded erases the entry when it falls back to zero.
    int& fromPeer = perAddress_[peer];
    if (fromPeer >= config_.maxPerAddress)
        return refuse(QStringLiteral("%1 sessions from this address already (--max-per-address)")
                          .arg(fromPeer));
    ++fromPeer;
    const qint64 number = nextSession_++;
    // Counted before the thread starts, so a heartbeat in between already reports the new session.
    ++shared_.sessions;
    QThread* thread =
        QThread::create([this, fd, number, peer] { RunCallSession(fd, number, peer, shared_); });
    thread->setObjectName(QStringLiteral("session %1").arg(number));
    sessions_.emplace(thread, peer);
    // finished is emitted on the session's thread; the queued connection runs SessionEnded on the
    // main thread, the only thread that touches sessions_ and perAddress_.
    connect(
        thread, &QThread::finished, this, [this, thread, peer] { SessionEnded(thread, peer); },
        Qt::QueuedConnection);
    thread->start();
}

void FleetServer::SessionEnded(QThread* thread, const QString& address) {
    // finished is emitted before the thread has fully returned; wait makes the delete below safe
    // to do.
    thread->wait();
    sessions_.erase(thread);
    delete thread;
    --shared_.sessions;
    if (--perAddress_[address] <= 0)
        perAddress_.erase(address);
    if (stopping_ && sessions_.empty())
        FinishStop();
}

// Reopens a book lost in an earlier tick, then reports the session count and the jobs and panels
// held now; the leases of those alone are renewed.
void FleetServer::Heartbeat() {
    if (!book_) {
        QString error;
        if (!OpenBook(&error)) {
            LogEvent(QStringLiteral("heartbeat: ") + error);
            return;
        }
    }
    book::JobQueue queue(*book_);
    const auto [jobs, panels] = shared_.held.Now();
    if (!queue.Heartbeat(shared_.processId, shared_.sessions.load(),
                         static_cast<int>(config_.lease.count()), jobs, panels)) {
        // A connection the database dropped (a restart) is opened afresh next time.
        LogEvent(QStringLiteral("heartbeat: ") + queue.lastError());
        book_.reset();
    }
}

// A second call does nothing. close stops new calls to incomingConnection; the shared flag tells
// sessions to claim no further job; with no session running the stop completes at once.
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
    // Both timers are stopped first so no heartbeat renews the row after it is retired.
    heartbeat_.stop();
    grace_.stop();
    QString error;
    // A book lost earlier is reopened for the retirement; if that too fails the row is left and
    // the process still quits.
    if (book_ || OpenBook(&error)) {
        book::JobQueue queue(*book_);
        if (!queue.RetireProcess(shared_.processId))
            LogEvent(queue.lastError());
    }
    LogEvent(QStringLiteral("stopped"));
    QCoreApplication::quit();
}

}  // namespace quorin::server
