#pragma once
// Direct programming of an XRF-6 expander board: the installer plugs the serial adapter into the
// board's "Х4" connector, and the board takes its bus address and three option registers from
// the expander's option byte.
//
//   option bit 0        -> register 0x0001: 0x02 when set, 0x00 when clear
//   option bit 3        -> register 0x0002: 0x02 when set, 0x01 when clear
//   option bits 1-2     -> register 0x0003: the field's value 0..3
//   bus address 1..7    -> register 0x0029

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

inline constexpr std::uint16_t kModuleAddressRegister = 0x0029;
inline constexpr int kExpanderCount = 7;
// "0008": the module stores the registers written.
inline constexpr std::string_view kModuleStorePayload = "0008";

struct ModuleRegisterWrite {
    std::uint16_t reg;
    std::uint8_t value;
    bool operator==(const ModuleRegisterWrite&) const = default;
};

// Registers 0x0001, 0x0002 and 0x0003, in that order, for an option byte.
std::array<ModuleRegisterWrite, 3> OptionRegisterWrites(std::uint8_t option);

// The option byte the three registers give back: ((c << 1) & 7) | ((a >> 1) & 1) |
// (((b >> 1) << 3) & 0x0F). Its bits 4-7 are always clear.
std::uint8_t OptionByteFromRegisters(std::uint8_t a, std::uint8_t b, std::uint8_t c);

// "000101" + RRRR.
std::string ModuleReadRegisterPayload(std::uint16_t reg);
// "0002" + RRRR + VV.
std::string ModuleWriteRegisterPayload(std::uint16_t reg, std::uint8_t value);

enum class ModuleText { WriteQuestionSerial, WriteQuestionRemote, ReadQuestion };
std::string_view ModuleMessage(ModuleText text);

// "Записано успішно!\r\nДля плати XRF-6 встановлено адресу - " + the expander in decimal.
std::string ModuleWrittenMessage(int expander);
// "Прочитано успішно, фактична адреса - " + answer character 9.
std::string ModuleReadMessage(std::string_view addressDigit);

}  // namespace quorin
