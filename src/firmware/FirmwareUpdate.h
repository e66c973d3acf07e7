#pragma once
// The firmware update as a device operation on the link thread: `UpdateFirmware` (the
// configurator's "Прошити", and the same steps for a stand-alone device bootloader) and
// `ShowBootloaderVersion` (the panel's bootloader version, opcode 0x3D).

#include <cstdint>
#include <string>

#include "firmware/BootChannel.h"
#include "firmware/BootloaderEvents.h"
#include "firmware/BootloaderParameters.h"
#include "firmware/BootloaderProtocol.h"
#include "link/LinkSession.h"

namespace quorin::firmware {

struct FirmwareUpdateRequest {
    BootloaderParameters parameters = ConfiguratorParameters();
    std::string hexText;  ///< the firmware to write, as Intel HEX text
    bool confirm = true;  ///< ask first (the configurator does, the bootloader program does not)
    BootTiming timing;
    BootChannel::Trace trace;  ///< sees every text sent and received (-v)
};

struct FirmwareUpdateResult {
    OperationStatus status = OperationStatus::Failed;
    std::string description;  ///< as the device described itself (its code page)
    FlashGeometry geometry;   ///< from the identify reply
    FlashResult flash;        ///< outcome and address of the flashing, when it started
    FlashState state;         ///< delays and failed attempts at the end
    std::uint64_t charactersSent = 0;
    std::uint64_t charactersReceived = 0;
};

// Runs the whole update over the session's selected link: confirmation, wake-up (over TCP the
// 0x3B frame), the HEX text laid out, identify, describe, version check, flashing, leave.
// Messages go through the session's host; status says how it ended: Declined, PortNotOpen (the
// caller shows the port-not-open prompt), BadInput (the HEX text), Failed (identify, version
// refusal, flashing), Stopped, Done. After a remote update the server is stopped.
FirmwareUpdateResult UpdateFirmware(LinkSession& session, const FirmwareUpdateRequest& request,
                                    BootloaderEvents* events = nullptr);

struct BootloaderVersionResult {
    OperationStatus status = OperationStatus::Failed;
    std::string version;  ///< "dd.mm.yy" as the status bar shows it after "Ver. BootLoader: "
};

BootloaderVersionResult ShowBootloaderVersion(LinkSession& session,
                                              BootloaderEvents* events = nullptr);

}  // namespace quorin::firmware
