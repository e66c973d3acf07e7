// quorin-configurator: the installer's desktop program for QUORIN-64 panels.
//   quorin-configurator           the panel on a serial port or over GPRS
//   quorin-configurator --demo    an in-process virtual panel as the "DEMO" port
//   quorin-configurator FILE.zor  opens the configuration file at start, as "Відкрити" does
//                                 (file managers and desktop entries pass files this way)
//   quorin-configurator FILE.zlg  opens the journal file on the journal page, as its "Відкрити"
//   quorin-configurator --version, --help

#include <memory>

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QTabWidget>
#include <QUrl>

#include "QuorinVersion.h"
#include "app/pages/JournalPage.h"
#include "app/shell/AppSettings.h"
#include "app/shell/MainWindow.h"
#include "app/shell/SecretStore.h"
#include "app/shell/Splash.h"
#include "common/TextOnlyRun.h"

namespace {

constexpr std::chrono::milliseconds kSecretWriteBound{3000};

// A local path, absolute as the open dialog gives it; desktop entries may pass a file:// URL.
QString StartFilePath(const QString& argument) {
    if (argument.isEmpty())
        return {};
    const QUrl url(argument);
    const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
    return QFileInfo(path).absoluteFilePath();
}

// A journal file goes to the journal page; anything else is taken for a configuration, as the
// configuration's open dialog also offers "*.ini".
bool IsJournalFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("zlg"), Qt::CaseInsensitive) == 0;
}

// The manual page is made from this help (cmake/QuorinManPage.cmake): the exit codes are
// written in its form, "Exit codes: 0 ...; 1 ...". Returns the --demo option.
QCommandLineOption DescribeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "QUORIN Studio: QUORIN-64 configurator\n\n"
        "Exit codes: 0 the window was closed; 1 a command line it does not understand."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Start with the built-in virtual panel selected (port \"DEMO\")."));
    parser.addOption(demo);
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("A configuration file (*.zor, *.ini) to open at start, as \"Open\" does, "
                       "or a journal file (*.zlg) to open on the journal page."),
        QStringLiteral("[file]"));
    return demo;
}

void NameProgram() {
    QCoreApplication::setOrganizationName(QStringLiteral("QUORIN"));
    QCoreApplication::setApplicationName(QStringLiteral("quorin-configurator"));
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
    // Ties the windows to the installed desktop entry (its name and icon on Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral("quorin-configurator"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quorin-configurator")));

    QCommandLineParser parser;
    const QCommandLineOption demo = DescribeCommandLine(parser);
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    const QString startFile = files.isEmpty() ? QString() : StartFilePath(files.first());

    std::unique_ptr<QSettings> settings = quorin::app::OpenUserSettings();
    std::unique_ptr<QSettings> machine = quorin::app::OpenMachineSettings();
    const std::unique_ptr<quorin::app::SecretStore> secrets =
        quorin::app::OpenSystemSecretStore(QStringLiteral("QUORIN Studio"));

    quorin::app::WindowOptions options;
    options.demo = parser.isSet(demo);
    options.settings = settings.get();
    options.machineSettings = machine.get();
    options.secrets = secrets.get();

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
        // Once the window is up, so that the open's messages stand in front of it. The file is
        // opened as the window's own "Відкрити" opens the file its dialog gives: the same reset
        // view, title, messages and load warnings, and the same error when it cannot be read.
        if (!startFile.isEmpty()) {
            QMetaObject::invokeMethod(
                window.get(),
                [&] {
                    if (IsJournalFile(startFile)) {
                        window->pageControl()->setCurrentIndex(
                            static_cast<int>(quorin::app::MainWindow::Page::Journal));
                        if (auto* journal = window->findChild<quorin::app::JournalPage*>())
                            journal->openJournalFile(startFile);
                    } else {
                        window->openConfigurationFile(startFile);
                    }
                },
                Qt::QueuedConnection);
        }
    });
    splash.start();

    const int result = QApplication::exec();
    window.reset();
    secrets->finishPendingWrites(kSecretWriteBound);
    return result;
}
