// A configuration file named on the command line is opened at start as "Відкрити" opens the file
// its dialog gives: reset view, title, message; an unreadable or missing file's error and nothing
// replaced.

#include <QDir>
#include <QTabWidget>

#include "EditorTestSupport.h"
#include "config/ConfigFile.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
// Tree position of the first expander's node; record index i is shown at kExpander1 + i.
constexpr int kExpander1 = config::tree::kExpanders + 1;

class StartFileTest : public EditorTest {
protected:
    // What a file manager passes: a file saved earlier, holding a renamed expander.
    QString savedFile() {
        // Only a copy is renamed and saved, so the window's own document still differs from the
        // file until it is opened.
        config::ConfigDocument saved = doc();
        saved.SetEntry(ArrayId::RAM_EXTENDERS_TEXT, 0,
                       std::string("Garage\0\0\0\0\0\0\0\0\0\0", 16));
        const QString path = dir.filePath(QStringLiteral("site.zor"));
        // An EXPECT rather than an ASSERT, because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(
            config::SaveConfigurationFile(saved, path.toStdString(), "01.02.25", "10:20:30"));
        return path;
    }
    void openAtStart(const QString& path) { window->openConfigurationFile(path); }
};

TEST_F(StartFileTest, TheFileOpensWithTheResetViewTitleAndMessageOfOpen) {
    const QString path = savedFile();
    // Another node is selected first, so the check of position 0 below proves that the view was
    // reset.
    select(kExpander1 + 3);
    openAtStart(path);
    EXPECT_EQ(window->windowTitle(),
              QString::fromStdString(config::WindowTitle(path.toStdString())));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - [site.zor]")));
    ASSERT_EQ(prompter.messages.size(), 1U);
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Information);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(U("Відкрито успішно.")))
        << prompter.messages[0].text.toStdString();
    // The date and time handed to the save come back in the open message.
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("01.02.25 10:20:30")));
    EXPECT_EQ(tree()->selectedPosition(), 0);
    EXPECT_EQ(window->pageControl()->currentIndex(),
              static_cast<int>(MainWindow::Page::Configuration));
    EXPECT_EQ(caption(kExpander1), QStringLiteral("Garage"));
}

TEST_F(StartFileTest, AFileThatCannotBeReadOrIsMissingShowsAnErrorAndReplacesNothing) {
    // A folder named like a configuration file exists but cannot be read as one; "mistyped.zor"
    // does not exist at all.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.zor")));
    doc().SetEntry(ArrayId::RAM_EXTENDERS_TEXT, 1, "Kept");
    const config::ConfigDocument before = doc();
    const QString title = window->windowTitle();
    // Each name is tried from a cleared prompter and must produce one error naming it, with the
    // document and title left as they were.
    for (const char* name : {"folder.zor", "mistyped.zor"}) {
        prompter.clear();
        openAtStart(dir.filePath(QLatin1String(name)));
        ASSERT_EQ(prompter.messages.size(), 1U) << name;
        EXPECT_EQ(prompter.messages[0].kind, MessageKind::Error) << name;
        EXPECT_TRUE(prompter.messages[0].text.contains(QLatin1String(name))) << name;
        EXPECT_EQ(doc(), before) << name;
        EXPECT_EQ(window->windowTitle(), title) << name;
    }
}

}  // namespace
}  // namespace quorin::app::test
