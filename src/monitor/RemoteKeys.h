#pragma once
// The remote keypad of the monitoring page: sixteen buttons, each a key code the panel takes as
// if the key had been pressed on a real keypad.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorin {

// PendingKey holds this when no key is waiting.
inline constexpr std::uint8_t kNoKey = 0xFF;

struct RemoteKey {
    std::string_view caption;    // "1".."9", "0", "*", "#", "A".."D"
    std::string_view component;  // the button: sLabel_D_1 ...
    std::uint8_t code;
};

std::span<const RemoteKey> RemoteKeys();

// The key code of a caption (case-insensitive for A-D); nullopt for anything else.
std::optional<std::uint8_t> RemoteKeyCode(std::string_view caption);

// The caption of a key code, empty for a code that no button sends.
std::string_view RemoteKeyCaption(std::uint8_t code);

// "000E02" followed by the key code as two hex digits.
std::string RemoteKeyPayload(std::uint8_t code);

}  // namespace quorin
