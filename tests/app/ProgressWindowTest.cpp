// The words beside the window's progress bar, through the real window against the virtual panel
// of demo mode: shown while an operation runs, cleared with the bar however it ends.

#include <QAction>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>

#include "AppTestSupport.h"
#include "app/shell/ProgressReport.h"
#include "link/LinkMessages.h"

namespace quorin::app::test {
namespace {

class ProgressWindowTest : public WindowTest {
protected:
    void startDemo(TimingProfile profile = TimingProfile::Fast) {
        WindowOptions o = options(true);
        o.timing.profile = profile;
        window = std::make_unique<MainWindow>(o);
        window->show();
        QCoreApplication::processEvents();
        openDemoPort();
        prompter.clear();
        connect();
    }

    // Every text the label takes, in order; onShown runs with each.
    void connect() {
        QObject::connect(window->progressReport(), &ProgressReport::shown, window.get(),
                         [this](const QString& text) {
                             shown << text;
                             if (onShown)
                                 onShown(text);
                         });
    }

    // The texts that match pattern; each match's captures checked to be a count within its end.
    QStringList matching(const QString& pattern) const {
        QStringList found;
        const QRegularExpression re(pattern);
        for (const QString& text : shown) {
            const QRegularExpressionMatch m = re.match(text);
            if (!m.hasMatch())
                continue;
            found << text;
            if (re.captureCount() >= 2) {
                EXPECT_LE(m.captured(1).toInt(), m.captured(2).toInt()) << text.toStdString();
            }
        }
        return found;
    }

    void expectCleared() {
        EXPECT_EQ(window->progressReport()->text(), QString());
        EXPECT_EQ(window->progressBar()->value(), 0);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), QString());
    }

    QStringList shown;
    std::function<void(const QString&)> onShown;
};

TEST_F(ProgressWindowTest, AReadSaysReadingAndHowFarWhileItRunsAndNothingAfter) {
    startDemo();
    EXPECT_EQ(window->progressReport()->accessibleName(), U("Хід операції"));
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    const QStringList words = matching(U("^Читання конфігурації: (\\d+) / (\\d+)"));
    ASSERT_FALSE(words.isEmpty()) << shown.join('|').toStdString();
    // It counts on as the read goes: more than a word at the start and one at the end.
    EXPECT_GT(words.size(), 10);
    expectCleared();
    EXPECT_TRUE(prompter.shown(U("Прочитано успішно")));
}

TEST_F(ProgressWindowTest, TheWordsFollowTheLanguageAndNameEachOperation) {
    startDemo();
    window->setLanguage(Language::English);
    prompter.clear();
    EXPECT_EQ(window->progressReport()->accessibleName(), QStringLiteral("Operation progress"));

    child<QAction>("N9")->trigger();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(matching(QStringLiteral("^Reading configuration: (\\d+) / (\\d+)")).isEmpty())
        << shown.join('|').toStdString();

    shown.clear();
    child<QPushButton>("ButtonWrite")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(matching(QStringLiteral("^Writing: (\\d+) / (\\d+)")).isEmpty())
        << shown.join('|').toStdString();
    expectCleared();

    shown.clear();
    child<QPushButton>("Butt_Jurnal_Read")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(matching(QStringLiteral("^Reading the journal: \\d+ records$")).isEmpty())
        << shown.join('|').toStdString();
    expectCleared();
}

TEST_F(ProgressWindowTest, AStoppedReadClearsTheBarAndTheWords) {
    // Exchanges at the pace of the classic timing, so that the stop comes while the read runs.
    startDemo(TimingProfile::Classic);
    bool stopped = false;
    onShown = [&](const QString& text) {
        if (!stopped && text.startsWith(U("Читання конфігурації: 3 /"))) {
            stopped = true;
            window->requestStop();
        }
    };
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(stopped) << shown.join('|').toStdString();
    EXPECT_FALSE(prompter.shown(U("Прочитано успішно")));
    expectCleared();
}

TEST_F(ProgressWindowTest, AFailedReadClearsTheBarAndTheWords) {
    startDemo();
    child<QLineEdit>("EditPassComm")->setText(QStringLiteral("111111"));
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return prompter.shown(U("Неправильний пароль інсталятора!")); }));
    EXPECT_FALSE(matching(U("^Читання конфігурації: ")).isEmpty()) << shown.join('|').toStdString();
    expectCleared();
}

}  // namespace
}  // namespace quorin::app::test
