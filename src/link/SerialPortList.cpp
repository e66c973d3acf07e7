#include "SerialPortList.h"

#include <QSerialPortInfo>

namespace quorin {

QStringList SerialPortEntries() {
    QStringList entries;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        QString entry = info.portName();
#else
        QString entry = info.systemLocation();
#endif
        if (!info.description().isEmpty())
            entry += QStringLiteral(" (%1)").arg(info.description());
        entries << entry;
    }
    return entries;
}

QString PortNameFromEntry(const QString& entry) {
    const qsizetype cut = entry.indexOf(QStringLiteral(" ("));
    return (cut < 0 ? entry : entry.left(cut)).trimmed();
}

}  // namespace quorin
