#pragma once
// The server process: listens for panels, admits a caller only within the caps (sessions in
// all, sessions per remote address) and refuses one over a cap at once, gives every admitted
// connection its own session thread (CallSession), keeps the process's row and leases alive with
// a heartbeat, and stops cleanly: no new caller, no further job, the job under way finished
// within the grace or stopped and handed back, every panel told that remote programming ends.
// Lives on the main thread, whose event loop runs the listener, the heartbeat and the stop.

#include <map>
#include <memory>

#include <QObject>
#include <QTcpServer>
#include <QTimer>

#include "book/JobQueue.h"
#include "book/SiteBook.h"
#include "server/CallSession.h"
#include "server/ServerConfig.h"

class QThread;

namespace quorin::server {

class FleetServer final : public QTcpServer {
    Q_OBJECT
public:
    FleetServer(const ServerConfig& config, const ServerKey& key, book::BookLocation book);
    ~FleetServer() override;

    // Opens the book, registers the process and listens; false with the reason.
    bool Start(QString* error);
    // Begins the clean stop; the event loop ends once every session has.
    void Stop();

    quint16 port() const { return serverPort(); }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    // Listens as configured (alone on the port, or sharing it); false with the reason.
    bool Listen(QString* error);
    void Heartbeat();
    void SessionEnded(QThread* thread, const QString& address);
    void FinishStop();
    bool OpenBook(QString* error);

    const ServerConfig& config_;
    ServerShared shared_;
    std::unique_ptr<book::SiteBook> book_;  // the main thread's own connection
    QTimer heartbeat_;
    QTimer grace_;
    std::map<QString, int> perAddress_;
    std::map<QThread*, QString> sessions_;
    qint64 nextSession_ = 1;
    bool stopping_ = false;
};

}  // namespace quorin::server
