#pragma once
// Whether a window program's command line asks only for text (--help, --version, as Qt's
// command-line parser names them): such a run prints and ends, so it is answered before the
// window system is opened and works without a display (a terminal over ssh, a package check).

#include <string_view>

namespace quorin {

inline bool AsksOnlyForText(int argc, char** argv) {
    constexpr std::string_view kTextOptions[] = {"-h",         "-?", "--help",
                                                 "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i) {
        for (const std::string_view option : kTextOptions) {
            if (argv[i] == option)
                return true;
        }
    }
    return false;
}

}  // namespace quorin
