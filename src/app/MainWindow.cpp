/*
 * Builds and runs the configurator's main window: six tab pages inside scroll boxes, the menus,
 * the link's progress bar and lamps, and the wiring between controls and operations. Exchanges
 * with the panel are posted to the OperationRunner as functions of the LinkSession, and their
 * results come back to the GUI thread through queued QMetaObject::invokeMethod calls. A 10 ms
 * housekeeping timer refreshes the title, keyboard layout, changed-option colours, lamps and
 * clock, and an application-wide event filter handles wheel scrolling, click focus and the
 * window's own shortcuts. Closing is coordinated with the runner: a close asked for during an
 * operation waits until it and its messages are over.
 */
#include "MainWindow.h"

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

#include "app/AppSettings.h"
#include "app/ChangedOptionMarking.h"
#include "app/ClickableLabel.h"
#include "app/ConfigTree.h"
#include "app/ContactIdTable.h"
#include "app/DemoPanel.h"
#include "app/DocumentBinding.h"
#include "app/EditorLock.h"
#include "app/FirmwarePage.h"
#include "app/JournalPage.h"
#include "app/KeyboardLayout.h"
#include "app/LinkControls.h"
#include "app/Magnifier.h"
#include "app/MainPage.h"
#include "app/MonitorPage.h"
#include "app/OperationRunner.h"
#include "app/PageStack.h"
#include "app/PaperMenu.h"
#include "app/PasswordReveal.h"
#include "app/ProgressReport.h"
#include "app/Prompter.h"
#include "app/SecretStore.h"
#include "app/SelectionDialog.h"
#include "app/ServiceControls.h"
#include "app/Shortcuts.h"
#include "app/SiteBookWindow.h"
#include "app/Skins.h"
#include "app/Splash.h"
#include "app/StatusBar.h"
#include "app/SystemUtilities.h"
#include "app/WindowHost.h"
#include "app/editor/ConfigEditor.h"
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

// Each housekeeping tick comes every 10 ms, so kTicksPerRound ticks make a one-second round, at
// whose end the lamps are cleared and the clock is redrawn.
constexpr int kHousekeepingMs = 10;
constexpr int kTicksPerRound = 100;
// Below this window width, in pixels, the main page's logo panel is hidden by resizeEvent.
constexpr int kLogoMinimumWidth = 900;
// Load warnings beyond this count are summarised in one extra line "... (+n)" of a single message.
constexpr int kMaxWarningsShown = 20;
// The first run's size: the main page whole, "Колір змінених опцій" included.
constexpr QSize kFirstRunSize(1280, 800);
// Room kept for a title bar and borders when the first-run size is fitted to the screen: 16 pixels
// of width and 40 of height.
constexpr QSize kFrameRoom(16, 40);

// The page that checks from outside whether a TCP port of this computer can be reached.
constexpr const char* kPortCheckPage = "https://www.yougetsignal.com/tools/open-ports/";
// Looked for in the current folder but read from the program's folder by applyLanguageFile; its
// captions are in Windows-1251.
constexpr const char* kCaptionFile = "1_Leng.ini";

// The background of unchanged options, and the fill colours of the lit Tx and Rx lamps.
const QColor kNormalColour(Qt::white);
const QColor kTxColour(0, 128, 0);
const QColor kRxColour(255, 0, 0);

// Converts with the view's explicit length, so the bytes need no terminating null.
QString Utf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// On Windows the path is built from wide characters; elsewhere from the name as encoded for the
// file system by QFile::encodeName.
std::filesystem::path ToPath(const QString& file) {
#ifdef _WIN32
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

// An off lamp gets an empty style sheet and so returns to the style's own look; an on lamp is
// filled with its colour and given white text.
void SetLamp(QLabel* lamp, bool on, const QColor& colour) {
    lamp->setStyleSheet(
        on ? QStringLiteral("background-color: %1; color: white;").arg(colour.name()) : QString());
}

// Shown in the status bar once the installer has typed a login password that the secret store
// cannot keep beyond this run.
QString PasswordForRunOnlyNotice(Language lang) {
    return Utf8(Pick(lang, "пароль збережено до закриття програми: сховища облікових даних немає",
                     "password kept until the program closes: no credential store"));
}

// One notch of the mouse wheel moves a focused scroll box by this many pixels.
constexpr int kWheelStep = 15;

// The scroll boxes that take the focus by a click and scroll by the wheel while focused: the
// editor's pages and the main and monitor pages.
QScrollArea* WheelScrollBox(MainWindow& window, QWidget* w) {
    // Only scroll areas qualify; any other widget gives null at once.
    auto* area = qobject_cast<QScrollArea*>(w);
    if (area == nullptr)
        return nullptr;
    const QTabWidget* tabs = window.pageControl();
    // Accepts a scroll area that is a direct child of the editor's page stack, or that is the tab
    // widget's main or monitor page; every other scroll area gives null.
    const bool scrolls = area->parentWidget() == window.pages() ||
                         area == tabs->widget(static_cast<int>(MainWindow::Page::Main)) ||
                         area == tabs->widget(static_cast<int>(MainWindow::Page::Monitor));
    return scrolls ? area : nullptr;
}

}  // namespace

// The settings and the secret store must be given. The prompter, about window, keyboard-layout
// reader and port lister may be absent; then owned defaults are made and kept in the own* members
// or the options. The order below matters: the host, link thread and runner exist before the
// window is built, since its controls post to the runner, and the editor and the extra pages are
// made after the menus and controls they attach to.
MainWindow::MainWindow(WindowOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)) {
    Q_ASSERT(options_.settings != nullptr && options_.secrets != nullptr);
    setObjectName(QStringLiteral("MainForm"));
    prompter_ = options_.prompter;
    if (prompter_ == nullptr) {
        ownPrompter_ = std::make_unique<DialogPrompter>();
        prompter_ = ownPrompter_.get();
    }
    about_ = options_.about;
    if (about_ == nullptr) {
        ownAbout_ = std::make_unique<Splash>();
        about_ = ownAbout_.get();
    }
    if (!options_.keyboardLayout)
        options_.keyboardLayout = CurrentKeyboardLayoutId;
    if (!options_.portEntries)
        options_.portEntries = SerialPortEntries;

    // The language of the last run is known before the link starts, so that its messages are
    // right from the first operation.
    const AppSettingsValues stored =
        AppSettings::Load(*options_.settings, options_.machineSettings);
    language_ = LanguageFromCode(stored.languageCode);

    // These handlers are how the link side reports progress, lamp states, messages and questions
    // back to the window; a question's answer is returned to the caller.
    host_ = std::make_unique<WindowHost>(WindowHost::Handlers{
        [this](int value, int maximum) { showProgress(value, maximum); },
        [this](LinkLamps lamps) { showLamps(lamps); },
        [this](MessageKind kind, const QString& t) { showMessage(kind, t); },
        [this](const QString& question) { return askQuestion(question); },
    });
    if (options_.demo)
        demo_ = std::make_unique<DemoPanel>();
    LinkSettings linkSettings;
    linkSettings.timing = options_.timing;
    linkSettings.language = language_;
    link_ = std::make_unique<LinkThread>(*host_, linkSettings);
    runner_ = std::make_unique<OperationRunner>(*link_);
    // The link thread may close the port itself (a refused login, a vanished adapter) or reopen
    // it (the live monitor after the adapter came back): the controls follow it.
    runner_->post([this](LinkSession& session) {
        session.serial().setStateHandler([this](bool open, const QString& name) {
            QMetaObject::invokeMethod(
                this, [this, open, name] { followSerialPort(open, name); }, Qt::QueuedConnection);
        });
    });
    // Queued, so closeWhenIdle runs only after the direct busyChanged handler in connectControls
    // has released the lock and reset the bar, and after the event loop has had a turn.
    connect(
        runner_.get(), &OperationRunner::busyChanged, this,
        [this](bool busy) {
            if (!busy)
                closeWhenIdle();
        },
        Qt::QueuedConnection);
    // The binding stores control values into document_; each store refreshes the title.
    binding_ = new DocumentBinding(document_, this);
    connect(binding_, &DocumentBinding::stored, this, [this] { refreshTitle(); });

    buildWindow();
    buildMenus();
    connectControls();
    // Built after the menus and controls, which it reaches through this window.
    editor_ = new editor::ConfigEditor(*this);
    // The journal, monitoring, firmware and service pages build into their places and wire
    // themselves to the window's requests and menu items.
    new JournalPage(*this, *prompter_);
    new PaperMenu(*this, *prompter_);
    new MonitorPage(*this);
    new FirmwarePage(*this);
    new ServiceControls(*this);
    new SiteBookWindow(*this);
    startUp();
}

// The application-wide filter installed in connectControls is removed first, so no later event
// reaches this window while it is being torn down.
MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // A question still waiting is answered No and the running operation is asked to stop; the
    // link thread then ends once the operation has.
    host_->shutdown();
    link_.reset();
}

// ---- building -------------------------------------------------------------------------------

void MainWindow::buildWindow() {
    // The status bar comes first because the main page takes its port label.
    status_ = new StatusBar(this);
    setStatusBar(status_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("MAIN_PageControl"));
    // The six tabs in the order of Page: main, configuration, journal, monitor, firmware, test.
    // pageContents_ is filled in the same order and each content is set into its scroll box at the
    // end, so page() and the tab index agree.
    const char* const pageNames[kPageCount] = {"sTabSheet_MAIN",   "sTabSheet_Conf",
                                               "sTabSheet_Jurnal", "sTabSheetMonitor",
                                               "sTabSheet_Boot",   "sTabSheet_Test"};
    for (const char* name : pageNames) {
        auto* scroll = new QScrollArea(tabs_);
        scroll->setObjectName(QLatin1String(name));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // A page's frame is no place to stop at: Tab goes from control to control.
        scroll->setFocusPolicy(Qt::NoFocus);
        tabs_->addTab(scroll, QString());
    }

    // The main page is given the status bar's port label.
    mainPage_ = new MainPage(status_->portLabel());
    pageContents_ << mainPage_;

    auto* configuration = new QWidget;
    configuration->setObjectName(QStringLiteral("sTabSheet_Conf_Content"));
    auto* splitter = new QSplitter(Qt::Horizontal, configuration);
    tree_ = new ConfigTree(splitter);
    pages_ = new PageStack(splitter);
    splitter->setStretchFactor(1, 1);
    // Starting widths of 220 pixels for the tree and 600 for the pages; the page stack (index 1)
    // takes all extra width.
    splitter->setSizes({220, 600});
    auto* configurationLayout = new QVBoxLayout(configuration);
    // Placed above the splitter and hidden until an operation holds it.
    editorLock_ = new EditorLock(*pages_, configuration);
    configurationLayout->addWidget(editorLock_);
    configurationLayout->addWidget(splitter);
    pageContents_ << configuration;

    // Pages whose operations come later carry their heading for now.
    const char* const placeholders[] = {"sTabSheet_Jurnal", "sTabSheetMonitor", "sTabSheet_Boot",
                                        "sTabSheet_Test"};
    // Each placeholder's heading is appended to pageHeadings_ in this order, which retranslate
    // relies on: 0 journal, 1 monitor, 2 firmware, 3 test.
    for (const char* name : placeholders) {
        auto* content = new QWidget;
        content->setObjectName(QLatin1String(name) + QLatin1String("_Content"));
        auto* heading = new QLabel(content);
        heading->setObjectName(QLatin1String(name) + QLatin1String("_Heading"));
        QFont font = heading->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.4);
        heading->setFont(font);
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(heading);
        layout->addStretch();
        pageHeadings_ << heading;
        pageContents_ << content;
    }
    // By now pageContents_ holds one content per tab: the main page, the configuration splitter
    // and the four placeholders.
    for (int i = 0; i < kPageCount; ++i)
        static_cast<QScrollArea*>(tabs_->widget(i))->setWidget(pageContents_[i]);
    // The test tab stays hidden; only its shortcut shows it, and NextPage skips it.
    tabs_->setTabVisible(static_cast<int>(Page::Test), false);

    // The screensaver pictures, shown by Ctrl+M.
    if (QWidget* other = pages_->content(QStringLiteral("sTabSheet_FirstAnother"))) {
        auto* screensaver = new QGroupBox(other);
        screensaver->setObjectName(QStringLiteral("GroupBoxScreensaver"));
        screensaver->hide();
        static_cast<QVBoxLayout*>(other->layout())->insertWidget(1, screensaver);
    }

    // Progress and lamps of the link, under the pages.
    auto* linkRow = new QWidget;
    linkRow->setObjectName(QStringLiteral("MainForm_LinkRow"));
    progress_ = new QProgressBar(linkRow);
    progress_->setObjectName(QStringLiteral("ProgressbarWrite"));
    // A range of 0 to 1 at value 0 shows an empty bar until a progress report sets a real maximum.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    txLamp_ = new QLabel(QStringLiteral("Tx"), linkRow);
    txLamp_->setObjectName(QStringLiteral("SwitchLed_Tx"));
    rxLamp_ = new QLabel(QStringLiteral("Rx"), linkRow);
    rxLamp_->setObjectName(QStringLiteral("SwitchLed_Rx"));
    for (QLabel* lamp : {txLamp_, rxLamp_}) {
        lamp->setAlignment(Qt::AlignCenter);
        lamp->setFixedWidth(28);
        lamp->setFrameShape(QFrame::StyledPanel);
    }
    auto* rowLayout = new QHBoxLayout(linkRow);
    rowLayout->setContentsMargins(4, 0, 4, 0);
    // The words take a fixed share of the row, so the bar keeps its length as they change.
    progressReport_ = new ProgressReport(linkRow);
    // Bar and words share the row 3 to 2; the lamps keep their fixed 28-pixel width.
    rowLayout->addWidget(progress_, 3);
    rowLayout->addWidget(progressReport_, 2);
    rowLayout->addWidget(txLamp_);
    rowLayout->addWidget(rxLamp_);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainForm_Central"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_, 1);
    layout->addWidget(linkRow);
    setCentralWidget(central);
    setMinimumSize(200, 150);

    selection_ = new SelectionDialog(language_, this);
}

// Actions are created without text; retranslate sets every title and text, so the menus read right
// in either language.
void MainWindow::buildMenus() {
    // Adds an action with an object name, an optional shortcut and a handler, and returns it so it
    // can be kept in menus_.
    auto action = [this](QMenu* menu, const char* name, auto slot,
                         QKeySequence keys = QKeySequence()) {
        auto* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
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
    // close() goes through closeEvent, with its questions and its handling of a running operation.
    menus_.exit = action(menus_.file, "N0001", [this] { close(); });

    menus_.tools = menuBar()->addMenu(QString());
    menus_.tools->setObjectName(QStringLiteral("IP1"));
    menus_.portCheck = action(menus_.tools, "N12", [] {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(kPortCheckPage)));
    });
    menus_.localAddresses = action(
        menus_.tools, "ShowyorIP1", [this] { showLocalAddresses(); },
        QKeySequence(Qt::CTRL | Qt::Key_I));
    // Firmware and service operations are wired by their pages.
    menus_.bootloaderVersion = action(menus_.tools, "Site3", [] {});
    menus_.studioVersion = action(menus_.tools, "BootLoaderQUORIN1", [] {});
    menus_.setClock = action(menus_.tools, "N14", [this] { emit panelClockRequested(); });
    // Until their pages connect them (they enable them then).
    for (QAction* a : {menus_.bootloaderVersion, menus_.studioVersion, menus_.setClock})
        a->setEnabled(false);
    menus_.contactIdTable = action(menus_.tools, "R2", [] { OpenContactIdTable(); });

    menus_.windows = menuBar()->addMenu(QStringLiteral("Windows"));
    menus_.windows->setObjectName(QStringLiteral("MainForm_Windows"));
    // Looked up once: the same lookup decides which utility items are visible and is captured by
    // value in each item's handler.
    const ProgramLookup lookup = SearchPathLookup();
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
        QApplication::beep();
        OpenUtility(Utility::Calculator, lookup);
    });
    menus_.notebook = utility("N19", Utility::TextEditor);
    // A plain action, not a utility, so it is always visible.
    menus_.refreshPorts = action(menus_.windows, "N20", [this] { refreshPorts(); });
    menus_.deviceManager = utility("N21", Utility::DeviceManager);
    menus_.taskManager = utility("N22", Utility::TaskManager);
    menus_.downloads = utility("N23", Utility::Downloads, QKeySequence(Qt::CTRL | Qt::Key_D));
    menus_.controlPanel = utility("N24", Utility::ControlPanel);
    menus_.keyboard = utility("N2", Utility::ScreenKeyboard);

    menus_.help = menuBar()->addMenu(QString());
    menus_.help->setObjectName(QStringLiteral("Abaut1"));
    menus_.about = action(menus_.help, "Abaut2", [this] { showAbout(); });
    // Added straight to the menu bar rather than to a menu.
    menus_.magnifier = menuBar()->addAction(QStringLiteral("Magnifier"));
    menus_.magnifier->setObjectName(QStringLiteral("MainForm_Magnifier"));
    connect(menus_.magnifier, &QAction::triggered, this, &MainWindow::showMagnifier);
}

void MainWindow::connectControls() {
    LinkControls* link = linkControls();
    connect(link, &LinkControls::openClicked, this, &MainWindow::togglePort);
    connect(link, &LinkControls::refreshClicked, this, &MainWindow::refreshPorts);
    connect(link, &LinkControls::serialClicked, this, &MainWindow::selectSerialLink);
    connect(link, &LinkControls::tcpClicked, this, &MainWindow::selectTcpLink);
    connect(link, &LinkControls::serverClicked, this, &MainWindow::toggleServer);
    connect(link, &LinkControls::addressesClicked, this, &MainWindow::showLocalAddresses);

    connect(mainPage_->newButton(), &QPushButton::clicked, this, &MainWindow::newConfiguration);
    connect(mainPage_->openButton(), &QPushButton::clicked, this, &MainWindow::openConfiguration);
    connect(mainPage_->saveButton(), &QPushButton::clicked, this, &MainWindow::saveConfiguration);
    connect(mainPage_->readButton(), &QPushButton::clicked, this, &MainWindow::readConfiguration);
    connect(mainPage_->writeButton(), &QPushButton::clicked, this, &MainWindow::writeConfiguration);
    connect(mainPage_->imeiLabel(), &ClickableLabel::clicked, this, &MainWindow::copyImei);
    connect(mainPage_->englishPicture(), &ClickableLabel::clicked, this,
            [this] { setLanguage(Language::English); });
    connect(mainPage_->englishLabel(), &ClickableLabel::clicked, this,
            [this] { setLanguage(Language::English); });
    connect(mainPage_->ukrainianPicture(), &ClickableLabel::clicked, this,
            [this] { setLanguage(Language::Ukrainian); });
    connect(mainPage_->ukrainianLabel(), &ClickableLabel::clicked, this,
            [this] { setLanguage(Language::Ukrainian); });
    // Every change of the selected name applies that skin at once.
    connect(mainPage_->skinList(), &QComboBox::currentTextChanged, this,
            [](const QString& name) { ApplySkin(name, SkinFolders()); });
    connect(mainPage_->webLabel(), &ClickableLabel::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerSite))); });

    // A click on the status bar's clock re-emits the same request the clock menu item sends.
    connect(status_, &StatusBar::clockClicked, this, &MainWindow::panelClockRequested);

    // Directly: whoever starts an operation names it just before the runner turns busy.
    connect(runner_.get(), &OperationRunner::busyChanged, this, [this](bool busy) {
        if (busy) {
            progressReport_->begin();
            return;
        }
        progressReport_->end();
        // Harmless when no lock was held: release then returns at once.
        editorLock_->release();
        // However it ended, a stop or a failure included, the bar starts from empty again.
        showProgress(0, progress_->maximum());
        // A close asked for during the operation happens once its last message was read.
        if (closePending_)
            QMetaObject::invokeMethod(this, &MainWindow::closeWhenIdle, Qt::QueuedConnection);
    });

    housekeeping_.setObjectName(QStringLiteral("TimerProceses"));
    connect(&housekeeping_, &QTimer::timeout, this, &MainWindow::housekeepingTick);
    // Sees every event of the application; eventFilter itself keeps its work to this window's
    // widgets.
    qApp->installEventFilter(this);

    // The server's events come from the link thread; the window shows them on its own.
    runner_->post([this](LinkSession& session) {
        connect(&session.server(), &RemoteServer::panelConnected, this,
                [this](const QString& address) {
                    linkControls()->setServerState(LinkControls::ServerState::Connected, address);
                    SystemBeep(Beep::Information);
                });
        connect(&session.server(), &RemoteServer::panelDisconnected, this, [this] {
            linkControls()->setServerState(LinkControls::ServerState::Disconnected);
            SystemBeep(Beep::Default);
        });
        connect(&session.server(), &RemoteServer::listeningFailed, this,
                [this](const QString& error) {
                    linkControls()->showServerRunning(false);
                    linkControls()->setServerState(LinkControls::ServerState::EnterAddress);
                    showMessage(MessageKind::Error, error);
                });
    });
}

// ---- start-up -------------------------------------------------------------------------------

void MainWindow::startUp() {
    // The order matters: settings before the standard file, the demo preset after it, controls
    // bound and filled before the language and tree view are applied, and the document marked
    // unchanged only after filling, so the title starts without a changed mark.
    setDocumentTitle(Utf8(config::WindowTitle()));
    QStringList entries = options_.portEntries();
    // In demo mode the virtual panel's entry heads the port list.
    if (options_.demo)
        entries.prepend(QLatin1String(kDemoPortEntry));
    linkControls()->setPortEntries(entries);
    applySettings();
    loadStandardAtStart();
    if (demo_)
        demo_->setPreset(document_);
    binding_->bindAll(this);
    binding_->fill();
    AttachPasswordReveals(this);
    setLanguage(language_);
    tree_->resetView();
    // Filling the controls may tidy a value of the file; what the installer starts from is clean.
    markDocumentUnchanged();
    applyWindowGeometry();

    // The remembered login password replaces the one the standard file brought along, unless the
    // installer has typed one meanwhile.
    QLineEdit* password = mainPage_->loginPassword();
    const QString shownAtStart = password->text();
    // The answer may come later. The remembered password replaces the field only if its text is
    // still what it was here, so anything typed or pasted meanwhile wins.
    options_.secrets->read(QLatin1String(kLoginPasswordSecret), this,
                           [this, password, shownAtStart](std::optional<QString> remembered) {
                               if (remembered && password->text() == shownAtStart)
                                   password->setText(*remembered);
                               // The store has answered: it is known now whether it keeps one.
                               noticePasswordForRunOnly();
                           });
    // textEdited fires for the installer's own typing, not for setText, so the store's answer
    // above does not count as an edit.
    connect(password, &QLineEdit::textEdited, this, [this] {
        passwordEdited_ = true;
        noticePasswordForRunOnly();
    });

    // Started last, once everything the ticks touch exists.
    housekeeping_.start(kHousekeepingMs);
}

void MainWindow::applySettings() {
    // Any clear-text password the settings hand back is written into the secret store before the
    // remaining settings are loaded.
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
    // The baud rate always starts at 115200, whatever index was saved.
    link->baudList()->setCurrentIndex(kBaudRate115200Index);
    link->setServerAddress(v.serverAddress);
    link->setServerPort(v.serverPort);
    QComboBox* skins = mainPage_->skinList();
    if (v.skinIndex >= 0 && v.skinIndex < skins->count())
        skins->setCurrentIndex(v.skinIndex);
    ApplySkin(skins->currentText(), SkinFolders());
    mainPage_->extendedSkin()->setChecked(v.extendedSkin);
    mainPage_->chooseColour(v.highlightColour);
    // Read again here, after the constructor's first reading, from the same stored values.
    language_ = LanguageFromCode(v.languageCode);
}

// A remembered geometry that restores wins. Otherwise the first-run size is fitted to the free
// area: on a 1366x768 area the room is 1350x728, so the window becomes 1280x728, centred and
// raised by 20 pixels, and moved down to the top edge if that leaves it above the area.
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

// The locations given in the options win over the default list.
QList<config::StandardLocation> MainWindow::standardLocations() const {
    return options_.standardLocations ? *options_.standardLocations
                                      : config::StandardConfigurationLocations();
}

// Loading starts from the current document and replaces it; the tree's captions follow the loaded
// document. A built-in fallback brings a warning, a file found puts its name into the title.
void MainWindow::loadStandardAtStart() {
    config::StandardConfiguration standard =
        config::LoadStandardConfiguration(document_, standardLocations());
    document_ = std::move(standard.loaded.document);
    tree_->refreshCaptions(document_);
    if (standard.source == config::StandardSource::BuiltIn) {
        showMessage(MessageKind::Warning, config::StandardFileMissingMessage());
    } else {
        setDocumentTitle(Utf8(config::WindowTitle(std::string(config::kStandardFileName))));
    }
    showLoadWarnings(standard.loaded.warnings);
}

// Called from every close attempt, including one the installer then cancels; the login password,
// empty or not, is written to the secret store each time.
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

// ---- texts ----------------------------------------------------------------------------------

QString MainWindow::text(std::string_view uk, std::string_view en) const {
    return Utf8(Pick(language_, uk, en));
}

// Tab and menu texts are set through tr; the BootLoader and Test tab names and the test heading
// stay as they are in both languages.
void MainWindow::retranslate() {
    tabs_->setTabText(static_cast<int>(Page::Main), tr("Головна       "));
    tabs_->setTabText(static_cast<int>(Page::Configuration), tr("Конфігурація"));
    tabs_->setTabText(static_cast<int>(Page::Journal), tr("Журнал        "));
    tabs_->setTabText(static_cast<int>(Page::Monitor), tr("Моніторинг"));
    tabs_->setTabText(static_cast<int>(Page::Firmware), QStringLiteral("BootLoader"));
    tabs_->setTabText(static_cast<int>(Page::Test), QStringLiteral("Test"));
    pageHeadings_[0]->setText(tr("ЖУРНАЛ ПОДІЙ"));
    pageHeadings_[1]->setText(tr("МОНІТОРИНГ"));
    pageHeadings_[2]->setText(tr("ОНОВЛЕННЯ ПРОГРАМНОГО ЗАБЕЗПЕЧЕННЯ"));
    pageHeadings_[3]->setText(QStringLiteral("TEST"));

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
    menus_.help->setTitle(tr("Допомога"));
    menus_.about->setText(tr("Про програму"));
    progressReport_->setLanguage(language_);
    // A notice still shown follows the language as well.
    if (passwordNoticeShown_ && !status_->notice().isEmpty())
        status_->showNotice(PasswordForRunOnlyNotice(language_));
}

// Computed before the change: true only when a localisation was already applied in another
// language and English is now chosen.
void MainWindow::setLanguage(Language lang) {
    const bool switchedToEnglish = lang == Language::English && localisation_.applied() &&
                                   localisation_.language() != Language::English;
    language_ = lang;
    localisation_.apply(lang);
    // Retranslated at once here; the application's own (posted) LanguageChange repeats it.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(this, &change);
    editor_->applyLanguage(lang);
    mainPage_->showLanguage(lang == Language::English);
    // The link's own messages follow the chosen language from its next exchange.
    runner_->post([lang](LinkSession& session) { session.exchange().setLanguage(lang); });
    if (switchedToEnglish)
        showMessage(MessageKind::Information, QStringLiteral("Hi, bro!"));
}

// Looks for the caption file and, when it loads, passes its captions to the about window and to
// the device-information window; the journal window is requested whether or not the file was
// found.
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
    emit journalWindowRequested();
}

// ---- messages -------------------------------------------------------------------------------

void MainWindow::showMessage(MessageKind kind, const QString& message) {
    // Messages are queued and shown one after another. A call made while the loop below is showing
    // one, for example from an event handled during a prompt, only appends, and the running loop
    // shows it next, so prompts are never stacked.
    messages_.emplace_back(kind, message);
    if (showingMessages_)
        return;
    showingMessages_ = true;
    while (!messages_.empty()) {
        const auto [k, t] = messages_.front();
        messages_.pop_front();
        prompter_->message(this, k, t);
    }
    showingMessages_ = false;
    // The update's last message is read before a close the installer asked for during it.
    if (closePending_)
        QMetaObject::invokeMethod(this, &MainWindow::closeWhenIdle, Qt::QueuedConnection);
}

bool MainWindow::askQuestion(const QString& question) {
    return prompter_->question(this, question);
}

// Nothing is shown for an empty list. With 25 warnings the message has the first 20 lines and "...
// (+5)".
void MainWindow::showLoadWarnings(const std::vector<config::LoadWarning>& warnings) {
    if (warnings.empty())
        return;
    QStringList lines;
    for (std::size_t i = 0; i < warnings.size() && i < kMaxWarningsShown; ++i)
        lines << Utf8(config::LoadWarningMessage(warnings[i], language_));
    if (warnings.size() > kMaxWarningsShown)
        lines << QStringLiteral("... (+%1)").arg(warnings.size() - kMaxWarningsShown);
    showMessage(MessageKind::Warning, lines.join(QLatin1Char('\n')));
}

// ---- link -----------------------------------------------------------------------------------

LinkControls* MainWindow::linkControls() const {
    return mainPage_->linkControls();
}

// Gives null for an index outside pageContents_.
QWidget* MainWindow::page(Page p) const {
    return pageContents_.value(static_cast<int>(p));
}

// A selected TCP link counts as ready without any open port.
bool MainWindow::linkReady() const {
    return linkControls()->tcpSelected() || linkControls()->portOpen();
}

// When not ready the installer is told to open the port and the caller gets false, so an operation
// does not start.
bool MainWindow::ensureLinkReady() {
    if (linkReady())
        return true;
    promptOpenPort();
    return false;
}

void MainWindow::promptOpenPort() {
    LinkControls* link = linkControls();
    link->emphasiseOpenButton(true);
    showMessage(MessageKind::Information, LinkMessage(LinkText::OpenPort, language_));
    link->flashPromptOpenPort();
}

// Opening posts the work to the link side and keeps the wait cursor until the result comes back.
// Closing first stops what runs, then shows the port closed at once and closes it on the link
// side.
void MainWindow::togglePort() {
    LinkControls* link = linkControls();
    if (!link->portOpen()) {
        const QString entry = link->selectedEntry();
        // An empty selection never reaches the link side.
        if (entry.isEmpty()) {
            showMessage(MessageKind::Error, QStringLiteral("Спроба відкрити неіснуючий СОМ-порт"));
            return;
        }
        link->setWaitCursor(true);
        // The virtual panel's entry opens the demo transport instead of a port, and demoOpen_
        // records that until it is closed.
        if (demo_ && DemoPanel::IsDemoEntry(entry)) {
            DemoPanel* demo = demo_.get();
            runner_->post([this, demo](LinkSession& session) {
                demo->open(session);
                QMetaObject::invokeMethod(this, [this] {
                    demoOpen_ = true;
                    linkControls()->setWaitCursor(false);
                    linkControls()->showPortOpen(QLatin1String(kDemoPortEntry));
                    showProgress(0, progress_->maximum());
                });
            });
            return;
        }
        const QString name = PortNameFromEntry(entry);
        runner_->post([this, name](LinkSession& session) {
            QString error;
            const bool opened = session.OpenPort(name, &error);
            QMetaObject::invokeMethod(this, [this, name, opened, error] {
                linkControls()->setWaitCursor(false);
                if (opened) {
                    linkControls()->showPortOpen(name);
                    showProgress(0, progress_->maximum());
                } else {
                    showMessage(MessageKind::Error, error);
                }
            });
        });
        return;
    }

    // A firmware update past its first erase may not be stopped, so the port stays open.
    if (host_->stopForbidden()) {
        refuseStop();
        return;
    }
    // The running operation is asked to stop before the live monitor and the port are closed.
    if (runner_->busy())
        host_->requestStop();
    emit liveMonitorStopRequested();
    showProgress(0, progress_->maximum());
    // Cleared before posting, so followSerialPort reacts to serial changes again from here on.
    DemoPanel* demo = demoOpen_ ? demo_.get() : nullptr;
    demoOpen_ = false;
    link->setWaitCursor(true);
    runner_->post([this, demo](LinkSession& session) {
        if (demo != nullptr)
            demo->close(session);
        else
            session.ClosePort();
        QMetaObject::invokeMethod(this, [this] { linkControls()->setWaitCursor(false); });
    });
    // Shown closed at once, before the link side has closed the port.
    link->showPortClosed();
}

// Ignored while the demo is open and whenever the controls already agree, so a change the window
// itself made is not handled twice.
void MainWindow::followSerialPort(bool open, const QString& name) {
    LinkControls* link = linkControls();
    if (demoOpen_ || link->portOpen() == open)
        return;
    if (open) {
        link->showPortOpen(name);
    } else {
        // A running live monitor goes on: it reopens the port when the adapter comes back.
        link->showPortClosed();
        showProgress(0, progress_->maximum());
    }
}

// Closes any open port or demo, rebuilds the entry list with the demo entry first in demo mode,
// and drops the list open when it can be seen.
void MainWindow::refreshPorts() {
    LinkControls* link = linkControls();
    // Refreshing closes the port, which an update past its first erase may not lose.
    if (host_->stopForbidden()) {
        refuseStop();
        return;
    }
    if (link->portOpen()) {
        DemoPanel* demo = demoOpen_ ? demo_.get() : nullptr;
        demoOpen_ = false;
        runner_->post([demo](LinkSession& session) {
            if (demo != nullptr)
                demo->close(session);
            else
                session.ClosePort();
        });
    }
    link->showPortClosed();
    QStringList entries = options_.portEntries();
    if (options_.demo)
        entries.prepend(QLatin1String(kDemoPortEntry));
    link->setPortEntries(entries);
    if (link->portList()->isVisible())
        link->portList()->showPopup();
}

// The server controls are reset to off and the session switches back to the serial link.
void MainWindow::selectSerialLink() {
    LinkControls* link = linkControls();
    link->showSerialLink();
    link->showServerRunning(false);
    link->setServerState(LinkControls::ServerState::Off);
    runner_->post([](LinkSession& session) { session.SelectSerialLink(); });
}

void MainWindow::selectTcpLink() {
    LinkControls* link = linkControls();
    if (link->portOpen())
        return;  // "TCP" is disabled while the port is open
    link->showTcpLink();
    link->setServerState(LinkControls::ServerState::EnterAddress);
    runner_->post([](LinkSession& session) { session.SelectTcpLink(); });
    // This note is always shown in Ukrainian, whatever language is chosen.
    showMessage(MessageKind::Information, LinkMessage(LinkText::TcpNote, Language::Ukrainian));
}

// Starting posts the address and port to the link side and shows the server running only when it
// started; stopping updates the controls at once and stops the server there.
void MainWindow::toggleServer() {
    LinkControls* link = linkControls();
    if (!link->serverRunning()) {
        const QString address = link->serverAddress();
        const QString port = link->serverPort();
        runner_->post([this, address, port](LinkSession& session) {
            QString error;
            const bool started = session.StartServer(address, port, &error);
            QMetaObject::invokeMethod(this, [this, started, error] {
                if (started) {
                    linkControls()->showServerRunning(true);
                    linkControls()->setServerState(LinkControls::ServerState::Waiting);
                } else {
                    showMessage(MessageKind::Error, error);
                }
            });
        });
        return;
    }
    link->showServerRunning(false);
    link->setServerState(LinkControls::ServerState::EnterAddress);
    runner_->post([](LinkSession& session) { session.StopServer(true); });
}

// Each local address found comes as its own message.
void MainWindow::showLocalAddresses() {
    // The host lookup may wait for a name server: it runs on the link thread.
    runner_->post([this](LinkSession&) {
        const QStringList addresses = LocalAddresses();
        QMetaObject::invokeMethod(this, [this, addresses] {
            for (const QString& address : addresses)
                showMessage(MessageKind::Information,
                            LinkMessage(LinkText::DefinedIp, language_) + address);
        });
    });
}

// Nothing is copied or reported when the label holds no IMEI; the report is always in Ukrainian.
void MainWindow::copyImei() {
    const QString imei = ImeiFromLabel(mainPage_->imeiLabel()->text());
    if (imei.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(imei);
    showMessage(MessageKind::Information,
                LinkMessage(LinkText::ImeiCopied, Language::Ukrainian) + imei);
}

// Created once as a child of the window, then shown and raised on each request.
void MainWindow::showMagnifier() {
    if (magnifier_ == nullptr)
        magnifier_ = new Magnifier(this);
    magnifier_->show();
    magnifier_->raise();
}

void MainWindow::showAbout() {
    about_->showAbout();
}

// A refused stop, during a firmware update past its first erase, brings the warning instead of the
// stop message.
void MainWindow::requestStop() {
    if (!host_->requestStop()) {
        refuseStop();
        return;
    }
    showMessage(MessageKind::Information, LinkMessage(LinkText::StoppedByUser, language_));
}

void MainWindow::refuseStop() {
    showMessage(MessageKind::Warning,
                text("Оновлення прошивки не можна перервати: стирання вже почалося. Дочекайтеся "
                     "його завершення.",
                     "The firmware update cannot be interrupted: erasing has begun. Wait until "
                     "it ends."));
}

// Closes only when a close was asked for, no message is being shown and nothing runs; it is called
// after each operation, after each message queue and from closeEvent, so the last of these to
// finish closes the window.
void MainWindow::closeWhenIdle() {
    if (closePending_ && !showingMessages_ && !runner_->busy())
        close();
}

// A maximum below 1 is raised to 1 and the value clamped into the range: (7, 5) shows 5 of 5, (3,
// 0) shows 1 of 1. The report receives the raw values.
void MainWindow::showProgress(int value, int maximum) {
    progress_->setMaximum(std::max(maximum, 1));
    progress_->setValue(std::clamp(value, 0, progress_->maximum()));
    progressReport_->progress(value, maximum);
}

void MainWindow::showLamps(LinkLamps lamps) {
    SetLamp(txLamp_, lamps.tx, kTxColour);
    SetLamp(rxLamp_, lamps.rx, kRxColour);
    linkControls()->tcpWaitLabel()->setText(
        lamps.tcpWait > 0 ? QStringLiteral("Wait: %1").arg(lamps.tcpWait) : QString());
    progressReport_->lamps(lamps);
}

// Shown at most once, and only after the installer has typed the password; unless the store's
// available() reports false, nothing is shown.
void MainWindow::noticePasswordForRunOnly() {
    if (!passwordEdited_ || passwordNoticeShown_ || options_.secrets->available() != false)
        return;
    passwordNoticeShown_ = true;
    status_->showNotice(PasswordForRunOnlyNotice(language_));
}

// ---- housekeeping, keys, window events ------------------------------------------------------

void MainWindow::housekeepingTick() {
    // Counts 1 to 100 and wraps, since 100 % 100 + 1 gives 1. Every 20 ticks (200 ms) the layout
    // is read, every 25 (250 ms) title and colours are refreshed, and at 100 (one second) the
    // lamps go off and the clock is redrawn.
    ticks_ = ticks_ % kTicksPerRound + 1;
    // The editor's pages store into the document without telling the window; the title follows
    // within a quarter of a second of the installer's input.
    if (titleStale_ && ticks_ % 25 == 0)
        refreshTitle();
    if (ticks_ % 20 == 0) {
        if (const auto lang = LayoutLanguage(options_.keyboardLayout()))
            status_->keyboardPanel()->setText(*lang);
    }
    if (ticks_ % 25 == 0) {
        MarkChangedOptions(this, kNormalColour,
                           mainPage_->highlightColour(mainPage_->chosenColour()));
    }
    // A lamp lit by a report stays lit until the next round ends, at most about a second.
    if (ticks_ == kTicksPerRound) {
        SetLamp(txLamp_, false, kTxColour);
        SetLamp(rxLamp_, false, kRxColour);
        status_->showClock(QDateTime::currentDateTime());
    }
}

// A key press, click release or wheel anywhere marks the title stale, so the next quarter-second
// tick refreshes it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonRelease || type == QEvent::Wheel)
        titleStale_ = true;
    if (type == QEvent::Wheel) {
        QWidget* focus = QApplication::focusWidget();
        QScrollArea* box =
            focus != nullptr && focus->window() == this ? WheelScrollBox(*this, focus) : nullptr;
        // Each wheel event moves one fixed step of 15 pixels whatever its size; a positive delta
        // scrolls up. With a delta of 120 at value 300 the bar goes to 285.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (box != nullptr && delta != 0) {
            QScrollBar* bar = box->verticalScrollBar();
            bar->setValue(bar->value() + (delta > 0 ? -kWheelStep : kWheelStep));
            // Consumed, so the control under the pointer does not scroll as well.
            return true;
        }
        // No focused box or no vertical delta: the event passes on unchanged.
        return QMainWindow::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress) {
        // A click on a scroll box (not on one of its controls) gives it the focus.
        auto* clicked = qobject_cast<QWidget*>(watched);
        // Controls that take focus by a click keep it; only a widget without click focus passes
        // the focus to the nearest qualifying box above it.
        if (clicked != nullptr && clicked->window() == this &&
            (clicked->focusPolicy() & Qt::ClickFocus) == 0) {
            for (QWidget* w = clicked; w != nullptr; w = w->parentWidget()) {
                if (QScrollArea* box = WheelScrollBox(*this, w)) {
                    box->setFocus(Qt::MouseFocusReason);
                    break;
                }
            }
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys for other windows, such as dialogs or the magnifier, pass untouched.
    if (widget == nullptr || widget->window() != this)
        return false;
    // While another modal window is active, the window's shortcuts are off.
    if (QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The native virtual key is passed along with the key and modifiers.
    const auto action = ShortcutFor(key->key(), key->modifiers(), key->nativeVirtualKey());
    if (!action)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claimed here, so that no menu shortcut or control takes it before the key press.
        event->accept();
        return true;
    }
    runShortcut(static_cast<int>(*action));
    return true;
}

// Window-size shortcuts are handled first; the rest are dispatched below, and any other action
// does nothing.
void MainWindow::runShortcut(int value) {
    const auto action = static_cast<ShortcutAction>(value);
    if (const auto size = WindowSizeFor(action)) {
        resize(*size);
        return;
    }
    switch (action) {
        case ShortcutAction::ClearMemory:
            clearMemory();
            break;
        case ShortcutAction::Stop:
            requestStop();
            break;
        case ShortcutAction::OpenFile:
            openConfiguration();
            break;
        case ShortcutAction::SaveFile:
            saveConfiguration();
            break;
        case ShortcutAction::LanguageFile:
            applyLanguageFile();
            break;
        case ShortcutAction::ShowScreensaver:
            // The pictures live on the page of "Інше": go there, wherever the key was pressed.
            if (auto* w = findChild<QWidget*>(QStringLiteral("GroupBoxScreensaver"))) {
                tabs_->setCurrentIndex(static_cast<int>(Page::Configuration));
                tree_->setCurrentItem(tree_->node(config::tree::kOther));
                w->show();
                if (QScrollArea* page = pages_->page(PageStack::PageName(config::tree::kOther)))
                    page->ensureWidgetVisible(w);
            }
            break;
        case ShortcutAction::TestPage:
            if (auto* w = findChild<QWidget*>(QStringLiteral("LblChAdc")))
                w->show();
            tabs_->setCurrentIndex(static_cast<int>(Page::Test));
            break;
        case ShortcutAction::NextPage:
            // The next page the installer can see: the hidden test page is reached by Ctrl+T
            // only, and a tab bar with no tab highlighted would leave them lost.
            for (int step = 1; step <= kPageCount; ++step) {
                // From the firmware page (4) with the test page (5) hidden: step 1 finds 5 hidden,
                // step 2 reaches 0, the main page.
                const int next = (tabs_->currentIndex() + step) % kPageCount;
                if (tabs_->isTabVisible(next)) {
                    tabs_->setCurrentIndex(next);
                    break;
                }
            }
            break;
        default:
            break;
    }
}

// Settings are saved first, then the close is refused, deferred or accepted, depending on a
// pending close, a firmware update that may not be stopped, a running operation and unsaved
// changes.
void MainWindow::closeEvent(QCloseEvent* event) {
    // The settings are written first, even when the installer then stays.
    saveSettings();
    if (closePending_) {
        // Asked already; the window goes once the operation that could not be stopped has ended.
        if (runner_->busy()) {
            event->ignore();
            return;
        }
        event->accept();
        return;
    }
    if (host_->stopForbidden()) {
        // A panel left half-erased has no firmware: the window stays until the update has ended.
        if (askQuestion(text("Оновлення прошивки не можна перервати. Закрити програму після його "
                             "завершення?",
                             "The firmware update cannot be interrupted. Close the program when "
                             "it has ended?")))
            closePending_ = true;
        // Refused here whatever the answer; with a yes, closeWhenIdle closes once the update has
        // ended.
        event->ignore();
        closeWhenIdle();
        return;
    }
    if (runner_->busy()) {
        // Leaving in the middle of an exchange would leave the panel as far as it had got: the
        // installer decides, knowing what a stop leaves behind, and the window goes only once
        // the operation has ended.
        if (!askQuestion(stopToExitQuestion()) ||
            (hasUnsavedChanges() && !confirmUnsavedChanges())) {
            event->ignore();
            return;
        }
        // Marked before the stop, so the busyChanged handler closes the window once the operation
        // has ended.
        closePending_ = true;
        requestStop();
        event->ignore();
        closeWhenIdle();
        return;
    }
    // Unsaved edits bring their own question in place of the exit question.
    if (hasUnsavedChanges() ? !confirmUnsavedChanges()
                            : !askQuestion(tr("Дійсно бажаєте вийти?"))) {
        event->ignore();
        return;
    }
    // Asks the host to stop before the window is accepted for closing.
    host_->requestStop();
    event->accept();
}

// The question names the running operation, so the installer knows what stopping a write or a
// memory clear leaves behind; any other operation gets the general question.
QString MainWindow::stopToExitQuestion() const {
    const std::optional<ProgressOperation> running = progressReport_->running();
    if (running == ProgressOperation::WriteConfiguration)
        return tr(
            "Триває запис конфігурації. Якщо його зупинити, панель залишиться записаною "
            "частково, і її доведеться записати знову. Зупинити запис і вийти?");
    if (running == ProgressOperation::ClearMemory)
        return tr(
            "Триває очищення пам'яті панелі. Якщо його зупинити, пам'ять залишиться "
            "очищеною частково. Зупинити очищення і вийти?");
    return tr("Триває обмін з панеллю. Зупинити його і вийти?");
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The logo is shown only at widths of 900 pixels or more.
    mainPage_->logoPanel()->setVisible(width() >= kLogoMinimumWidth);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && firstActivation_) {
        firstActivation_ = false;
        linkControls()->openButton()->setFocus();
    }
    QMainWindow::changeEvent(event);
}

}  // namespace quorin::app
