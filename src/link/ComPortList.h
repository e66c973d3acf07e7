#pragma once
// The serial ports present on a Windows computer. Plain C++, no Qt.

#include <string>
#include <vector>

namespace quorin {

struct ComPortInfo {
    std::string name;         // "COM3"
    std::string description;  // what the device manager calls it ("USB Serial Port"), or empty
};

// The ports in the order of their numbers (COM2 before COM10). The names come from
// HARDWARE\DEVICEMAP\SERIALCOMM, where the drivers list every port that is there now, virtual
// ones and Wine's mapped ones included; the descriptions from the device manager's record of the
// port (SetupAPI), where it has one.
std::vector<ComPortInfo> ListComPorts();

}  // namespace quorin
