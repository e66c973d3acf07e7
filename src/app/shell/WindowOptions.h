#pragma once
// What the main window is built with. main() passes the user's settings, the credential store and
// the real dialogs; a test passes a settings file of its own, an in-memory store, a scripted
// prompter and a fixed port list, so that it needs no display, no credential store and no
// hardware.

#include <functional>
#include <optional>

#include <QList>
#include <QStringList>

#include "config/StandardConfiguration.h"
#include "link/Timing.h"

class QSettings;

namespace quorin::app {

class Prompter;
class SecretStore;
class Splash;

struct WindowOptions {
    // The "DEMO" entry of the port list: an in-process virtual panel, selected at start.
    bool demo = false;
    // The user's settings (required).
    QSettings* settings = nullptr;
    // An earlier installation's machine-wide settings, read while the user has none.
    QSettings* machineSettings = nullptr;
    // Where the login password is kept (required).
    SecretStore* secrets = nullptr;
    // The dialogs; nullptr: the real ones.
    Prompter* prompter = nullptr;
    // The splash window, reused as "About"; nullptr: the window makes its own.
    Splash* about = nullptr;
    // The current keyboard layout's name; empty: the platform's.
    std::function<QString()> keyboardLayout;
    // The serial ports present; empty: the system's list.
    std::function<QStringList()> portEntries;
    // Where "1_Start.zor" is looked for; nullopt: the standard folders.
    std::optional<QList<config::StandardLocation>> standardLocations;
    // Time-outs of the exchange.
    ExchangeTiming timing;
};

}  // namespace quorin::app
