// Closing the window while an operation runs against the virtual panel of demo mode: the
// installer is asked whether to stop it, told what a stop leaves in the panel, and the window
// goes only once the operation has ended; answering no lets it finish.

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "AppTestSupport.h"
#include "app/shell/ProgressReport.h"
#include "link/LinkMessages.h"

namespace quorin::app::test {
namespace {

struct ExitCase {
    const char* name;
    const char* button;         // starts the operation
    const char* progressWords;  // the close is asked for when these are shown, mid-operation
    bool stop;                  // the installer's answer
    const char* question;       // how the question begins
    const char* success;        // the operation's own success message
};

class ExitDuringOperationTest : public WindowTest,
                                public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitDuringOperationTest, TheInstallerDecidesAndNothingIsLeftHalfDoneUnasked) {
    const ExitCase& c = GetParam();
    // A stop must find the operation still running: the link may run ahead of the words shown,
    // so those cases exchange at the classic pace.
    WindowOptions o = options(true);
    if (c.stop)
        o.timing.profile = TimingProfile::Classic;
    window = std::make_unique<MainWindow>(o);
    window->show();
    QCoreApplication::processEvents();
    openDemoPort();
    prompter.clear();
    prompter.answers = {c.stop};
    bool asked = false;
    bool closedAtOnce = true;
    QObject::connect(window->progressReport(), &ProgressReport::shown, window.get(),
                     [&](const QString& words) {
                         if (asked || !words.startsWith(U(c.progressWords)))
                             return;
                         asked = true;
                         closedAtOnce = window->close();
                     });
    child<QPushButton>(c.button)->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(asked);
    EXPECT_FALSE(closedAtOnce);  // never in the middle of the operation
    ASSERT_EQ(prompter.questions.size(), 1) << prompter.questions.join('|').toStdString();
    EXPECT_TRUE(prompter.questions.front().startsWith(U(c.question)))
        << prompter.questions.front().toStdString();

    const QString stopped = LinkMessage(LinkText::StoppedByUser, Language::Ukrainian);
    if (c.stop) {
        EXPECT_TRUE(prompter.shown(stopped)) << prompter.texts().join('|').toStdString();
        EXPECT_FALSE(prompter.shown(U(c.success)));
        // Once the operation has ended, the window goes without asking again.
        EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }));
        EXPECT_EQ(prompter.questions.size(), 1);
    } else {
        EXPECT_TRUE(waitFor([&] { return prompter.shown(U(c.success)); }))
            << prompter.texts().join('|').toStdString();
        EXPECT_FALSE(prompter.shown(stopped));
        EXPECT_TRUE(window->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ExitDuringOperationTest,
    ::testing::Values(ExitCase{"WriteStopped", "ButtonWrite", "Запис: 5 /", true,
                               "Триває запис конфігурації", "Записано успішно"},
                      ExitCase{"WriteFinished", "ButtonWrite", "Запис: 5 /", false,
                               "Триває запис конфігурації", "Записано успішно"},
                      ExitCase{"ReadStopped", "PNGButton_Read", "Читання конфігурації: 5 /", true,
                               "Триває обмін з панеллю", "Прочитано успішно"}),
    [](const auto& p) { return std::string(p.param.name); });

// Unsaved edits and a write running: the stop goes at once, the save question after it, so the
// write never finishes while the installer reads the question and the messages tell one story.
TEST_F(WindowTest, ExitStopsTheOperationBeforeItAsksAboutUnsavedEdits) {
    WindowOptions o = options(true);
    o.timing.profile = TimingProfile::Classic;
    window = std::make_unique<MainWindow>(o);
    window->show();
    QCoreApplication::processEvents();
    openDemoPort();
    child<QLineEdit>("EeAdr_NomerObject")->setText(QStringLiteral("BEEF"));
    prompter.clear();
    prompter.answers = {true};
    prompter.saveChoices = {SaveChoice::Discard};
    bool asked = false;
    QObject::connect(window->progressReport(), &ProgressReport::shown, window.get(),
                     [&](const QString& words) {
                         if (asked || !words.startsWith(U("Запис: 5 /")))
                             return;
                         asked = true;
                         window->close();
                     });
    child<QPushButton>("ButtonWrite")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(asked);
    const QString stopped = LinkMessage(LinkText::StoppedByUser, Language::Ukrainian);
    ASSERT_GE(prompter.order.size(), 3) << prompter.order.join('|').toStdString();
    EXPECT_TRUE(prompter.order[0].startsWith(U("question: Триває запис конфігурації")));
    EXPECT_EQ(prompter.order[1], QStringLiteral("message: ") + stopped);
    EXPECT_TRUE(prompter.order[2].startsWith(QStringLiteral("save: ")));
    EXPECT_FALSE(prompter.shown(U("Записано успішно"))) << prompter.order.join('|').toStdString();
    EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }));
}

// A Stop beside the progress during every operation, the key named on it; Esc with nothing
// running does nothing at all.
TEST_F(WindowTest, StopSitsBesideTheProgressAndEscAloneSaysNothing) {
    WindowOptions o = options(true);
    o.timing.profile = TimingProfile::Classic;
    window = std::make_unique<MainWindow>(o);
    window->show();
    QCoreApplication::processEvents();
    openDemoPort();
    prompter.clear();
    auto* stop = child<QPushButton>("ButtonStop");
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.texts().join('|').toStdString();

    bool shownDuring = false;
    QObject::connect(window->progressReport(), &ProgressReport::shown, window.get(),
                     [&](const QString& words) {
                         if (shownDuring || !words.startsWith(U("Читання конфігурації: 5 /")))
                             return;
                         shownDuring = stop->isVisible() && stop->text().contains(U("Esc"));
                         stop->click();
                     });
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(shownDuring);
    EXPECT_TRUE(prompter.shown(LinkMessage(LinkText::StoppedByUser, Language::Ukrainian)));
    EXPECT_FALSE(prompter.shown(U("Прочитано успішно")));
    EXPECT_FALSE(stop->isVisible());
}

}  // namespace
}  // namespace quorin::app::test
