// The window's parts that need no window: the shortcut table, the keyboard layouts, the settings
// values, the binding of widgets to the document, the host's hand-over between threads, the
// "Показати" buttons and the splash.

#include <thread>

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "AppTestSupport.h"
#include "app/editor/DocumentBinding.h"
#include "app/shell/AppSettings.h"
#include "app/shell/KeyboardLayout.h"
#include "app/shell/PasswordReveal.h"
#include "app/shell/Shortcuts.h"
#include "app/shell/Splash.h"
#include "app/shell/WindowHost.h"
#include "common/Cp1251.h"
#include "config/ConfigDocument.h"

namespace quorin::app::test {
namespace {

// ---- shortcuts ----

struct KeyCase {
    // A Qt::Key value, as delivered in a key event.
    int key;
    Qt::KeyboardModifiers modifiers;
    // The expected action, or nullopt when the combination has no shortcut.
    std::optional<ShortcutAction> action;
};

class ShortcutTable : public ::testing::TestWithParam<KeyCase> {};

// ShortcutFor maps one key and its modifiers to an action. It returns nullopt when the pair has no
// shortcut.
TEST_P(ShortcutTable, KeyGivesItsAction) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(ShortcutFor(c.key, c.modifiers), c.action);
}

// Short names keep the case table readable; further modifiers are added with bitwise or.
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kNone = Qt::NoModifier;

// Extra modifiers matter only for some keys. Ctrl+Shift+Z gives Redo where Ctrl+Z gives Undo, yet
// Ctrl+Shift+O still opens a file and Escape stops with or without Ctrl+Alt. Ctrl+0 and
// Ctrl+Delete both clear memory, and the same keys without Ctrl map to nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutTable,
    ::testing::Values(
        KeyCase{Qt::Key_0, kCtrl, ShortcutAction::ClearMemory},
        KeyCase{Qt::Key_Delete, kCtrl, ShortcutAction::ClearMemory},
        KeyCase{Qt::Key_Escape, kNone, ShortcutAction::Stop},
        KeyCase{Qt::Key_Escape, kCtrl | Qt::AltModifier, ShortcutAction::Stop},
        KeyCase{Qt::Key_O, kCtrl, ShortcutAction::OpenFile},
        KeyCase{Qt::Key_S, kCtrl, ShortcutAction::SaveFile},
        KeyCase{Qt::Key_U, kCtrl, ShortcutAction::LanguageFile},
        KeyCase{Qt::Key_M, kCtrl, ShortcutAction::ShowScreensaver},
        KeyCase{Qt::Key_T, kCtrl, ShortcutAction::TestPage},
        KeyCase{Qt::Key_1, kCtrl, ShortcutAction::Size1},
        KeyCase{Qt::Key_4, kCtrl, ShortcutAction::Size4},
        KeyCase{Qt::Key_Tab, kCtrl, ShortcutAction::NextPage},
        KeyCase{Qt::Key_O, kCtrl | Qt::ShiftModifier, ShortcutAction::OpenFile},
        KeyCase{Qt::Key_Z, kCtrl, ShortcutAction::Undo},
        KeyCase{Qt::Key_Z, kCtrl | Qt::ShiftModifier, ShortcutAction::Redo},
        KeyCase{Qt::Key_Y, kCtrl, ShortcutAction::Redo}, KeyCase{Qt::Key_Z, kNone, std::nullopt},
        KeyCase{Qt::Key_0, kNone, std::nullopt}, KeyCase{Qt::Key_Delete, kNone, std::nullopt},
        KeyCase{Qt::Key_Tab, kNone, std::nullopt}, KeyCase{Qt::Key_O, kNone, std::nullopt},
        KeyCase{Qt::Key_5, kCtrl, std::nullopt}, KeyCase{Qt::Key_N, kCtrl, std::nullopt}),
    [](const auto& param) {
        // The case name is built from the modifiers and the key's text. For example, Ctrl+Shift
        // with Key_Z gives "CtrlShiftZ", and Key_Z with no modifier and no action gives "Z_None".
        // gtest needs these names to be distinct and made only of letters, digits and underscores.
        const KeyCase& c = param.param;
        std::string name = (c.modifiers & Qt::ControlModifier) ? "Ctrl" : "";
        if (c.modifiers & Qt::ShiftModifier)
            name += "Shift";
        if (c.modifiers & Qt::AltModifier)
            name += "Alt";
        name += QKeySequence(c.key).toString().toStdString();
        return name + (c.action ? "" : "_None");
    });

// WindowSizeFor returns a fixed size for Size1 to Size4 and nullopt for a non-size action such as
// Stop. The first three sizes share the width 734 and grow in height, and Size4 widens to 982.
TEST(Shortcuts, WindowSizes) {
    EXPECT_EQ(WindowSizeFor(ShortcutAction::Size1), QSize(734, 212));
    EXPECT_EQ(WindowSizeFor(ShortcutAction::Size2), QSize(734, 448));
    EXPECT_EQ(WindowSizeFor(ShortcutAction::Size3), QSize(734, 654));
    EXPECT_EQ(WindowSizeFor(ShortcutAction::Size4), QSize(982, 654));
    EXPECT_EQ(WindowSizeFor(ShortcutAction::Stop), std::nullopt);
}

// ---- keyboard layouts ----

struct LayoutCase {
    // The layout identifier, compared as text.
    const char* id;
    const char* language;  // nullptr: unknown, the panel keeps its text
};

class KeyboardLayouts : public ::testing::TestWithParam<LayoutCase> {};

// LayoutLanguage maps an identifier to a language code, or to nullopt when its table lacks the
// identifier.
TEST_P(KeyboardLayouts, LayoutGivesItsLanguage) {
    const auto lang = LayoutLanguage(QLatin1String(GetParam().id));
    if (GetParam().language == nullptr)
        EXPECT_EQ(lang, std::nullopt);
    else
        EXPECT_EQ(lang, QLatin1String(GetParam().language));
}

// "00020422" gives UK while "00000422" gives nothing. The lookup therefore matches the whole
// identifier, not just its last digits. The empty identifier also gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyboardLayouts,
    ::testing::Values(LayoutCase{"00000419", "RU"}, LayoutCase{"00000409", "EN"},
                      LayoutCase{"00020422", "UK"}, LayoutCase{"00030402", "BG"},
                      LayoutCase{"00010418", "RO"}, LayoutCase{"00000407", "DE"},
                      LayoutCase{"0000040C", nullptr}, LayoutCase{"00000422", nullptr},
                      LayoutCase{"", nullptr}),
    [](const auto& param) {
        // The empty identifier gets the readable name "Empty", and every other case is named
        // "Layout" followed by its identifier.
        const std::string id = param.param.id;
        return id.empty() ? std::string("Empty") : "Layout" + id;
    });

// LayoutIdForLocale chooses by the locale's language: German gives the identifier that maps back
// to DE, and Ukrainian gives the UK one. For French it returns an identifier that LayoutLanguage
// does not know.
TEST(KeyboardLayouts, ALocaleGivesTheLayoutOfItsLanguage) {
    EXPECT_EQ(LayoutIdForLocale(QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("00000407"));
    EXPECT_EQ(LayoutIdForLocale(QLocale(QLocale::Ukrainian)), QStringLiteral("00020422"));
    EXPECT_EQ(LayoutLanguage(LayoutIdForLocale(QLocale(QLocale::French))), std::nullopt);
}

// ---- settings values ----

class SettingsFile : public ::testing::Test {
protected:
    // QTemporaryDir deletes the folder and its ini files when the fixture ends, so each test
    // starts with nothing stored.
    QTemporaryDir dir;
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

// Loading from an empty file gives default-constructed values, and these are the first-run
// settings: highlight colour 4 and language "UA".
TEST_F(SettingsFile, NothingStoredGivesTheFirstRunValues) {
    QSettings user(file("user.ini"), QSettings::IniFormat);
    EXPECT_EQ(AppSettings::Load(user), AppSettingsValues{});
    EXPECT_EQ(AppSettingsValues{}.highlightColour, 4);
    EXPECT_EQ(AppSettingsValues{}.languageCode, QStringLiteral("UA"));
}

// Values are saved through one QSettings and loaded through a new one on the same file, which
// proves they reach the file itself. The keys are widget-style names. Save writes no clear-text
// password key.
TEST_F(SettingsFile, ValuesComeBackUnderTheirNamesInANewProcess) {
    AppSettingsValues v;
    v.portIndex = 2;
    v.serverAddress = QStringLiteral("10.1.1.1");
    v.serverPort = QStringLiteral("10003");
    v.skinIndex = 1;
    v.extendedSkin = true;
    v.highlightColour = 3;
    v.languageCode = QStringLiteral("EN");
    {
        QSettings user(file("user.ini"), QSettings::IniFormat);
        AppSettings::Save(user, v);
    }
    QSettings again(file("user.ini"), QSettings::IniFormat);
    EXPECT_EQ(AppSettings::Load(again), v);
    for (const char* key :
         {"cbPort.ItemIndex", "cbBaudRate.ItemIndex", "AdvMaskEdit_IP_ADR.Text",
          "AdvEdit_PortServer.Text", "sComboBox_Skin.ItemIndex", "sCheckBox_ExtSkin.Checked",
          "sColorButton1.Checked", "sColorButton4.Checked", "rLINGVA"}) {
        EXPECT_TRUE(again.contains(QLatin1String(key))) << key;
    }
    EXPECT_FALSE(again.contains(QStringLiteral("EditPassComm.Text")));
}

// Each colour button has its own key. With buttons 1 and 3 both checked, Load yields a single
// colour, 3, just as a radio group would.
TEST_F(SettingsFile, TheLastColourSetWinsLikeRadioButtons) {
    QSettings user(file("user.ini"), QSettings::IniFormat);
    user.setValue("sColorButton1.Checked", "1");
    user.setValue("sColorButton3.Checked", "1");
    EXPECT_EQ(AppSettings::Load(user).highlightColour, 3);
}

// The machine-wide file is read per key only while the user file lacks that key. The port comes
// from the machine file, 9000, until the user stores 7755. TakeClearTextPassword first returns the
// machine password and returns nullopt on the second call.
TEST_F(SettingsFile, AnEarlierMachineWideKeyIsReadWhileTheUserHasNone) {
    QSettings user(file("user.ini"), QSettings::IniFormat);
    QSettings machine(file("machine.ini"), QSettings::IniFormat);
    machine.setValue("AdvEdit_PortServer.Text", "9000");
    machine.setValue("EditPassComm.Text", "2468");
    EXPECT_EQ(AppSettings::Load(user, &machine).serverPort, QStringLiteral("9000"));
    EXPECT_EQ(AppSettings::TakeClearTextPassword(user, &machine), QStringLiteral("2468"));
    user.setValue("AdvEdit_PortServer.Text", "7755");
    EXPECT_EQ(AppSettings::Load(user, &machine).serverPort, QStringLiteral("7755"));
    EXPECT_EQ(AppSettings::TakeClearTextPassword(user, &machine), std::nullopt);
}

// Only "EN" selects English, so any other stored code, even "DE", loads as Ukrainian.
TEST(LanguageCode, AnythingButEnIsUkrainian) {
    EXPECT_EQ(LanguageFromCode(QStringLiteral("EN")), Language::English);
    EXPECT_EQ(LanguageFromCode(QStringLiteral("UA")), Language::Ukrainian);
    EXPECT_EQ(LanguageFromCode(QStringLiteral("DE")), Language::Ukrainian);
    EXPECT_EQ(LanguageCode(Language::English), QStringLiteral("EN"));
}

// ---- document binding ----

TEST(DocumentBinding, WidgetsShowTheDocumentAndStoreTheirChanges) {
    config::ConfigDocument doc;
    QWidget root;
    auto* comment = new QLineEdit(&root);
    comment->setObjectName(QStringLiteral("EeAdr_ConfComent"));
    auto* imei = new QLabel(&root);
    imei->setObjectName(QStringLiteral("sLabel_IMEI"));
    auto* option = new QCheckBox(&root);
    option->setObjectName(QStringLiteral("_eee_FastPass"));
    auto* list = new QComboBox(&root);
    list->setObjectName(QStringLiteral("EeAdr_TypeKeybord"));
    list->addItems({"0", "1", "2", "3", "4"});
    auto* stranger = new QLineEdit(&root);
    stranger->setObjectName(QStringLiteral("NotASetting"));
    auto* wrongKind = new QCheckBox(&root);
    wrongKind->setObjectName(QStringLiteral("EeAdr_LCD_ROW_1"));

    DocumentBinding binding(doc);
    // bindAll binds only widgets whose object name is a document setting and whose kind fits it.
    // It skips the unknown name and the checkbox bound to a non-checkbox setting, which leaves 4.
    EXPECT_EQ(binding.bindAll(&root), 4);
    // The document stores text as CP1251 bytes, so the Cyrillic comment is converted going in.
    // fill converts it back for the line edit.
    doc.SetText("EeAdr_ConfComent", Utf8ToCp1251Lossy("Коментар"));
    doc.SetText("sLabel_IMEI", "IMEI: 356938035643809");
    doc.SetChecked("_eee_FastPass", true);
    doc.SetIndex("EeAdr_TypeKeybord", 3);
    // fill copies document values into the widgets. Edits made afterwards reach the document
    // without any further call, so the binding itself carries widget changes back.
    binding.fill();
    EXPECT_EQ(comment->text(), U("Коментар"));
    EXPECT_EQ(imei->text(), QStringLiteral("IMEI: 356938035643809"));
    EXPECT_TRUE(option->isChecked());
    EXPECT_EQ(list->currentIndex(), 3);

    comment->setText(U("Змінено"));
    option->setChecked(false);
    list->setCurrentIndex(1);
    EXPECT_EQ(doc.Text("EeAdr_ConfComent"), Utf8ToCp1251Lossy("Змінено"));
    EXPECT_EQ(doc.Checked("_eee_FastPass"), false);
    EXPECT_EQ(doc.Index("EeAdr_TypeKeybord"), 1);
}

// ---- the host's hand-over between threads ----

TEST(WindowHost, AQuestionFromTheLinkThreadIsAnsweredOnTheWindowThread) {
    QStringList asked;
    std::thread::id answeredOn;
    // WindowHost takes four handlers in order, and only the fourth, the question handler, is set
    // here. The handler records the thread it runs on so the test can check where it ran.
    WindowHost host({{}, {}, {}, [&](const QString& q) {
                         asked << q;
                         answeredOn = std::this_thread::get_id();
                         return true;
                     }});
    bool answer = false;
    std::atomic<bool> done{false};
    // A plain std::thread plays the link thread and stays blocked in ask until the window thread
    // has answered.
    std::thread link([&] {
        answer = host.ask(QStringLiteral("Ви впевнені?"));
        done = true;
    });
    // qWaitFor runs this thread's event loop, which is where the question is delivered. The
    // handler's thread id then equals the test thread's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kOperationTimeoutMs));
    link.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(asked, QStringList{U("Ви впевнені?")});
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST(WindowHost, ShuttingDownAnswersAWaitingQuestionNo) {
    // The handler would answer yes, but shutdown makes the waiting ask return false and also sets
    // the stop flag.
    WindowHost host({{}, {}, {}, [](const QString&) { return true; }});
    bool answer = true;
    std::thread link([&] { answer = host.ask(QStringLiteral("?")); });
    host.shutdown();  // the queued question never reaches the handler
    link.join();
    EXPECT_FALSE(answer);
    EXPECT_TRUE(host.stopRequested());
}

TEST(WindowHost, MessagesAndProgressArriveQueuedInOrder) {
    QStringList shown;
    std::vector<int> progress;
    // The first handler receives progress values and the third receives messages.
    WindowHost host({[&](int v, int) { progress.push_back(v); },
                     {},
                     [&](MessageKind, const QString& t) { shown << t; },
                     {}});
    std::thread link([&] {
        host.progress(1, 10);
        host.inform(MessageKind::Information, QStringLiteral("one"));
        host.progress(2, 10);
        host.inform(MessageKind::Error, QStringLiteral("two"));
    });
    link.join();
    // Calls from the link thread are queued, not run there, so nothing has arrived by the time
    // join returns. Only event processing on this thread delivers them, and it keeps their call
    // order.
    EXPECT_TRUE(shown.isEmpty());  // nothing touched the window from the other thread
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, kOperationTimeoutMs));
    EXPECT_EQ(shown, (QStringList{"one", "two"}));
    EXPECT_EQ(progress, (std::vector<int>{1, 2}));
    // The stop flag is set by requestStop and reset by clearStopRequest.
    host.requestStop();
    EXPECT_TRUE(host.stopRequested());
    host.clearStopRequest();
    EXPECT_FALSE(host.stopRequested());
}

// ---- "Показати" ----

TEST(PasswordReveal, ThePasswordShowsWhileTheButtonIsHeld) {
    QWidget root;
    auto* button = new QPushButton(&root);
    button->setObjectName(QStringLiteral("BitBtn_PassWiev"));
    auto* edit = new QLineEdit(QStringLiteral("70962"), &root);
    edit->setObjectName(QStringLiteral("EeAdr_PassInstalator"));
    // AttachPasswordReveals pairs the button with the password edit found under the root and
    // returns the number of pairs, here 1. The edit switches to password echo at once.
    EXPECT_EQ(AttachPasswordReveals(&root), 1);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // Pressing shows the text and releasing hides it again, so the password is visible only while
    // the button is held.
    emit button->pressed();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    emit button->released();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
}

// ---- splash ----

TEST(Splash, TicksAdvanceByTenWithTheirStatusTextsAndFinishAtOneHundred) {
    Splash splash;
    // The spy is created before the first tick, so it records the finished signal when it comes.
    QSignalSpy finished(&splash, &Splash::finished);
    const std::vector<std::pair<int, const char*>> expected = {
        {10, "Chanels..."},      {20, "Chanels..."}, {30, "Zones..."}, {40, "Zones..."},
        {50, "Groupes..."},      {60, "Groupes..."}, {70, "Users..."}, {80, "Users..."},
        {90, "Communicator..."}, {100, "Forms..."},
    };
    // Each tick adds 10 to the progress and sets the status for the new value, two ticks per stage
    // and one each for the last two. The tenth tick reaches 100, emits finished once and shows the
    // about label. Closing clears the status text.
    for (const auto& [progress, status] : expected) {
        splash.tick();
        EXPECT_EQ(splash.progress(), progress);
        EXPECT_EQ(splash.statusText(), QLatin1String(status));
    }
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(splash.findChild<QLabel*>("sWebLabel_About")->isHidden(), false);
    splash.close();
    EXPECT_TRUE(splash.statusText().isEmpty());
}

TEST(Splash, AboutShowsTheVersions) {
    // showAbout shows the splash as an about box holding the studio and bootloader version labels.
    // Pressing F1 while it is shown hides it.
    Splash splash;
    splash.showAbout();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.findChild<QLabel*>("FormHelp_StudioVersion")->text(),
              QStringLiteral("QUORIN Studio Ver.: 7.34"));
    EXPECT_EQ(splash.findChild<QLabel*>("FormHelp_BootLoaderVersion")->text(),
              QStringLiteral("BootLoader Ver.: 08.06.25"));
    QTest::keyClick(&splash, Qt::Key_F1);
    EXPECT_FALSE(splash.isVisible());
}

}  // namespace
}  // namespace quorin::app::test
