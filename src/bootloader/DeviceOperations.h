#pragma once
// What the bootloader program does with the device, as sequential steps on the link thread:
// identify ("Визначити"), write the image ("Прошити"), reset (Ctrl+L) and the rate change of
// `cbBaudRate`. The steps drive BootloaderProtocol over the session's serial port, show their
// messages through the session's host and the rest through the events; what the window's
// controls do afterwards is left to the window, which reads it from the outcome.

#include <functional>
#include <string>

#include <QString>

#include "firmware/BootChannel.h"
#include "firmware/BootloaderEvents.h"
#include "firmware/FirmwareImage.h"
#include "link/LinkSession.h"

namespace quorin::bootloader {

// The port and rate chosen in the two lists when the step was asked for.
struct PortChoice {
    QString portName;
    qint32 baudRate = 115200;
};

enum class DeviceOutcome {
    PortNotOpen,     // the port component's error has been shown
    NotIdentified,   // no "82": the port is closed again
    UnknownVersion,  // a bootloader version other than "02": the port stays open
    Identified,      // described; the device waits in its bootloader, the port stays open
    NotANumber,      // six characters that are no version: nothing written, device untouched
    Refused,         // the version check said no: the device left its bootloader, port closed
    Stopped,         // Ctrl+Delete: ended without a message and without the closing command
    FlashFailed,     // the failure and the warning have been shown; the port stays open
    Written,         // the closing command sent, the port closed
    Reset,           // Ctrl+L done
};

struct DeviceResult {
    DeviceOutcome outcome = DeviceOutcome::PortNotOpen;
    QString timeOfDay;  ///< "hh:mm:ss" of a successful write
};

// `ButtonConect`.
DeviceResult IdentifyDevice(LinkSession& session, const PortChoice& port,
                            const firmware::BootTiming& timing, firmware::BootloaderEvents& events);

// `ButtonWrite`. flashingStarts is called (on the link thread) once the version check has let
// the image through, just before the first erase: the window locks its controls then.
DeviceResult WriteFirmware(LinkSession& session, const PortChoice& port,
                           const firmware::FirmwareImage& image, const firmware::BootTiming& timing,
                           firmware::BootloaderEvents& events,
                           const std::function<void()>& flashingStarts);

// Ctrl+L: the leave-bootloader command on a freshly opened port, which is then closed.
DeviceResult ResetDevice(LinkSession& session, const PortChoice& port,
                         const firmware::BootTiming& timing, firmware::BootloaderEvents& events);

// `cbBaudRate`: an open port takes the new rate at once (it is opened again at that rate).
void ApplyBaudRate(LinkSession& session, qint32 baudRate);

}  // namespace quorin::bootloader
