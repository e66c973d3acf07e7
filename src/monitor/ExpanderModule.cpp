/*
 * Maps an expander's option byte to three module register writes and back. It also builds the hex
 * payloads for reading and writing one module register, and the message texts shown around
 * programming the module.
 */
#include "monitor/ExpanderModule.h"

#include "common/HexText.h"

namespace quorin {

std::array<ModuleRegisterWrite, 3> OptionRegisterWrites(std::uint8_t option) {
    // bit(n) tests bit n of the option byte.
    const auto bit = [option](int n) { return ((option >> n) & 0x01) != 0; };
    return {{
        {0x0001, static_cast<std::uint8_t>(bit(0) ? 0x02 : 0x00)},
        {0x0002, static_cast<std::uint8_t>(bit(3) ? 0x02 : 0x01)},
        {0x0003, static_cast<std::uint8_t>((option >> 1) & 0x03)},
    }};
}

// For example, option 0x0B gives registers a = 0x02, b = 0x02 and c = 0x01. Here 2 | 1 | 8 = 0x0B,
// so the byte comes back unchanged. A b of 0x01 leaves bit 3 clear.
std::uint8_t OptionByteFromRegisters(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    return static_cast<std::uint8_t>(((c << 1) & 0x07) | ((a >> 1) & 0x01) |
                                     (((b >> 1) << 3) & 0x0F));
}

std::string ModuleReadRegisterPayload(std::uint16_t reg) {
    return "000101" + HexWord(reg);
}

std::string ModuleWriteRegisterPayload(std::uint16_t reg, std::uint8_t value) {
    return "0002" + HexWord(reg) + HexByte(value);
}

std::string_view ModuleMessage(ModuleText text) {
    switch (text) {
        case ModuleText::WriteQuestionSerial:
            return "Записати в XRF-6?";
        case ModuleText::WriteQuestionRemote:
            return "Записати з XRF-6?";
        case ModuleText::ReadQuestion:
            return "Прочитати з XRF-6?";
    }
    // Reached only for a value outside the enumerators, which gives an empty text.
    return {};
}

std::string ModuleWrittenMessage(int expander) {
    return "Записано успішно!\r\nДля плати XRF-6 встановлено адресу - " + std::to_string(expander);
}

std::string ModuleReadMessage(std::string_view addressDigit) {
    return "Прочитано успішно, фактична адреса - " + std::string(addressDigit);
}

}  // namespace quorin
