/*
 * Produces EN 54-2 warnings for fire panels only: any other device code gets an empty list,
 * otherwise each rule compares the type byte of one output record with its required value.
 */
#include "FireStandardCheck.h"

#include "common/HexText.h"

namespace quorin::config {

namespace {

struct RelayRule {
    int output;  // index in RAM_OUTPUTS
    std::uint8_t type;
    const char* warning;
};

constexpr RelayRule kRelayRules[] = {
    {4, 9, "Relay FIRE options do not comply with EN-54-2!"},
    {5, 29, "Relay FAULT options do not comply with EN-54-2!"},
};

}  // namespace

std::vector<std::string> FireStandardWarnings(const ConfigDocument& doc,
                                              const std::string& deviceCode) {
    std::vector<std::string> warnings;
    if (deviceCode != kFirePanelDeviceCode)
        return warnings;
    for (const RelayRule& rule : kRelayRules) {
        // A record whose type byte cannot be parsed gives nullopt, which never equals rule.type,
        // so it too raises the warning.
        const auto type = ParseHexByte(doc.Entry(ArrayId::RAM_OUTPUTS, rule.output));
        if (type != rule.type)
            warnings.emplace_back(rule.warning);
    }
    return warnings;
}

}  // namespace quorin::config
