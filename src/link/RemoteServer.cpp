#include "RemoteServer.h"

#include <QLoggingCategory>

#include "link/LinkMessages.h"

namespace quorin {

Q_LOGGING_CATEGORY(lcServer, "quorin.link.server")

bool TcpPeerTransport::isReady() const {
    return server_.hasPanel();
}

void TcpPeerTransport::discardInput() {
    server_.collect();
    server_.received_.clear();
}

bool TcpPeerTransport::write(std::string_view text) {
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
    server_.collect();
    if (server_.received_.empty()) {
        QTcpSocket* socket = server_.panel_;
        if (socket == nullptr)
            return false;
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

RemoteServer::RemoteServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &RemoteServer::acceptPanel);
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
    if (!listen()) {
        if (error)
            *error = LinkMessage(LinkText::ServerBindFailed, lang) + server_.errorString();
        return false;
    }
    // Port 0 asks the system for a free port (tests); report the one we got.
    port_ = server_.serverPort();
    running_ = true;
    return true;
}

bool RemoteServer::listen() {
    return server_.listen(address_, port_);
}

void RemoteServer::stop() {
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

void RemoteServer::acceptPanel() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (panel_) {
            // Only one panel at a time; a caller that slipped in before the listener closed.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        panel_ = socket;
        received_.clear();
        // Frames are small and strictly question and answer: Nagle would only hold them back.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &RemoteServer::collect);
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

void RemoteServer::collect() {
    if (!panel_)
        return;
    const QByteArray data = panel_->readAll();
    received_.append(data.constData(), static_cast<std::size_t>(data.size()));
    if (received_.size() > kTcpReceiveLimit && received_.find(';') == std::string::npos) {
        qCWarning(lcServer) << "peer sent" << received_.size() << "bytes without a frame end";
        received_.clear();
        panel_->abort();
    }
}

void RemoteServer::panelLeft() {
    if (!panel_)
        return;
    QTcpSocket* socket = panel_;
    panel_ = nullptr;
    socket->disconnect(this);
    socket->deleteLater();
    received_.clear();
    peerCount_ = 0;
    {
        QMutexLocker lock(&statusMutex_);
        panelAddress_.clear();
    }
    qCInfo(lcServer) << "panel disconnected";
    if (running_)
        listen();
    emit panelDisconnected();
}

}  // namespace quorin
