/*
 * Finds the name of the user running the process. It takes the first non-empty of three
 * environment variables, and otherwise, on Unix-like systems, the effective user's entry in the
 * password database. It returns empty when neither gives a name.
 */
#include "AccountName.h"

#include <cstdlib>

#if defined(__unix__) || defined(__APPLE__)
#include <pwd.h>
#include <unistd.h>

#include <vector>
#endif

namespace quorin {

std::string AccountName() {
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
            return value;
    }
#if defined(__unix__) || defined(__APPLE__)
    // The reentrant form: the library's own buffer may be shared with another thread's look-up.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // A non-positive sysconf result, meaning no fixed bound, falls back to a 16384-byte buffer.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_name != nullptr)
        return found->pw_name;
#endif
    return {};
}

}  // namespace quorin
