// quorin-bootloader: writes the "Zephyra WiFi" firmware through the device's bootloader.
//   quorin-bootloader             the window
//   quorin-bootloader --version, --help

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include "QuorinVersion.h"
#include "bootloader/BootloaderTexts.h"
#include "bootloader/MainForm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorin-bootloader"));
    QApplication::setApplicationVersion(QStringLiteral(QUORIN_VERSION));
    QApplication::setApplicationDisplayName(quorin::bootloader::ProgramTitle());
    // Ties the window to the installed desktop entry (its name and icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("quorin-bootloader"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quorin-bootloader")));

    // The manual page is made from this help (cmake/QuorinManPage.cmake): the exit codes are
    // written in its form, "Exit codes: 0 ...; 1 ...".
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "QUORIN Bootloader: writes the built-in firmware into a Zephyra WiFi device\n\n"
        "Exit codes: 0 the window was closed; 1 a command line it does not understand."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    quorin::bootloader::MainForm window;
    window.show();
    return QApplication::exec();
}
