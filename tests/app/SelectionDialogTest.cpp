// The read/write selection dialog: everything ticked on every showing, "Всі", the close guard,
// the captions of the language it was created in.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "AppTestSupport.h"
#include "app/shell/DemoPanel.h"
#include "sim/PanelSession.h"

namespace quorin::app::test {
namespace {

using config::DataGroup;

// The dialog's box for each data group, in the order AllDataGroups lists them, so that a test can
// check every group box in one loop.
std::vector<QCheckBox*> GroupBoxes(const SelectionDialog& d) {
    std::vector<QCheckBox*> boxes;
    for (const config::DataGroupInfo& info : config::AllDataGroups())
        boxes.push_back(d.groupBox(info.id));
    return boxes;
}

// One run with a changed selection, then a second open. The reopened dialog must have every box
// ticked again and neither the started nor the declined flag set.
TEST(SelectionDialog, EveryShowingStartsWithEverythingTicked) {
    SelectionDialog dialog(Language::Ukrainian);
    dialog.open();
    dialog.selectAllBox()->click();  // clears all seven
    dialog.groupBox(DataGroup::Users)->click();
    dialog.yesButton()->click();
    // Yes both marks the run as started and hides the dialog.
    EXPECT_TRUE(dialog.started());
    EXPECT_TRUE(dialog.isHidden());

    dialog.open();
    EXPECT_TRUE(dialog.selectAllBox()->isChecked());
    for (QCheckBox* box : GroupBoxes(dialog))
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(dialog.started());
    EXPECT_FALSE(dialog.declined());
    EXPECT_TRUE(dialog.selection().AllTicked());
    // Closes the dialog through No, the only button that may close it.
    dialog.noButton()->click();
}

// With nothing ticked, ticking one group box of seven leaves "Всі" clear, because not every group
// is ticked. Clicking "Всі" then ticks all seven.
TEST(SelectionDialog, ClearingAllClearsTheSevenAndOneBoxLeavesAllClear) {
    SelectionDialog dialog(Language::Ukrainian);
    dialog.open();
    dialog.selectAllBox()->click();
    EXPECT_FALSE(dialog.selectAllBox()->isChecked());
    for (QCheckBox* box : GroupBoxes(dialog))
        EXPECT_FALSE(box->isChecked());
    dialog.groupBox(DataGroup::Outputs)->click();
    EXPECT_FALSE(dialog.selectAllBox()->isChecked());
    EXPECT_TRUE(dialog.groupBox(DataGroup::Outputs)->isChecked());
    dialog.selectAllBox()->click();
    for (QCheckBox* box : GroupBoxes(dialog))
        EXPECT_TRUE(box->isChecked());
    dialog.noButton()->click();
}

// An empty selection does not stop Yes: the run starts with NoneTicked true.
TEST(SelectionDialog, YesWithNothingTickedRunsWithNoGroup) {
    SelectionDialog dialog(Language::Ukrainian);
    dialog.open();
    dialog.selectAllBox()->click();
    dialog.yesButton()->click();
    EXPECT_TRUE(dialog.started());
    EXPECT_TRUE(dialog.selection().NoneTicked());
}

// close returns false, and neither Escape nor reject hides the dialog. Only No closes it, and only
// No sets declined without started.
TEST(SelectionDialog, OnlyYesOrNoCloseIt) {
    SelectionDialog dialog(Language::Ukrainian);
    dialog.open();
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialog.noButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.declined());
    EXPECT_FALSE(dialog.started());
}

// One language's expected captions: the group box title, "all", the first and last group boxes,
// the question, and the two buttons.
struct Captions {
    Language lang;
    const char* group;
    const char* all;
    const char* first;
    const char* last;
    const char* begin;
    const char* yes;
    const char* no;
};

class SelectionDialogCaptions : public ::testing::TestWithParam<Captions> {};

TEST_P(SelectionDialogCaptions, AreThoseOfTheLanguageAtCreation) {
    const Captions& c = GetParam();
    SelectionDialog dialog(c.lang);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Form_RewData"));
    EXPECT_EQ(dialog.findChild<QGroupBox*>("sGroupBox5")->title(), U(c.group));
    EXPECT_EQ(dialog.selectAllBox()->text(), U(c.all));
    EXPECT_EQ(dialog.findChild<QCheckBox*>("Check_GRZN")->text(), U(c.first));
    EXPECT_EQ(dialog.findChild<QCheckBox*>("Check_ANO")->text(), U(c.last));
    EXPECT_EQ(dialog.findChild<QLabel*>("LabelBegin")->text(), U(c.begin));
    EXPECT_EQ(dialog.yesButton()->text(), U(c.yes));
    EXPECT_EQ(dialog.noButton()->text(), U(c.no));
    // The size is the same in both languages, even though the captions differ in length.
    EXPECT_EQ(dialog.size(), QSize(188, 275));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SelectionDialogCaptions,
    ::testing::Values(Captions{Language::Ukrainian, "Типи даних", "Всі", "Групи/Зони", "Інше",
                               "Розпочати?", "Так", "Ні"},
                      Captions{Language::English, "Types of data", "All", "Groups/Zones", "Other",
                               "To start?", "Yes", "No"}),
    [](const auto& param) {
        // The test-name suffix is taken from the language, because gtest parameter names must be
        // plain identifiers.
        return std::string(param.param.lang == Language::English ? "English" : "Ukrainian");
    });

// The prompter answers No, so read and write both stop at the selection. Each prompt's caption is
// recorded in order. The document, the title and the demo panel's frame count must stay exactly as
// before.
TEST_F(WindowTest, AnsweringNoToTheSelectionDoesNothing) {
    start(true);
    openDemoPort();
    prompter.clear();
    prompter.answerYes = false;
    const config::ConfigDocument before = window->document();
    DemoPanel* demo = window->demoPanel();
    // The panel's counter is read inside link().call, whose lambda is given the LinkSession,
    // rather than being read directly from the test thread.
    auto framesReceived = [&] {
        return window->operations().link().call(
            [demo](LinkSession&) { return demo->panel().framesReceived(); });
    };
    const int framesBefore = framesReceived();
    const QString title = window->windowTitle();
    child<QPushButton>("PNGButton_Read")->click();
    EXPECT_EQ(prompter.selectionCaptions, QStringList{U("Читання")});
    child<QPushButton>("ButtonWrite")->click();
    EXPECT_EQ(prompter.selectionCaptions, (QStringList{U("Читання"), U("Запис")}));
    EXPECT_TRUE(waitForIdle());
    EXPECT_TRUE(prompter.messages.empty()) << prompter.texts().join('|').toStdString();
    EXPECT_TRUE(window->document() == before);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(framesReceived(), framesBefore);
}

TEST_F(WindowTest, AfterAReadAWriteMaySendOnlyTheChangesAndReadThemBack) {
    start(true);
    openDemoPort();
    DemoPanel* demo = window->demoPanel();
    const auto framesReceived = [&] {
        return window->operations().link().call(
            [demo](LinkSession&) { return demo->panel().framesReceived(); });
    };
    const auto zoneName = [&] {
        return window->operations().link().call(
            [demo](LinkSession&) { return demo->panel().memory().read(0x1000, 10); });
    };
    // Nothing known of the panel yet: the option is there but cannot be ticked; a read has none.
    bool offered = false;
    bool enabled = true;
    prompter.answerYes = false;
    // With answerYes false, each dialog is inspected and then declined, so nothing runs.
    prompter.beforeAnswer = [&](SelectionDialog& d) {
        offered = d.onlyChangesBox()->isVisibleTo(&d) && d.verifyBox()->isVisibleTo(&d);
        enabled = d.onlyChangesBox()->isEnabled();
    };
    child<QPushButton>("ButtonWrite")->click();
    EXPECT_TRUE(offered);
    EXPECT_FALSE(enabled);
    child<QPushButton>("PNGButton_Read")->click();
    EXPECT_FALSE(offered);

    prompter.answerYes = true;
    prompter.beforeAnswer = {};
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    // Only a successful read leaves a baseline, which is what enables the only-changes option.
    ASSERT_TRUE(window->panelBaseline().has_value());

    window->document().SetEntry(config::ArrayId::RAM_ZONES_TEXT, 0, "Front door");
    prompter.beforeAnswer = [&](SelectionDialog& d) {
        enabled = d.onlyChangesBox()->isEnabled();
        EXPECT_FALSE(d.onlyChangesBox()->isChecked());  // the full write stays the default
        // Ticks both only-changes and the read-back check before the prompter answers Yes.
        d.onlyChangesBox()->click();
        d.verifyBox()->click();
    };
    prompter.clear();
    const int before = framesReceived();
    child<QPushButton>("ButtonWrite")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(U("Записано успішно")); }))
        << prompter.texts().join('|').toStdString();
    EXPECT_TRUE(enabled);
    // The login, the probe of the panel, the head, one block, its read-back, the closing.
    EXPECT_LT(framesReceived() - before, 30);
    EXPECT_EQ(zoneName(), "Front door");

    // What was written is what the panel holds now: the next write knows it too.
    window->document().SetEntry(config::ArrayId::RAM_ZONES_TEXT, 0, "Back door");
    prompter.clear();
    const int second = framesReceived();
    child<QPushButton>("ButtonWrite")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(U("Записано успішно")); }))
        << prompter.texts().join('|').toStdString();
    EXPECT_LT(framesReceived() - second, 30);
    // zoneName reads 10 bytes. "Front door" fills all ten, while "Back door" has nine characters,
    // so the tenth byte is the zero after it.
    EXPECT_EQ(zoneName(), std::string("Back door") + '\0');
}

// A raw memory write and the detector erase each drop the baseline, so the next write cannot send
// only changes. A plain write, with no read before it, sets a fresh baseline.
TEST_F(WindowTest, AnOperationThatChangesThePanelsMemoryMakesTheNextWriteWhole) {
    start(true);
    openDemoPort();
    // The option says what it sends and keeps.
    prompter.answerYes = false;
    QString note;
    // The note is taken from the label's accessible name, which is where the option's explanation
    // is kept.
    prompter.beforeAnswer = [&](SelectionDialog& d) {
        if (auto* label = d.findChild<QLabel*>(QStringLiteral("Label_OnlyChanges")))
            note = label->accessibleName();
    };
    child<QPushButton>("ButtonWrite")->click();
    EXPECT_TRUE(note.contains(U("решту панель зберігає як є"))) << note.toStdString();
    prompter.answerYes = true;
    prompter.beforeAnswer = {};

    for (const char* button : {"sButton2", "sButton5"}) {  // raw memory write, detectors erased
        SCOPED_TRACE(button);
        child<QPushButton>("PNGButton_Read")->click();
        ASSERT_TRUE(waitForIdle());
        ASSERT_TRUE(window->panelBaseline().has_value());
        child<QPushButton>(button)->click();
        ASSERT_TRUE(waitForIdle());
        // Each button is preceded by its own read, so the baseline the operation clears is known
        // to have been there.
        EXPECT_FALSE(window->panelBaseline().has_value());
    }

    // A write without a read before leaves a baseline that the next write can check.
    child<QPushButton>("ButtonWrite")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(window->panelBaseline().has_value());
    // The write's baseline must have no field of unknown identity, so the next write can compare
    // against all of it.
    EXPECT_TRUE(config::IdentityUnknown(*window->panelBaseline()).empty());
}

}  // namespace
}  // namespace quorin::app::test
