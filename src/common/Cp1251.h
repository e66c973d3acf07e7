#pragma once
// Windows-1251 <-> UTF-8. Panel texts, .zor and .zlg files use this code page.
// The byte 0x98 (undefined in the code page) maps to U+0098 and back, as the Windows converter
// does, so that every byte of a panel text or file survives a round trip unchanged.

#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// Every byte decodes; the result is valid UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);

// Characters outside the code page (or invalid UTF-8) make the result nullopt; firstBadIndex,
// when given, receives the index (in characters) of the first one.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8, std::size_t* firstBadIndex = nullptr);

// Lossy form: characters outside the code page become '?'.
std::string Utf8ToCp1251Lossy(std::string_view utf8);

}  // namespace quorin
