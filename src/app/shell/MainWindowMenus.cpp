// The main window's menu bar and its texts in both languages.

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
#include "app/shell/EditMenu.h"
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

// The page that checks from outside whether a TCP port of this computer can be reached.
constexpr const char* kPortCheckPage = "https://www.yougetsignal.com/tools/open-ports/";

// Name of the caption file that applyLanguageFile looks for; its sections are read as CP1251 text
// and converted before they reach the About captions and the device-information caption.
constexpr const char* kCaptionFile = "1_Leng.ini";

// Pick chooses one of the two texts by lang, and Utf8 turns it into a QString; retranslate calls
// this again so a notice that is still showing follows a language switch.
QString PasswordForRunOnlyNotice(Language lang) {
    return Utf8(Pick(lang, "пароль збережено до закриття програми: сховища облікових даних немає",
                     "password kept until the program closes: no credential store"));
}

}  // namespace

// Every action and menu is created here with empty text; retranslate sets all the texts and
// dereferences each menus_ pointer, so buildMenus must run before it. The object names matter
// beyond this function: PaperMenu finds the File menu and its Save action by the names set here
// and inserts its own entries after Save.
void MainWindow::buildMenus() {
    // Adds one action to menu, gives it the object name, sets a shortcut only when one is given,
    // and connects triggered to slot with this as context, so the connection ends with the window.
    auto action = [this](QMenu* menu, const char* name, auto slot,
                         QKeySequence keys = QKeySequence()) {
        auto* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The menu bar shows its entries in the order of these addMenu calls: File, Edit, Tools,
    // Utilities, Help, then the magnifier as a bare action.
    menus_.file = menuBar()->addMenu(QString());
    menus_.file->setObjectName(QStringLiteral("N4561"));
    menus_.newFile = action(
        menus_.file, "N5", [this] { newConfiguration(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    menus_.open = action(
        menus_.file, "O1", [this] { openConfiguration(); }, QKeySequence(Qt::CTRL | Qt::Key_O));
    menus_.save = action(
        menus_.file, "N4", [this] { saveConfiguration(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
    menus_.file->addSeparator();
    menus_.read = action(
        menus_.file, "N9", [this] { readConfiguration(); }, QKeySequence(Qt::CTRL | Qt::Key_R));
    menus_.write = action(
        menus_.file, "N10", [this] { writeConfiguration(); }, QKeySequence(Qt::CTRL | Qt::Key_W));
    menus_.file->addSeparator();
    menus_.exit = action(menus_.file, "N0001", [this] { close(); });

    menus_.edit = menuBar()->addMenu(QString());
    // The Edit menu fills itself from the configuration's history; its texts come from
    // editMenu_->setLanguage in setLanguage, not from retranslate.
    editMenu_ = new EditMenu(*menus_.edit, configuration_->history());

    menus_.tools = menuBar()->addMenu(QString());
    menus_.tools->setObjectName(QStringLiteral("IP1"));
    menus_.portCheck = action(menus_.tools, "N12", [] {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(kPortCheckPage)));
    });
    menus_.localAddresses = action(
        menus_.tools, "ShowyorIP1", [this] { showLocalAddresses(); },
        QKeySequence(Qt::CTRL | Qt::Key_I));
    // Firmware and service operations are wired to their pages once those are built.
    menus_.bootloaderVersion = action(menus_.tools, "Site3", [] {});
    menus_.studioVersion = action(menus_.tools, "BootLoaderQUORIN1", [] {});
    // Only emits a signal; whatever is connected to panelClockRequested does the work.
    menus_.setClock = action(menus_.tools, "N14", [this] { emit panelClockRequested(); });
    // Until they are connected to their pages (enabled then).
    for (QAction* a : {menus_.bootloaderVersion, menus_.studioVersion, menus_.setClock})
        a->setEnabled(false);
    // Needs nothing from the window, so the lambda captures nothing.
    menus_.contactIdTable = action(menus_.tools, "R2", [] { OpenContactIdTable(); });

    menus_.windows = menuBar()->addMenu(QString());
    menus_.windows->setObjectName(QStringLiteral("MainForm_Windows"));
    // The lookup is done once, while the menus are built: each utility's visibility is decided
    // here and not looked at again. Each lambda below keeps its own copy of lookup.
    const ProgramLookup lookup = SearchPathLookup();
    // Captures by reference (action and lookup); it is only called while buildMenus is running.
    auto utility = [&](const char* name, Utility which, QKeySequence keys = QKeySequence()) {
        QAction* a = action(
            menus_.windows, name, [which, lookup] { OpenUtility(which, lookup); }, keys);
        // Hidden where the system has nothing that stands for the utility.
        a->setVisible(UtilityAvailable(UtilityOf(which), lookup));
        return a;
    };
    menus_.programFolder =
        utility("N3", Utility::ProgramFolder, QKeySequence(Qt::CTRL | Qt::Key_H));
    menus_.calculator = utility("N18", Utility::Calculator);
    // The main page's calculator button starts the same program after a short beep.
    mainPage_->calculatorButton()->setVisible(menus_.calculator->isVisible());
    connect(mainPage_->calculatorButton(), &QPushButton::clicked, this, [lookup] {
        // The beep comes before the launch, so it sounds even while the program is still starting.
        QApplication::beep();
        OpenUtility(Utility::Calculator, lookup);
    });
    menus_.notebook = utility("N19", Utility::TextEditor);
    // Added with action rather than utility, so it has no lookup and is always visible.
    menus_.refreshPorts = action(menus_.windows, "N20", [this] { refreshPorts(); });
    menus_.deviceManager = utility("N21", Utility::DeviceManager);
    menus_.taskManager = utility("N22", Utility::TaskManager);
    menus_.downloads = utility("N23", Utility::Downloads, QKeySequence(Qt::CTRL | Qt::Key_D));
    menus_.controlPanel = utility("N24", Utility::ControlPanel);
    menus_.keyboard = utility("N2", Utility::ScreenKeyboard);

    menus_.help = menuBar()->addMenu(QString());
    menus_.help->setObjectName(QStringLiteral("Abaut1"));
    menus_.about = action(menus_.help, "Abaut2", [this] { showAbout(); });
    // Added straight to the menu bar, so clicking the title itself triggers it and there is no
    // submenu.
    menus_.magnifier = menuBar()->addAction(QString());
    menus_.magnifier->setObjectName(QStringLiteral("MainForm_Magnifier"));
    connect(menus_.magnifier, &QAction::triggered, this, &MainWindow::showMagnifier);
}

void MainWindow::showMagnifier() {
    // Created on first use and parented to the window, so it is deleted with the window; later
    // calls reuse the same instance and only show and raise it.
    if (magnifier_ == nullptr)
        magnifier_ = new Magnifier(this);
    magnifier_->show();
    magnifier_->raise();
}

void MainWindow::showAbout() {
    about_->showAbout();
}

// ---- texts ----------------------------------------------------------------------------------

QString MainWindow::text(std::string_view uk, std::string_view en) const {
    // Picks between the two texts by the current language_, so the result changes once setLanguage
    // has stored a new one.
    return Utf8(Pick(language_, uk, en));
}

// The tr source texts are Ukrainian and also serve as the lookup keys; the trailing spaces in some
// tab texts are part of those keys.
void MainWindow::retranslate() {
    // Tab indexes come from the Page enum cast to int, so the enum's order must match the order in
    // which the tabs were added.
    tabs_->setTabText(static_cast<int>(Page::Main), tr("Головна       "));
    tabs_->setTabText(static_cast<int>(Page::Configuration), tr("Конфігурація"));
    tabs_->setTabText(static_cast<int>(Page::Journal), tr("Журнал        "));
    tabs_->setTabText(static_cast<int>(Page::Monitor), tr("Моніторинг"));
    // The same text in both languages, so it is not passed through tr.
    tabs_->setTabText(static_cast<int>(Page::Firmware), QStringLiteral("BootLoader"));
    tabs_->setTabText(static_cast<int>(Page::Test), tr("Тест"));
    // pageHeadings_ must hold at least four labels; indexes 0 to 3 are used directly.
    pageHeadings_[0]->setText(tr("ЖУРНАЛ ПОДІЙ"));
    pageHeadings_[1]->setText(tr("МОНІТОРИНГ"));
    pageHeadings_[2]->setText(tr("ОНОВЛЕННЯ ПРОГРАМНОГО ЗАБЕЗПЕЧЕННЯ"));
    pageHeadings_[3]->setText(tr("ТЕСТ"));
    stopButton_->setText(tr("Зупинити (Esc)"));

    menus_.file->setTitle(tr("Файл"));
    menus_.newFile->setText(tr("Новий"));
    menus_.open->setText(tr("Відкрити"));
    menus_.save->setText(tr("Зберегти"));
    menus_.read->setText(tr("Прочитати"));
    menus_.write->setText(tr("Записати"));
    menus_.exit->setText(tr("Вийти"));
    menus_.tools->setTitle(tr("Інструменти"));
    menus_.portCheck->setText(tr("Перевірка TCP/IP, показати адресу"));
    menus_.localAddresses->setText(tr("Показати локальні IP"));
    menus_.bootloaderVersion->setText(tr("Версія BootLoader QUORIN"));
    menus_.studioVersion->setText(tr("Версія студії в конфігурації"));
    menus_.setClock->setText(tr("Встановити Дату та Час"));
    menus_.contactIdTable->setText(tr("Таблиця кодів Contact ID"));
    menus_.programFolder->setText(tr("Папка з програмою"));
    menus_.calculator->setText(tr("Калькулятор"));
    menus_.notebook->setText(tr("Блокнот"));
    menus_.refreshPorts->setText(tr("Оновити список портів"));
    menus_.deviceManager->setText(tr("Диспетчер пристроїв"));
    menus_.taskManager->setText(tr("Диспетчер задач"));
    menus_.downloads->setText(tr("Завантаження"));
    menus_.controlPanel->setText(tr("Панель керування"));
    menus_.keyboard->setText(tr("Екранна клавіатура"));
    menus_.windows->setTitle(tr("Утиліти"));
    // Its two letters are the keyboard's, not the window's language.
    status_->keyboardPanel()->setToolTip(tr("Мова розкладки клавіатури"));
    menus_.magnifier->setText(tr("Лупа"));
    menus_.help->setTitle(tr("Допомога"));
    menus_.about->setText(tr("Про програму"));
    // The progress report takes the language value itself rather than tr texts.
    progressReport_->setLanguage(language_);
    // A notice still shown follows the language as well.
    if (passwordNoticeShown_ && !status_->notice().isEmpty())
        status_->showNotice(PasswordForRunOnlyNotice(language_));
}

// language_ is stored and localisation_ applied before the event is sent, so anything the event
// triggers reads the new language.
void MainWindow::setLanguage(Language lang) {
    language_ = lang;
    localisation_.apply(lang);
    // Retranslated at once here; the application's own (posted) LanguageChange repeats it.
    QEvent change(QEvent::LanguageChange);
    // sendEvent runs the window's handler synchronously, before the calls below.
    QCoreApplication::sendEvent(this, &change);
    editor_->applyLanguage(lang);
    configuration_->history().setLanguage(lang);
    editMenu_->setLanguage(lang);
    selection_->setLanguage(lang);
    mainPage_->showLanguage(lang == Language::English);
    // The switch says nothing: the window's own texts show it, and a box to close on every
    // switch (the old "Hi, bro!") only stood in the installer's way.
    runner_->post([lang](LinkSession& session) { session.exchange().setLanguage(lang); });
}

// Captions are replaced only when the file is found and IniFile::Load succeeds; otherwise the
// existing captions stay.
void MainWindow::applyLanguageFile() {
    // The file is looked for in the current folder but read from the program's folder, as the
    // configurator has always done.
    if (QFileInfo::exists(QDir::current().filePath(QLatin1String(kCaptionFile)))) {
        const QString path =
            QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kCaptionFile));
        if (const auto ini = IniFile::Load(ToPath(path))) {
            auto caption = [&](const char* section) {
                return Utf8(Cp1251ToUtf8(ini->Get(section, "Caption", "???")));
            };
            about_->setCaptions(caption("FormHelp"), caption("sWebLabel_About"));
            emit deviceInformationCaption(caption("Form_AboutDevice"));
        }
    }
    // Emitted whether or not the caption file was found or loaded.
    emit journalWindowRequested();
}

}  // namespace quorin::app
