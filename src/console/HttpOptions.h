#pragma once
// How the console's HTTP front listens and what it bears: its caps live here, in one place.

#include <cstddef>

#include <QHostAddress>
#include <QString>

namespace quorin::console {

inline constexpr quint16 kDefaultHttpPort = 8480;

struct HttpOptions {
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = kDefaultHttpPort;
    // A reverse proxy holds the public edge (TLS, the client's whole-request time-outs): the
    // console may then listen on another address, marks its cookie Secure and takes the
    // client's address from the proxy's X-Real-IP.
    bool behindProxy = false;
    // Connections served at once, each on its own worker with its own book connection. One
    // beyond them is answered 503 at once and closed, never queued.
    int maxConnections = 64;
    std::size_t maxBodyBytes = 2 * 1024 * 1024;
    // Every read and write of a connection is bounded; a kept-alive connection idles at most
    // keepAliveSeconds and serves at most keepAliveRequests requests.
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    int keepAliveSeconds = 5;
    int keepAliveRequests = 100;
};

// Whether the address is a loopback one ("127.0.0.1", "::1", "localhost").
inline bool IsLoopback(const QString& address) {
    if (address == QLatin1String("localhost"))
        return true;
    const QHostAddress host(address);
    return !host.isNull() && host.isLoopback();
}

}  // namespace quorin::console
