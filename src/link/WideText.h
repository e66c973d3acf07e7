#pragma once
// UTF-8 text to and from the UTF-16 the Win32 API speaks (Windows only).

#include <string>
#include <string_view>

namespace quorin {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view wide);

}  // namespace quorin
