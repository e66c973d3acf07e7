#pragma once
// The remote programming server: a panel sent an SMS connects here over GPRS, and every exchange
// goes over that connection instead of the serial port. One binding, one panel: while a panel is
// connected the listening socket is closed, so a second caller is refused at once.
//
// A caller that has said nothing (not one frame) since it connected may not be a panel at all (a
// port scanner), or may be the panel's own connection left half-open when its GPRS session
// dropped without a FIN. Held like that for kSilentPeerGrace while no exchange runs, it gives way:
// the server listens again, and the next caller takes its place. Keepalive probes with short
// timers end a vanished peer's connection as well (TcpKeepAlive).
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
#include <QTimer>

#include "common/Language.h"
#include "link/Transport.h"

namespace quorin {

// The most text of the peer held at any time. A panel's answers are a few hundred characters
// and every request starts with the input emptied, so a peer that sends this much between two
// requests, or this much within kIdleFloodWindow while no exchange is reading, is not a panel.
inline constexpr std::size_t kTcpReceiveLimit = 64 * 1024;
inline constexpr std::chrono::milliseconds kIdleFloodWindow{1000};
/// How long a caller that has sent no frame since it connected holds the server before the next
/// caller may take its place. A panel that has called in is asked its first question within
/// seconds of the installer seeing "Підключився"; a panel calling again after its GPRS session
/// dropped gets through on its first redial after this.
inline constexpr std::chrono::milliseconds kSilentPeerGrace{10000};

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
    std::uint64_t connection() const override;
    // Disconnects the panel; the server listens for its next call.
    void drop() override;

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

    // The most of a peer's text the server has held at once since it started (its own buffer
    // and the socket's), and how many peers it has cut off for flooding.
    std::size_t peakHeld() const { return peakHeld_; }
    int floodsCut() const { return floodsCut_; }

    // How long a silent caller holds the server before another may take its place (tests
    // shorten it).
    void setSilentPeerGrace(std::chrono::milliseconds grace) { silentPeerGrace_ = grace; }
    // Whether the connected peer has sent a whole frame since it connected.
    bool panelHasSpoken() const { return panelSpoke_; }
    // The connected peer's socket, for reading its options back; -1 without a peer.
    qintptr panelSocketDescriptor() const;

    // Whether the panel's data is acknowledged at once (the default); off only to measure what
    // the delayed acknowledgement costs.
    void setAcknowledgeAtOnce(bool atOnce) { acknowledgeAtOnce_ = atOnce; }
    bool acknowledgeAtOnce() const { return acknowledgeAtOnce_; }

signals:
    void panelConnected(const QString& address);
    void panelDisconnected();
    // After a panel left, the binding could not be listened on again (another program took the
    // port meanwhile): the server has stopped, error says why.
    void listeningFailed(const QString& error);

private:
    friend class TcpPeerTransport;
    // Counts the exchange reading through the transport: text that arrives while none does
    // is stale or unprompted and is dropped as it comes.
    struct Reading {
        explicit Reading(RemoteServer& s) : server(s) { ++server.reading_; }
        ~Reading() { --server.reading_; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        RemoteServer& server;
    };

    void acceptPanel();
    void onReadyRead();
    void collect();
    void dropIdleInput();
    void discardInput();
    void cutFloodingPeer(const char* when, std::size_t bytes);
    void notePeak(std::size_t held);
    void rearmAcknowledgement();
    void panelLeft();
    bool listen();
    // Notes whether the text the peer sent holds a whole frame: then it is a panel, and keeps
    // the server to itself.
    void noteSpoken(const QByteArray& data);
    // The silent caller's grace has passed: listen again, so the next caller may take its place.
    void openToNextCaller();

    QTcpServer server_;
    QPointer<QTcpSocket> panel_;
    std::uint64_t connection_ = 0;  // counts the peers accepted
    bool panelSpoke_ = false;
    std::string spokenScan_;  // the peer's text since its last frame end, while it has not spoken
    std::chrono::milliseconds silentPeerGrace_ = kSilentPeerGrace;
    QTimer graceTimer_;
    std::string received_;  // TcpReceiveBuffer
    int reading_ = 0;
    std::size_t sinceRequest_ = 0;  // taken in since the input was last emptied
    std::size_t idleBytes_ = 0;     // dropped within the current flood window
    std::chrono::steady_clock::time_point idleWindowStart_;
    std::size_t peakHeld_ = 0;
    int floodsCut_ = 0;
    bool acknowledgeAtOnce_ = true;
    TcpPeerTransport transport_{*this};
    QHostAddress address_;
    quint16 port_ = 0;
    Language lang_ = Language::Ukrainian;
    bool running_ = false;
    std::atomic<int> peerCount_{0};
    mutable QMutex statusMutex_;
    QString panelAddress_;
};

}  // namespace quorin
