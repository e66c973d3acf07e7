#pragma once
// This computer's addresses, for the installer to put into the SMS that calls a panel in.

#include <QStringList>

namespace quorin {

// The addresses registered for the host name, as the "Defined IP" messages list them; falls back
// to the interfaces' addresses when the name does not resolve.
QStringList LocalAddresses();

// The SMS that sends a panel to this server: "()R" PASS "&" APN "&" ADDRESS "&" PORT "&".
QString RemoteProgrammingSms(const QString& password, const QString& apn, const QString& address,
                             const QString& port);

}  // namespace quorin
