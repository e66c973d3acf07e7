// The main window's start-up and the settings it keeps between runs.

#include "MainWindow.h"

#include "app/shell/QtText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/dialogs/ContactIdTable.h"
#include "app/dialogs/SelectionDialog.h"
#include "app/dialogs/SiteBookWindow.h"
#include "app/editor/ChangedOptionMarking.h"
#include "app/editor/ConfigEditor.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/EditorContext.h"
#include "app/editor/EditorLock.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/PageStack.h"
#include "app/pages/FirmwarePage.h"
#include "app/pages/JournalPage.h"
#include "app/pages/MainPage.h"
#include "app/pages/MonitorPage.h"
#include "app/pages/ServiceControls.h"
#include "app/shell/AppSettings.h"
#include "app/shell/ClickableLabel.h"
#include "app/shell/DemoPanel.h"
#include "app/shell/KeyboardLayout.h"
#include "app/shell/LinkControls.h"
#include "app/shell/Magnifier.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/PaperMenu.h"
#include "app/shell/PasswordReveal.h"
#include "app/shell/ProgressReport.h"
#include "app/shell/Prompter.h"
#include "app/shell/SecretStore.h"
#include "app/shell/Shortcuts.h"
#include "app/shell/Skins.h"
#include "app/shell/Splash.h"
#include "app/shell/StatusBar.h"
#include "app/shell/SystemUtilities.h"
#include "app/shell/WindowHost.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "config/SettingsCatalogue.h"
#include "link/HostAddresses.h"
#include "link/LinkMessages.h"
#include "link/LinkThread.h"
#include "link/Login.h"
#include "link/SerialPortList.h"

namespace quorin::app {

namespace {

// The housekeeping timer's period: the finest its work needs (the title and the keyboard layout
// every 200 ms, the clock every second). The old 10 ms woke an idle window a hundred times a
// second for nothing.
constexpr int kHousekeepingMs = 200;

// The first run's size: the main page whole, "Колір змінених опцій" included.
constexpr QSize kFirstRunSize(1280, 800);

constexpr QSize kFrameRoom(16, 40);

}  // namespace

// ---- start-up -------------------------------------------------------------------------------

void MainWindow::startUp() {
    configuration_->setTitle(Utf8(config::WindowTitle()));
    QStringList entries = options_.portEntries();
    if (options_.demo)
        entries.prepend(QLatin1String(kDemoPortEntry));
    linkControls()->setPortEntries(entries);
    applySettings();
    loadStandardAtStart();
    if (demo_)
        demo_->setPreset(configuration_->document());
    binding_->bindAll(this);
    binding_->fill();
    // The changed options are marked when a control, the colour, the language or the skin
    // changes; an idle window does not look at them.
    auto* marker = new ChangedOptionMarker(this, [this] {
        return std::pair{QColor(Qt::white), mainPage_->highlightColour(mainPage_->chosenColour())};
    });
    for (int n = 1; n <= 4; ++n) {
        if (QRadioButton* colour = mainPage_->colourButton(n))
            connect(colour, &QRadioButton::toggled, marker, &ChangedOptionMarker::markSoon);
    }
    marker->watchControls();
    AttachPasswordReveals(this);
    setLanguage(language_);
    tree_->resetView();
    // Filling the controls may tidy a value of the file; what the installer starts from is clean,
    // and the history starts there.
    configuration_->markOpened();
    applyWindowGeometry();

    // The remembered login password replaces the one the standard file brought along, unless the
    // installer has typed one meanwhile.
    QLineEdit* password = mainPage_->loginPassword();
    const QString shownAtStart = password->text();
    options_.secrets->read(QLatin1String(kLoginPasswordSecret), this,
                           [this, password, shownAtStart](std::optional<QString> remembered) {
                               if (remembered && password->text() == shownAtStart)
                                   password->setText(*remembered);
                               // The store has answered: it is known now whether it keeps one.
                               noticePasswordForRunOnly();
                           });
    connect(password, &QLineEdit::textEdited, this, [this] {
        passwordEdited_ = true;
        noticePasswordForRunOnly();
    });

    housekeeping_.start(kHousekeepingMs);
}

void MainWindow::applySettings() {
    if (auto clearText =
            AppSettings::TakeClearTextPassword(*options_.settings, options_.machineSettings)) {
        options_.secrets->write(QLatin1String(kLoginPasswordSecret), *clearText);
    }
    const AppSettingsValues v = AppSettings::Load(*options_.settings, options_.machineSettings);
    LinkControls* link = linkControls();
    // Demo mode starts on the virtual panel whatever was chosen last time.
    if (!options_.demo && !v.portText.isEmpty())
        link->setTypedEntry(v.portText);
    else if (!options_.demo && v.portIndex >= 0 && v.portIndex < link->portList()->count())
        link->portList()->setCurrentIndex(v.portIndex);
    link->baudList()->setCurrentIndex(kBaudRate115200Index);
    link->setServerAddress(v.serverAddress);
    link->setServerPort(v.serverPort);
    QComboBox* skins = mainPage_->skinList();
    if (v.skinIndex >= 0 && v.skinIndex < skins->count())
        skins->setCurrentIndex(v.skinIndex);
    ApplySkin(skins->currentText(), SkinFolders());
    mainPage_->extendedSkin()->setChecked(v.extendedSkin);
    mainPage_->chooseColour(v.highlightColour);
    language_ = LanguageFromCode(v.languageCode);
}

void MainWindow::applyWindowGeometry() {
    const QByteArray remembered = AppSettings::LoadWindowGeometry(*options_.settings);
    if (!remembered.isEmpty() && restoreGeometry(remembered))
        return;
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(kFirstRunSize);
        return;
    }
    // The frame is not known before the window is shown: room for a title bar and borders keeps
    // the whole window within the screen's free area.
    const QRect available = screen->availableGeometry();
    const QSize room = (available.size() - kFrameRoom).expandedTo(minimumSize());
    resize(kFirstRunSize.boundedTo(room));
    move(available.center() - QPoint(width() / 2, height() / 2 + kFrameRoom.height() / 2));
    if (y() < available.top())
        move(x(), available.top());
}

QList<config::StandardLocation> MainWindow::standardLocations() const {
    return options_.standardLocations ? *options_.standardLocations
                                      : config::StandardConfigurationLocations();
}

void MainWindow::loadStandardAtStart() {
    config::StandardConfiguration standard =
        config::LoadStandardConfiguration(configuration_->document(), standardLocations());
    configuration_->document() = std::move(standard.loaded.document);
    tree_->refreshCaptions(configuration_->document());
    if (standard.source == config::StandardSource::BuiltIn) {
        showMessage(MessageKind::Warning, config::StandardFileMissingMessage());
    } else {
        configuration_->setTitle(Utf8(config::WindowTitle(std::string(config::kStandardFileName))));
    }
    showLoadWarnings(standard.loaded.warnings);
}

void MainWindow::saveSettings() {
    AppSettingsValues v;
    LinkControls* link = linkControls();
    v.portIndex = link->portList()->currentIndex();
    v.portText = link->typedEntry();
    v.baudIndex = link->baudList()->currentIndex();
    v.serverAddress = link->serverAddress();
    v.serverPort = link->serverPort();
    v.skinIndex = mainPage_->skinList()->currentIndex();
    v.extendedSkin = mainPage_->extendedSkin()->isChecked();
    v.highlightColour = mainPage_->chosenColour();
    v.languageCode = LanguageCode(language_);
    // Before Save, whose flush writes it along.
    AppSettings::SaveWindowGeometry(*options_.settings, saveGeometry());
    AppSettings::Save(*options_.settings, v);
    options_.secrets->write(QLatin1String(kLoginPasswordSecret),
                            mainPage_->loginPassword()->text());
}

}  // namespace quorin::app
