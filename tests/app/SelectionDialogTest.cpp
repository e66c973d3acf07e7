// The read/write selection dialog: everything ticked on every showing, "Всі", the close guard,
// the captions of the language it was created in.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "AppTestSupport.h"
#include "app/DemoPanel.h"
#include "sim/PanelSession.h"

namespace quorin::app::test {
namespace {

using config::DataGroup;

std::vector<QCheckBox*> GroupBoxes(const SelectionDialog& d) {
    std::vector<QCheckBox*> boxes;
    for (const config::DataGroupInfo& info : config::AllDataGroups())
        boxes.push_back(d.groupBox(info.id));
    return boxes;
}

TEST(SelectionDialog, EveryShowingStartsWithEverythingTicked) {
    SelectionDialog dialog(Language::Ukrainian);
    dialog.open();
    dialog.selectAllBox()->click();  // clears all seven
    dialog.groupBox(DataGroup::Users)->click();
    dialog.yesButton()->click();
    EXPECT_TRUE(dialog.started());
    EXPECT_TRUE(dialog.isHidden());

    dialog.open();
    EXPECT_TRUE(dialog.selectAllBox()->isChecked());
    for (QCheckBox* box : GroupBoxes(dialog))
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(dialog.started());
    EXPECT_FALSE(dialog.declined());
    EXPECT_TRUE(dialog.selection().AllTicked());
    dialog.noButton()->click();
}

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

TEST(SelectionDialog, YesWithNothingTickedRunsWithNoGroup) {
    SelectionDialog dialog(Language::Ukrainian);
    dialog.open();
    dialog.selectAllBox()->click();
    dialog.yesButton()->click();
    EXPECT_TRUE(dialog.started());
    EXPECT_TRUE(dialog.selection().NoneTicked());
}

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
    EXPECT_EQ(dialog.size(), QSize(188, 275));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SelectionDialogCaptions,
    ::testing::Values(Captions{Language::Ukrainian, "Типи даних", "Всі", "Групи/Зони", "Інше",
                               "Розпочати?", "Так", "Ні"},
                      Captions{Language::English, "Types of data", "All", "Groups/Zones", "Other",
                               "To start?", "Yes", "No"}),
    [](const auto& param) {
        return std::string(param.param.lang == Language::English ? "English" : "Ukrainian");
    });

TEST_F(WindowTest, AnsweringNoToTheSelectionDoesNothing) {
    start(true);
    openDemoPort();
    prompter.clear();
    prompter.answerYes = false;
    const config::ConfigDocument before = window->document();
    DemoPanel* demo = window->demoPanel();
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

}  // namespace
}  // namespace quorin::app::test
