// quorin-bootloader: writes the "Zephyra WiFi" firmware through the device's bootloader.
//   quorin-bootloader             the window
//   quorin-bootloader --version, --help

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include "QuorinVersion.h"
#include "bootloader/BootloaderTexts.h"
#include "bootloader/MainForm.h"
#include "common/TextOnlyRun.h"

namespace {

// The manual page is made from this help (cmake/QuorinManPage.cmake): the exit codes are
// written in its form, "Exit codes: 0 ...; 1 ...".
void DescribeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "QUORIN Bootloader: writes the built-in firmware into a Zephyra WiFi device\n\n"
        "Exit codes: 0 the window was closed; 1 a command line it does not understand."));
    parser.addHelpOption();
    parser.addVersionOption();
}

void NameProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("quorin-bootloader"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORIN_VERSION));
}

}  // namespace

int main(int argc, char** argv) {
    if (quorin::AsksOnlyForText(argc, argv)) {
        QCoreApplication core(argc, argv);
        NameProgram();
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        parser.process(core);  // prints the help or the version and ends the program
    }
    QApplication app(argc, argv);
    NameProgram();
    QApplication::setApplicationDisplayName(quorin::bootloader::ProgramTitle());
    // Ties the window to the installed desktop entry (its name and icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("quorin-bootloader"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quorin-bootloader")));

    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.process(app);

    quorin::bootloader::MainForm window;
    window.show();
    return QApplication::exec();
}
