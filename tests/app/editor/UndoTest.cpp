// Undo and redo through the real window: every kind of change an installer makes on the pages
// is one step named in the Edit menu; undoing it gives back the document as it was, shows the
// page of the change, and takes the unsaved mark away; redoing puts both back. Keys reach the
// history wherever the focus is; nothing is undone while an operation holds the document; New,
// Open and Read begin the history again.

#include <functional>

#include <QAction>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "EditorTestSupport.h"
#include "app/editor/EditorLock.h"
#include "app/editor/GprsTemplateStore.h"
#include "app/editor/GprsTemplates.h"

namespace quorin::app::test {
namespace {

namespace tree = config::tree;

class UndoTest : public EditorTest {
protected:
    QAction* undoAction() const { return child<QAction>("EditUndo"); }
    QAction* redoAction() const { return child<QAction>("EditRedo"); }
    bool unsavedMark() const { return window->windowTitle().startsWith(QLatin1Char('*')); }
    // Keys as the installer presses them, to whatever control has the focus.
    void press(int key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.get(), key, modifiers);
    }
    void undoKey() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redoKey() { press(Qt::Key_Y, Qt::ControlModifier); }
    QLabel* panel(const char* name) const { return child<QLabel>(name); }
};

struct ChangeCase {
    const char* what;
    int node;  // the page the change is made on
    std::function<void()> change;
    const char* step;  // the step's name in the Edit menu
};

void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST_F(UndoTest, EveryKindOfChangeIsOneStepThatUndoesAndRedoes) {
    // A saved GPRS template to apply: a text in each of its text fields.
    {
        editor::GprsTemplateValues values;
        for (const editor::GprsTemplateField& f : editor::GprsTemplateFields()) {
            if (f.kind == editor::GprsFieldKind::Text)
                values.insert(QLatin1String(f.control), QStringLiteral("77"));
        }
        editor::GprsTemplateStore(settings.get())
            .add(QStringLiteral("Office"), values, QDateTime::currentDateTime());
        window->editor()->templates().useSettings(settings.get());
    }
    const ChangeCase cases[] = {
        {"a setting's field, typed", tree::kGprs,
         [this] { TypeInto(child<QLineEdit>("EeAdr_NomerObject"), "4512"); }, "Змінити «Об'єкт №»"},
        {"a zone's name, typed key by key", tree::kFirstZone + 2,
         [this] { TypeInto(child<QLineEdit>("sEdit_TextZone"), "Kitchen"); },
         "Перейменувати зону 3"},
        {"a field of a record", tree::kFirstZone + 2,
         [this] { TypeInto(child<QLineEdit>("sEdit_CID_RESTORE"), "3131"); },
         "Змінити «Відновлення» зони 3"},
        {"a zone panel on a group's page", tree::kGroups + 1,
         [this] { QTest::mouseClick(panel("sPanel_GZ_4"), Qt::LeftButton); },
         "Додати зону 5 до групи 1"},
        {"a zone of the AND condition", tree::kOther,
         [this] { QTest::mouseClick(panel("sPanel_AD_6"), Qt::LeftButton); },
         "Додати зону 7 до умови AND"},
        {"a preset of event codes", tree::kCommunicator,
         [this] { child<QPushButton>("sButton_Lun9TServCod")->click(); }, "Коди Лунь-9Т"},
        {"a GPRS template applied", tree::kGprs,
         [this] {
             auto& templates = window->editor()->templates();
             templates.fillList();
             templates.list()->setCurrentIndex(0);
             emit templates.list()->activated(0);
         },
         "Застосувати шаблон GPRS «Office»"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.node);
        const config::ConfigDocument before = doc();
        const QString captions = caption(tree::kFirstZone + 2);
        c.change();
        const config::ConfigDocument after = doc();
        ASSERT_NE(after, before);
        EXPECT_TRUE(unsavedMark());
        EXPECT_EQ(undoAction()->text(), U("Скасувати: ") + U(c.step));
        // Undone from elsewhere: the page of the change comes back with the document as it was.
        select(tree::kConfiguration);
        undoAction()->trigger();
        EXPECT_EQ(doc(), before);
        EXPECT_FALSE(unsavedMark());
        EXPECT_EQ(tree()->currentItem(), tree()->node(c.node));
        EXPECT_EQ(caption(tree::kFirstZone + 2), captions);
        EXPECT_EQ(redoAction()->text(), U("Повторити: ") + U(c.step));
        redoAction()->trigger();
        EXPECT_EQ(doc(), after);
        EXPECT_TRUE(unsavedMark());
        // Back to the start for the next case, by the keys this time.
        undoKey();
        EXPECT_EQ(doc(), before);
        EXPECT_FALSE(unsavedMark());
    }
}

TEST_F(UndoTest, TypingIntoANameIsOneStepAndTheNodeFollowsUndoAndRedo) {
    select(tree::kFirstZone + 2);
    const QString name = caption(tree::kFirstZone + 2);
    auto* edit = child<QLineEdit>("sEdit_TextZone");
    TypeInto(edit, "abc");
    ASSERT_EQ(caption(tree::kFirstZone + 2), QStringLiteral("abc"));
    // The focus is still in the edit: the window's undo wins over the edit's own.
    undoKey();
    EXPECT_EQ(caption(tree::kFirstZone + 2), name);
    EXPECT_EQ(edit->text(), name);
    EXPECT_FALSE(undoAction()->isEnabled());
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(caption(tree::kFirstZone + 2), QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

TEST_F(UndoTest, AFieldLeftAndTypedIntoAgainIsASecondStep) {
    select(tree::kGprs);
    auto* object = child<QLineEdit>("EeAdr_NomerObject");
    TypeInto(object, "12");
    tree()->setFocus();
    object->setFocus();
    object->end(false);
    QTest::keyClicks(object, "34");
    undoKey();
    EXPECT_EQ(doc().Text("EeAdr_NomerObject").value_or(""), "12");
}

TEST_F(UndoTest, TheUnsavedMarkFollowsASave) {
    prompter.saveFile = dir.filePath(QStringLiteral("saved.zor"));
    select(tree::kGprs);
    TypeInto(child<QLineEdit>("EeAdr_NomerObject"), "4512");
    ASSERT_TRUE(window->saveConfiguration());
    EXPECT_FALSE(unsavedMark());
    undoKey();
    EXPECT_TRUE(unsavedMark());
    redoKey();
    EXPECT_FALSE(unsavedMark());
}

TEST_F(UndoTest, NewAndOpenBeginTheHistoryAgain) {
    prompter.saveFile = dir.filePath(QStringLiteral("saved.zor"));
    ASSERT_TRUE(window->saveConfiguration());
    prompter.openFile = prompter.saveFile;
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"New", [&] { window->newConfiguration(); }},
        {"Open", [&] { window->openConfiguration(); }},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        select(tree::kFirstZone + 2);
        TypeInto(child<QLineEdit>("sEdit_TextZone"), "Kitchen");
        ASSERT_TRUE(undoAction()->isEnabled());
        prompter.defaultSaveChoice = SaveChoice::Discard;
        command();
        EXPECT_FALSE(undoAction()->isEnabled());
        EXPECT_FALSE(redoAction()->isEnabled());
        EXPECT_EQ(undoAction()->text(), U("Скасувати"));
        EXPECT_FALSE(unsavedMark());
    }
}

TEST_F(UndoTest, TheEditMenuNamesItsStepsInEitherLanguage) {
    select(tree::kFirstZone + 2);
    TypeInto(child<QLineEdit>("sEdit_TextZone"), "Kitchen");
    auto* menu = child<QMenu>("EditMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), U("Правка"));
    window->setLanguage(Language::English);
    EXPECT_EQ(menu->title(), U("Edit"));
    EXPECT_EQ(undoAction()->text(), U("Undo Rename zone 3"));
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(undoAction()->text(), U("Скасувати: Перейменувати зону 3"));
}

// While a read holds the document nothing is undone, by the menu or the keys; the read's result
// begins the history again.
class UndoDuringOperationTest : public UndoTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start(true);
        openDemoPort();
        prompter.clear();
    }
};

TEST_F(UndoDuringOperationTest, NothingIsUndoneWhileAReadHoldsTheDocument) {
    select(tree::kFirstZone + 2);
    TypeInto(child<QLineEdit>("sEdit_TextZone"), "Kitchen");
    const config::ConfigDocument edited = doc();
    prompter.defaultSaveChoice = SaveChoice::Discard;
    window->readConfiguration();
    ASSERT_TRUE(window->operations().busy());
    EXPECT_FALSE(undoAction()->isEnabled());
    undoAction()->trigger();
    undoKey();
    EXPECT_EQ(doc(), edited);
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(undoAction()->isEnabled());
    EXPECT_FALSE(unsavedMark());
}

// The receiver's commands reset the records they concern once the panel has done them: one step.
TEST_F(UndoDuringOperationTest, DetectorsDeletedFromTheRecordAreOneStep) {
    const struct {
        const char* button;
        const char* step;
    } cases[] = {
        {"sButton6", "Видалити сповіщувач 1 із запису"},
        {"sButton5", "Видалити всі сповіщувачі"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        doc().SetIndex("EeAdr_TypeWireless", 2);
        doc().SetEntry(config::ArrayId::RAM_WIRELESS, 0,
                       "0102010900"
                       "4F2A19000000"
                       "0000000000");
        doc().SetEntry(config::ArrayId::RAM_WIRELESS, 63,
                       "4002000900"
                       "4F2A19000002"
                       "0000000000");
        window->editor()->documentReplaced();
        window->configuration().history().restart();
        select(tree::kWireless + 1);
        const config::ConfigDocument before = doc();
        child<QPushButton>(c.button)->click();
        ASSERT_TRUE(waitForIdle());
        ASSERT_NE(doc(), before);
        EXPECT_EQ(window->configuration().history().count(), 1);
        EXPECT_EQ(undoAction()->text(), U("Скасувати: ") + U(c.step));
        undoAction()->trigger();
        EXPECT_EQ(doc(), before);
    }
}

}  // namespace
}  // namespace quorin::app::test
