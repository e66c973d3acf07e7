/*
 * Holds the sixteen-key table behind the remote keypad and converts between captions, key codes
 * and the panel payload by linear search over it.
 */
#include "monitor/RemoteKeys.h"

#include "common/HexText.h"

namespace quorin {

namespace {

// Captions and codes are each unique, so any lookup finds at most one key; digits send their own
// value, while *, # and A-D send the codes listed.
constexpr RemoteKey kKeys[] = {
    {"1", "sLabel_D_1", 1},    {"2", "sLabel_D_2", 2},       {"3", "sLabel_D_3", 3},
    {"4", "sLabel_D_4", 4},    {"5", "sLabel_D_5", 5},       {"6", "sLabel_D_6", 6},
    {"7", "sLabel_D_7", 7},    {"8", "sLabel_D_8", 8},       {"9", "sLabel_D_9", 9},
    {"0", "sLabel_D_0", 0},    {"*", "sLabel_D_star", 0x0B}, {"#", "sLabel_D_sharp", 0x0A},
    {"A", "sLabel_D_A", 0x1C}, {"B", "sLabel_D_B", 0x1D},    {"C", "sLabel_D_C", 0x1F},
    {"D", "sLabel_D_D", 0x1E},
};

}  // namespace

std::span<const RemoteKey> RemoteKeys() {
    return kKeys;
}

std::optional<std::uint8_t> RemoteKeyCode(std::string_view caption) {
    std::string upper(caption);
    // Only a single lowercase a-d is raised; other lowercase letters stay as typed and match no
    // key.
    if (upper.size() == 1 && upper[0] >= 'a' && upper[0] <= 'd')
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    for (const RemoteKey& key : kKeys) {
        if (key.caption == upper)
            return key.code;
    }
    return std::nullopt;
}

std::string_view RemoteKeyCaption(std::uint8_t code) {
    for (const RemoteKey& key : kKeys) {
        if (key.code == code)
            return key.caption;
    }
    return {};
}

std::string RemoteKeyPayload(std::uint8_t code) {
    // For # (code 0x0A) the payload is "000E02" followed by the two hex digits of 10.
    return "000E02" + HexByte(code);
}

}  // namespace quorin
