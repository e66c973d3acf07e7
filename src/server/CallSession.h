#pragma once
// One panel's call-in, from the accepted connection to its end, on the session's own thread.
//
// Why a thread per session: every operation (read, write, journal, clock, firmware) is
// straight-line blocking code whose state lives in its objects (exchange, ledger, transport,
// host). A thread per session runs them exactly as the window and the CLI do, unchanged and
// with every bound they already have. A few hundred panels cost a few hundred mostly sleeping
// threads (a 8 MiB stack each is address space, not memory); an event loop or coroutines would
// pay off only for thousands of panels at once, and would mean rewriting every operation.
//
// The call: the panel's identity (IMEI, MAC, object number) is read first from its header
// blocks, which a panel answers without a login, as the window's service reads do; the panel is
// then found in the book, and the login uses that panel's own password. A panel the book does
// not know is refused, or enrolled when enrolment is on. The session takes the panel's lease,
// runs its due jobs in queued order and ends remote programming (0x3C).

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include <QString>

#include "book/BookLocation.h"
#include "server/ServerConfig.h"

namespace quorin::server {

class ServerKey;

// The jobs and panels the process's sessions hold now: the heartbeat renews their leases and no
// others, so a job whose end a session could not record (the database was away) comes back when
// its lease runs out, even though the process lives on.
class Holdings {
public:
    void Hold(std::set<qint64>& into, qint64 id) {
        const std::lock_guard lock(mutex_);
        into.insert(id);
    }
    void Drop(std::set<qint64>& from, qint64 id) {
        const std::lock_guard lock(mutex_);
        from.erase(id);
    }
    std::pair<std::vector<qint64>, std::vector<qint64>> Now() {
        const std::lock_guard lock(mutex_);
        return {{jobs.begin(), jobs.end()}, {panels.begin(), panels.end()}};
    }
    std::set<qint64> jobs;
    std::set<qint64> panels;

private:
    std::mutex mutex_;
};

// What every session of the process shares; read-only but for the atomics and the holdings.
struct ServerShared {
    const ServerConfig& config;
    const ServerKey& key;
    book::BookLocation book;
    qint64 processId = 0;
    // SIGTERM: claim no further job. After the grace: stop the operation under way.
    std::atomic<bool> stopping{false};
    std::atomic<bool> stopNow{false};
    std::atomic<int> sessions{0};
    Holdings held;
};

// Serves the connection whose socket descriptor was accepted; closes it before returning.
void RunCallSession(qintptr socketDescriptor, qint64 sessionNumber, const QString& peer,
                    ServerShared& shared);

}  // namespace quorin::server
