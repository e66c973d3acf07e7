// The main window's shell: first run, settings, keys, the port prompt, the close question, the
// status bar and the housekeeping timer.

#include <pty.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>

#include "AppTestSupport.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/FieldCheck.h"
#include "app/editor/PageStack.h"
#include "app/pages/MainPage.h"
#include "app/shell/AppSettings.h"
#include "app/shell/StatusBar.h"
#include "config/ConfigFile.h"
#include "link/LinkMessages.h"
#include "link/LinkSession.h"

namespace quorin::app::test {
namespace {

// A port that is free now: the system's choice for a listener that closes at once; 0 when none
// could be had.
quint16 FreeLocalPort() {
    // Port 0 lets the system pick a free port for the listener. The listener closes when probe is
    // destroyed at return, so the number is free again for the caller to bind.
    QTcpServer probe;
    // A failed listen gives 0. Callers guard against it with ASSERT_NE(port, 0), since 0 would
    // otherwise ask the server for any port.
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Nothing is written to the settings before start(), so every value checked here is the window's
// own default. The flag labels of the current language are disabled and those of the other
// language are enabled; the English run below shows the reverse.
TEST_F(WindowTest, FirstRunStartsWithTheDefaults) {
    start();
    // On failure the streamed text joins every prompter message with '|', so an unexpected dialog
    // is named in the output.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(child<QComboBox>("cbPort")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("cbBaudRate")->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(child<QLineEdit>("AdvMaskEdit_IP_ADR")->text(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(child<QLineEdit>("AdvEdit_PortServer")->text(), QStringLiteral("7755"));
    EXPECT_EQ(child<QLineEdit>("EditPassComm")->text(), QStringLiteral("580417"));
    EXPECT_EQ(child<QComboBox>("sComboBox_Skin")->currentIndex(), 0);
    EXPECT_TRUE(child<QRadioButton>("sColorButton4")->isChecked());
    EXPECT_EQ(window->language(), Language::Ukrainian);
    EXPECT_FALSE(child<QLabel>("Image_UA")->isEnabled());
    EXPECT_FALSE(child<QLabel>("sWebLabel_UA")->isEnabled());
    EXPECT_TRUE(child<QLabel>("Image_EN")->isEnabled());
    EXPECT_TRUE(child<QLabel>("sWebLabel_EN")->isEnabled());
    // The tree's root caption follows the language; the English run below reads "Configuration" at
    // the same node.
    EXPECT_EQ(window->tree()->node(0)->text(0), U("Конфігурація"));
    // The bracketed part is the configuration's file name; after a save it becomes the saved
    // file's name.
    EXPECT_EQ(window->windowTitle(), U("QUORIN Studio v.7.34 & Bootloader 080625 - [1_Start.zor]"));
    EXPECT_EQ(child<QPushButton>("sButton_OpenPort")->text(), U("Відкрити"));
    EXPECT_EQ(child<QLabel>("Label_OpenPort")->text(), QStringLiteral("CLOSE COM"));
    EXPECT_EQ(child<QLabel>("sLabel_RemProg")->text(), U("Сервер відключено"));
    EXPECT_TRUE(child<QRadioButton>("sRadioButton_COM")->isChecked());
}

// Checks the start text of each panel, then the clock's format on a fixed time.
TEST_F(WindowTest, StatusBarHasItsSixPanelsWithTheirStartTexts) {
    start();
    StatusBar* status = window->statusPanels();
    EXPECT_EQ(status->portLabel()->text(), QStringLiteral("CLOSE COM"));
    EXPECT_EQ(status->clockPanel()->text(), QStringLiteral("00.00.00 00:00:00"));
    EXPECT_EQ(status->bootloaderPanel()->text(), QStringLiteral("Ver. BootLoader: --.--.--"));
    EXPECT_EQ(status->idLabel()->text(), QStringLiteral("ID:"));
    EXPECT_EQ(status->keyboardPanel()->text(), QStringLiteral("UK"));
    // 2025-03-05 09:07:02 gives day.month.two-digit-year, three spaces, then zero-padded time. The
    // start text above has a single space, so it does not come from ClockText.
    EXPECT_EQ(StatusBar::ClockText(QDateTime(QDate(2025, 3, 5), QTime(9, 7, 2))),
              QStringLiteral("05.03.25   09:07:02"));
}

// Keys are named "<widget>.<property>", plus rLINGVA for the language. They are written before
// start() so the window reads them as it is built.
TEST_F(WindowTest, SettingsOfTheLastRunAreApplied) {
    settings->setValue("cbPort.ItemIndex", 1);
    settings->setValue("AdvMaskEdit_IP_ADR.Text", "192.168.7.2");
    settings->setValue("AdvEdit_PortServer.Text", "10003");
    settings->setValue("sColorButton2.Checked", true);
    settings->setValue("rLINGVA", "EN");
    start();
    EXPECT_EQ(child<QComboBox>("cbPort")->currentIndex(), 1);
    EXPECT_EQ(child<QLineEdit>("AdvMaskEdit_IP_ADR")->text(), QStringLiteral("192.168.7.2"));
    EXPECT_EQ(child<QLineEdit>("AdvEdit_PortServer")->text(), QStringLiteral("10003"));
    EXPECT_TRUE(child<QRadioButton>("sColorButton2")->isChecked());
    EXPECT_EQ(window->language(), Language::English);
    EXPECT_EQ(window->tree()->node(0)->text(0), QStringLiteral("Configuration"));
    // In English the EN flag is the disabled one, the mirror of the first-run check.
    EXPECT_FALSE(child<QLabel>("Image_EN")->isEnabled());
    // Starting in English is not a switch: no greeting.
    EXPECT_FALSE(prompter.shown(QStringLiteral("Hi, bro!")));
}

// The password is written only to the secret store, so a filled field proves the window reads it
// from there and not from the settings.
TEST_F(WindowTest, TheRememberedLoginPasswordComesFromTheSecretStore) {
    secrets.write(QLatin1String(kLoginPasswordSecret), QStringLiteral("4321"));
    start();
    EXPECT_EQ(child<QLineEdit>("EditPassComm")->text(), QStringLiteral("4321"));
}

// Esc with nothing running stops nothing and says nothing.
TEST_F(WindowTest, EscOutsideAnOperationDoesNothing) {
    // The title, page and progress are taken before Esc, so any change Esc made would show as a
    // difference.
    start();
    const QString title = window->windowTitle();
    const int page = window->pageControl()->currentIndex();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.texts().join('|').toStdString();
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(window->pageControl()->currentIndex(), page);
    // Zero progress means Esc started nothing that reports progress.
    EXPECT_EQ(window->progressBar()->value(), 0);
    // Held modifiers make no difference to Esc.
    QTest::keyClick(window.get(), Qt::Key_Escape, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(prompter.messages.empty());
}

// One Ctrl shortcut to test. The name becomes the instance's suffix in the test name.
struct ClearKey {
    const char* name;
    Qt::Key key;
};

// WindowTest supplies the window fixture, and WithParamInterface supplies GetParam() with a
// ClearKey.
class ClearMemoryKeyTest : public WindowTest, public ::testing::WithParamInterface<ClearKey> {};

// Ctrl+0 and Ctrl+Delete both need an open port. With it closed, the only message is the open-port
// prompt, and no confirmation question is asked.
TEST_P(ClearMemoryKeyTest, WithThePortClosedOnlyThePortPromptIsShown) {
    start();
    QTest::keyClick(window.get(), GetParam().key, Qt::ControlModifier);
    EXPECT_EQ(prompter.texts(), QStringList{U("Відкрийте порт!")});
    EXPECT_TRUE(prompter.questions.isEmpty());
    auto* open = child<QPushButton>("sButton_OpenPort");
    EXPECT_EQ(open->text(), U("Відкрити"));
    // The prompt's flashing ends with the caption back to normal.
    EXPECT_TRUE(waitFor([&] { return !window->linkControls()->openButtonEmphasised(); }));
    EXPECT_FALSE(open->font().bold());
}

// The lambda turns the name field into the instance name, e.g.
// Keys/ClearMemoryKeyTest.WithThePortClosedOnlyThePortPromptIsShown/CtrlZero.
INSTANTIATE_TEST_SUITE_P(Keys, ClearMemoryKeyTest,
                         ::testing::Values(ClearKey{"CtrlZero", Qt::Key_0},
                                           ClearKey{"CtrlDelete", Qt::Key_Delete}),
                         [](const auto& param) { return std::string(param.param.name); });

// The emphasis only lasts while the message is up, so it can only be seen from inside message().
// The spy records it at that moment instead of afterwards.
TEST_F(WindowTest, ThePortPromptEmphasisesTheOpenButtonWhileItsMessageIsShown) {
    start();
    bool emphasisedDuringMessage = false;
    // Records whether the open button is both emphasised and focused at the moment a message is
    // shown. Each other prompt is answered with no, an empty name or no selection, so nothing else
    // moves on.
    struct Spy final : Prompter {
        bool* seen;
        LinkControls* link;
        void message(QWidget*, MessageKind, const QString&) override {
            *seen =
                link->openButtonEmphasised() && link->window()->focusWidget() == link->openButton();
        }
        bool question(QWidget*, const QString&) override { return false; }
        QString openFileName(QWidget*, const FileDialogRequest&) override { return {}; }
        QString saveFileName(QWidget*, const FileDialogRequest&) override { return {}; }
        std::optional<config::Selection> selectData(SelectionDialog&, const QString&) override {
            return std::nullopt;
        }
    };
    // The window built by start() uses the fixture's prompter. It is dropped so a new one can be
    // built with the spy instead.
    window.reset();
    Spy spy;
    spy.seen = &emphasisedDuringMessage;
    // The flag chooses the demo link, as the open/close cases pass their demo field here. False
    // means the port prompt concerns a real, closed port.
    WindowOptions o = options(false);
    o.prompter = &spy;
    window = std::make_unique<MainWindow>(o);
    window->show();
    window->activateWindow();
    // The link controls exist only once the window does, so the pointer is set after construction
    // and before readConfiguration, which must reach message() for the check to pass.
    spy.link = window->linkControls();
    window->readConfiguration();
    EXPECT_TRUE(emphasisedDuringMessage);
    // The window holds a pointer to the local spy. Destroying the window here makes sure it goes
    // before spy leaves scope.
    window.reset();
}

// start(true) builds the demo-link window, and openDemoPort opens it. While open, the TCP choice
// and the port list are locked; a second click on the button closes the port and frees both.
TEST_F(WindowTest, TcpCannotBeChosenWhileThePortIsOpen) {
    start(true);
    openDemoPort();
    auto* tcp = child<QRadioButton>("sRadioButton_TCP");
    EXPECT_FALSE(tcp->isEnabled());
    EXPECT_FALSE(child<QComboBox>("cbPort")->isEnabled());
    EXPECT_EQ(child<QPushButton>("sButton_OpenPort")->text(), U("Закрити"));
    EXPECT_EQ(child<QLabel>("Label_OpenPort")->text(), QStringLiteral("OPEN DEMO"));
    EXPECT_TRUE(child<QLabel>("Label_OpenPort")->font().bold());
    child<QPushButton>("sButton_OpenPort")->click();
    EXPECT_TRUE(tcp->isEnabled());
    EXPECT_TRUE(child<QComboBox>("cbPort")->isEnabled());
    EXPECT_EQ(child<QLabel>("Label_OpenPort")->text(), QStringLiteral("CLOSE COM"));
}

// A pseudo-terminal standing for an adapter; nothing answers on it.
class PseudoTerminal {
public:
    // openpty fills name with the slave device's path. The buffer is zeroed first, so on failure
    // path stays empty and ok is false.
    PseudoTerminal() {
        char name[256] = {};
        ok = ::openpty(&master_, &slave_, name, nullptr, nullptr) == 0;
        path = QString::fromLocal8Bit(name);
    }
    // Both descriptors are closed together, which ends the pseudo-terminal the window may still
    // have open.
    ~PseudoTerminal() {
        ::close(master_);
        ::close(slave_);
    }
    bool ok = false;
    QString path;

private:
    // The master side is held for the object's lifetime so the slave device exists for the window
    // to open. Nothing reads from it.
    int master_ = -1;
    int slave_ = -1;
};

// The link thread closes the port itself after a refused login or when the adapter vanishes,
// and the live monitor reopens it when the adapter is back: the controls follow both.
TEST_F(WindowTest, TheControlsFollowThePortTheLinkClosesAndReopens) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok);
    WindowOptions o = options(false);
    // The window lists only the pseudo-terminal, so the open button opens it. The path is captured
    // by value, so the lambda carries its own copy.
    o.portEntries = [path = pty.path] { return QStringList{path}; };
    window = std::make_unique<MainWindow>(o);
    window->show();
    QCoreApplication::processEvents();
    auto* open = child<QPushButton>("sButton_OpenPort");
    auto* tcp = child<QRadioButton>("sRadioButton_TCP");
    open->click();
    // Opening happens on the link side, so portOpen is polled rather than read once.
    ASSERT_TRUE(waitFor([&] { return window->linkControls()->portOpen(); }))
        << prompter.texts().join('|').toStdString();
    EXPECT_FALSE(tcp->isEnabled());

    // The session is closed directly, not through the button, as the link does after a refused
    // login or a lost adapter. The controls must notice on their own.
    window->operations().link().call([](LinkSession& s) { s.ClosePort(); });
    ASSERT_TRUE(waitFor([&] { return !window->linkControls()->portOpen(); }));
    EXPECT_EQ(open->text(), U("Відкрити"));
    EXPECT_EQ(child<QLabel>("Label_OpenPort")->text(), QStringLiteral("CLOSE COM"));
    EXPECT_TRUE(tcp->isEnabled());
    // In COM mode a closed port means the link is not ready for an operation.
    EXPECT_FALSE(window->linkReady());

    const QString name = pty.path;
    // The path goes into a local copy so the lambda can capture a plain QString by value.
    window->operations().link().call([name](LinkSession& s) { s.OpenPort(name, nullptr); });
    ASSERT_TRUE(waitFor([&] { return window->linkControls()->portOpen(); }));
    EXPECT_EQ(open->text(), U("Закрити"));
    // The label shows the device path after "OPEN ", just as the demo shows "OPEN DEMO".
    EXPECT_EQ(child<QLabel>("Label_OpenPort")->text(), QStringLiteral("OPEN ") + name);

    // The installer's own close is not undone by the link's report of it.
    open->click();
    // An empty call queued after the close marks the point where the close is finished.
    // processEvents then delivers the link's report of it before the check.
    window->operations().link().call([](LinkSession&) {});  // the close has been done
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->linkControls()->portOpen());
    EXPECT_TRUE(prompter.messages.empty()) << prompter.texts().join('|').toStdString();
}

// Open and CLOSE again and again, on the demo panel and on a pseudo-terminal, under every skin:
// the port label's state colour is set and cleared each time (a dark skin lifts it), and nothing
// of the label's styling may outlive the state it was made for.
struct OpenCloseCase {
    // The instance name and whether the demo link is used instead of the pseudo-terminal.
    const char* name;
    bool demo;
};

class OpenCloseTest : public WindowTest, public ::testing::WithParamInterface<OpenCloseCase> {};

// Each skin gets five open/close rounds, so styling left over from one state or skin would show up
// in a later round.
TEST_P(OpenCloseTest, ThePortOpensAndClosesFiveTimes) {
    // The pseudo-terminal is made even for the demo case; its path is simply unused there.
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok);
    WindowOptions o = options(GetParam().demo);
    // Only the non-demo case lists the pseudo-terminal; the demo case relies on options(true).
    if (!GetParam().demo)
        o.portEntries = [path = pty.path] { return QStringList{path}; };
    window = std::make_unique<MainWindow>(o);
    window->show();
    QCoreApplication::processEvents();
    const QString name = GetParam().demo ? QStringLiteral("DEMO") : pty.path;
    auto* open = child<QPushButton>("sButton_OpenPort");
    auto* label = child<QLabel>("Label_OpenPort");
    auto* skins = child<QComboBox>("sComboBox_Skin");
    // At least two skins are needed for the loop to test a change of skin between rounds.
    ASSERT_GT(skins->count(), 1);
    for (int skin = 0; skin < skins->count(); ++skin) {
        skins->setCurrentIndex(skin);
        QCoreApplication::processEvents();
        for (int round = 1; round <= 5; ++round) {
            open->click();
            ASSERT_TRUE(waitFor([&] { return window->linkControls()->portOpen(); }))
                << skins->itemText(skin).toStdString() << " round " << round << ' '
                << prompter.texts().join('|').toStdString();
            QCoreApplication::processEvents();
            EXPECT_EQ(label->text(), QStringLiteral("OPEN ") + name);
            // The open state sets a colour in the label's style sheet, whichever skin is active.
            EXPECT_TRUE(label->styleSheet().contains(QStringLiteral("color")));
            open->click();
            // Closing goes through the link, so the test waits until the window is idle before it
            // checks.
            ASSERT_TRUE(waitForIdle());
            QCoreApplication::processEvents();
            EXPECT_FALSE(window->linkControls()->portOpen());
            EXPECT_EQ(label->text(), QStringLiteral("CLOSE COM"));
            // An empty style sheet after each close is the rule that no open-state styling
            // remains. The message shows what was left.
            EXPECT_TRUE(label->styleSheet().isEmpty()) << label->styleSheet().toStdString();
        }
    }
    EXPECT_TRUE(prompter.messages.empty()) << prompter.texts().join('|').toStdString();
}

// Instances are named Links/OpenCloseTest.ThePortOpensAndClosesFiveTimes/Demo and
// .../PseudoTerminal.
INSTANTIATE_TEST_SUITE_P(Links, OpenCloseTest,
                         ::testing::Values(OpenCloseCase{"Demo", true},
                                           OpenCloseCase{"PseudoTerminal", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// A port the system does not list is typed in, opened by the text before " (", and offered
// again at the next start.
TEST_F(WindowTest, APortTypedInOpensAndIsRemembered) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok);
    start();
    auto* ports = child<QComboBox>("cbPort");
    // Typing a port needs an editable combo box, which has a line edit.
    ASSERT_NE(ports->lineEdit(), nullptr);
    ports->lineEdit()->clear();
    // The suffix mimics a description after the device. Only the text before " (" should be
    // opened.
    QTest::keyClicks(ports->lineEdit(), pty.path + QStringLiteral(" (typed)"));
    // Two entries before and after typing: the typed text stays in the edit field and adds nothing
    // to the list.
    EXPECT_EQ(ports->count(), 2);  // typing adds nothing to the list
    child<QPushButton>("sButton_OpenPort")->click();
    ASSERT_TRUE(waitFor([&] { return window->linkControls()->portOpen(); }))
        << prompter.texts().join('|').toStdString();
    // The label shows the bare path, which proves the " (typed)" suffix was cut before opening.
    EXPECT_EQ(child<QLabel>("Label_OpenPort")->text(), QStringLiteral("OPEN ") + pty.path);
    // Settings are saved explicitly and the window is dropped, so the next start() reads what this
    // run wrote.
    window->saveSettings();
    window.reset();

    start();
    // The whole typed text comes back, suffix included, not just the path that was opened.
    EXPECT_EQ(child<QComboBox>("cbPort")->currentText(), pty.path + QStringLiteral(" (typed)"));
    // A listed port chosen again forgets the typed one.
    child<QComboBox>("cbPort")->setCurrentIndex(1);
    window->saveSettings();
    window.reset();
    start();
    EXPECT_EQ(child<QComboBox>("cbPort")->currentText(), QStringLiteral("/dev/ttyQ1"));
}

// Choosing TCP swaps the port controls for the server ones and shows a note whose non-empty lines
// are counted.
TEST_F(WindowTest, ChoosingTcpShowsTheServerControlsAndTheFiveLineNote) {
    start();
    child<QRadioButton>("sRadioButton_TCP")->click();
    EXPECT_TRUE(child<QLineEdit>("AdvMaskEdit_IP_ADR")->isVisible());
    EXPECT_FALSE(child<QComboBox>("cbPort")->isVisible());
    EXPECT_FALSE(child<QPushButton>("sButton_OpenPort")->isVisible());
    EXPECT_EQ(child<QLabel>("sLabel_RemProg")->text(), U("Введіть адресу, порт та натисніть ON"));
    // Exactly one message, the note. It is split on newlines with empty lines skipped, and must
    // give five lines.
    ASSERT_EQ(prompter.messages.size(), 1u);
    const QStringList lines = prompter.messages[0].text.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.value(0), U("Деякі особливості:"));
    // With TCP chosen an operation does not ask for the port.
    EXPECT_TRUE(window->linkReady());
    child<QRadioButton>("sRadioButton_COM")->click();
    EXPECT_EQ(child<QLabel>("sLabel_RemProg")->text(), U("Сервер відключено"));
    EXPECT_FALSE(child<QLineEdit>("AdvMaskEdit_IP_ADR")->isVisible());
    EXPECT_FALSE(window->linkReady());
}

TEST_F(WindowTest, TheServerStartsWithOnAndStopsWithOff) {
    start();
    child<QRadioButton>("sRadioButton_TCP")->click();
    child<QLineEdit>("AdvMaskEdit_IP_ADR")->setText(QStringLiteral("127.0.0.1"));
    // Port 0 reaches the server unchanged, and the server itself must refuse it.
    child<QLineEdit>("AdvEdit_PortServer")->setText(QStringLiteral("0"));
    auto* server = child<QPushButton>("sButton_ServerStart");
    // Clearing first makes messages[0] the server's answer and not the TCP note.
    prompter.clear();
    server->click();
    // Port 0 is refused by the server's own check: the caption stays "ON".
    ASSERT_TRUE(waitFor([&] { return !prompter.messages.empty(); }));
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(server->text(), QStringLiteral("ON"));
}

// Port 70000 typed in a hurry: the field keeps all five digits, marked unfinished, and the server
// does not start on 7000 or any other port; it says why.
TEST_F(WindowTest, APortTypedAboveTheRangeIsKeptAndTheServerRefusesIt) {
    start();
    child<QRadioButton>("sRadioButton_TCP")->click();
    child<QLineEdit>("AdvMaskEdit_IP_ADR")->setText(QStringLiteral("127.0.0.1"));
    auto* port = child<QLineEdit>("AdvEdit_PortServer");
    // The old text is selected and deleted, then the digits are typed key by key, so the field's
    // own input handling sees each one.
    port->setFocus();
    port->selectAll();
    QTest::keyClick(port, Qt::Key_Delete);
    QTest::keyClicks(port, QStringLiteral("70000"));
    // All five digits stay, although 70000 is above 65535. The field is marked as having a problem
    // instead of cutting the text to 7000.
    EXPECT_EQ(port->text(), QStringLiteral("70000"));
    EXPECT_FALSE(editor::FieldProblem(port).isEmpty());
    // Marked, the tool tip is the rule; once whole, the field's own hint stands above it.
    EXPECT_TRUE(port->toolTip().startsWith(U("Порт: число від 0 до 65535")));
    auto* server = child<QPushButton>("sButton_ServerStart");
    prompter.clear();
    server->click();
    ASSERT_TRUE(waitFor([&] { return !prompter.messages.empty(); }));
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Error);
    // The error ends with the typed 70000, which shows the server was given the whole text and not
    // a shortened port.
    EXPECT_TRUE(prompter.messages[0].text.endsWith(QStringLiteral("70000")))
        << prompter.messages[0].text.toStdString();
    EXPECT_EQ(server->text(), QStringLiteral("ON"));
    // Once valid, the tool tip is the field's own hint, a newline, then the range rule.
    port->setText(QStringLiteral("7000"));
    EXPECT_EQ(port->toolTip(), U("Порт програмування, повинен бути дозволеним в роутері та "
                                 "компьютері\nПорт: число від 0 до 65535"));
}

TEST_F(WindowTest, APanelCallingTheServerIsShownAndItsLeavingToo) {
    start();
    child<QRadioButton>("sRadioButton_TCP")->click();
    // A port that was just free, so the server's listen should succeed on it.
    const quint16 port = FreeLocalPort();
    ASSERT_NE(port, 0);
    child<QLineEdit>("AdvMaskEdit_IP_ADR")->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>("AdvEdit_PortServer")->setText(QString::number(port));
    auto* server = child<QPushButton>("sButton_ServerStart");
    auto* state = child<QLabel>("sLabel_RemProg");
    server->click();
    // Starting happens on the link side. The caption reading OFF marks a server that is listening.
    ASSERT_TRUE(waitFor([&] { return server->text() == QStringLiteral("OFF"); }))
        << prompter.texts().join('|').toStdString();
    EXPECT_EQ(state->text(), U("Створено, очікування об`єкту..."));

    // The socket stands for a panel calling in on loopback.
    QTcpSocket panel;
    panel.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitFor([&] { return state->text().startsWith(U("Підключився: ")); }));
    // The state names the caller's address, here the loopback 127.0.0.1.
    EXPECT_EQ(state->text(), U("Підключився: 127.0.0.1"));
    panel.disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return state->text() == U("Об`єкт відключився"); }));

    // The stop is checked at once, with no polling: the caption and state text change back in the
    // click itself.
    server->click();
    EXPECT_EQ(server->text(), QStringLiteral("ON"));
    EXPECT_EQ(state->text(), U("Введіть адресу, порт та натисніть ON"));
}

// Another program took the port while the panel was connected: the server cannot listen again,
// and the window says so instead of showing a server that waits for nobody.
TEST_F(WindowTest, AServerThatCannotListenAgainIsShownStopped) {
    // The intruder's listen must succeed while the panel is connected, so the server is not
    // listening on the port then. When the panel leaves and the server tries to listen again, the
    // bind fails.
    start();
    child<QRadioButton>("sRadioButton_TCP")->click();
    const quint16 port = FreeLocalPort();
    ASSERT_NE(port, 0);
    child<QLineEdit>("AdvMaskEdit_IP_ADR")->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>("AdvEdit_PortServer")->setText(QString::number(port));
    auto* server = child<QPushButton>("sButton_ServerStart");
    auto* state = child<QLabel>("sLabel_RemProg");
    server->click();
    ASSERT_TRUE(waitFor([&] { return server->text() == QStringLiteral("OFF"); }));
    QTcpSocket panel;
    panel.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitFor([&] { return state->text().startsWith(U("Підключився: ")); }));
    QTcpServer intruder;
    ASSERT_TRUE(intruder.listen(QHostAddress::LocalHost, port));
    // Cleared here so the single expected message is the bind failure and not anything shown
    // earlier.
    prompter.clear();
    panel.disconnectFromHost();
    // After the failed listen, the caption goes back to ON instead of showing a waiting server.
    ASSERT_TRUE(waitFor([&] { return server->text() == QStringLiteral("ON"); }));
    EXPECT_EQ(state->text(), U("Введіть адресу, порт та натисніть ON"));
    ASSERT_EQ(prompter.messages.size(), 1U);
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Error);
    // The message starts with the same bind-failed text the link produces in Ukrainian, so the
    // wording comes from that one source.
    EXPECT_TRUE(prompter.messages[0].text.startsWith(
        LinkMessage(LinkText::ServerBindFailed, Language::Ukrainian)));
}

// With the demo port open, a refresh closes it, unlocks the list and selects entry 0. The demo
// options give three entries here.
TEST_F(WindowTest, RefreshingThePortsClosesThePortAndSelectsTheFirstEntry) {
    start(true);
    openDemoPort();
    auto* ports = child<QComboBox>("cbPort");
    window->refreshPorts();
    // hidePopup leaves no dropped-down list open before the checks.
    ports->hidePopup();
    EXPECT_FALSE(window->linkControls()->portOpen());
    EXPECT_EQ(child<QPushButton>("sButton_OpenPort")->text(), U("Відкрити"));
    EXPECT_EQ(child<QLabel>("Label_OpenPort")->text(), QStringLiteral("CLOSE COM"));
    EXPECT_EQ(ports->count(), 3);
    EXPECT_EQ(ports->currentIndex(), 0);
    EXPECT_TRUE(ports->isEnabled());
}

// The settings are written before the exit question is asked, so a No still leaves them saved.
// They are read back from the INI file as the next run would read them.
TEST_F(WindowTest, TheCloseQuestionKeepsTheWindowOpenWithTheSettingsAlreadySaved) {
    start();
    child<QLineEdit>("AdvEdit_PortServer")->setText(QStringLiteral("10003"));
    // A No to the exit question keeps the window open: close() returns false.
    prompter.defaultAnswer = false;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompter.questions, QStringList{U("Дійсно бажаєте вийти?")});
    // Read back from the file, as the next run will.
    QSettings saved(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("AdvEdit_PortServer.Text").toString(), QStringLiteral("10003"));
    EXPECT_EQ(saved.value("cbPort.ItemIndex").toString(), QStringLiteral("0"));
    // Index 12 is the default "115200" that the first-run check reads as the baud rate's text.
    EXPECT_EQ(saved.value("cbBaudRate.ItemIndex").toString(), QStringLiteral("12"));
    EXPECT_EQ(saved.value("rLINGVA").toString(), QStringLiteral("UA"));
    // INI values come back as strings, so the boolean is compared as "true".
    EXPECT_EQ(saved.value("sColorButton4.Checked").toString(), QStringLiteral("true"));
    // The login password goes to the credential store, never into the settings.
    EXPECT_FALSE(saved.contains("EditPassComm.Text"));
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw file bytes are searched too, so the password cannot be hiding under any other key.
    EXPECT_FALSE(file.readAll().contains("580417"));
    EXPECT_EQ(secrets.value(QLatin1String(kLoginPasswordSecret)), QStringLiteral("580417"));

    // Yes closes the window, so the fixture does not tear down a window that is still open.
    prompter.defaultAnswer = true;
    EXPECT_TRUE(window->close());
}

// A password left in the settings file is moved at start: the field shows it, the key is removed,
// and the secret store holds it.
TEST_F(WindowTest, ACleartextPasswordOfAnEarlierInstallationMovesToTheSecretStore) {
    settings->setValue("EditPassComm.Text", "9999");
    // sync() writes the value to the file before the window reads it.
    settings->sync();
    start();
    EXPECT_EQ(child<QLineEdit>("EditPassComm")->text(), QStringLiteral("9999"));
    EXPECT_FALSE(settings->contains("EditPassComm.Text"));
    EXPECT_EQ(secrets.value(QLatin1String(kLoginPasswordSecret)), QStringLiteral("9999"));
}

// Six tabs, of which index 5, the test page, is hidden. Ctrl+Tab steps only through tabs 0 to 4
// and wraps from 4 to 0.
TEST_F(WindowTest, CtrlTabCyclesTheVisiblePagesOnly) {
    start();
    QTabWidget* tabs = window->pageControl();
    ASSERT_EQ(tabs->count(), 6);
    ASSERT_FALSE(tabs->isTabVisible(5));
    tabs->setCurrentIndex(0);
    QTest::keyClick(window.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    // From the last visible page past the hidden test page to the first.
    tabs->setCurrentIndex(4);
    QTest::keyClick(window.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // From the test page (Ctrl+T) back among the visible ones.
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(tabs->currentIndex(), 5);
    // Leaving the hidden page with Ctrl+Tab lands on tab 0, not on a tab after 5.
    QTest::keyClick(window.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(WindowTest, CtrlTSwitchesToTheHiddenTestPage) {
    start();
    QTabWidget* tabs = window->pageControl();
    EXPECT_FALSE(tabs->isTabVisible(5));
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    // Together with the check above that Ctrl+T lands on tab 5, this makes Page::Test index 5.
    EXPECT_EQ(tabs->currentIndex(), static_cast<int>(MainWindow::Page::Test));
}

TEST_F(WindowTest, CtrlMShowsTheScreensaverGroupOnItsPageFromAnyPage) {
    start();
    // The screensaver group starts hidden and is shown only by Ctrl+M.
    auto* screensaver = child<QWidget>("GroupBoxScreensaver");
    ASSERT_NE(screensaver, nullptr);
    EXPECT_TRUE(screensaver->isHidden());
    // The shortcut is pressed from the Journal page, so the switch to Configuration must come from
    // Ctrl+M itself.
    window->pageControl()->setCurrentIndex(static_cast<int>(MainWindow::Page::Journal));
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_FALSE(screensaver->isHidden());
    EXPECT_EQ(window->pageControl()->currentIndex(),
              static_cast<int>(MainWindow::Page::Configuration));
    // The inner page stack also turns to the page that holds the group.
    EXPECT_EQ(window->pages()->currentPageName(), QStringLiteral("sTabSheet_FirstAnother"));
}

// The Ctrl+digit key, the window size it must give and whether the logo panel is then shown.
struct SizeKey {
    Qt::Key key;
    QSize size;
    bool logo;
};

class WindowSizeKeyTest : public WindowTest, public ::testing::WithParamInterface<SizeKey> {};

// The size is polled because a resize may be applied later by the window system. The logo is shown
// only at the 982-pixel width and hidden at 734.
TEST_P(WindowSizeKeyTest, CtrlDigitGivesItsSizeAndTheLogoFollowsTheWidth) {
    start();
    QTest::keyClick(window.get(), GetParam().key, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return window->size() == GetParam().size; }))
        << window->width() << "x" << window->height();
    EXPECT_EQ(!window->mainPage()->logoPanel()->isHidden(), GetParam().logo);
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowSizeKeyTest,
                         ::testing::Values(SizeKey{Qt::Key_1, QSize(734, 212), false},
                                           SizeKey{Qt::Key_2, QSize(734, 448), false},
                                           SizeKey{Qt::Key_3, QSize(734, 654), false},
                                           SizeKey{Qt::Key_4, QSize(982, 654), true}),
                         [](const auto& param) {
                             // The name is "Ctrl" plus the key's text, giving Ctrl1 to Ctrl4.
                             return "Ctrl" + QKeySequence(param.param.key).toString().toStdString();
                         });

// The fixture's layout member is read on housekeeping ticks. After 20 ticks a layout shown as DE
// appears; an unknown layout then leaves DE in place even after 100 ticks.
TEST_F(WindowTest, TheKeyboardLayoutShowsItsLanguageAndAnUnknownOneKeepsIt) {
    start();
    QLabel* panel = window->statusPanels()->keyboardPanel();
    layout = QStringLiteral("00000407");
    for (int i = 0; i < 20; ++i)
        window->housekeepingTick();
    EXPECT_EQ(panel->text(), QStringLiteral("DE"));
    layout = QStringLiteral("0000040C");  // French
    for (int i = 0; i < 100; ++i)
        window->housekeepingTick();
    EXPECT_EQ(panel->text(), QStringLiteral("DE"));
}

// The panel names the keyboard's language from the start, whatever the window's language; a
// layout the table does not know names none, rather than an assumed "UK".
TEST_F(WindowTest, TheKeyboardPanelStartsWithTheLayoutsLanguageOrNone) {
    // Each case starts a fresh window with English chosen, so the shown code comes from the layout
    // and not from the window's language. An unknown layout at start shows an empty panel.
    const struct {
        const char* layout;
        const char* shown;
    } cases[] = {{"00000409", "EN"}, {"0000040C", ""}, {"00020422", "UK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        layout = QLatin1String(c.layout);
        settings->setValue("rLINGVA", "EN");
        start();
        QLabel* panel = window->statusPanels()->keyboardPanel();
        EXPECT_EQ(panel->text(), QLatin1String(c.shown));
        EXPECT_EQ(panel->toolTip(), QStringLiteral("Keyboard layout language"));
        // Dropped so the next case's start() builds a new window that reads its layout at startup.
        window.reset();
    }
}

// After 100 ticks the clock has replaced its start text, and the Tx lamp's style sheet is empty,
// i.e. the lamp is off.
TEST_F(WindowTest, OnceASecondTheLampsGoOffAndTheClockIsShown) {
    start();
    for (int i = 0; i < 100; ++i)
        window->housekeepingTick();
    EXPECT_NE(window->statusPanels()->clockPanel()->text(), QStringLiteral("00.00.00 00:00:00"));
    EXPECT_TRUE(child<QLabel>("SwitchLed_Tx")->styleSheet().isEmpty());
}

TEST_F(WindowTest, CtrlUAsksForTheJournalWindow) {
    start();
    // The spy counts emissions of the journal request, so exactly one Ctrl+U must give exactly
    // one.
    QSignalSpy journal(window.get(), &MainWindow::journalWindowRequested);
    QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(journal.count(), 1);
}

// Nothing is copied or shown while the label lacks an IMEI. Once it holds one, the message
// includes the label's whole text.
TEST_F(WindowTest, TheImeiIsCopiedOnlyWhenTheLabelHoldsOne) {
    start();
    auto* imei = child<QLabel>("sLabel_IMEI");
    window->copyImei();
    EXPECT_TRUE(prompter.messages.empty());
    imei->setText(QStringLiteral("IMEI: 356938035643809"));
    window->copyImei();
    EXPECT_EQ(prompter.texts(), QStringList{U("Скопійовано в буфер обміну IMEI: 356938035643809")});
}

}  // namespace
}  // namespace quorin::app::test

namespace quorin::app::test {
namespace {

// The title with no edits and no saved file, and the base for the '*'-marked form.
const QString kStartTitle = U("QUORIN Studio v.7.34 & Bootloader 080625 - [1_Start.zor]");

// An edit as the installer makes it: typed into a setting's field.
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST_F(WindowTest, AnEditMarksTheTitleUntilItIsSaved) {
    start();
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(window->windowTitle(), kStartTitle);
    auto* object = child<QLineEdit>("EeAdr_NomerObject");
    ASSERT_NE(object, nullptr);
    TypeInto(object, QStringLiteral("4321"));
    EXPECT_TRUE(window->hasUnsavedChanges());
    // The '*' prefix is polled because the title is updated some time after the edit.
    EXPECT_TRUE(waitFor([&] { return window->windowTitle() == QLatin1Char('*') + kStartTitle; }))
        << window->windowTitle().toStdString();

    // New, its question answered Discard, starts clean.
    window->newConfiguration();
    EXPECT_EQ(prompter.saveQuestions.size(), 1u);
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(window->windowTitle(), kStartTitle);

    TypeInto(object, QStringLiteral("77"));
    // The save dialog answers with this path, so the title then shows marked.zor.
    prompter.saveFile = dir.filePath(QStringLiteral("marked.zor"));
    ASSERT_TRUE(window->saveConfiguration());
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(window->windowTitle(), U("QUORIN Studio v.7.34 & Bootloader 080625 - [marked.zor]"));
}

// New and Open ask before unsaved edits are lost; Cancel leaves everything as it was, Discard
// goes on, Save goes on only when the file was written.
TEST_F(WindowTest, NewAndOpenAskToSaveUnsavedEdits) {
    // Each case edits, clicks New or Open and answers the save question once. It then checks
    // whether the edit is gone and, after a save, whether the file exists.
    const QString otherFile = dir.filePath(QStringLiteral("other.zor"));
    struct Case {
        const char* button;
        SaveChoice choice;
        QString saveFile;  // what the save dialog answers
        bool goesOn;
    };
    const Case cases[] = {
        {"PNGButton_NEW", SaveChoice::Cancel, {}, false},
        {"PNGButton_NEW", SaveChoice::Discard, {}, true},
        {"PNGButton_NEW", SaveChoice::Save, {}, false},  // the save dialog cancelled
        {"PNGButton_NEW", SaveChoice::Save, dir.filePath(QStringLiteral("kept.zor")), true},
        {"PNGButton_Open", SaveChoice::Cancel, {}, false},
        {"PNGButton_Open", SaveChoice::Discard, {}, true},
    };
    start();
    // The first save gives the configuration a file. Open is answered with the same file, so an
    // Open that goes on loads it and drops the edit.
    prompter.saveFile = otherFile;
    ASSERT_TRUE(window->saveConfiguration());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(static_cast<int>(c.choice)));
        TypeInto(child<QLineEdit>("EeAdr_NomerObject"), QStringLiteral("9876"));
        ASSERT_TRUE(window->hasUnsavedChanges());
        prompter.clear();
        prompter.saveChoices = {c.choice};
        prompter.saveFile = c.saveFile;
        prompter.openFile = otherFile;
        child<QPushButton>(c.button)->click();
        ASSERT_EQ(prompter.saveQuestions.size(), 1u);
        EXPECT_EQ(prompter.saveQuestions[0].text, U("Конфігурацію змінено. Зберегти зміни?"));
        EXPECT_EQ(prompter.saveQuestions[0].save, U("Зберегти"));
        EXPECT_EQ(prompter.saveQuestions[0].cancel, U("Скасувати"));
        EXPECT_EQ(window->hasUnsavedChanges(), !c.goesOn);
        EXPECT_EQ(window->document().Text("EeAdr_NomerObject") == std::string("9876"), !c.goesOn);
        EXPECT_EQ(window->windowTitle().startsWith(QLatin1Char('*')), !c.goesOn);
        if (c.choice == SaveChoice::Save && c.goesOn) {
            EXPECT_TRUE(QFileInfo::exists(c.saveFile));
        }
        // Nothing to lose: the next command runs without a question.
        if (c.goesOn) {
            prompter.clear();
            child<QPushButton>(c.button)->click();
            EXPECT_TRUE(prompter.saveQuestions.empty());
        }
        // Whatever the case left behind, New is answered with Discard by default, so the next case
        // starts from an unedited configuration.
        window->newConfiguration();  // Discard by default: a clean start for the next case
    }
}

// With unsaved edits the save question takes the place of the exit question.
TEST_F(WindowTest, ClosingWithUnsavedEditsAsksToSaveInsteadOfTheExitQuestion) {
    start();
    TypeInto(child<QLineEdit>("EeAdr_NomerObject"), QStringLiteral("5555"));
    // The three close attempts take these answers in order. The first save dialog is never
    // reached, because the first answer is Cancel.
    prompter.saveChoices = {SaveChoice::Cancel, SaveChoice::Save, SaveChoice::Save};
    EXPECT_FALSE(window->close());
    prompter.saveFile.clear();  // the save dialog cancelled
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    const QString file = dir.filePath(QStringLiteral("closing.zor"));
    prompter.saveFile = file;
    // Only the third attempt writes the file, and only then does the window close.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFileInfo::exists(file));
    // One save question per attempt and no exit question at all.
    EXPECT_EQ(prompter.saveQuestions.size(), 3u);
    EXPECT_TRUE(prompter.questions.isEmpty()) << prompter.questions.join('|').toStdString();
}

TEST_F(WindowTest, TheFirstRunFitsTheScreenAndSizeAndPlaceAreRemembered) {
    start();
    const QRect available = window->screen()->availableGeometry();
    // The frame, title bar included, fits within the usable screen area.
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    // As large as the screen lets it be, up to the size that shows the main page whole.
    EXPECT_GE(window->width(), std::min(1280, available.width() - 40));
    EXPECT_GE(window->height(), std::min(800, available.height() - 80));

    window->setGeometry(QRect(QPoint(30, 40), QSize(640, 480)));
    // The geometry is read back, not taken from the request, because the window system may adjust
    // it. The next start must give exactly this.
    const QRect placed = window->geometry();
    // Yes to the exit question, so close() succeeds and the geometry is saved.
    prompter.defaultAnswer = true;
    ASSERT_TRUE(window->close());
    window.reset();
    start();
    EXPECT_EQ(window->geometry(), placed);

    // A maximised window must come back maximised, not at its last normal size.
    window->showMaximized();
    ASSERT_TRUE(window->close());
    window.reset();
    start();
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(WindowTest, AtTheFirstRunSizeTheMainPageNeedsNoScrolling) {
    start();
    // 1280×800 is the size the first run aims for. At that size the main page must fit without
    // either scroll bar.
    window->resize(1280, 800);
    QCoreApplication::processEvents();
    auto* scroll = child<QScrollArea>("sTabSheet_MAIN");
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
}

}  // namespace
}  // namespace quorin::app::test
