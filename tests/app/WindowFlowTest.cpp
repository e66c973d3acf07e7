// End to end through the real window against the in-process virtual panel of demo mode:
// read -> save -> new -> open -> write -> read back, and clear memory with its confirmations.

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "AppTestSupport.h"
#include "app/editor/ConfigTree.h"
#include "common/Cp1251.h"
#include "config/ConfigFile.h"

namespace quorin::app::test {
namespace {

// Both texts are matched whole by prompter.shown, so they must equal, character for character, the
// messages the window shows when a read or a write succeeds.
const QString kRead = U("Прочитано успішно");
const QString kWritten = U("Записано успішно");

// One round trip proves the file and the panel agree: the comment and zone name saved to flow.zor,
// opened again after New, written, then overwritten locally, must come back from the panel in the
// final read.
TEST_F(WindowTest, ReadSaveOpenWriteAgainstTheVirtualPanel) {
    start(true);
    openDemoPort();
    prompter.clear();

    // Read.
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    // The success message is awaited with waitFor even after waitForIdle; a failure prints every
    // text the prompter recorded, so the cause shows in the log.
    ASSERT_TRUE(waitFor([&] { return prompter.shown(kRead); }))
        << prompter.texts().join('|').toStdString();
    // A read asks once which sections to take; that dialog's caption is what the prompter keeps in
    // selectionCaptions.
    EXPECT_EQ(prompter.selectionCaptions, QStringList{U("Читання")});
    EXPECT_EQ(window->windowTitle(),
              U("QUORIN Studio v.7.34 & Bootloader 080625 - [прочитано з приладу]"));
    // A finished read leaves the tree at position 0 and the progress bar back at 0.
    EXPECT_EQ(window->tree()->selectedPosition(), 0);
    EXPECT_EQ(window->progressBar()->value(), 0);
    // The identity labels show the panel's header blocks.
    EXPECT_EQ(child<QLabel>("sLabel_IMEI")->text(), QStringLiteral("IMEI: 356938035643809"));
    EXPECT_EQ(child<QLabel>("sLabel_NomerSim")->text(), QStringLiteral("SIM: +380501234567"));

    // An edit, then Save.
    const std::string comment = Utf8ToCp1251Lossy("Перевірено в демо");
    window->document().SetText("EeAdr_ConfComent", comment);
    window->document().SetEntry(config::ArrayId::RAM_ZONES_TEXT, 0, "Front door");
    const QString file = dir.filePath(QStringLiteral("flow.zor"));
    // saveFile answers the save dialog instead of the installer, and the title then names that
    // file.
    prompter.saveFile = file;
    child<QPushButton>("PNGButton_Save")->click();
    EXPECT_TRUE(prompter.shown(U("Збережено успішно.")))
        << prompter.texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(window->windowTitle(), U("QUORIN Studio v.7.34 & Bootloader 080625 - [flow.zor]"));
    ASSERT_FALSE(prompter.fileRequests.empty());
    EXPECT_EQ(prompter.fileRequests.back().title, U("Збереження конфігурації"));
    // Only the ends of the proposed name are checked: it starts with '#' and ends with ".zor".
    EXPECT_TRUE(prompter.fileRequests.back().proposedName.startsWith(QLatin1Char('#')));
    EXPECT_TRUE(prompter.fileRequests.back().proposedName.endsWith(QStringLiteral(".zor")));

    // New brings the standard configuration back.
    child<QPushButton>("PNGButton_NEW")->click();
    // New puts back the standard configuration, so the comment no longer matches; the Open below
    // can pass only by reloading the saved file.
    EXPECT_TRUE(prompter.shown(U("Відкрито стандартний файл для QUORIN-64 [1_Start.zor]!")));
    EXPECT_NE(window->document().Text("EeAdr_ConfComent"), comment);

    // Open the saved file.
    prompter.openFile = file;
    child<QPushButton>("PNGButton_Open")->click();
    EXPECT_EQ(prompter.fileRequests.back().title, U("Відкривання конфігурації"));
    ASSERT_FALSE(prompter.messages.empty());
    // Only the fixed start of the message is compared, because the date of the configuration
    // follows it; the "\n\r" is part of the window's text.
    EXPECT_TRUE(prompter.texts().last().startsWith(U("Відкрито успішно.\n\r(Конфігурація від: ")))
        << prompter.texts().join('|').toStdString();
    EXPECT_EQ(window->document().Text("EeAdr_ConfComent"), comment);
    // Node 2 of the tree shows zone 0's name, which was set to "Front door" before the save.
    EXPECT_EQ(window->tree()->node(2)->text(0), QStringLiteral("Front door"));
    EXPECT_EQ(window->windowTitle(), U("QUORIN Studio v.7.34 & Bootloader 080625 - [flow.zor]"));

    // Write.
    prompter.clear();
    child<QPushButton>("ButtonWrite")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(kWritten); }))
        << prompter.texts().join('|').toStdString();
    // The write, like the read, asks once which sections to send, under the caption "Запис".
    EXPECT_EQ(prompter.selectionCaptions, QStringList{U("Запис")});

    // Read back what the panel holds now.
    window->document().SetText("EeAdr_ConfComent", "x");
    window->document().SetEntry(config::ArrayId::RAM_ZONES_TEXT, 0, "x");
    prompter.clear();
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(kRead); }));
    EXPECT_EQ(window->document().Text("EeAdr_ConfComent"), comment);
    EXPECT_EQ(window->tree()->node(2)->text(0), QStringLiteral("Front door"));
}

TEST_F(WindowTest, AReadOfOneGroupLeavesTheOthers) {
    start(true);
    openDemoPort();
    window->document().SetEntry(config::ArrayId::RAM_ZONES_TEXT, 0, "Kept");
    // Clicking select-all and then Users leaves Users as the one group read, so zone 0's local
    // name "Kept" must survive.
    prompter.beforeAnswer = [](SelectionDialog& d) {
        d.selectAllBox()->click();
        d.groupBox(config::DataGroup::Users)->click();
    };
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(kRead); }));
    EXPECT_EQ(window->tree()->node(2)->text(0), QStringLiteral("Kept"));
}

TEST_F(WindowTest, AWrongLoginPasswordIsRefusedByThePanel) {
    start(true);
    openDemoPort();
    // A login password the panel does not hold: the read must end with the panel's refusal and no
    // success message.
    child<QLineEdit>("EditPassComm")->setText(QStringLiteral("111111"));
    prompter.clear();
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(U("Неправильний пароль інсталятора!")); }))
        << prompter.texts().join('|').toStdString();
    EXPECT_FALSE(prompter.shown(kRead));
}

TEST_F(WindowTest, ClearMemoryAsksTwiceAndStopsAtTheFirstNo) {
    start(true);
    openDemoPort();
    prompter.clear();
    // Answers are used in order: yes to the first question, no to the second, so nothing is
    // cleared and no message follows.
    prompter.answers = {true, false};
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, (QStringList{U("Ви впевнені?"), U("Обнулити всю пам`ять?")}));
    EXPECT_TRUE(prompter.messages.empty());

    prompter.clear();
    prompter.answers = {true, true};
    // Ctrl+Delete leads to the same clearing as Ctrl+0; with two yes answers both questions are
    // asked and the memory is cleared.
    QTest::keyClick(window.get(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(U("Обнулено успішно.")); }))
        << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.questions.size(), 2);
    // The panel kept the installer password the editor shows: a read still logs in.
    prompter.clear();
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(waitFor([&] { return prompter.shown(kRead); }))
        << prompter.texts().join('|').toStdString();
}

}  // namespace
}  // namespace quorin::app::test

namespace quorin::app::test {
namespace {

// A refused login leaves the caption as it was and puts the focus into the login password on
// the main page, wherever the installer was.
TEST_F(WindowTest, ARefusedLoginKeepsTheTitleAndFocusesThePasswordOnTheMainPage) {
    start(true);
    openDemoPort();
    const QString title = window->windowTitle();
    auto* password = child<QLineEdit>("EditPassComm");
    password->setText(QStringLiteral("111111"));
    // The Configuration page is shown first, so the test proves the refusal brings the window back
    // to the Main page.
    window->pageControl()->setCurrentIndex(static_cast<int>(MainWindow::Page::Configuration));
    prompter.clear();
    window->readConfiguration();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(U("Неправильний пароль інсталятора!")); }));
    // The comment the panel left replaces the editor's: an unsaved edit, marked as such.
    const QString mark = window->hasUnsavedChanges() ? QStringLiteral("*") : QString();
    EXPECT_EQ(window->windowTitle(), mark + title);
    EXPECT_EQ(window->pageControl()->currentIndex(), static_cast<int>(MainWindow::Page::Main));
    EXPECT_TRUE(password->isVisible());
    EXPECT_EQ(window->focusWidget(), password);
    // The whole wrong password is selected, so the installer's next keystrokes replace it.
    EXPECT_EQ(password->selectedText(), QStringLiteral("111111"));
}

// Read asks before it replaces unsaved edits; a finished read or write leaves the document clean.
TEST_F(WindowTest, ReadAsksToSaveUnsavedEditsAndAReadOrWriteLeavesTheDocumentClean) {
    start(true);
    openDemoPort();
    window->document().SetText("EeAdr_NomerObject", "4444");
    prompter.clear();
    // Cancel on the save question stops the read before its section dialog, and the local edit
    // stays.
    prompter.saveChoices = {SaveChoice::Cancel};
    window->readConfiguration();
    EXPECT_EQ(prompter.saveQuestions.size(), 1u);
    EXPECT_TRUE(prompter.selectionCaptions.isEmpty());
    EXPECT_EQ(window->document().Text("EeAdr_NomerObject"), std::string("4444"));

    // Discard lets the read go on; afterwards the document is clean and titled as read from the
    // panel.
    prompter.saveChoices = {SaveChoice::Discard};
    window->readConfiguration();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(kRead); }));
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(window->windowTitle(),
              U("QUORIN Studio v.7.34 & Bootloader 080625 - [прочитано з приладу]"));

    window->document().SetText("EeAdr_NomerObject", "5555");
    prompter.clear();
    window->writeConfiguration();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(kWritten); }))
        << prompter.texts().join('|').toStdString();
    EXPECT_FALSE(window->hasUnsavedChanges());
    // A write asks no save question, and leaves the document clean as well.
    EXPECT_TRUE(prompter.saveQuestions.empty());
}

}  // namespace
}  // namespace quorin::app::test
