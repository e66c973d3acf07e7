// What the window shows is what the panel holds, through the real window offscreen against the
// in-process virtual panel: every panel of the table reads without a value filled in, a write of
// the changes with no edit sends no data frame, and one edit through the window's own controls
// changes only that edit's bytes. A stopped read leaves a document that says so.

#include <algorithm>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "../config/PanelTable.h"
#include "AppTestSupport.h"
#include "app/dialogs/SiteBookWindow.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/RecordPage.h"
#include "app/shell/DemoPanel.h"
#include "app/shell/WindowHost.h"
#include "config/ConfigFile.h"
#include "config/MemoryBlocks.h"
#include "config/PanelBaseline.h"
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
    // Stop is pressed once the panel has answered `answers` more requests.
    void stopAfter(int answers) {
        DemoPanel* d = demo;
        WindowHost* host = &window->host();
        auto frames = received;
        window->operations().link().call([d, host, frames, answers](LinkSession&) {
            auto count = std::make_shared<int>(0);
            d->panel().setTranscriptHook(
                [host, frames, count, answers](sim::FrameDirection direction,
                                               std::string_view frame) {
                    if (direction != sim::FrameDirection::Received)
                        return;
                    frames->emplace_back(frame);
                    if (++*count == answers)
                        host->requestStop();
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
    stopAfter(150);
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

// The records a stopped read did not receive show no value on their pages, though the document
// still holds what an earlier read gave there: every field empty, "не прочитано", no input. The
// next whole read brings the panel's values back into the same fields.
TEST_F(PanelWindow, RecordsNotReadShowNoValueUntilReadAgain) {
    startWith(quorin::test::PanelTable()[3].memory);  // in service
    read();
    ASSERT_TRUE(prompter.shown(kRead));
    stopAfter(40);
    read();
    ASSERT_TRUE(window->configuration().partial());
    forgetStopHook();

    ConfigTree* tree = window->tree();
    const auto pages = window->findChildren<editor::RecordPage*>();
    auto pageOf = [&](int node) -> editor::RecordPage* {
        for (editor::RecordPage* page : pages) {
            if (page->covers(node))
                return page;
        }
        return nullptr;
    };
    // Each field of the page, with what it shows: text, list position, tick.
    auto fields = [](editor::RecordPage* page) {
        std::vector<std::pair<QWidget*, QString>> out;
        for (QWidget* w : page->content()->findChildren<QWidget*>()) {
            if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr)
                continue;
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                out.emplace_back(w, edit->text());
            else if (auto* list = qobject_cast<QComboBox*>(w))
                out.emplace_back(w, QString::number(list->currentIndex()));
            else if (auto* box = qobject_cast<QAbstractButton*>(w); box && box->isCheckable())
                out.emplace_back(w, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        }
        return out;
    };
    std::set<std::string> kinds;
    std::vector<int> nodes;
    for (const config::MemoryBlock* block : window->configuration().notRead()) {
        editor::RecordPage* page = pageOf(block->treeNode);
        if (page == nullptr ||
            std::find(nodes.begin(), nodes.end(), block->treeNode) != nodes.end())
            continue;
        nodes.push_back(block->treeNode);
        kinds.insert(page->kind().page);
        tree->setCurrentItem(tree->node(block->treeNode));
        ASSERT_EQ(page->shownIndex(), block->treeNode - page->kind().firstNode);
        if (page->kind().names) {  // outputs and schedules have fixed captions, not names
            EXPECT_EQ(tree->node(block->treeNode)->text(0), U("(не прочитано)"));
        }
        for (const auto& [w, shown] : fields(page)) {
            const std::string what = page->kind().page + std::string(" ") +
                                     std::to_string(block->treeNode) + " " +
                                     w->objectName().toStdString();
            EXPECT_FALSE(w->isEnabled()) << what;
            EXPECT_EQ(w->toolTip(), U("не прочитано")) << what;
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                EXPECT_EQ(shown, QString()) << what;
                EXPECT_EQ(edit->placeholderText(), U("не прочитано")) << what;
            } else if (auto* list = qobject_cast<QComboBox*>(w)) {
                EXPECT_EQ(shown, QStringLiteral("-1")) << what;
                EXPECT_EQ(list->placeholderText(), U("не прочитано")) << what;
            } else {
                EXPECT_EQ(shown, QStringLiteral("0")) << what;
            }
        }
    }
    // Records of every kind the read had not reached.
    EXPECT_GE(kinds.size(), 5U) << kinds.size();

    // Read again: each page shows the panel's record, as a read from the start shows it.
    prompter.clear();
    read();
    ASSERT_TRUE(prompter.shown(kRead));
    for (int node : nodes) {
        editor::RecordPage* page = pageOf(node);
        tree->setCurrentItem(tree->node(node));
        EXPECT_NE(tree->node(node)->text(0), U("(не прочитано)"));
        for (const auto& [w, shown] : fields(page)) {
            EXPECT_NE(w->toolTip(), U("не прочитано")) << w->objectName().toStdString();
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                EXPECT_EQ(edit->placeholderText(), QString()) << w->objectName().toStdString();
            }
        }
    }
    // Zone 1 of the panel in service has a name, a type and codes: all shown again.
    tree->setCurrentItem(tree->node(config::tree::kFirstZone));
    EXPECT_FALSE(child<QLineEdit>("sEdit_TextZone")->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>("sEdit_TextZone")->isEnabled());
}

// A read stopped before the panel's identity arrived: a write of the changes cannot tell the
// panel is the one read, and says so (read again first), instead of saying the panel changed.
TEST_F(PanelWindow, AWriteOfTheChangesAfterAReadStoppedBeforeTheIdentityAsksForARead) {
    startWith(quorin::test::PanelTable()[3].memory);
    stopAfter(3);
    read();
    ASSERT_TRUE(window->configuration().partial());
    ASSERT_TRUE(window->configuration().panelBaseline().has_value());
    ASSERT_FALSE(config::IdentityUnknown(*window->configuration().panelBaseline()).empty());
    forgetStopHook();
    const std::string before = memory();
    clearFrames();
    prompter.clear();
    writeChanges();
    EXPECT_FALSE(prompter.shown(kWritten));
    const QString said = prompter.texts().join('|');
    EXPECT_TRUE(said.contains(U("Читання зупинилося до того, як прилад назвав себе")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(U("прочитайте прилад знову"))) << said.toStdString();
    EXPECT_FALSE(said.contains(U("Панель змінилася"))) << said.toStdString();
    EXPECT_EQ(dataFrames(), std::vector<int>{});
    EXPECT_EQ(Changed(before, memory()), std::vector<int>{});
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
