/*
 * Makes a connected socket acknowledge incoming segments at once. On Windows the ack-frequency
 * ioctl is set to 1, and on Linux AcknowledgeEverySegment delegates to RearmQuickAck, which sets
 * TCP_QUICKACK. Elsewhere both return false.
 */
#include "TcpAcknowledge.h"

#if defined(Q_OS_LINUX)
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#elif defined(Q_OS_WIN)
#include <winsock2.h>

// After winsock2.h, whose types it uses without including it.
#include <mstcpip.h>
#endif

namespace quorin {

bool AcknowledgeEverySegment(qintptr socketDescriptor) {
#if defined(Q_OS_WIN) && defined(SIO_TCP_SET_ACK_FREQUENCY)
    DWORD frequency = 1;
    DWORD returned = 0;
    // This branch needs both Windows and the ioctl's definition. Without SIO_TCP_SET_ACK_FREQUENCY
    // the Linux test also fails, and the function returns false.
    return WSAIoctl(static_cast<SOCKET>(socketDescriptor), SIO_TCP_SET_ACK_FREQUENCY, &frequency,
                    sizeof frequency, nullptr, 0, &returned, nullptr, nullptr) == 0;
#elif defined(Q_OS_LINUX)
    return RearmQuickAck(socketDescriptor);
#else
    Q_UNUSED(socketDescriptor);
    return false;
#endif
}

bool RearmQuickAck(qintptr socketDescriptor) {
#if defined(Q_OS_LINUX)
    const int on = 1;
    return setsockopt(static_cast<int>(socketDescriptor), IPPROTO_TCP, TCP_QUICKACK, &on,
                      sizeof on) == 0;
#else
    Q_UNUSED(socketDescriptor);
    return false;
#endif
}

}  // namespace quorin
