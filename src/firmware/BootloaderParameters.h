#pragma once
// What differs between the two users of the bootloader protocol: the stand-alone bootloader
// program (letter "w") and the configurator updating its own panel (letter "a").

#include <string>

namespace quorin::firmware {

struct BootloaderParameters {
    char prefix = 'a';                    ///< `Prefix`: the letter every command starts with
    int wakeUpTexts = 7;                  ///< how many times the wake-up text is sent
    int identifyAttempts = 5;             ///< identify commands sent before giving up
    int identifyReadLength = 40;          ///< characters read per identify attempt
    std::string imageVersion = "250608";  ///< `ImageVersion`: YYMMDD of the firmware written
    bool drainBeforeWakeUp = false;       ///< two reads that empty the input first
};

// The bootloader program: one device, the "Zephyra WiFi", with its firmware of 15.09.26.
inline BootloaderParameters BootloaderProgramParameters() {
    return {'w', 5, 10, 140, "260915", true};
}

// The configurator's own panel; over TCP the wake-up texts are replaced by the 0x3B frame.
inline BootloaderParameters ConfiguratorParameters() {
    return {'a', 7, 5, 40, "250608", false};
}

}  // namespace quorin::firmware
