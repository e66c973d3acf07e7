// The main window: its construction, the pages and the editor wired to it, and what it offers
// them (messages, questions, the link, the open configuration).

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
#include "app/pages/PageContext.h"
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
#include "app/shell/SiteBookRecorder.h"
#include "app/shell/Skins.h"
#include "app/shell/Splash.h"
#include "app/shell/StatusBar.h"
#include "app/shell/SystemUtilities.h"
#include "app/shell/WindowHost.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "config/ConfigFile.h"
#include "config/SettingsCatalogue.h"
#include "link/HostAddresses.h"
#include "link/LinkMessages.h"
#include "link/LinkThread.h"
#include "link/Login.h"
#include "link/SerialPortList.h"

namespace quorin::app {

namespace {

// At most this many load warnings are listed in one message; the rest are only counted.
constexpr int kMaxWarningsShown = 20;

}  // namespace

MainWindow::MainWindow(WindowOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)) {
    // Settings and secrets are required. The prompter, about window, keyboard layout and port list
    // fall back to defaults below when they are not given.
    Q_ASSERT(options_.settings != nullptr && options_.secrets != nullptr);
    setObjectName(QStringLiteral("MainForm"));
    prompter_ = options_.prompter;
    // Without a prompter from the options the window makes and owns a DialogPrompter; prompter_
    // always points at the one in use.
    if (prompter_ == nullptr) {
        ownPrompter_ = std::make_unique<DialogPrompter>();
        prompter_ = ownPrompter_.get();
    }
    about_ = options_.about;
    // Likewise a Splash is owned by the window when no about window is given.
    if (about_ == nullptr) {
        ownAbout_ = std::make_unique<Splash>();
        about_ = ownAbout_.get();
    }
    // Empty function objects fall back to the system's current layout and the serial port list.
    if (!options_.keyboardLayout)
        options_.keyboardLayout = CurrentKeyboardLayoutId;
    if (!options_.portEntries)
        options_.portEntries = SerialPortEntries;

    // The language of the last run is known before the link starts, so that its messages are
    // right from the first operation.
    const AppSettingsValues stored =
        AppSettings::Load(*options_.settings, options_.machineSettings);
    language_ = LanguageFromCode(stored.languageCode);

    // The host reaches the window only through these four callbacks: progress, lamps, messages and
    // questions.
    host_ = std::make_unique<WindowHost>(WindowHost::Handlers{
        [this](int value, int maximum) { showProgress(value, maximum); },
        [this](LinkLamps lamps) { showLamps(lamps); },
        [this](MessageKind kind, const QString& t) { showMessage(kind, t); },
        [this](const QString& question) { return askQuestion(question); },
    });
    // The demo panel exists only in demo mode.
    if (options_.demo)
        demo_ = std::make_unique<DemoPanel>();
    LinkSettings linkSettings;
    linkSettings.timing = options_.timing;
    linkSettings.language = language_;
    // The link is built with the host and settings above; runner_ runs its jobs through post.
    link_ = std::make_unique<LinkThread>(*host_, linkSettings);
    runner_ = std::make_unique<OperationRunner>(*link_);
    // The link thread may close the port itself (a refused login, a vanished adapter) or reopen
    // it (the live monitor after the adapter came back): the controls follow it.
    runner_->post([this](LinkSession& session) {
        // Installed from inside a posted job. The callback queues followSerialPort to the window's
        // own thread, so the controls change there and not on the thread that reported the port.
        session.serial().setStateHandler([this](bool open, const QString& name) {
            QMetaObject::invokeMethod(
                this, [this, open, name] { followSerialPort(open, name); }, Qt::QueuedConnection);
        });
    });
    // Queued, so closeWhenIdle runs only after the direct busyChanged handler in connectControls
    // has ended the report and released the configuration.
    connect(
        runner_.get(), &OperationRunner::busyChanged, this,
        [this](bool busy) {
            if (!busy)
                closeWhenIdle();
        },
        Qt::QueuedConnection);
    configuration_ = std::make_unique<OpenConfiguration>();
    connect(configuration_.get(), &OpenConfiguration::titleChanged, this,
            [this] { refreshTitle(); });
    // Parented to the window; it binds the editor's widgets to the open document.
    binding_ = new DocumentBinding(configuration_->document(), this);
    // Lets the binding ask which settings were not read from the panel.
    binding_->setNotRead(
        [this](config::SettingId id) { return configuration_->settingNotRead(id); });
    // Each edit stored into the document is recorded, and the title is refreshed.
    connect(binding_, &DocumentBinding::stored, this, [this](const QString& setting) {
        recordSettingEdit(setting);
        refreshTitle();
    });
    editor::EditHistory& history = configuration_->history();
    connect(&history, &editor::EditHistory::restored, this, &MainWindow::showRestored);
    // A field left ends its typing step: typing into it again is a step of its own.
    connect(qApp, &QApplication::focusChanged, &history, &editor::EditHistory::seal);

    // buildWindow must run first: connectControls, the editor and the page context below
    // dereference the widgets it creates (mainPage_, status_, tree_, pages_, the progress row).
    buildWindow();
    buildMenus();
    connectControls();
    // Null when the "sTabSheet_FirstAnother" page did not exist, since buildWindow then made no
    // screensaver box.
    QGroupBox* screensaver = findChild<QGroupBox*>(QStringLiteral("GroupBoxScreensaver"));
    editor_ = new editor::ConfigEditor(EditorContext{*configuration_, *this, *pages_, *tree_,
                                                     *binding_, *options_.settings, screensaver},
                                       this);
    // The journal, monitoring, firmware and service pages build into their places; the window's
    // requests and menu items are connected to their commands here.
    auto* recorder = new SiteBookRecorder(*this);
    // Every member is a reference, so each object named here must outlive the pages built from it.
    const PageContext pageContext{.configuration = *configuration_,
                                  .host = *this,
                                  .linkHost = *host_,
                                  .window = *this,
                                  .prompter = *prompter_,
                                  .siteBook = *recorder,
                                  .statusBar = *status_,
                                  .linkControls = *linkControls(),
                                  .progressBar = *progress_,
                                  .progressReport = *progressReport_};
    auto* journal = new JournalPage(pageContext, page(Page::Journal));
    connect(this, &MainWindow::journalWindowRequested, journal, &JournalPage::showReadingWindow);
    new PaperMenu(*this, *prompter_);
    auto* monitor = new MonitorPage(pageContext, page(Page::Monitor));
    connect(this, &MainWindow::liveMonitorStopRequested, monitor, &MonitorPage::stop);
    auto* firmware = new FirmwarePage(pageContext, page(Page::Firmware));
    // Each version item is connected to its firmware page command and enabled here, once the page
    // that answers it exists.
    for (auto [item, command] :
         {std::pair{menus_.bootloaderVersion, &FirmwarePage::showBootloaderVersion},
          std::pair{menus_.studioVersion, &FirmwarePage::showStudioVersion}}) {
        connect(item, &QAction::triggered, firmware, command);
        item->setEnabled(true);
    }
    // Builds into the configuration's "sTabSheet_FirstZones" content and into the hidden test
    // page.
    auto* service = new ServiceControls(
        pageContext, pages_->content(QStringLiteral("sTabSheet_FirstZones")), page(Page::Test));
    // The status bar's click and `N14` arrive as the window's request.
    connect(this, &MainWindow::panelClockRequested, service, &ServiceControls::setClock);
    menus_.setClock->setEnabled(true);
    auto* siteBook = new SiteBookWindow(*recorder, *this, menus_.tools, this);
    connect(siteBook, &SiteBookWindow::openRequested, this, &MainWindow::openBookSnapshot);
    // The site book's copy of the open configuration is the document serialised with the current
    // local date and time as its stamp; it always returns a value.
    siteBook->setOpenConfiguration([this]() -> std::optional<QByteArray> {
        const config::FileStamp stamp = config::FileStampOf(config::LocalDateTimeNow());
        return QByteArray::fromStdString(
            config::ConfigurationBytes(configuration_->document(), stamp.date, stamp.time));
    });
    // Runs only after all pages, menus and connections exist.
    startUp();
}

MainWindow::~MainWindow() {
    // The application-wide filter installed in connectControls would otherwise keep calling into a
    // window being destroyed.
    qApp->removeEventFilter(this);
    // A question still waiting is answered No and the running operation is asked to stop; the
    // link thread then ends once the operation has.
    host_->shutdown();
    // Reset here, before the members go, so the link ends while host_ and the window it reports to
    // still exist.
    link_.reset();
}

// ---- building -------------------------------------------------------------------------------

void MainWindow::buildWindow() {
    // The status bar comes first: its port label is handed to the main page below.
    status_ = new StatusBar(this);
    setStatusBar(status_);
    // The keyboard's language from the start, not an assumed "UK" until the first look; a layout
    // the table does not know leaves the panel empty rather than naming another.
    status_->keyboardPanel()->setText(
        LayoutLanguage(options_.keyboardLayout()).value_or(QString()));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("MAIN_PageControl"));
    // One name per page, in the order of Page, because page() indexes pageContents_ by the enum's
    // value.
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

    // pageContents_ is filled in the same order as pageNames: the main page, then the
    // configuration page, then the four placeholders.
    mainPage_ = new MainPage(status_->portLabel());
    pageContents_ << mainPage_;

    auto* configuration = new QWidget;
    configuration->setObjectName(QStringLiteral("sTabSheet_Conf_Content"));
    // The configuration page has the tree on the left and the page stack on the right, with the
    // editor lock above both.
    auto* splitter = new QSplitter(Qt::Horizontal, configuration);
    tree_ = new ConfigTree(splitter);
    pages_ = new PageStack(splitter);
    // Only the page stack grows when the window widens; the initial split is 220 to 600 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 600});
    auto* configurationLayout = new QVBoxLayout(configuration);
    editorLock_ = new EditorLock(*pages_, *configuration_, configuration);
    configurationLayout->addWidget(editorLock_);
    configurationLayout->addWidget(splitter);
    pageContents_ << configuration;

    // Pages whose operations come later carry their heading for now.
    const char* const placeholders[] = {"sTabSheet_Jurnal", "sTabSheetMonitor", "sTabSheet_Boot",
                                        "sTabSheet_Test"};
    for (const char* name : placeholders) {
        auto* content = new QWidget;
        content->setObjectName(QLatin1String(name) + QLatin1String("_Content"));
        auto* heading = new QLabel(content);
        heading->setObjectName(QLatin1String(name) + QLatin1String("_Heading"));
        QFont font = heading->font();
        font.setBold(true);
        // Each heading is bold and 1.4 times the default point size; its text is not set here.
        font.setPointSizeF(font.pointSizeF() * 1.4);
        heading->setFont(font);
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(heading);
        layout->addStretch();
        pageHeadings_ << heading;
        pageContents_ << content;
    }
    // Needs exactly kPageCount contents: 1 main, 1 configuration and 4 placeholders make 6.
    for (int i = 0; i < kPageCount; ++i)
        static_cast<QScrollArea*>(tabs_->widget(i))->setWidget(pageContents_[i]);
    // The test page's tab starts hidden.
    tabs_->setTabVisible(static_cast<int>(Page::Test), false);

    // The screensaver pictures, shown by Ctrl+M.
    if (QWidget* other = pages_->content(QStringLiteral("sTabSheet_FirstAnother"))) {
        auto* screensaver = new QGroupBox(other);
        screensaver->setObjectName(QStringLiteral("GroupBoxScreensaver"));
        screensaver->hide();
        // The cast assumes the page's layout is a QVBoxLayout; index 1 puts the box just below the
        // page's first item.
        static_cast<QVBoxLayout*>(other->layout())->insertWidget(1, screensaver);
    }

    // Progress and lamps of the link, under the pages.
    auto* linkRow = new QWidget;
    linkRow->setObjectName(QStringLiteral("MainForm_LinkRow"));
    progress_ = new QProgressBar(linkRow);
    progress_->setObjectName(QStringLiteral("ProgressbarWrite"));
    // A range of 0 to 1 at value 0 shows an empty bar until an operation reports its own maximum.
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
    // Every operation can be stopped from beside its progress, the key named on the button.
    stopButton_ = new QPushButton(linkRow);
    stopButton_->setObjectName(QStringLiteral("ButtonStop"));
    stopButton_->setVisible(false);
    connect(stopButton_, &QPushButton::clicked, this, &MainWindow::requestStop);
    // The bar and the report share the row 3 to 2; the stop button and the lamps keep their
    // natural widths.
    rowLayout->addWidget(progress_, 3);
    rowLayout->addWidget(stopButton_);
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

    // Built with the language known at start.
    selection_ = new SelectionDialog(language_, this);
}

void MainWindow::connectControls() {
    // The link controls live on the main page, so mainPage_ must already exist.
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
    // Both the flag picture and its label switch the language.
    connect(mainPage_->englishPicture(), &ClickableLabel::clicked, this,
            [this] { setLanguage(Language::English); });
    connect(mainPage_->englishLabel(), &ClickableLabel::clicked, this,
            [this] { setLanguage(Language::English); });
    connect(mainPage_->ukrainianPicture(), &ClickableLabel::clicked, this,
            [this] { setLanguage(Language::Ukrainian); });
    connect(mainPage_->ukrainianLabel(), &ClickableLabel::clicked, this,
            [this] { setLanguage(Language::Ukrainian); });
    connect(mainPage_->skinList(), &QComboBox::currentTextChanged, this,
            [](const QString& name) { ApplySkin(name, SkinFolders()); });
    connect(mainPage_->webLabel(), &ClickableLabel::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerSite))); });

    // Passed on as the window's request, which the service controls answer with setClock.
    connect(status_, &StatusBar::clockClicked, this, &MainWindow::panelClockRequested);

    // Directly: whoever starts an operation names it just before the runner turns busy.
    connect(runner_.get(), &OperationRunner::busyChanged, this, [this](bool busy) {
        stopButton_->setVisible(busy);
        if (busy) {
            progressReport_->begin();
            return;
        }
        progressReport_->end();
        // Done on every return to idle, whatever the operation was.
        configuration_->release();
        // However it ended, a stop or a failure included, the bar starts from empty again.
        showProgress(0, progress_->maximum());
        // A close asked for during the operation happens once its last message was read.
        if (closePending_)
            QMetaObject::invokeMethod(this, &MainWindow::closeWhenIdle, Qt::QueuedConnection);
    });

    housekeeping_.setObjectName(QStringLiteral("TimerProceses"));
    // Each tick runs housekeepingTick; the interval is not set here.
    connect(&housekeeping_, &QTimer::timeout, this, &MainWindow::housekeepingTick);
    // Sees the events of every widget in the application until the destructor removes it.
    qApp->installEventFilter(this);

    // The server's events come from the link thread; the window shows them on its own.
    runner_->post([this](LinkSession& session) {
        // Connected from inside a posted job; with the window as context, these slots run on the
        // window's thread when the server emits from another.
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
                    // A failed listen puts the button back to "ON" and the state to entering the
                    // address, then shows the error.
                    linkControls()->showServerRunning(false);
                    linkControls()->setServerState(LinkControls::ServerState::EnterAddress);
                    showMessage(MessageKind::Error, error);
                });
    });
}

// ---- messages -------------------------------------------------------------------------------

void MainWindow::showMessage(MessageKind kind, const QString& message) {
    // Queued first: a message that arrives while another one is open (inside the dialog's own
    // event loop) is only appended. The outer call shows it next, so messages appear one at a time
    // in order. For example, if B and C arrive while A is shown, B then C follow once A is closed.
    messages_.emplace_back(kind, message);
    if (showingMessages_)
        return;
    showingMessages_ = true;
    while (!messages_.empty()) {
        // Copied by value before pop_front, which would invalidate a reference to the front.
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

void MainWindow::showLoadWarnings(const std::vector<config::LoadWarning>& warnings) {
    if (warnings.empty())
        return;
    QStringList lines;
    // Twenty-five warnings give twenty lines and then "... (+5)".
    for (std::size_t i = 0; i < warnings.size() && i < kMaxWarningsShown; ++i)
        lines << Utf8(config::LoadWarningMessage(warnings[i], language_));
    if (warnings.size() > kMaxWarningsShown)
        lines << QStringLiteral("... (+%1)").arg(warnings.size() - kMaxWarningsShown);
    showMessage(MessageKind::Warning, lines.join(QLatin1Char('\n')));
}

LinkControls* MainWindow::linkControls() const {
    return mainPage_->linkControls();
}

QWidget* MainWindow::page(Page p) const {
    // QList::value gives nullptr for an index outside the list.
    return pageContents_.value(static_cast<int>(p));
}

std::string MainWindow::loginPassword() const {
    // The field's text is taken as UTF-8 and converted to CP1251 bytes.
    return Utf8ToCp1251Lossy(mainPage_->loginPassword()->text().toStdString());
}

config::ConfigDocument& MainWindow::document() {
    return configuration_->document();
}

bool MainWindow::hasUnsavedChanges() const {
    return configuration_->hasUnsavedChanges();
}

const std::optional<config::PanelBaseline>& MainWindow::panelBaseline() const {
    return configuration_->panelBaseline();
}

void MainWindow::forgetPanelBaseline() {
    configuration_->forgetPanelBaseline();
}

QColor MainWindow::zoneHighlightColour() const {
    // The colour of the entry chosen on the main page.
    return mainPage_->highlightColour(mainPage_->chosenColour());
}

}  // namespace quorin::app
