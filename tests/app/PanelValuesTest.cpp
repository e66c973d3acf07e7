// What the window shows is what the panel holds, through the real window offscreen against the
// in-process virtual panel: every panel of the table reads without a value filled in, a write of
// the changes with no edit sends no data frame, and one edit through the window's own controls
// changes only that edit's bytes. A stopped read leaves a document that says so.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "../config/PanelTable.h"
#include "AppTestSupport.h"
#include "app/dialogs/SiteBookWindow.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/OpenConfiguration.h"
#include "app/shell/DemoPanel.h"
#include "app/shell/WindowHost.h"
#include "config/ConfigFile.h"
#include "config/MemoryBlocks.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::test {
namespace {

using quorin::test::PanelRow;

const QString kRead = U("Прочитано успішно");
const QString kWritten = U("Записано успішно");

// The date stamp and the author a write leaves.
bool InHead(int address) {
    return (address >= 0x2000 && address < 0x2006) || (address >= 0x2010 && address < 0x2030);
}

// The bytes a block may write: {first, end}.
std::pair<int, int> BlockRange(const std::function<bool(const config::MemoryBlock&)>& which) {
    for (const config::MemoryBlock& b : config::AllBlocks()) {
        if (which(b))
            return {b.address, b.address + b.writeBytes};
    }
    return {0, 0};
}

std::pair<int, int> SettingRange(std::string_view setting) {
    return BlockRange([setting](const config::MemoryBlock& b) { return b.label == setting; });
}

class PanelWindow : public WindowTest {
protected:
    void startWith(const std::string& memory) {
        start(true);
        openDemoPort();
        demo = window->demoPanel();
        DemoPanel* d = demo;
        auto frames = received;
        window->operations().link().call([d, memory, frames](LinkSession&) {
            d->panel().memory().write(0, memory);
            d->panel().setTranscriptHook(
                [frames](sim::FrameDirection direction, std::string_view frame) {
                    if (direction == sim::FrameDirection::Received)
                        frames->emplace_back(frame);
                });
        });
        prompter.clear();
    }
    std::string memory() {
        DemoPanel* d = demo;
        return window->operations().link().call([d](LinkSession&) {
            const auto& bytes = d->panel().memory().bytes();
            return std::string(bytes.begin(), bytes.end());
        });
    }
    // Memory writes the panel received (link thread's list, read there), the head aside.
    std::vector<int> dataFrames() {
        auto frames = received;
        return window->operations().link().call([frames](LinkSession&) {
            std::vector<int> addresses;
            for (const std::string& f : *frames) {
                if (f.size() < 9 || f.compare(0, 5, "p000B") != 0)
                    continue;
                const int address = std::stoi(f.substr(5, 4), nullptr, 16);
                if (!InHead(address))
                    addresses.push_back(address);
            }
            frames->clear();
            return addresses;
        });
    }
    void clearFrames() { dataFrames(); }
    // Back to recording only (a hook that stops at a count is done).
    void forgetStopHook() {
        DemoPanel* d = demo;
        auto frames = received;
        window->operations().link().call([d, frames](LinkSession&) {
            d->panel().setTranscriptHook(
                [frames](sim::FrameDirection direction, std::string_view frame) {
                    if (direction == sim::FrameDirection::Received)
                        frames->emplace_back(frame);
                });
        });
    }
    void read() {
        child<QPushButton>("PNGButton_Read")->click();
        ASSERT_TRUE(waitForIdle());
    }
    // A write of the changes only, ticked in the real selection dialog.
    void writeChanges() {
        prompter.beforeAnswer = [](SelectionDialog& d) {
            ASSERT_TRUE(d.onlyChangesBox()->isEnabled());
            if (!d.onlyChangesBox()->isChecked())
                d.onlyChangesBox()->click();
        };
        child<QPushButton>("ButtonWrite")->click();
        ASSERT_TRUE(waitForIdle());
        prompter.beforeAnswer = {};
    }
    static std::vector<int> Changed(const std::string& before, const std::string& after) {
        std::vector<int> changed;
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
            if (before[i] != after[i] && !InHead(static_cast<int>(i)))
                changed.push_back(static_cast<int>(i));
        }
        return changed;
    }

    DemoPanel* demo = nullptr;
    std::shared_ptr<std::vector<std::string>> received =
        std::make_shared<std::vector<std::string>>();
};

class PanelValuesWindow : public PanelWindow, public ::testing::WithParamInterface<PanelRow> {};

TEST_P(PanelValuesWindow, AReadShowsThePanelAndAWriteOfTheChangesSendsOnlyTheEdit) {
    const PanelRow& row = GetParam();
    startWith(row.memory);
    // Offers of the program's own values (the standard event codes) are declined here.
    prompter.defaultAnswer = false;
    read();
    ASSERT_TRUE(waitFor([&] { return prompter.shown(kRead); }))
        << prompter.texts().join('|').toStdString();
    EXPECT_FALSE(window->windowTitle().startsWith(QLatin1Char('*')))
        << window->windowTitle().toStdString();
    // Shown as the panel holds it: no password, a byte outside its list.
    auto* password = child<QLineEdit>("EeAdr_PassInstalator");
    ASSERT_NE(password, nullptr);
    if (!row.password) {
        EXPECT_EQ(password->text(), QString());
        EXPECT_EQ(password->placeholderText(), U("(не задано)"));
    }
    if (row.name == "OutOfListBytes") {
        EXPECT_EQ(child<QComboBox>("EeAdr_TypeWireless")->currentText(),
                  U("значення 0x50 (немає у списку)"));
    }

    // No edit: no data frame.
    const std::string before = memory();
    clearFrames();
    prompter.clear();
    writeChanges();
    if (row.password) {
        EXPECT_TRUE(prompter.shown(kWritten)) << prompter.texts().join('|').toStdString();
    } else {
        // The write stops and asks for a password by the field's place.
        ASSERT_FALSE(prompter.messages.empty());
        const QString refusal = prompter.texts().join('|');
        EXPECT_TRUE(refusal.contains(U("Занадто маленький пароль установщика!")))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(U("Задайте пароль інсталятора"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(U("Пароль"))) << refusal.toStdString();
    }
    EXPECT_EQ(dataFrames(), std::vector<int>{});
    EXPECT_EQ(Changed(before, memory()), std::vector<int>{});

    // One edit through the window's own field: the object number, or the password a panel
    // without one needs.
    const char* setting = row.password ? "EeAdr_NomerObject" : "EeAdr_PassInstalator";
    child<QLineEdit>(setting)->setText(row.password ? QStringLiteral("A1B2")
                                                    : QStringLiteral("2468"));
    EXPECT_TRUE(window->windowTitle().startsWith(QLatin1Char('*')));
    const std::string beforeEdit = memory();
    prompter.clear();
    writeChanges();
    EXPECT_TRUE(prompter.shown(kWritten)) << prompter.texts().join('|').toStdString();
    const auto [first, end] = SettingRange(setting);
    const std::vector<int> changed = Changed(beforeEdit, memory());
    EXPECT_FALSE(changed.empty());
    for (int address : changed)
        EXPECT_TRUE(address >= first && address < end) << std::hex << address;
    for (int address : dataFrames())
        EXPECT_TRUE(address >= first && address < end) << std::hex << address;

    // A zone renamed on its page: the name slot only, the zone's record as the panel has it.
    window->showNodeByPosition(config::tree::kFirstZone);
    child<QLineEdit>("sEdit_TextZone")->setText(U("Гараж"));
    const std::string beforeRename = memory();
    prompter.clear();
    writeChanges();
    EXPECT_TRUE(prompter.shown(kWritten)) << prompter.texts().join('|').toStdString();
    const auto [nameFirst, nameEnd] = BlockRange([](const config::MemoryBlock& b) {
        return b.encoding == config::BlockEncoding::Name &&
               b.array == config::ArrayId::RAM_ZONES_TEXT && b.entry == 0;
    });
    const std::vector<int> renamed = Changed(beforeRename, memory());
    EXPECT_FALSE(renamed.empty());
    for (int address : renamed)
        EXPECT_TRUE(address >= nameFirst && address < nameEnd) << std::hex << address;
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelValuesWindow, ::testing::ValuesIn(quorin::test::PanelTable()),
                         [](const auto& p) { return p.param.name; });

// The standard codes for an empty table are the program's proposal: asked, then an edit of its
// own (the unsaved mark, one step to undo), never filled in silently.
TEST_F(PanelWindow, TheStandardCodesForAnEmptyTableAreAnEditTheInstallerAccepts) {
    startWith(std::string(sim::PanelMemory::kSize, '\0'));
    prompter.answers = {true};
    read();
    ASSERT_TRUE(waitFor([&] { return prompter.shown(kRead); }));
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions.front().contains(U("Таблиця кодів подій порожня")))
        << prompter.questions.front().toStdString();
    EXPECT_EQ(window->document().EventCode(1), "1602");
    EXPECT_TRUE(window->windowTitle().startsWith(QLatin1Char('*')));
    ASSERT_TRUE(window->configuration().history().canUndo());
    window->configuration().history().undo();
    EXPECT_EQ(window->document().EventCode(1), "0000");
    EXPECT_FALSE(window->windowTitle().startsWith(QLatin1Char('*')));
}

// A read stopped half-way: the document says so (title, notice), what did not arrive shows as
// not read and takes no input, a write of the changes sends nothing that was not read, and a
// whole write asks first, naming what it would overwrite.
TEST_F(PanelWindow, AStoppedReadLeavesADocumentThatSaysSo) {
    startWith(quorin::test::PanelTable()[3].memory);  // in service
    // Stop once the panel has answered 150 reads (of 196): the last groups do not arrive.
    DemoPanel* d = demo;
    WindowHost* host = &window->host();
    auto frames = received;
    window->operations().link().call([d, host, frames](LinkSession&) {
        auto count = std::make_shared<int>(0);
        d->panel().setTranscriptHook(
            [host, frames, count](sim::FrameDirection direction, std::string_view frame) {
                if (direction != sim::FrameDirection::Received)
                    return;
                frames->emplace_back(frame);
                if (++*count == 150)
                    host->requestStop();
            });
    });
    read();
    EXPECT_FALSE(prompter.shown(kRead));
    EXPECT_TRUE(window->windowTitle().contains(U("прочитано частково")))
        << window->windowTitle().toStdString();
    EXPECT_TRUE(prompter.texts().join('|').contains(U("Конфігурацію прочитано частково")))
        << prompter.texts().join('|').toStdString();
    ASSERT_TRUE(window->configuration().partial());
    int shownNotRead = 0;
    for (const config::MemoryBlock* block : window->configuration().notRead()) {
        for (config::SettingId id : block->settings) {
            if (!id.valid())
                continue;
            const std::string_view name = config::Setting(id).name;
            auto* w = window->findChild<QWidget*>(QString::fromLatin1(name.data(), name.size()));
            if (w == nullptr)
                continue;
            ++shownNotRead;
            EXPECT_FALSE(w->isEnabled()) << name;
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                EXPECT_TRUE(edit->text().isEmpty()) << name;
                EXPECT_EQ(edit->placeholderText(), U("не прочитано")) << name;
            }
        }
    }
    EXPECT_GT(shownNotRead, 0);

    // No edit, changes only: nothing of what did not arrive is sent.
    forgetStopHook();
    const std::string before = memory();
    clearFrames();
    prompter.clear();
    writeChanges();
    EXPECT_TRUE(prompter.shown(kWritten)) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(dataFrames(), std::vector<int>{});
    EXPECT_EQ(Changed(before, memory()), std::vector<int>{});

    // A whole write asks, naming what it would overwrite; No sends nothing.
    prompter.clear();
    prompter.answers = {false};
    child<QPushButton>("ButtonWrite")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions.front().contains(U("Повний запис перезапише")))
        << prompter.questions.front().toStdString();
    EXPECT_EQ(dataFrames(), std::vector<int>{});
    EXPECT_EQ(Changed(before, memory()), std::vector<int>{});

    // Read again: a whole document, nothing marked.
    prompter.clear();
    read();
    EXPECT_TRUE(prompter.shown(kRead));
    EXPECT_FALSE(window->configuration().partial());
    EXPECT_FALSE(window->windowTitle().contains(U("прочитано частково")));
}

// Every path that replaces the document asks about unsaved edits first; "Скасувати" keeps them.
// A language switch replaces nothing and keeps them without a question.
TEST_F(PanelWindow, NothingDiscardsEditsUnasked) {
    startWith(quorin::test::PanelTable()[2].memory);
    const QString file = dir.filePath(QStringLiteral("other.zor"));
    ASSERT_TRUE(config::SaveConfigurationFile(config::ConfigDocument(), file.toStdString(),
                                              "01.01.26", "10:00:00"));
    prompter.openFile = file;
    struct Path {
        const char* name;
        std::function<void()> run;
        bool asks;
    };
    const std::vector<Path> paths = {
        {"New", [&] { child<QPushButton>("PNGButton_NEW")->click(); }, true},
        {"Open", [&] { child<QPushButton>("PNGButton_Open")->click(); }, true},
        {"Read", [&] { child<QPushButton>("PNGButton_Read")->click(); }, true},
        {"OpenFromTheSiteBook",
         [&] { emit window->findChild<SiteBookWindow*>()->openRequested(file); }, true},
        {"Close", [&] { window->close(); }, true},
        {"Language", [&] { window->setLanguage(Language::English); }, false},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        child<QLineEdit>("EeAdr_NomerObject")->setText(QStringLiteral("BEEF"));
        ASSERT_TRUE(window->windowTitle().startsWith(QLatin1Char('*')));
        prompter.clear();
        prompter.saveChoices = {SaveChoice::Cancel};
        path.run();
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(prompter.saveQuestions.size(), path.asks ? 1U : 0U);
        EXPECT_EQ(window->document().Text("EeAdr_NomerObject"), "BEEF");
        EXPECT_TRUE(window->windowTitle().startsWith(QLatin1Char('*')));
        EXPECT_TRUE(window->configuration().history().canUndo());
        EXPECT_TRUE(window->isVisible());
    }
}

}  // namespace
}  // namespace quorin::app::test
