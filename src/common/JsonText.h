#pragma once
// JSON string literals for the exports and the command-line tool's --json output.

#include <string>
#include <string_view>

namespace quorin {

// Appends text as a JSON string: quotes, backslashes and control characters escaped; a byte
// that is not part of well-formed UTF-8 becomes U+FFFD, so the output is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);
std::string JsonString(std::string_view text);

}  // namespace quorin
