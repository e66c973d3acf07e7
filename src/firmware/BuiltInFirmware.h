#pragma once
// The firmware each program carries, as Intel HEX text compiled in at build time: the samples
// under resources/firmware/, or the files given by QUORIN_CONFIGURATOR_FIRMWARE_HEX and
// QUORIN_BOOTLOADER_FIRMWARE_HEX.

#include <string_view>

namespace quorin::firmware {

// The panel's firmware, written by the configurator (letter "a", version 250608).
std::string_view BuiltInConfiguratorFirmware();
// The stand-alone device's firmware, written by the bootloader program (letter "w", 260915).
std::string_view BuiltInBootloaderFirmware();

}  // namespace quorin::firmware
