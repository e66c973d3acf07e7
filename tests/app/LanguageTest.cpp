// Switching the interface language, live in both directions.

#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>

#include "AppTestSupport.h"
#include "app/editor/ConfigTree.h"

namespace quorin::app::test {
namespace {

// Clicks the centre of a widget, because the language switches are labels that react to a mouse
// click.
void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Node 2's caption is captured before the switch to show that zone names are left untouched by the
// language.
TEST_F(WindowTest, SwitchingToEnglishAndBackIsLive) {
    start();
    const QString zoneName = window->tree()->node(2)->text(0);
    Click(child<QLabel>("Image_EN"));
    EXPECT_EQ(window->language(), Language::English);
    EXPECT_TRUE(prompter.messages.empty());  // the switch shows itself, without a box
    EXPECT_EQ(window->tree()->node(0)->text(0), QStringLiteral("Configuration"));
    EXPECT_EQ(window->tree()->node(1)->text(0), QStringLiteral("Zones"));
    EXPECT_EQ(window->tree()->node(152)->text(0), QStringLiteral("Notification"));
    EXPECT_EQ(window->tree()->node(261)->text(0), QStringLiteral("GTC"));
    EXPECT_EQ(window->tree()->node(151)->text(0), QStringLiteral("GPRS"));
    EXPECT_EQ(window->tree()->node(2)->text(0), zoneName);  // names do not change
    EXPECT_EQ(child<QLabel>("sLabel_FrstWireless")->text(), QStringLiteral("WIRELESS ALARM"));
    // The trailing spaces are part of the expected tab text, so they must be kept exactly.
    EXPECT_EQ(window->pageControl()->tabText(0), QStringLiteral("MAIN          "));
    EXPECT_EQ(child<QPushButton>("PNGButton_Read")->text(), QStringLiteral("Read"));
    EXPECT_EQ(child<QLabel>("sLabel_RemProg")->text(), QStringLiteral("Server is off"));
    EXPECT_FALSE(child<QLabel>("Image_EN")->isEnabled());
    EXPECT_TRUE(child<QLabel>("Image_UA")->isEnabled());
    prompter.clear();
    // Clears the prompter first so that the last text checked comes from the read alone.
    EXPECT_EQ(child<QPushButton>("ButtonStop")->text(), QStringLiteral("Stop (Esc)"));
    // With no port open, the read is refused with a message in the language now in use.
    window->readConfiguration();  // port closed
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Open port!"));

    prompter.clear();
    // Switches back through a different label than the one used for English, so both kinds of
    // switch are covered.
    Click(child<QLabel>("sWebLabel_UA"));
    EXPECT_EQ(window->language(), Language::Ukrainian);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(window->tree()->node(0)->text(0), U("Конфігурація"));
    EXPECT_EQ(child<QLabel>("sLabel_FrstWireless")->text(), U("БЕЗПРОВІДКА"));
    EXPECT_EQ(window->pageControl()->tabText(0), U("Головна       "));
    EXPECT_EQ(child<QPushButton>("PNGButton_Read")->text(), U("Прочитати"));
    EXPECT_FALSE(child<QLabel>("Image_UA")->isEnabled());
    EXPECT_EQ(child<QPushButton>("ButtonStop")->text(), U("Зупинити (Esc)"));
}

// Saves with the language stored under rLINGVA as EN, then destroys the window before reading the
// file.
TEST_F(WindowTest, TheLanguageIsKeptForTheNextRun) {
    start();
    Click(child<QLabel>("sWebLabel_EN"));
    window->saveSettings();
    window.reset();
    QSettings saved(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("rLINGVA").toString(), QStringLiteral("EN"));
    // Replaces the settings object with a fresh one on the same file, so the second window starts
    // only from what was written.
    settings = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    start();
    EXPECT_EQ(window->language(), Language::English);
    EXPECT_EQ(window->tree()->node(162)->text(0), QStringLiteral("Wireless"));
}

TEST_F(WindowTest, InEnglishAReadOfTheVirtualPanelSaysReadSuccessfully) {
    // The language is set before start, so the window opens in English without any switch.
    settings->setValue("rLINGVA", "EN");
    start(true);
    openDemoPort();
    prompter.clear();
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.selectionCaptions, QStringList{QStringLiteral("Reading")});
    // The success message can come after the operation goes idle, so the test waits for it instead
    // of checking at once.
    EXPECT_TRUE(waitFor([&] { return prompter.shown(QStringLiteral("Read successfully")); }))
        << prompter.texts().join('|').toStdString();
}

}  // namespace
}  // namespace quorin::app::test
