/*
 * Holds the board's four registers as a live map and a stored copy. read() and write() parse hex
 * operands against the live map, and store() copies it over the stored one.
 */
#include "ModuleRegisters.h"

#include "common/HexText.h"

namespace quorin::sim {

namespace {

constexpr int kMaxAddress = 7;

std::optional<std::uint16_t> Register(std::string_view hex4) {
    if (hex4.size() != 4)
        return std::nullopt;
    const auto value = ParseHexNumber(hex4);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

}  // namespace

// stored_ is copied from values_, which is declared first, so a fresh board's stored state equals
// its factory values.
ModuleRegisters::ModuleRegisters()
    : values_{{0x0001, 0x00}, {0x0002, 0x01}, {0x0003, 0x00}, {kAddressRegister, 0x01}},
      stored_(values_) {}

std::optional<std::string> ModuleRegisters::read(std::string_view operands) const {
    // "010029" reads register 0x0029. Any other prefix or an unknown register stays silent.
    if (operands.size() != 6 || operands.substr(0, 2) != "01")
        return std::nullopt;
    const auto reg = Register(operands.substr(2));
    if (!reg || !values_.contains(*reg))
        return std::nullopt;
    return HexByte(values_.at(*reg));
}

std::optional<std::string> ModuleRegisters::write(std::string_view operands) {
    if (operands.size() != 6)
        return std::nullopt;
    // "002903" sets register 0x0029 to 3. Unknown registers and bus addresses outside 1..7 are
    // refused, and success is an empty answer.
    const auto reg = Register(operands.substr(0, 4));
    const auto value = ParseHexByte(operands, 5);
    if (!reg || !value || !values_.contains(*reg))
        return std::nullopt;
    if (*reg == kAddressRegister && (*value < 1 || *value > kMaxAddress))
        return std::nullopt;
    values_[*reg] = *value;
    return std::string();
}

std::uint8_t ModuleRegisters::value(std::uint16_t reg) const {
    const auto it = values_.find(reg);
    // Unknown registers read as 0.
    return it == values_.end() ? 0 : it->second;
}

std::uint8_t ModuleRegisters::stored(std::uint16_t reg) const {
    const auto it = stored_.find(reg);
    return it == stored_.end() ? 0 : it->second;
}

}  // namespace quorin::sim
