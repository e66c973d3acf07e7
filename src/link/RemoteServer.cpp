#include "RemoteServer.h"

#include <algorithm>

#include <QLoggingCategory>

#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/TcpAcknowledge.h"
#include "link/TcpKeepAlive.h"

namespace quorin {

Q_LOGGING_CATEGORY(lcServer, "quorin.link.server")

bool TcpPeerTransport::isReady() const {
    return server_.hasPanel();
}

void TcpPeerTransport::discardInput() {
    RemoteServer::Reading reading(server_);
    server_.discardInput();
}

bool TcpPeerTransport::write(std::string_view text) {
    RemoteServer::Reading reading(server_);
    QTcpSocket* socket = server_.panel_;
    if (socket == nullptr || socket->state() != QAbstractSocket::ConnectedState)
        return false;
    const auto size = static_cast<qint64>(text.size());
    if (socket->write(text.data(), size) != size)
        return false;
    socket->flush();
    return true;
}

bool TcpPeerTransport::readSome(std::string& out, std::chrono::milliseconds timeout) {
    RemoteServer::Reading reading(server_);
    server_.collect();
    if (server_.received_.empty()) {
        QTcpSocket* socket = server_.panel_;
        if (socket == nullptr)
            return false;
        server_.rearmAcknowledgement();
        // Even a zero wait pulls in what the system already holds: during an operation no event
        // loop runs on the link thread to do it.
        if (!socket->waitForReadyRead(static_cast<int>(timeout.count()))) {
            if (socket->state() != QAbstractSocket::ConnectedState)
                server_.panelLeft();
            return false;
        }
        server_.collect();
        if (server_.received_.empty())
            return false;
    }
    out += server_.received_;
    server_.received_.clear();
    return true;
}

std::uint64_t TcpPeerTransport::connection() const {
    return server_.connection_;
}

void TcpPeerTransport::drop() {
    if (QTcpSocket* socket = server_.panel_) {
        qCInfo(lcServer)
            << "the panel has gone silent; disconnected so that its next call is served";
        socket->abort();
        server_.panelLeft();
    }
}

RemoteServer::RemoteServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &RemoteServer::acceptPanel);
    graceTimer_.setSingleShot(true);
    connect(&graceTimer_, &QTimer::timeout, this, &RemoteServer::openToNextCaller);
}

RemoteServer::~RemoteServer() {
    stop();
}

bool RemoteServer::start(const QString& addressText, const QString& portText, Language lang,
                         QString* error) {
    bool ok = false;
    const uint port = portText.trimmed().toUInt(&ok, 10);
    if (!ok || port == 0 || port > 65535) {
        if (error)
            *error = LinkMessage(LinkText::BadServerPort, lang) + portText;
        return false;
    }
    QHostAddress address;
    if (!address.setAddress(addressText.trimmed())) {
        if (error)
            *error = LinkMessage(LinkText::BadServerAddress, lang) + addressText;
        return false;
    }
    return start(address, static_cast<quint16>(port), lang, error);
}

bool RemoteServer::start(const QHostAddress& address, quint16 port, Language lang, QString* error) {
    stop();
    address_ = address;
    port_ = port;
    lang_ = lang;
    if (!listen()) {
        if (error)
            *error = LinkMessage(LinkText::ServerBindFailed, lang) + server_.errorString();
        return false;
    }
    // Port 0 asks the system for a free port (tests); report the one we got.
    port_ = server_.serverPort();
    running_ = true;
    peakHeld_ = 0;
    floodsCut_ = 0;
    return true;
}

bool RemoteServer::listen() {
    return server_.listen(address_, port_);
}

void RemoteServer::stop() {
    graceTimer_.stop();
    if (panel_) {
        QTcpSocket* socket = panel_;
        panel_ = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    received_.clear();
    server_.close();
    running_ = false;
    peerCount_ = 0;
    QMutexLocker lock(&statusMutex_);
    panelAddress_.clear();
}

bool RemoteServer::hasPanel() const {
    return panel_ && panel_->state() == QAbstractSocket::ConnectedState;
}

QString RemoteServer::panelAddress() const {
    QMutexLocker lock(&statusMutex_);
    return panelAddress_;
}

bool RemoteServer::waitForPanel(std::chrono::milliseconds timeout) {
    if (hasPanel())
        return true;
    if (!server_.isListening())
        return false;
    server_.waitForNewConnection(static_cast<int>(timeout.count()));
    acceptPanel();
    return hasPanel();
}

qintptr RemoteServer::panelSocketDescriptor() const {
    return panel_ ? panel_->socketDescriptor() : -1;
}

void RemoteServer::openToNextCaller() {
    if (!panel_ || panelSpoke_ || server_.isListening())
        return;
    if (reading_ > 0) {
        graceTimer_.start(silentPeerGrace_);  // an exchange is under way: not now
        return;
    }
    qCInfo(lcServer) << "the caller has said nothing; listening for the next one";
    if (!listen())
        qCWarning(lcServer) << "cannot listen again:" << server_.errorString();
}

void RemoteServer::noteSpoken(const QByteArray& data) {
    if (panelSpoke_)
        return;
    spokenScan_.append(data.constData(), static_cast<std::size_t>(data.size()));
    constexpr std::size_t kLongestFrame = 512;
    while (auto frame = TakeFrame(spokenScan_, kLongestFrame)) {
        if (AnswerChecksumOk(*frame)) {
            panelSpoke_ = true;
            spokenScan_.clear();
            graceTimer_.stop();
            // A panel after all: one at a time again.
            server_.close();
            return;
        }
    }
}

void RemoteServer::acceptPanel() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (panel_ && (panelSpoke_ || reading_ > 0)) {
            // Only one panel at a time; a caller that slipped in before the listener closed.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (panel_) {
            // The listener is open again only for a caller that never said a word: the new
            // caller takes its place.
            qCInfo(lcServer) << "a silent caller gives way to" << socket->peerAddress().toString();
            QTcpSocket* silent = panel_;
            panel_ = nullptr;
            silent->disconnect(this);
            silent->abort();
            silent->deleteLater();
        }
        panel_ = socket;
        ++connection_;
        panelSpoke_ = false;
        spokenScan_.clear();
        graceTimer_.start(silentPeerGrace_);
        received_.clear();
        idleBytes_ = 0;
        sinceRequest_ = 0;
        // Bounds what the socket itself pulls in from the system between two of our reads.
        socket->setReadBufferSize(static_cast<qint64>(kTcpReceiveLimit));
        // Frames are small and strictly question and answer: Nagle would only hold them back.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (acknowledgeAtOnce_)
            AcknowledgeEverySegment(socket->socketDescriptor());
        if (!SetKeepAlive(socket->socketDescriptor(), kPeerKeepAlive))
            qCWarning(lcServer) << "keepalive timers not set; a vanished panel is found late";
        if (!SetUserTimeout(socket->socketDescriptor(), kPeerUserTimeout))
            qCWarning(lcServer) << "unacknowledged data keeps a vanished panel's connection open";
        connect(socket, &QTcpSocket::readyRead, this, &RemoteServer::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &RemoteServer::panelLeft);
        // Closing the listener makes a second caller see "connection refused" at once.
        server_.close();
        peerCount_ = 1;
        const QString address = socket->peerAddress().toString();
        {
            QMutexLocker lock(&statusMutex_);
            panelAddress_ = address;
        }
        qCInfo(lcServer) << "panel connected from" << address;
        emit panelConnected(address);
    }
}

void RemoteServer::onReadyRead() {
    if (reading_ > 0)
        collect();
    else
        dropIdleInput();
}

void RemoteServer::notePeak(std::size_t held) {
    peakHeld_ = std::max(peakHeld_, held);
}

void RemoteServer::rearmAcknowledgement() {
    if (acknowledgeAtOnce_ && panel_)
        RearmQuickAck(panel_->socketDescriptor());
}

void RemoteServer::collect() {
    if (!panel_)
        return;
    const QByteArray data = panel_->readAll();
    noteSpoken(data);
    notePeak(received_.size() + static_cast<std::size_t>(data.size()));
    received_.append(data.constData(), static_cast<std::size_t>(data.size()));
    sinceRequest_ += static_cast<std::size_t>(data.size());
    if (sinceRequest_ > kTcpReceiveLimit)
        cutFloodingPeer("for one request", sinceRequest_);
}

void RemoteServer::dropIdleInput() {
    if (!panel_)
        return;
    const QByteArray data = panel_->readAll();
    noteSpoken(data);
    notePeak(static_cast<std::size_t>(data.size()));
    const auto now = std::chrono::steady_clock::now();
    if (now - idleWindowStart_ > kIdleFloodWindow) {
        idleWindowStart_ = now;
        idleBytes_ = 0;
    }
    idleBytes_ += static_cast<std::size_t>(data.size());
    if (idleBytes_ > kTcpReceiveLimit)
        cutFloodingPeer("while idle", idleBytes_);
}

void RemoteServer::discardInput() {
    received_.clear();
    // What arrived while no event loop ran still waits in the system's buffer; left there it
    // would be taken for the answer to the next request. It is pulled in and dropped, as the
    // serial port empties its driver's buffer; a peer that keeps it full is cut off by collect().
    sinceRequest_ = 0;
    while (panel_) {
        collect();
        received_.clear();
        QTcpSocket* socket = panel_;
        if (socket == nullptr || !socket->waitForReadyRead(0)) {
            if (socket != nullptr && socket->state() != QAbstractSocket::ConnectedState)
                panelLeft();
            break;
        }
    }
    sinceRequest_ = 0;
}

void RemoteServer::cutFloodingPeer(const char* when, std::size_t bytes) {
    qCWarning(lcServer) << "peer sent" << bytes << "bytes" << when << "- disconnected";
    received_.clear();
    idleBytes_ = 0;
    sinceRequest_ = 0;
    ++floodsCut_;
    if (QTcpSocket* socket = panel_) {
        socket->abort();
        // abort() may or may not report the disconnection itself; the server listens again
        // either way.
        panelLeft();
    }
}

void RemoteServer::panelLeft() {
    if (!panel_)
        return;
    QTcpSocket* socket = panel_;
    panel_ = nullptr;
    socket->disconnect(this);
    socket->deleteLater();
    graceTimer_.stop();
    received_.clear();
    peerCount_ = 0;
    {
        QMutexLocker lock(&statusMutex_);
        panelAddress_.clear();
    }
    qCInfo(lcServer) << "panel disconnected";
    if (running_ && !server_.isListening() && !listen()) {
        // Still running would wait for a panel that can never call.
        const QString error =
            LinkMessage(LinkText::ServerBindFailed, lang_) + server_.errorString();
        qCWarning(lcServer) << "cannot listen again:" << server_.errorString();
        running_ = false;
        emit panelDisconnected();
        emit listeningFailed(error);
        return;
    }
    emit panelDisconnected();
}

}  // namespace quorin
