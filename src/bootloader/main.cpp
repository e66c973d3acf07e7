// quorin-bootloader: writes the "Zephyra WiFi" firmware through the device's bootloader.

#include <QApplication>

#include "bootloader/BootloaderTexts.h"
#include "bootloader/MainForm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorin-bootloader"));
    QApplication::setApplicationDisplayName(quorin::bootloader::ProgramTitle());
    quorin::bootloader::MainForm window;
    window.show();
    return QApplication::exec();
}
