#pragma once
// The registers of an XRF-6 expander board (`--module`): three option registers and its bus
// address. The board answers reads (0x01) and writes (0x02) of these four only, and keeps what
// was written once it is told to store (0x08).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quorin::sim {

class ModuleRegisters {
public:
    static constexpr std::uint16_t kAddressRegister = 0x0029;

    // A board from the factory: address 1, options 00.
    ModuleRegisters();

    // "01" + RRRR: the register's value as two hex digits.
    std::optional<std::string> read(std::string_view operands) const;
    // RRRR + VV; a bus address outside 1..7 is refused.
    std::optional<std::string> write(std::string_view operands);
    // "0008": what was written becomes the stored state.
    void store() { stored_ = values_; }

    std::uint8_t value(std::uint16_t reg) const;
    std::uint8_t stored(std::uint16_t reg) const;

private:
    std::map<std::uint16_t, std::uint8_t> values_;
    std::map<std::uint16_t, std::uint8_t> stored_;
};

}  // namespace quorin::sim
