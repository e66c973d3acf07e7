/*
 * Builds the port entries offered to the user and turns a chosen entry back into a port name. The
 * entries come from ListComPorts when QUORIN_SERIAL_COM_PORT is defined, and from QSerialPortInfo
 * otherwise.
 */
#include "SerialPortList.h"

#ifdef QUORIN_SERIAL_COM_PORT
#include "link/ComPortList.h"
#else
#include <QSerialPortInfo>
#endif

namespace quorin {

QStringList SerialPortEntries() {
    QStringList entries;
#ifdef QUORIN_SERIAL_COM_PORT
    for (const ComPortInfo& port : ListComPorts()) {
        QString entry = QString::fromStdString(port.name);
        if (!port.description.empty())
            entry += QStringLiteral(" (%1)").arg(QString::fromStdString(port.description));
        entries << entry;
    }
#else
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString entry = info.systemLocation();
        if (!info.description().isEmpty())
            entry += QStringLiteral(" (%1)").arg(info.description());
        entries << entry;
    }
#endif
    return entries;
}

QString PortNameFromEntry(const QString& entry) {
    // An entry without " (" is kept whole; "COM3 (USB Serial Port)" gives "COM3".
    const qsizetype cut = entry.indexOf(QStringLiteral(" ("));
    return (cut < 0 ? entry : entry.left(cut)).trimmed();
}

}  // namespace quorin
