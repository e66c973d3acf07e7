#pragma once
// The serial ports present, as list entries: the port name, optionally followed by a space and
// the device's description in parentheses ("COM3 (USB Serial Port)", "/dev/ttyUSB0 (CP2102)").

#include <QString>
#include <QStringList>

namespace quorin {

QStringList SerialPortEntries();

// The port name of an entry: its text before " (". Works for COM100 and for device paths.
QString PortNameFromEntry(const QString& entry);

}  // namespace quorin
