/*
 * Applies and reads back a socket's keepalive timers and its limit on unacknowledged data, with
 * one implementation for Windows and one for every other system. On Windows a single ioctl sets
 * the idle time and interval in milliseconds, and TCP_MAXRT takes the user timeout in whole
 * seconds. Neither can be read back, so both Read functions there return nullopt. Elsewhere small
 * int-option wrappers over setsockopt and getsockopt do the work. Only Linux sets and reads the
 * three keepalive timers and TCP_USER_TIMEOUT. Other systems switch SO_KEEPALIVE on, but still
 * report false.
 */
#include "TcpKeepAlive.h"

#if defined(Q_OS_WIN)
#include <winsock2.h>
#include <ws2tcpip.h>

// After winsock2.h, whose types it uses without including it.
#include <mstcpip.h>
#else
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace quorin {

#if defined(Q_OS_WIN)

bool SetKeepAlive(qintptr socketDescriptor, const KeepAlive& keepAlive) {
    tcp_keepalive values{};
    values.onoff = 1;
    // The structure takes milliseconds: kPeerKeepAlive's 10 s idle becomes 10000 and its 5 s
    // interval 5000. The probes count has no field here, so it is not applied.
    values.keepalivetime = static_cast<ULONG>(keepAlive.idle.count() * 1000);
    values.keepaliveinterval = static_cast<ULONG>(keepAlive.interval.count() * 1000);
    DWORD returned = 0;
    return WSAIoctl(static_cast<SOCKET>(socketDescriptor), SIO_KEEPALIVE_VALS, &values,
                    sizeof values, nullptr, 0, &returned, nullptr, nullptr) == 0;
}

std::optional<KeepAlive> ReadKeepAlive(qintptr) {
    return std::nullopt;
}

bool SetUserTimeout(qintptr socketDescriptor, std::chrono::milliseconds timeout) {
#if defined(TCP_MAXRT)
    // Whole seconds here: rounded up, so the bound is never shorter than asked.
    const DWORD seconds =
        static_cast<DWORD>(std::chrono::ceil<std::chrono::seconds>(timeout).count());
    // For example, kPeerUserTimeout's 30 s stays 30, while 1500 ms would become 2.
    return setsockopt(static_cast<SOCKET>(socketDescriptor), IPPROTO_TCP, TCP_MAXRT,
                      reinterpret_cast<const char*>(&seconds), sizeof seconds) == 0;
#else
    Q_UNUSED(socketDescriptor);
    Q_UNUSED(timeout);
    return false;
#endif
}

std::optional<std::chrono::milliseconds> ReadUserTimeout(qintptr) {
    return std::nullopt;
}

#else

namespace {

bool SetInt(int fd, int level, int name, int value) {
    return setsockopt(fd, level, name, &value, sizeof value) == 0;
}

// nullopt when getsockopt fails, otherwise the value it wrote.
std::optional<int> GetInt(int fd, int level, int name) {
    int value = 0;
    socklen_t size = sizeof value;
    if (getsockopt(fd, level, name, &value, &size) != 0)
        return std::nullopt;
    return value;
}

}  // namespace

bool SetKeepAlive(qintptr socketDescriptor, const KeepAlive& keepAlive) {
    const int fd = static_cast<int>(socketDescriptor);
    // If keepalive itself is refused, no timer is tried. On non-Linux systems keepalive is left on
    // even though false is returned.
    if (!SetInt(fd, SOL_SOCKET, SO_KEEPALIVE, 1))
        return false;
#if defined(Q_OS_LINUX)
    // The && chain stops at the first refusal, so timers set before it stay in force while later
    // ones are not applied.
    return SetInt(fd, IPPROTO_TCP, TCP_KEEPIDLE, static_cast<int>(keepAlive.idle.count())) &&
           SetInt(fd, IPPROTO_TCP, TCP_KEEPINTVL, static_cast<int>(keepAlive.interval.count())) &&
           SetInt(fd, IPPROTO_TCP, TCP_KEEPCNT, keepAlive.probes);
#else
    Q_UNUSED(keepAlive);
    return false;
#endif
}

std::optional<KeepAlive> ReadKeepAlive(qintptr socketDescriptor) {
#if defined(Q_OS_LINUX)
    const int fd = static_cast<int>(socketDescriptor);
    const auto on = GetInt(fd, SOL_SOCKET, SO_KEEPALIVE);
    const auto idle = GetInt(fd, IPPROTO_TCP, TCP_KEEPIDLE);
    const auto interval = GetInt(fd, IPPROTO_TCP, TCP_KEEPINTVL);
    const auto probes = GetInt(fd, IPPROTO_TCP, TCP_KEEPCNT);
    // Keepalive switched off, or any timer that cannot be read, gives nullopt rather than a
    // partial result.
    if (!on || *on == 0 || !idle || !interval || !probes)
        return std::nullopt;
    // The kernel reports seconds: 10, 5 and 3 read back equal to kPeerKeepAlive under operator==.
    return KeepAlive{std::chrono::seconds(*idle), std::chrono::seconds(*interval), *probes};
#else
    Q_UNUSED(socketDescriptor);
    return std::nullopt;
#endif
}

bool SetUserTimeout(qintptr socketDescriptor, std::chrono::milliseconds timeout) {
#if defined(Q_OS_LINUX)
    // The option takes milliseconds, so kPeerUserTimeout becomes 30000.
    return SetInt(static_cast<int>(socketDescriptor), IPPROTO_TCP, TCP_USER_TIMEOUT,
                  static_cast<int>(timeout.count()));
#else
    Q_UNUSED(socketDescriptor);
    Q_UNUSED(timeout);
    return false;
#endif
}

std::optional<std::chrono::milliseconds> ReadUserTimeout(qintptr socketDescriptor) {
#if defined(Q_OS_LINUX)
    const auto value = GetInt(static_cast<int>(socketDescriptor), IPPROTO_TCP, TCP_USER_TIMEOUT);
    if (!value)
        return std::nullopt;
    return std::chrono::milliseconds(*value);
#else
    Q_UNUSED(socketDescriptor);
    return std::nullopt;
#endif
}

#endif

}  // namespace quorin
