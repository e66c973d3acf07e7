#pragma once
// The language code of the user interface ("UA" / "EN" in the settings).

#include <string_view>

namespace quorin {

enum class Language { Ukrainian, English };

// Picks the text of the current language from a pair given in both.
constexpr std::string_view Pick(Language lang, std::string_view uk, std::string_view en) {
    return lang == Language::English ? en : uk;
}

}  // namespace quorin
