/*
 * Lists this computer's addresses and builds the SMS that points a panel at this server.
 */
#include "HostAddresses.h"

#include <QHostInfo>
#include <QNetworkInterface>

namespace quorin {

QStringList LocalAddresses() {
    QStringList list;
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress& a : info.addresses())
        list << a.toString();
    // Interface addresses, with loopback left out, are used only when the host name resolved to
    // none.
    if (list.isEmpty()) {
        for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
            if (!a.isLoopback())
                list << a.toString();
        }
    }
    list.removeDuplicates();
    return list;
}

QString RemoteProgrammingSms(const QString& password, const QString& apn, const QString& address,
                             const QString& port) {
    // The multi-argument arg fills all four places in one pass, so a "%2" inside a value is not
    // replaced again.
    return QStringLiteral("()R%1&%2&%3&%4&").arg(password, apn, address, port);
}

}  // namespace quorin
