#pragma once
// The bootloader program's own texts: the window's captions, hints and status label texts and
// the messages that are not those of the protocol (BootloaderMessages.h has those). Ukrainian
// only: the program has no language switch. A line break inside a message is CR LF.

#include <QString>
#include <QStringList>

namespace quorin::bootloader {

// Caption and application title.
QString ProgramTitle();

// The status label (`LabelNameOfHex`).
QString IdentifyFirstStatus();  // "Визначте прилад", before the built-in image is loaded
QString ReadyToWriteStatus();  // "Мікропрограма готова до запису"
QString OpenHexStatus();  // "Відкрийте мікропрограму з розширенням - HEX"
QString FileOpenedStatus(const QString& fileName);
QString WritingStatus();  // "Йде запис! Заборонено переривати!"
QString WrittenStatus(const QString& timeOfDay);
QString WriteFailedStatus(const QString& fileName);
QString StoppedStatus();  // "Зупинено користувачем"

// "Визначити" found no bootloader: its own list of causes (the rate, not the connector).
QString IdentifyFailedAdvice();
// "Визначино:", the description, and the request to open a HEX file.
QString IdentifiedMessage(const QString& description);
// The description box after a describe step that brought nothing.
QString UnknownDeviceDescription();
QString FileOpenedMessage();
// Ctrl+Delete during an update: five lines.
QString StopMessage();
QString PortsRefreshedMessage();
QString DeviceResetMessage();

// The rates of `cbBaudRate`, 115200 selected at start.
QStringList BaudRates();
inline constexpr int kDefaultBaudRate = 115200;

// The open dialog's filter.
QString HexFileFilter();

// The maker's web site behind `sButton2` and the about window's link.
QString MakerSite();

}  // namespace quorin::bootloader
