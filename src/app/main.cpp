// quorin-configurator: the installer's desktop program for QUORIN-64 panels.
//   quorin-configurator           the panel on a serial port or over GPRS
//   quorin-configurator --demo    an in-process virtual panel as the "DEMO" port

#include <memory>

#include <QApplication>
#include <QCommandLineParser>

#include "app/AppSettings.h"
#include "app/MainWindow.h"
#include "app/SecretStore.h"
#include "app/Splash.h"

namespace {
constexpr std::chrono::milliseconds kSecretWriteBound{3000};
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QUORIN"));
    QApplication::setApplicationName(QStringLiteral("quorin-configurator"));
    QApplication::setApplicationVersion(QStringLiteral("7.34"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("QUORIN Studio: QUORIN-64 configurator"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Start with the built-in virtual panel selected (port \"DEMO\")."));
    parser.addOption(demo);
    parser.process(app);

    std::unique_ptr<QSettings> settings = quorin::app::OpenUserSettings();
    std::unique_ptr<QSettings> machine = quorin::app::OpenMachineSettings();
    quorin::app::KeychainSecretStore secrets(QStringLiteral("QUORIN Studio"));

    quorin::app::WindowOptions options;
    options.demo = parser.isSet(demo);
    options.settings = settings.get();
    options.machineSettings = machine.get();
    options.secrets = &secrets;

    // The splash runs its second of start-up, then the main window takes over; the splash
    // stays as the About window.
    quorin::app::Splash splash;
    options.about = &splash;
    std::unique_ptr<quorin::app::MainWindow> window;
    QObject::connect(&splash, &quorin::app::Splash::finished, &app, [&] {
        window = std::make_unique<quorin::app::MainWindow>(options);
        window->show();
        splash.hide();
        splash.close();
    });
    splash.start();

    const int result = QApplication::exec();
    window.reset();
    secrets.finishPendingWrites(kSecretWriteBound);
    return result;
}
