#pragma once
// The remote programming server: a panel sent an SMS connects here over GPRS, and every exchange
// goes over that connection instead of the serial port. One binding, one panel: while a panel is
// connected the listening socket is closed, so a second caller is refused at once.
// Lives on the link thread; the status is readable from any thread.

#include <atomic>
#include <chrono>
#include <memory>

#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "common/Language.h"
#include "link/Transport.h"

namespace quorin {

// A peer that sends this much without a frame end is not a panel.
inline constexpr std::size_t kTcpReceiveLimit = 64 * 1024;

class RemoteServer;

// The connected panel as a transport (kind Tcp). With no panel every write fails and every read
// returns nothing, so exchanges fail fast.
class TcpPeerTransport final : public Transport {
public:
    explicit TcpPeerTransport(RemoteServer& server) : server_(server) {}
    LinkKind kind() const override { return LinkKind::Tcp; }
    bool isReady() const override;
    void discardInput() override;
    bool write(std::string_view text) override;
    bool readSome(std::string& out, std::chrono::milliseconds timeout) override;

private:
    RemoteServer& server_;
};

class RemoteServer : public QObject {
    Q_OBJECT
public:
    explicit RemoteServer(QObject* parent = nullptr);
    ~RemoteServer() override;

    // Listens on one binding. The port text must be a decimal number 1-65535 and the address an
    // IP address; otherwise, or when the port cannot be bound, it returns false with error set.
    bool start(const QString& addressText, const QString& portText, Language lang, QString* error);
    // The same with a parsed binding; port 0 lets the system choose (see listeningPort()).
    bool start(const QHostAddress& address, quint16 port, Language lang, QString* error);
    // Disconnects the panel, stops listening and resets the peer count.
    void stop();

    bool isRunning() const { return running_; }
    bool hasPanel() const;
    int peerCount() const { return peerCount_.load(); }
    QString panelAddress() const;
    quint16 listeningPort() const { return port_; }

    // Blocks (on the link thread) until a panel connects or the time-out passes.
    bool waitForPanel(std::chrono::milliseconds timeout);

    Transport& transport() { return transport_; }

signals:
    void panelConnected(const QString& address);
    void panelDisconnected();

private:
    friend class TcpPeerTransport;
    void acceptPanel();
    void collect();
    void panelLeft();
    bool listen();

    QTcpServer server_;
    QPointer<QTcpSocket> panel_;
    std::string received_;  // TcpReceiveBuffer
    TcpPeerTransport transport_{*this};
    QHostAddress address_;
    quint16 port_ = 0;
    bool running_ = false;
    std::atomic<int> peerCount_{0};
    mutable QMutex statusMutex_;
    QString panelAddress_;
};

}  // namespace quorin
