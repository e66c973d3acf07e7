#pragma once
// Finding a peer that has gone without a word. A panel whose GPRS session drops sends no FIN: its
// connection stays open on our side, silent, for as long as the system's keepalive allows (two
// hours by default). Short keepalive timers on the peer's socket end such a connection in well
// under a minute, so the server listens for the panel's next call.
//  - Linux: SO_KEEPALIVE with TCP_KEEPIDLE, TCP_KEEPINTVL and TCP_KEEPCNT.
//  - Windows: SIO_KEEPALIVE_VALS (idle time and interval; the system sends ten probes).
//  - elsewhere: SO_KEEPALIVE alone, with the system's timers.

#include <chrono>
#include <optional>

#include <QtGlobal>

namespace quorin {

struct KeepAlive {
    std::chrono::seconds idle;      // silence before the first probe
    std::chrono::seconds interval;  // between unanswered probes
    int probes = 0;                 // unanswered probes that end the connection

    bool operator==(const KeepAlive&) const = default;
};

/// A silent panel is probed after 10 s; three probes 5 s apart go unanswered and the connection
/// ends: a vanished panel is found about 25 s after its last word.
inline constexpr KeepAlive kPeerKeepAlive{std::chrono::seconds(10), std::chrono::seconds(5), 3};

/// Keepalive probes only an idle connection: once our request is sent and not acknowledged (the
/// panel vanished mid-exchange), the system retransmits it for a quarter of an hour and the
/// panel's redial is refused all that time. Unacknowledged data older than this ends the
/// connection instead (TCP_USER_TIMEOUT on Linux, TCP_MAXRT on Windows).
inline constexpr std::chrono::seconds kPeerUserTimeout{30};

// False when the system refused or offers no such setting.
bool SetUserTimeout(qintptr socketDescriptor, std::chrono::milliseconds timeout);
// The setting in force, where the system can tell it (Linux).
std::optional<std::chrono::milliseconds> ReadUserTimeout(qintptr socketDescriptor);

// False when the system refused or offers no such timers (keepalive may still be on).
bool SetKeepAlive(qintptr socketDescriptor, const KeepAlive& keepAlive);

// The timers in force on the socket, where the system can tell them (Linux).
std::optional<KeepAlive> ReadKeepAlive(qintptr socketDescriptor);

}  // namespace quorin
