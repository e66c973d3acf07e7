// The editor's undo history over a real document: what becomes a step, what folds into one, what
// undo and redo put back, when the document counts as saved, and what the Edit menu and the steps'
// names say in both languages.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include "app/editor/EditHistory.h"
#include "app/editor/StepNames.h"
#include "app/shell/EditMenu.h"
#include "config/ConfigDocument.h"
#include "config/EventCodes.h"
#include "config/records/OutputRecord.h"
#include "config/records/ZoneRecord.h"

namespace quorin::app::editor {
namespace {

using config::ArrayId;
using config::ConfigDocument;

// Zone entries are counted from zero while step names count from one, so entry 2 is what
// DescribeStep and RenameStep call zone 3; user entry 11 and detector entry 4 below show the same
// shift.
constexpr int kZone3 = 2;      // index of zone 3
// EntityAtNode maps this node back to ("zone", 3), as TheEntityOfARecordPagesNode checks, so it is
// the page an undo of a zone 3 rename must show.
constexpr int kZone3Node = 4;  // its tree node
// The page that Op::Object records against, and the node passed when the object number is changed
// outside a script.
constexpr int kGprsNode = config::tree::kGprs;
// Key of the object-number setting, read through Text and written through SetText; DescribeStep
// names a change to it by its label, “Object No”.
constexpr const char* kObject = "EeAdr_NomerObject";

// ---- a script of the installer's actions, and what the history must show after it ----------

enum class Op { Name, Object, Seal, Undo, Redo, Save, Restart, Lock, Unlock };

// One installer action in a script; value is read only by Op::Name and Op::Object and stays empty
// for the rest.
struct Action {
    Op op;
    std::string value = {};  // Name: zone 3's name; Object: the object number
};

// The expected state after a script runs on a fresh document: index is the undo position within
// the count steps kept, clean whether the history reports the saved state, and name and object the
// two values the script can touch.
struct Script {
    const char* what;
    std::vector<Action> actions;
    int count;  // steps kept
    int index;  // steps done
    bool clean;
    std::string name;    // zone 3's name after the script
    std::string object;  // the object number after the script
};

// The slot may carry NUL padding after the name, so it is cut at the first '\0'; with no NUL, find
// gives npos and substr keeps the whole slot.
std::string ZoneName(const ConfigDocument& doc) {
    const std::string& slot = doc.Entry(ArrayId::RAM_ZONES_TEXT, kZone3);
    return slot.substr(0, slot.find('\0'));
}

// A default document gives the values a fresh document starts with, so scripts can expect "back to
// the start" without spelling them out.
const ConfigDocument kNew;
// Both defaults are read from kNew, which works because namespace-scope objects in one file are
// initialised in order of definition; kScripts below, defined after them, relies on the same
// order.
const std::string kDefaultName = ZoneName(kNew);
// value_or("") makes an absent setting compare as an empty string, the same way each test reads
// the object number back.
const std::string kDefaultObject = kNew.Text(kObject).value_or("");

// Typing into zone 3's name is one field (one merge key), the object number another.
void Perform(EditHistory& history, ConfigDocument& doc, const Action& action) {
    // Each edit changes the document first and then calls record, so the history sees a change
    // that is already made; the third argument is the merge key, which is why successive Op::Name
    // actions fold into one step but an Op::Object in between starts another.
    switch (action.op) {
        case Op::Name:
            doc.SetEntry(ArrayId::RAM_ZONES_TEXT, kZone3, action.value);
            history.record(RenameStep("zone", 3), kZone3Node, QStringLiteral("zone 3 name"));
            break;
        case Op::Object:
            doc.SetText(kObject, action.value);
            // An empty StepName lets the history name the step from the difference, which the Edit
            // menu test shows as “Change “Object No””.
            history.record({}, kGprsNode, QString::fromLatin1(kObject));
            break;
        case Op::Seal:
            // Ends folding, so the next typing under the same key becomes a new step, as "a field
            // left and typed into again" expects.
            history.seal();
            break;
        case Op::Undo:
            history.undo();
            break;
        case Op::Redo:
            history.redo();
            break;
        case Op::Save:
            // With no argument the current document becomes the saved state;
            // APartialWriteIsSavedOnlyWhereItMatches passes the held document instead.
            history.markClean();
            break;
        case Op::Restart:
            // As the restart script shows, the document keeps its edits while every step is
            // dropped, and the history then counts as saved.
            history.restart();
            break;
        case Op::Lock:
            // While locked, undo and redo change nothing and the Edit menu disables both items,
            // though their texts still name the steps.
            history.setLocked(true);
            break;
        case Op::Unlock:
            history.setLocked(false);
            break;
    }
}

// Each script runs on a fresh document. Worked example, "another field between two typings": Name
// "K" is step 1, Object "1" is step 2 under another key, Name "Ki" is step 3 because the last
// step's key differs; Undo leaves index 2, name "K", object "1". In "a value put back by hand",
// index 2 is still clean, because clean is judged by the document equalling the saved one, not by
// position.
const Script kScripts[] = {
    {"an edit undone",
     {{Op::Object, "1234"}, {Op::Undo}},
     1,
     0,
     true,
     kDefaultName,
     kDefaultObject},
    {"an edit undone and redone",
     {{Op::Object, "1234"}, {Op::Undo}, {Op::Redo}},
     1,
     1,
     false,
     kDefaultName,
     "1234"},
    {"a value stored again unchanged is no step",
     {{Op::Object, kDefaultObject}},
     0,
     0,
     true,
     kDefaultName,
     kDefaultObject},
    {"typing into one field is one step",
     {{Op::Name, "K"}, {Op::Name, "Ki"}, {Op::Name, "Kit"}},
     1,
     1,
     false,
     "Kit",
     kDefaultObject},
    {"the typing undone at once",
     {{Op::Name, "K"}, {Op::Name, "Ki"}, {Op::Name, "Kit"}, {Op::Undo}},
     1,
     0,
     true,
     kDefaultName,
     kDefaultObject},
    {"typing back to where the field was leaves no step",
     {{Op::Name, "K"}, {Op::Name, kDefaultName}},
     0,
     0,
     true,
     kDefaultName,
     kDefaultObject},
    {"another field between two typings makes three steps",
     {{Op::Name, "K"}, {Op::Object, "1"}, {Op::Name, "Ki"}, {Op::Undo}},
     3,
     2,
     false,
     "K",
     "1"},
    {"a field left and typed into again is a new step",
     {{Op::Name, "K"}, {Op::Seal}, {Op::Name, "Ki"}, {Op::Undo}},
     2,
     1,
     false,
     "K",
     kDefaultObject},
    {"typing after an undo is not folded into the step before",
     {{Op::Name, "K"}, {Op::Seal}, {Op::Name, "Ki"}, {Op::Undo}, {Op::Name, "Ka"}, {Op::Undo}},
     2,
     1,
     false,
     "K",
     kDefaultObject},
    {"a new edit after an undo drops what could be redone",
     {{Op::Object, "1"}, {Op::Undo}, {Op::Name, "K"}, {Op::Redo}},
     1,
     1,
     false,
     "K",
     kDefaultObject},
    {"undo past the save is unsaved",
     {{Op::Object, "1"}, {Op::Save}, {Op::Undo}},
     1,
     0,
     false,
     kDefaultName,
     kDefaultObject},
    {"redo back to the save is saved",
     {{Op::Object, "1"}, {Op::Save}, {Op::Undo}, {Op::Redo}},
     1,
     1,
     true,
     kDefaultName,
     "1"},
    {"typing after a save is a step of its own",
     {{Op::Name, "K"}, {Op::Save}, {Op::Name, "Ki"}, {Op::Undo}},
     2,
     1,
     true,
     "K",
     kDefaultObject},
    {"a value put back by hand is saved again",
     {{Op::Object, "1"}, {Op::Seal}, {Op::Object, kDefaultObject}},
     2,
     2,
     true,
     kDefaultName,
     kDefaultObject},
    {"restart keeps the document and forgets the steps",
     {{Op::Object, "1"}, {Op::Name, "K"}, {Op::Restart}, {Op::Undo}},
     0,
     0,
     true,
     "K",
     "1"},
    {"nothing is undone while an operation holds the document",
     {{Op::Object, "1"}, {Op::Lock}, {Op::Undo}},
     1,
     1,
     false,
     kDefaultName,
     "1"},
    {"nothing is redone while an operation holds the document",
     {{Op::Object, "1"}, {Op::Undo}, {Op::Lock}, {Op::Redo}},
     1,
     0,
     true,
     kDefaultName,
     kDefaultObject},
    {"undo works again once the operation ends",
     {{Op::Object, "1"}, {Op::Lock}, {Op::Unlock}, {Op::Undo}},
     1,
     0,
     true,
     kDefaultName,
     kDefaultObject},
};

// SCOPED_TRACE tags every failure with the script's description, since all scripts share one test.
TEST(EditHistory, ScriptsOfEdits) {
    for (const Script& script : kScripts) {
        SCOPED_TRACE(script.what);
        ConfigDocument doc;
        // A new history starts clean with no steps, as the scripts that leave count 0 expect.
        EditHistory history(doc);
        for (const Action& action : script.actions)
            Perform(history, doc, action);
        EXPECT_EQ(history.count(), script.count);
        EXPECT_EQ(history.index(), script.index);
        EXPECT_EQ(history.isClean(), script.clean);
        EXPECT_EQ(ZoneName(doc), script.name);
        EXPECT_EQ(doc.Text(kObject).value_or(""), script.object);
    }
}

// Every step undone gives back exactly the document before it, every step redone the one after
// it, whatever the kind of change (a record, a setting, a radio choice, the event codes).
TEST(EditHistory, UndoAndRedoGiveBackWholeDocuments) {
    // One change of each kind the history must restore; the last one empties the zone name that
    // the first one set, so an empty value is covered as well.
    const std::vector<std::function<void(ConfigDocument&)>> changes = {
        [](ConfigDocument& d) { d.SetEntry(ArrayId::RAM_ZONES_TEXT, kZone3, "Kitchen"); },
        [](ConfigDocument& d) { d.SetText(kObject, "4321"); },
        [](ConfigDocument& d) { d.SetChecked("_eee_EnWiFi", true); },
        [](ConfigDocument& d) { d.SetChecked("_eee_EnETH", true); },
        [](ConfigDocument& d) { config::ApplyLun9TPreset(d); },
        [](ConfigDocument& d) { d.SetEntry(ArrayId::RAM_ZN_AND, 0, "0F00000000000000"); },
        [](ConfigDocument& d) { d.SetEntry(ArrayId::RAM_ZONES_TEXT, kZone3, ""); },
    };
    ConfigDocument doc;
    EditHistory history(doc);
    // states[0] is the starting document and states[i] the document after change i, so undo i must
    // give back states[i - 1].
    std::vector<ConfigDocument> states{doc};
    for (const auto& change : changes) {
        change(doc);
        // Node -1 asks the history to take the node from the changed setting, as
        // UndoShowsThePageOfTheChange checks.
        history.record({}, -1);
        states.push_back(doc);
    }
    ASSERT_EQ(history.count(), static_cast<int>(changes.size()));
    // Undoing from the newest step: with 7 changes the first undo must give states[6] and the
    // seventh states[0].
    for (int i = static_cast<int>(changes.size()); i > 0; --i) {
        history.undo();
        EXPECT_EQ(doc, states[static_cast<std::size_t>(i - 1)]) << "undo to state " << i - 1;
    }
    // Back at the starting document, which is the saved state of a new history.
    EXPECT_TRUE(history.isClean());
    for (std::size_t i = 1; i < states.size(); ++i) {
        history.redo();
        EXPECT_EQ(doc, states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(history.isClean());
}

// A template laid over many fields is one step, however many stores it makes.
TEST(EditHistory, ACompoundChangeIsOneStep) {
    // Any number of nested begin/end pairs inside the outer pair count as one step.
    ConfigDocument doc;
    EditHistory history(doc);
    const ConfigDocument before = doc;
    history.beginCompound();
    for (const char* value : {"1", "12", "123"}) {
        doc.SetText(kObject, value);
        history.record({}, kGprsNode, QString::fromLatin1(kObject));
        // An inner endCompound returns false and records nothing; only the outermost one closes
        // the step, as the counts of 0 and then 1 show.
        history.beginCompound();  // nested: still the one step
        doc.SetEntry(ArrayId::RAM_ZONES_TEXT, kZone3, value);
        EXPECT_FALSE(history.endCompound(RenameStep("zone", 3), kZone3Node));
    }
    EXPECT_EQ(history.count(), 0);
    // The outer pair names the step and gives its node; the one undo below must undo all six
    // stores at once.
    EXPECT_TRUE(history.endCompound(GprsTemplateStep({}), kGprsNode));
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(history.undoName(), GprsTemplateStep({}));
    history.undo();
    EXPECT_EQ(doc, before);
}

TEST(EditHistory, UndoShowsThePageOfTheChange) {
    ConfigDocument doc;
    EditHistory history(doc);
    // Each undo or redo emits the tree node to show; the spy takes them in order: the object
    // step's setting node, zone 3's node for its undo, then zone 3's node again for its redo.
    QSignalSpy restored(&history, &EditHistory::restored);
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, kZone3, "Kitchen");
    history.record(RenameStep("zone", 3), kZone3Node);
    doc.SetText(kObject, "4321");
    history.record({}, -1);  // the node of the change's setting
    history.undo();
    history.undo();
    history.redo();
    ASSERT_EQ(restored.count(), 3);
    // Recorded with node -1, the step reports the node of the page that holds the object-number
    // setting.
    EXPECT_EQ(restored[0][0].toInt(), config::Setting(*config::FindSetting(kObject)).treeNode);
    EXPECT_EQ(restored[1][0].toInt(), kZone3Node);
    EXPECT_EQ(restored[2][0].toInt(), kZone3Node);
}

TEST(EditHistory, KeepsTheNewestStepsUpToItsLimit) {
    ConfigDocument doc;
    EditHistory history(doc);
    // Twenty more edits than the history keeps, so the twenty oldest steps must be dropped.
    constexpr int kEdits = EditHistory::kUndoLimit + 20;
    std::vector<ConfigDocument> states{doc};
    for (int i = 0; i < kEdits; ++i) {
        // Every value is distinct, so no record is a change back to what was stored and each one
        // counts.
        doc.SetText(kObject, std::to_string(1000 + i));
        history.record({}, kGprsNode);
        states.push_back(doc);
    }
    EXPECT_EQ(history.count(), EditHistory::kUndoLimit);
    while (history.canUndo())
        history.undo();
    // With the twenty oldest steps dropped, undoing everything reaches states[20], not the
    // starting document.
    EXPECT_EQ(doc, states[kEdits - EditHistory::kUndoLimit]);
    EXPECT_FALSE(history.isClean());  // the saved state went with the oldest steps
}

// A write of some sections only: the panel holds the sections written, the file what it held.
// The document counts as saved where it equals what the caller says is held.
TEST(EditHistory, APartialWriteIsSavedOnlyWhereItMatches) {
    ConfigDocument doc;
    EditHistory history(doc);
    // The spy records each flip of the saved flag so the final one can be checked.
    QSignalSpy cleanChanges(&history, &EditHistory::cleanChanged);
    doc.SetText(kObject, "4321");
    history.record({}, kGprsNode);
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, kZone3, "Kitchen");
    history.record({}, kZone3Node);
    // Only the settings were sent: the zone's name is held as it was.
    ConfigDocument held;
    // held carries only the object number, standing for a panel that received the settings but not
    // the zone names.
    held.SetText(kObject, "4321");
    history.markClean(held);
    // The document still has "Kitchen" in zone 3, which held lacks, so it is not saved.
    EXPECT_FALSE(history.isClean());
    history.undo();  // the name back: now the document is what is held
    EXPECT_TRUE(history.isClean());
    history.undo();
    EXPECT_FALSE(history.isClean());
    // Only the count and the last value are checked: at least three flips, ending with unsaved
    // after the second undo.
    ASSERT_GE(cleanChanges.count(), 3);
    EXPECT_EQ(cleanChanges.last()[0].toBool(), false);
}

// ---- names of the steps --------------------------------------------------------------------

struct NamedChange {
    const char* what;
    std::function<void(ConfigDocument&)> change;
    const char* uk;
    const char* en;
};

// Decodes zone 3's record, lets the caller change fields, and encodes it back, so only the fields
// the caller touched differ and DescribeStep can name them.
void SetZone3(ConfigDocument& doc, const std::function<void(config::ZoneRecord&)>& edit) {
    auto zone = config::DecodeZone(doc.Entry(ArrayId::RAM_ZONES, kZone3)).fields;
    edit(zone);
    doc.SetEntry(ArrayId::RAM_ZONES, kZone3, config::Encode(zone));
}

TEST(StepNames, NamedFromTheDifference) {
    // Each case compares a default document with one changed by the case. One field gives the
    // field's label, two fields of one record give the record, and changes spread over several
    // entities give a count ("Change 5 values"); no difference a page shows gives the bare
    // "Change".
    const NamedChange cases[] = {
        {"a zone's name",
         [](ConfigDocument& d) { d.SetEntry(ArrayId::RAM_ZONES_TEXT, kZone3, "Kitchen"); },
         "Перейменувати зону 3", "Rename zone 3"},
        {"a user's name", [](ConfigDocument& d) { d.SetEntry(ArrayId::RAM_USERS_TEXT, 11, "Ann"); },
         "Перейменувати користувача 12", "Rename user 12"},
        {"a setting by its label", [](ConfigDocument& d) { d.SetText(kObject, "4321"); },
         "Змінити «Об'єкт №»", "Change “Object No”"},
        {"the installer password of the main page",
         [](ConfigDocument& d) { d.SetText("EditPassComm", "123456"); },
         "Змінити «Пароль інсталятора»", "Change “Installer password”"},
        {"a field of a record",
         [](ConfigDocument& d) { SetZone3(d, [](auto& z) { z.tourCheckInMinutes = 7; }); },
         "Змінити «Час на відмітку, хв» зони 3", "Change “Check-in time, min” of zone 3"},
        {"several fields of one record",
         [](ConfigDocument& d) {
             SetZone3(d, [](auto& z) {
                 z.tourCheckInMinutes = 7;
                 z.tourWarningSeconds = 9;
             });
         },
         "Змінити зону 3", "Change zone 3"},
        {"a detector's name",
         [](ConfigDocument& d) { d.SetEntry(ArrayId::RAM_SENSORS_TEXT, 4, "Hall"); },
         "Перейменувати сповіщувач 5", "Rename detector 5"},
        {"an output's switch-on event, kept with every output's",
         [](ConfigDocument& d) {
             // Entry 0 holds every output's switch-on code; WithOutputEventCode replaces the code
             // at position 1, which the name calls output 2.
             d.SetEntry(ArrayId::RAM_OUT_EV_ON, 0,
                        config::WithOutputEventCode(d.Entry(ArrayId::RAM_OUT_EV_ON, 0), 1, "1401"));
         },
         "Змінити «Код події включення» виходу 2", "Change “Switch-on event code” of output 2"},
        {"a setting and a zone's name",
         [](ConfigDocument& d) {
             d.SetText(kObject, "4321");
             d.SetEntry(ArrayId::RAM_ZONES_TEXT, kZone3, "Kitchen");
         },
         "Змінити 2 значення", "Change 2 values"},
        {"an event code", [](ConfigDocument& d) { d.SetEventCode(5, "1999"); },
         "Змінити коди подій", "Change event codes"},
        {"the AND condition",
         [](ConfigDocument& d) { d.SetEntry(ArrayId::RAM_ZN_AND, 0, "0F00000000000000"); },
         "Змінити умову AND", "Change the AND condition"},
        {"values of several entities",
         [](ConfigDocument& d) {
             d.SetEntry(ArrayId::RAM_ZONES_TEXT, 0, "A");
             d.SetEntry(ArrayId::RAM_ZONES_TEXT, 1, "B");
             d.SetText(kObject, "4321");
             d.SetEntry(ArrayId::RAM_USERS_TEXT, 0, "C");
             d.SetEntry(ArrayId::RAM_USERS_TEXT, 1, "D");
         },
         "Змінити 5 значень", "Change 5 values"},
        {"nothing a page shows", [](ConfigDocument&) {}, "Зміна", "Change"},
    };
    for (const NamedChange& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigDocument after;
        c.change(after);
        // A default-constructed document stands for the state before each change.
        const StepName name = DescribeStep(ConfigDocument(), after);
        EXPECT_EQ(name.uk.toStdString(), c.uk);
        EXPECT_EQ(name.en.toStdString(), c.en);
    }
}

TEST(StepNames, ARadioChoiceIsNamedAfterTheButtonChosen) {
    ConfigDocument before;
    before.SetChecked("_eee_EnETH", true);
    ConfigDocument after = before;
    // before already has Ethernet checked; the step is named after Wi-Fi, the button now chosen.
    after.SetChecked("_eee_EnWiFi", true);
    EXPECT_EQ(DescribeStep(before, after), SettingStep(*config::FindSetting("_eee_EnWiFi")));
}

// Names built directly from what a window knows, checked in both languages; a field name with no
// known label falls back to the whole record, "Change zone 3".
TEST(StepNames, StepsTheWindowNames) {
    const struct {
        StepName name;
        const char* uk;
        const char* en;
    } cases[] = {
        {ZoneInGroupStep(5, 2, true), "Додати зону 5 до групи 2", "Add zone 5 to group 2"},
        {ZoneInGroupStep(5, 2, false), "Вилучити зону 5 з групи 2", "Take zone 5 out of group 2"},
        {ZoneInAndConditionStep(7, true), "Додати зону 7 до умови AND",
         "Add zone 7 to the AND condition"},
        {ZoneInAndConditionStep(7, false), "Прибрати зону 7 з умови AND",
         "Take zone 7 out of the AND condition"},
        {CodePresetStep("Contact ID", "Contact ID"), "Коди Contact ID", "Contact ID codes"},
        {CodePresetStep("Лунь-9Т", "Lun-9T"), "Коди Лунь-9Т", "Lun-9T codes"},
        {GprsTemplateStep({}), "Застосувати шаблон GPRS", "Apply GPRS template"},
        {GprsTemplateStep(QStringLiteral("Office")), "Застосувати шаблон GPRS «Office»",
         "Apply GPRS template “Office”"},
        {DeleteDetectorStep(5), "Видалити сповіщувач 5 із запису",
         "Delete detector 5 from the record"},
        {DeleteAllDetectorsStep(), "Видалити всі сповіщувачі", "Delete all detectors"},
        {RenameStep("detector", 5), "Перейменувати сповіщувач 5", "Rename detector 5"},
        {RecordStep("output", 2), "Змінити вихід 2", "Change output 2"},
        {RecordFieldStep("zone", 3, "sComboBox_AlgoritmZone"), "Змінити «Алгоритм роботи» зони 3",
         "Change “Algorithm” of zone 3"},
        {RecordFieldStep("zone", 3, "sCheckBox_GR_4"), "Змінити «Групи зони» зони 3",
         "Change “Zone groups” of zone 3"},
        {RecordFieldStep("zone", 3, "sCheckBox_Unknown_4"), "Змінити зону 3", "Change zone 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name.uk.toStdString(), c.uk);
        EXPECT_EQ(c.name.en.toStdString(), c.en);
    }
}

// The node of a branch head (kGroups, kOther) gives no entity and number 0; note that zone nodes
// count from kFirstZone as zone 1 while kGroups + 8 is group 8.
TEST(StepNames, TheEntityOfARecordPagesNode) {
    const struct {
        int node;
        const char* entity;
        int number;
    } cases[] = {
        {config::tree::kFirstZone, "zone", 1},
        {kZone3Node, "zone", 3},
        {config::tree::kFirstZone + 63, "zone", 64},
        {config::tree::kGroups, "", 0},
        {config::tree::kGroups + 8, "group", 8},
        {config::tree::kUsers + 64, "user", 64},
        {config::tree::kWireless + 5, "detector", 5},
        {config::tree::kExpanders + 7, "expander", 7},
        {config::tree::kSchedules + 24, "schedule", 24},
        {config::tree::kOther, "", 0},
    };
    for (const auto& c : cases) {
        // Starts at 0 so a node with no entity must leave or set the number to 0.
        int number = 0;
        EXPECT_EQ(EntityAtNode(c.node, &number), c.entity) << c.node;
        EXPECT_EQ(number, c.number) << c.node;
    }
}

// ---- the Edit menu -------------------------------------------------------------------------

struct MenuState {
    const char* what;
    std::vector<Action> actions;
    Language lang;
    const char* title;
    const char* undo;
    bool undoEnabled;
    const char* redo;
    bool redoEnabled;
};

TEST(EditMenu, NamesTheStepsInTheWindowsLanguage) {
    // Ukrainian texts join the action and the step name with ": ", English ones with a space; with
    // nothing to undo or redo, the items carry only the bare action.
    const MenuState states[] = {
        {"nothing to undo",
         {},
         Language::Ukrainian,
         "Правка",
         "Скасувати",
         false,
         "Повторити",
         false},
        {"nothing to undo", {}, Language::English, "Edit", "Undo", false, "Redo", false},
        {"a rename",
         {{Op::Name, "K"}},
         Language::Ukrainian,
         "Правка",
         "Скасувати: Перейменувати зону 3",
         true,
         "Повторити",
         false},
        {"a rename",
         {{Op::Name, "K"}},
         Language::English,
         "Edit",
         "Undo Rename zone 3",
         true,
         "Redo",
         false},
        {"a rename undone",
         {{Op::Name, "K"}, {Op::Undo}},
         Language::English,
         "Edit",
         "Undo",
         false,
         "Redo Rename zone 3",
         true},
        {"two steps, one undone",
         {{Op::Object, "1"}, {Op::Name, "K"}, {Op::Undo}},
         Language::Ukrainian,
         "Правка",
         "Скасувати: Змінити «Об'єкт №»",
         true,
         "Повторити: Перейменувати зону 3",
         true},
        {"an operation holds the document",
         {{Op::Object, "1"}, {Op::Name, "K"}, {Op::Undo}, {Op::Lock}},
         Language::English,
         "Edit",
         "Undo Change “Object No”",
         false,
         "Redo Rename zone 3",
         false},
    };
    for (const MenuState& s : states) {
        SCOPED_TRACE(s.what);
        ConfigDocument doc;
        EditHistory history(doc);
        QMenu menu;
        // The menu is built before any action, so its texts must follow the history's changes
        // rather than be read once; the language is set first.
        EditMenu edit(menu, history);
        edit.setLanguage(s.lang);
        for (const Action& action : s.actions)
            Perform(history, doc, action);
        EXPECT_EQ(menu.title().toStdString(), s.title);
        EXPECT_EQ(edit.undoAction()->text().toStdString(), s.undo);
        EXPECT_EQ(edit.undoAction()->isEnabled(), s.undoEnabled);
        EXPECT_EQ(edit.redoAction()->text().toStdString(), s.redo);
        EXPECT_EQ(edit.redoAction()->isEnabled(), s.redoEnabled);
    }
}

TEST(EditMenu, UndoesAndRedoesFromItsKeysAndItems) {
    ConfigDocument doc;
    EditHistory history(doc);
    QMenu menu;
    EditMenu edit(menu, history);
    // Undo has only Ctrl+Z; redo answers both Ctrl+Shift+Z and Ctrl+Y.
    EXPECT_EQ(edit.undoAction()->shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    EXPECT_EQ(edit.redoAction()->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    Perform(history, doc, {Op::Name, "Kitchen"});
    // Triggering the menu actions drives the history, which restores the zone name and then puts
    // it back.
    edit.undoAction()->trigger();
    EXPECT_EQ(ZoneName(doc), kDefaultName);
    edit.redoAction()->trigger();
    EXPECT_EQ(ZoneName(doc), "Kitchen");
}

// A name with an ampersand is shown as it is, not as a mnemonic.
TEST(EditMenu, ShowsAnAmpersandInAStepsName) {
    ConfigDocument doc;
    EditHistory history(doc);
    QMenu menu;
    EditMenu edit(menu, history);
    edit.setLanguage(Language::English);
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, kZone3, "R&D");
    // An explicit name in both languages, containing a bare ampersand.
    history.record({QStringLiteral("Назвати R&D"), QStringLiteral("Name R&D")}, kZone3Node);
    // Qt's action text treats a single & as a mnemonic marker, so the menu must double it to show
    // it literally.
    EXPECT_EQ(edit.undoAction()->text().toStdString(), "Undo Name R&&D");
}

TEST(EditHistory, StepTextsFollowTheLanguage) {
    ConfigDocument doc;
    EditHistory history(doc);
    Perform(history, doc, {Op::Name, "K"});
    // Before setLanguage the history names steps in Ukrainian; switching it changes the text of
    // the existing step.
    EXPECT_EQ(history.stack().undoText().toStdString(), "Перейменувати зону 3");
    history.setLanguage(Language::English);
    EXPECT_EQ(history.stack().undoText().toStdString(), "Rename zone 3");
}

}  // namespace
}  // namespace quorin::app::editor
