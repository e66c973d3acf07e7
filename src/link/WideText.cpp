/*
 * Converts between UTF-8 and UTF-16 with the Win32 code-page functions, in two calls each: a
 * sizing call without a buffer, then a call that fills a string of exactly that length. Lengths
 * are passed explicitly, so no terminator is added or expected.
 */
#include "WideText.h"

#include <windows.h>

namespace quorin {

std::wstring Widen(std::string_view text) {
    const int size = static_cast<int>(text.size());
    // Empty or unconvertible input makes the sizing call return 0, which gives an empty string.
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    const int size = static_cast<int>(wide.size());
    std::string text(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), static_cast<int>(text.size()),
                        nullptr, nullptr);
    return text;
}

}  // namespace quorin
