#pragma once
// Texts of the firmware update, as UTF-8. They are the same in both programs and exist in
// Ukrainian only, except the remote-programming label, which follows the language. A line break
// inside a message is CR LF.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Language.h"
#include "firmware/BootloaderCommands.h"

namespace quorin::firmware {

inline constexpr std::string_view kLineBreak = "\r\n";

// Identify found no bootloader ("82" missing).
std::string IdentifyFailedMessage();
// The bootloader answered with a version this side does not know.
std::string UnknownBootloaderVersionMessage(std::string_view version);
// What the description box holds when the device describes itself with nothing.
std::string UnknownDeviceText();
// Why `CheckVersion` refused; empty for VersionVerdict::Go. NotANumber is the conversion error
// the comparison of a description that is not a number runs into.
std::string VersionRefusalMessage(VersionVerdict verdict, std::string_view description);
// Why the flashing did not start although the bootloader was identified; empty for Fits.
std::string GeometryRefusalMessage(GeometryVerdict verdict, const FlashGeometry& geometry,
                                   std::uint64_t imageBytes);
// The erase, load or program message with the address as 6 hex digits.
std::string FlashFailureMessage(PageCommand command, std::uint32_t address);
// Shown after any of the three failures.
std::string PartialWriteWarning();
// timeOfDay is "hh:mm:ss".
std::string FlashSuccessMessage(std::string_view timeOfDay);
// "Автокалібровка: " + EraseDelay + "." + LoadDelay + "." + ProgramDelay.
std::string CalibrationText(int eraseDelay, int loadDelay, int programDelay);
// The log line of one attempt: "Очистив", "Записав" or "Прошив" followed by the command text.
std::string AttemptLogLine(PageCommand command, std::string_view commandText);

// Confirmations of the configurator's update.
std::string SerialConfirmation();
std::string TcpConfirmation();
// The remote-programming label after the server was stopped by a remote update.
std::string ServerStoppedLabel(Language lang);
inline constexpr std::string_view kServerButtonOn = "ON";

// The panel's bootloader version: the status bar text and the message.
std::string BootloaderVersionStatus(std::string_view version);
std::string BootloaderVersionMessage(std::string_view version);

}  // namespace quorin::firmware
