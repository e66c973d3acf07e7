// Closing the window while an operation runs against the virtual panel of demo mode: the
// installer is asked whether to stop it, told what a stop leaves in the panel, and the window
// goes only once the operation has ended; answering no lets it finish.

#include <QAction>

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

}  // namespace
}  // namespace quorin::app::test
