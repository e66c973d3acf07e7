// The shell's conveniences: the Contact ID table document, the operating-system utilities of the
// "Утиліти" ("Windows") menu, the skins, the magnifier and the English captions.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

#include "AppTestSupport.h"
#include "app/dialogs/ContactIdTable.h"
#include "app/shell/AppSettings.h"
#include "app/shell/Magnifier.h"
#include "app/shell/Skins.h"
#include "app/shell/SystemUtilities.h"

namespace quorin::app::test {
namespace {

// ContactIdTableHtml returns the table as one HTML string. Each code is checked with both its
// English and its Ukrainian description, so a row that loses either language fails here.
TEST(ContactIdTable, TheHtmlHoldsKnownCodesInBothLanguages) {
    const QString html = ContactIdTableHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("1130")));
    EXPECT_TRUE(html.contains(QStringLiteral("Burglary")));
    EXPECT_TRUE(html.contains(U("Тривога в зоні")));
    EXPECT_TRUE(html.contains(QStringLiteral("3301")));
    EXPECT_TRUE(html.contains(QStringLiteral("Restore AC Loss")));
    EXPECT_TRUE(html.contains(U("Норма мережевого живлення")));
}

// The test's name says system events carry two codes. One check finds an event's description
// followed by its code, and the other finds a second code form elsewhere in the page. Dropping
// either column breaks the test.
TEST(ContactIdTable, TheHtmlHoldsTheSystemEventsWithBothCodes) {
    const QString html = ContactIdTableHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("Periodic test report 1602")));
    EXPECT_TRUE(html.contains(QStringLiteral("BA00")));
}

// WriteContactIdTable is aimed at a subfolder that does not exist yet, so it has to create that
// folder before it can write. The result is judged a PDF only by its first four bytes.
TEST(ContactIdTable, TheWrittenFileIsAPdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sub/ContactIDMultilanguage.pdf"));
    ASSERT_TRUE(WriteContactIdTable(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), QByteArray("%PDF"));
}

// The working folder is the first place searched. Every later candidate must end in the same file
// name, so the candidates differ only in their folder.
TEST(ContactIdTable, TheCandidatesStartWithTheCurrentFolder) {
    const QStringList paths = ContactIdTableCandidates();
    ASSERT_FALSE(paths.isEmpty());
    EXPECT_EQ(paths.front(), QDir::current().filePath(QLatin1String(kContactIdTableFile)));
    for (const QString& p : paths)
        EXPECT_TRUE(p.endsWith(QLatin1String(kContactIdTableFile)));
}

// A search path that holds exactly the named programs.
ProgramLookup FakePath(QStringList programs) {
    // The lambda captures the list by value, so the lookup stays valid after FakePath returns. A
    // listed name resolves to "/usr/bin/" plus that name, and any other name gives an empty
    // string, which stands for a failed path search.
    return [programs](const QString& program) {
        return programs.contains(program) ? QStringLiteral("/usr/bin/") + program : QString();
    };
}

// The loop proves that the table has eight entries in the order of the Utility enum, so each entry
// can be reached by its enum value as an index. Seven targets are checked by text, and
// ProgramFolder's target is left unchecked.
TEST(SystemUtilities, TheTableKeepsTheWindowsTargets) {
    ASSERT_EQ(UtilityTable().size(), 8u);
    for (std::size_t i = 0; i < UtilityTable().size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(UtilityTable()[i].utility), i);
    EXPECT_EQ(UtilityOf(Utility::Calculator).windowsTarget, "calc");
    EXPECT_EQ(UtilityOf(Utility::TextEditor).windowsTarget, "notepad");
    EXPECT_EQ(UtilityOf(Utility::DeviceManager).windowsTarget, "devmgmt.msc");
    EXPECT_EQ(UtilityOf(Utility::TaskManager).windowsTarget, "taskmgr.exe");
    EXPECT_EQ(UtilityOf(Utility::Downloads).windowsTarget, "shell:downloads");
    EXPECT_EQ(UtilityOf(Utility::ControlPanel).windowsTarget, "control");
    EXPECT_EQ(UtilityOf(Utility::ScreenKeyboard).windowsTarget, "osk");
}

// UtilityProgram tries the entry's candidate names in the table's order and returns the lookup
// result of the first one that resolves. With both calculators on the path, the one found second
// in the first case wins, so it must come earlier among the calculator's candidates. A path
// holding only a text editor gives the calculator an empty result.
TEST(SystemUtilities, TheFirstCandidateFoundIsTheProgram) {
    const UtilityEntry& calc = UtilityOf(Utility::Calculator);
    EXPECT_EQ(UtilityProgram(calc, FakePath({QStringLiteral("galculator")})),
              QStringLiteral("/usr/bin/galculator"));
    EXPECT_EQ(UtilityProgram(calc, FakePath({QStringLiteral("galculator"),
                                             QStringLiteral("gnome-calculator")})),
              QStringLiteral("/usr/bin/gnome-calculator"));
    EXPECT_EQ(UtilityProgram(UtilityOf(Utility::TextEditor), FakePath({QStringLiteral("xed")})),
              QStringLiteral("/usr/bin/xed"));
    EXPECT_TRUE(UtilityProgram(calc, FakePath({QStringLiteral("gedit")})).isEmpty());
}

#ifndef Q_OS_WIN
// Off Windows, ProgramFolder and Downloads are offered even on an empty path. Calculator and
// TextEditor are offered only once one of their candidates resolves. DeviceManager and TaskManager
// stay unavailable when a calculator and an editor are both present.
TEST(SystemUtilities, AnEntryWithNothingOnThePathIsNotOffered) {
    const ProgramLookup empty = FakePath({});
    EXPECT_TRUE(UtilityAvailable(UtilityOf(Utility::ProgramFolder), empty));
    EXPECT_TRUE(UtilityAvailable(UtilityOf(Utility::Downloads), empty));
    EXPECT_FALSE(UtilityAvailable(UtilityOf(Utility::Calculator), empty));
    EXPECT_FALSE(UtilityAvailable(UtilityOf(Utility::TextEditor), empty));
    EXPECT_FALSE(UtilityAvailable(UtilityOf(Utility::DeviceManager), empty));
    const ProgramLookup some = FakePath({QStringLiteral("kcalc"), QStringLiteral("mousepad")});
    EXPECT_TRUE(UtilityAvailable(UtilityOf(Utility::Calculator), some));
    EXPECT_TRUE(UtilityAvailable(UtilityOf(Utility::TextEditor), some));
    EXPECT_FALSE(UtilityAvailable(UtilityOf(Utility::DeviceManager), some));
    EXPECT_FALSE(UtilityAvailable(UtilityOf(Utility::TaskManager), some));
}
#endif

// A skin folder holding the shipped style sheets.
QStringList ShippedSkins() {
    // QUORIN_RESOURCES_DIR must expand to a string literal, because adjacent literals join at
    // compile time to form the folder path.
    return {QStringLiteral(QUORIN_RESOURCES_DIR "/skins")};
}

// Leaves the application's look as it found it.
class SkinTest : public ::testing::Test {
protected:
    // The sheet is cleared before the style is restored, so the style is set with no sheet over
    // it. The saved sheet is reapplied only afterwards. An empty saved style name leaves the
    // current style in place.
    void TearDown() override {
        qApp->setStyleSheet(QString());
        if (!style_.isEmpty())
            QApplication::setStyle(style_);
        qApp->setStyleSheet(styleSheet_);
    }

private:
    // These members are initialised when the fixture is constructed, before the test body runs.
    // They therefore hold the look that every test of this fixture starts from.
    QString styleSheet_ = qApp->styleSheet();
    QString style_ = QApplication::style()->name();
};

// SkinNames puts all QStyleFactory keys first, in the factory's order, and then the sheet skins
// found in the given folders. With no folders the list is exactly the styles. The shipped folder
// adds at least Light and Dark.
TEST_F(SkinTest, TheListOffersQtsStylesThenTheStyleSheets) {
    const QStringList names = SkinNames(ShippedSkins());
    const QStringList styles = QStyleFactory::keys();
    ASSERT_GE(names.size(), styles.size() + 2);
    EXPECT_EQ(names.mid(0, styles.size()), styles);
    EXPECT_TRUE(names.contains(QStringLiteral("Light")));
    EXPECT_TRUE(names.contains(QStringLiteral("Dark")));
    EXPECT_EQ(SkinNames({}), styles);
}

// A sheet skin sets the application's style sheet from its file. A Qt style clears any sheet and
// switches the style. The names are compared in lower case because a style's name and its factory
// key may differ in case.
TEST_F(SkinTest, AStyleSheetSkinAppliesItsSheetAndAStyleRemovesIt) {
    ASSERT_TRUE(ApplySkin(QStringLiteral("Dark"), ShippedSkins()));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QPushButton")));
    const QString style = QStyleFactory::keys().front();
    ASSERT_TRUE(ApplySkin(style, ShippedSkins()));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(QApplication::style()->name().toLower(), style.toLower());
}

// An unknown name makes ApplySkin return false and leaves the current sheet as it was.
// SkinSheetFile gives an empty path for that name, so a bad name cannot wipe the look.
TEST_F(SkinTest, AnUnknownSkinChangesNothing) {
    ASSERT_TRUE(ApplySkin(QStringLiteral("Light"), ShippedSkins()));
    const QString sheet = qApp->styleSheet();
    EXPECT_FALSE(ApplySkin(QStringLiteral("NoSuchSkin"), ShippedSkins()));
    EXPECT_EQ(qApp->styleSheet(), sheet);
    EXPECT_TRUE(SkinSheetFile(QStringLiteral("NoSuchSkin"), ShippedSkins()).isEmpty());
}

// WindowTest restores its own state first. After that, the sheet is cleared and the captured style
// is put back.
class WindowSkinTest : public WindowTest {
protected:
    void TearDown() override {
        WindowTest::TearDown();
        qApp->setStyleSheet(QString());
        if (!style_.isEmpty())
            QApplication::setStyle(style_);
    }

private:
    QString style_ = QApplication::style()->name();
};

// Changing the combo's row applies the skin at once: Dark's row sets a sheet, and row 0 leaves no
// sheet. After the window closes, the stored skinIndex is Dark's row, so closing saves the choice
// current at that moment.
TEST_F(WindowSkinTest, AStyleSheetSkinOfTheListAppliesLiveAndIsKept) {
    start();
    auto* skins = child<QComboBox>("sComboBox_Skin");
    const int dark = skins->findText(QStringLiteral("Dark"));
    ASSERT_GE(dark, 0);
    skins->setCurrentIndex(dark);
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QPushButton")));
    skins->setCurrentIndex(0);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    skins->setCurrentIndex(dark);
    window->close();
    EXPECT_EQ(AppSettings::Load(*settings).skinIndex, dark);
}

// The magnifier stays on top of other windows. It follows the pointer only between show and hide,
// and it starts out not following.
TEST(Magnifier, FollowsThePointerOnlyWhileShown) {
    Magnifier magnifier;
    EXPECT_TRUE(magnifier.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(magnifier.following());
    magnifier.show();
    EXPECT_TRUE(magnifier.following());
    // Offscreen there is no screen to grab: the view stays empty and nothing breaks.
    magnifier.grabAround(QPoint(10, 10));
    magnifier.repaint();
    // A successful grab gives a view of exactly kViewWidth by kViewHeight pixels. A null view, as
    // happens offscreen, skips the size check.
    if (!magnifier.view().isNull()) {
        EXPECT_EQ(magnifier.view().size(), QSize(Magnifier::kViewWidth, Magnifier::kViewHeight));
    }
    magnifier.hide();
    EXPECT_FALSE(magnifier.following());
}

// The magnifier's action sits directly on the menu bar rather than inside a menu. Triggering it a
// second time still leaves a single Magnifier child, so the window reuses one instance.
TEST_F(WindowTest, TheMagnifierItemOpensTheMagnifier) {
    start();
    auto* item = window->findChild<QAction*>(QStringLiteral("MainForm_Magnifier"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(window->menuBar()->actions().contains(item));
    EXPECT_EQ(item->text(), U("Лупа"));
    item->trigger();
    auto* magnifier = window->findChild<Magnifier*>();
    ASSERT_NE(magnifier, nullptr);
    EXPECT_TRUE(magnifier->isVisible());
    EXPECT_TRUE(magnifier->following());
    item->trigger();
    EXPECT_EQ(window->findChildren<Magnifier*>().size(), 1);
}

#ifndef Q_OS_WIN
// Off Windows, the program folder (N3), the port-list refresh (N20) and downloads (N23) stay
// visible. The device manager item (N21) is hidden, and its names match the caption table below.
TEST_F(WindowTest, TheWindowsMenuHidesWhatLinuxHasNot) {
    start();
    EXPECT_TRUE(child<QAction>("N3")->isVisible());
    EXPECT_TRUE(child<QAction>("N20")->isVisible());
    EXPECT_TRUE(child<QAction>("N23")->isVisible());
    EXPECT_FALSE(child<QAction>("N21")->isVisible());
}
#endif

// One row of the caption table: the object name of a menu action and the English text it must
// show.
struct MenuCaption {
    const char* name;
    const char* english;
};

// The menu rows of the main window's English caption table.
constexpr MenuCaption kMenuCaptions[] = {
    {"N5", "New"},
    {"O1", "Open"},
    {"N4", "Save"},
    {"N9", "Read"},
    {"N10", "Write"},
    {"N0001", "Exit"},
    {"N12", "TCP/IP check, show address"},
    {"ShowyorIP1", "Show local IPs"},
    {"Site3", "BootLoader version QUORIN"},
    {"BootLoaderQUORIN1", "Studio version in configuration"},
    {"N14", "Set Date and Time"},
    {"R2", "Contact ID table"},
    {"N3", "Folder with program"},
    {"N18", "Calculator"},
    {"N19", "Notebook"},
    {"N20", "Update the list of ports"},
    {"N21", "Device Manager"},
    {"N22", "Task Manager"},
    {"N23", "Download"},
    {"N24", "Control panel"},
    {"N2", "On-screen keyboard"},
    {"Abaut2", "About"},
};

// Clicking the EN label switches the window to English. Every listed action, then the menu titles,
// must show English. Switching to UA and back to EN proves that the captions change in both
// directions and that controls outside the menus switch as well.
TEST_F(WindowTest, InEnglishTheMenusShowTheirEnglishCaptions) {
    start();
    QLabel* english = child<QLabel>("sWebLabel_EN");
    QTest::mouseClick(english, Qt::LeftButton, {}, english->rect().center());
    ASSERT_EQ(window->language(), Language::English);
    for (const MenuCaption& row : kMenuCaptions) {
        auto* a = child<QAction>(row.name);
        ASSERT_NE(a, nullptr) << row.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(row.english)) << row.name;
    }
    EXPECT_EQ(child<QMenu>("N4561")->title(), QStringLiteral("File"));
    EXPECT_EQ(child<QMenu>("IP1")->title(), QStringLiteral("Tools"));
    EXPECT_EQ(child<QMenu>("Abaut1")->title(), QStringLiteral("Help"));
    EXPECT_EQ(child<QMenu>("MainForm_Windows")->title(), QStringLiteral("Windows"));
    EXPECT_EQ(child<QAction>("MainForm_Magnifier")->text(), QStringLiteral("Magnifier"));
    QLabel* ukrainian = child<QLabel>("sWebLabel_UA");
    QTest::mouseClick(ukrainian, Qt::LeftButton, {}, ukrainian->rect().center());
    EXPECT_EQ(child<QMenu>("MainForm_Windows")->title(), U("Утиліти"));
    EXPECT_EQ(child<QAction>("MainForm_Magnifier")->text(), U("Лупа"));
    QTest::mouseClick(english, Qt::LeftButton, {}, english->rect().center());
    EXPECT_EQ(child<QGroupBox>("sGroupBox53")->title(), QStringLiteral("Change color"));
    EXPECT_EQ(child<QLabel>("sLabelConfigStart")->text(), QStringLiteral("CONFIGURATION"));
    // Of the controls not offered in English, the firmware page's text area exists here.
    EXPECT_TRUE(child<QPlainTextEdit>("sMemo1")->isHidden());
}

}  // namespace
}  // namespace quorin::app::test
