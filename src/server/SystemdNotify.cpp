/*
 * Sends one state string as a UTF-8 datagram to the Unix socket named in $NOTIFY_SOCKET, and does
 * nothing when the variable is unset or unusable.
 */
#include "SystemdNotify.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace quorin::server {

void NotifySystemd(const QString& state) {
    const QByteArray path = qgetenv("NOTIFY_SOCKET");
    // A path as long as sun_path is refused, so the zero-filled address always keeps a terminating
    // zero.
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(sockaddr_un::sun_path))
        return;
    if (path[0] != '/' && path[0] != '@')
        return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    if (path[0] == '@')
        address.sun_path[0] = '\0';  // the abstract namespace
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    const QByteArray text = state.toUtf8();
    // The length covers only the name's own characters; for an abstract name, trailing zeros would
    // otherwise count as part of the name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) +
                                               static_cast<std::size_t>(path.size()));
    // Nothing to do when systemd does not take it: the service runs on all the same.
    [[maybe_unused]] const auto sent =
        ::sendto(fd, text.constData(), static_cast<std::size_t>(text.size()), MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&address), length);
    ::close(fd);
}

}  // namespace quorin::server
