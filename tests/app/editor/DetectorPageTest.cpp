// The wireless detector page: the box of the configured wireless system, each system's fields
// read and stored, the parameter lists that belong to no record, the receiver's commands against
// the virtual panel, and the texts in both languages.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStandardItemModel>

#include "EditorTestSupport.h"
#include "app/shell/DemoPanel.h"
#include "link/FrameCodec.h"
#include "sim/PanelSession.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
// Detector pages follow the wireless node in the tree, so detector index i sits at kWireless + 1 +
// i.
constexpr int kDetector1 = config::tree::kWireless + 1;
// The boxes are in the order of systems 1 to 4, which the first test relies on as k + 1 == system.
constexpr const char* kBoxes[] = {"sGroupBox_XRXsen", "sGroupBox_SensAjax", "sGroupBox_SensRL1",
                                  "sGroupBox_SensaSmk"};

class DetectorPageTest : public EditorTest {
protected:
    // Shown on the page, whichever tab of the window is in front.
    bool shows(const char* name) const {
        // isVisibleTo asks whether the widget would show if the tab's content were shown, so a
        // hidden tab does not make every control read as hidden.
        return child<QWidget>(name)->isVisibleTo(
            window->pages()->content(QStringLiteral("sTabSheet_Wireless")));
    }
    // SetIndex reports whether it took the index; a rejected system number stops the test here.
    void useSystem(int system) { ASSERT_TRUE(doc().SetIndex("EeAdr_TypeWireless", system)); }
    // Selects detector index afresh, so that its page is filled now.
    void show(int index) {
        // For index 0 it first selects detector 1, otherwise detector 0. For example, show(3)
        // selects kDetector1 and then kDetector1 + 3, so the second select always changes the
        // page.
        select(kDetector1 + (index == 0 ? 1 : 0));
        select(kDetector1 + index);
    }
    // A list gives its current text; any other name is assumed to be a line edit.
    QString text(const char* name) const {
        if (auto* list = child<QComboBox>(name))
            return list->currentText();
        return child<QLineEdit>(name)->text();
    }
};

TEST_F(DetectorPageTest, OnlyTheBoxOfTheConfiguredSystemShows) {
    for (int system = 0; system <= 4; ++system) {
        useSystem(system);
        show(system);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(shows(kBoxes[k]), k + 1 == system)
                << "system " << system << ", " << kBoxes[k];
        // System 0 has no box of its own and shows only the no-system label.
        EXPECT_EQ(shows("sLabel_SensNoSystem"), system == 0);
    }
}

// Each system reads its own fields. A rename stores the name only: the record keeps every byte
// the panel holds, byte 0 as 0 where the page shows the detector's own number, and bytes the
// system leaves out.
struct SystemCase {
    int system;
    int index;
    std::string record;
    std::vector<std::pair<const char*, const char*>> shown;
};

// System 1 traced: byte 0 is 00 and the number shows "1", the detector's own number for index 0.
// Byte 1 03 gives "3 - Дим", byte 3 0A gives "10", and bytes 5-10 give the ID. System 2 shows byte
// 0 05 as "5", bytes 3 and 4 as 9 and 12, and drops the ID's trailing zero pairs. System 4's byte
// 0 0x11 shows "17", and its ID takes 16 digits.
const SystemCase kSystemCases[] = {
    {1,
     0,
     "00030C0A55"
     "0A1B2C3D4E5F"
     "1122334455",
     {{"sComboBox_NomAjxForPzn", "1"},
      {"sComboBox_XrxTypeSens", "3 - Дим"},
      {"sComboBox_XRXNCS", "10"},
      {"sEdit_XRX_ID", "0A1B2C3D4E5F"}}},
    {2,
     1,
     "050807090C"
     "4F2A19000000"
     "FFFFFFFFFF",
     {{"sComboBox_NomAjxForPzn", "5"},
      {"sComboBox_SensorAssot", "9"},
      {"sComboBox_SensorAssot_2", "12"},
      {"sEdit_SENSOR_ID", "4F2A19"}}},
    {3,
     2,
     "0007FF2A33"
     "ABCDEF012345"
     "6666666666",
     {{"sComboBox_NomAjxForPzn", "3"},
      {"sComboBox_RL1NCS", "42"},
      {"sEdit_RL1_ID", "ABCDEF012345"}}},
    {4,
     3,
     "1100002B00"
     "0123456789ABCDEF"
     "999999",
     {{"sComboBox_NomAjxForPzn", "17"},
      {"sComboBox_aSKNCS", "43"},
      {"sEdit_aSK_ID", "0123456789ABCDEF"}}},
    {0, 4, "00112233445566778899AABBCCDDEEFF", {{"sComboBox_NomAjxForPzn", "5"}}},
};

TEST_F(DetectorPageTest, EachSystemShowsAndStoresItsOwnFields) {
    for (const SystemCase& c : kSystemCases) {
        useSystem(c.system);
        doc().SetEntry(ArrayId::RAM_WIRELESS, c.index, c.record);
        show(c.index);
        // Filling the controls from the record must not write anything back.
        EXPECT_EQ(entry(ArrayId::RAM_WIRELESS, c.index), c.record) << "a fill stores nothing";
        for (const auto& [name, want] : c.shown)
            EXPECT_EQ(text(name), U(want)) << "system " << c.system << ", " << name;
        child<QLineEdit>("sEdit_TextSensors")->setText(QStringLiteral("Hall"));
        // The name is not part of the RAM_WIRELESS record, which stays equal to the record set
        // above.
        EXPECT_EQ(entry(ArrayId::RAM_WIRELESS, c.index), c.record) << "system " << c.system;
    }
}

// Each system stores what its fields are set to: every field of its box edited in turn, the
// record ends with those bytes, and keeps the bytes the system leaves out as the panel holds
// them (the record is patched by the edits, never rebuilt).
struct SystemEdit {
    const char* control;
    const char* value;  // a list's item index, an edit's text, or "click" for a check box
};

struct SystemStoreCase {
    int system;
    int index;
    std::string record;
    std::vector<SystemEdit> edits;
    std::string stored;
};

// System 1 traced: list index 7 gives byte 0 07, type 5 gives byte 1 05, and the check box clears
// byte 2 08 to 00. Channel 12 gives byte 3 0C, and ID "123456" is padded with zeros to twelve
// digits, while 55 and the last five bytes are kept. System 2's click turns byte 2 from 02 to 03,
// and its channels 20 and 30 give 14 and 1E. System 0 changes byte 0 only.
const SystemStoreCase kSystemStoreCases[] = {
    {1,
     0,
     "0003080A55"
     "0A1B2C3D4E5F"
     "1122334455",
     {{"sComboBox_NomAjxForPzn", "7"},
      {"sComboBox_XrxTypeSens", "5"},
      {"ADS_ee_Testing", "click"},
      {"sComboBox_XRXNCS", "12"},
      {"sEdit_XRX_ID", "123456"}},
     "0705000C55"
     "123456000000"
     "1122334455"},
    {2,
     1,
     "050802090C"
     "4F2A19000000"
     "FFFFFFFFFF",
     {{"sComboBox_NomAjxForPzn", "9"},
      {"sComboBox_SeRaType", "3"},
      {"ADS_ee_Not_jamming", "click"},
      {"sComboBox_SensorAssot", "20"},
      {"sComboBox_SensorAssot_2", "30"},
      {"sEdit_SENSOR_ID", "7A3C91E5"}},
     "090303141E"
     "7A3C91E50000"
     "FFFFFFFFFF"},
    {3,
     2,
     "0007FF2A33"
     "ABCDEF012345"
     "6666666666",
     {{"sComboBox_NomAjxForPzn", "4"}, {"sComboBox_RL1NCS", "50"}, {"sEdit_RL1_ID", "CAFE"}},
     "0407FF3233"
     "CAFE00000000"
     "6666666666"},
    {4,
     3,
     "11AABB2BCC"
     "0123456789ABCDEF"
     "999999",
     {{"sComboBox_NomAjxForPzn", "20"},
      {"sComboBox_aSKNCS", "5"},
      {"sEdit_aSK_ID", "FEDCBA9876543210"}},
     "14AABB05CC"
     "FEDCBA9876543210"
     "999999"},
    {0,
     4,
     "00112233445566778899AABBCCDDEEFF",
     {{"sComboBox_NomAjxForPzn", "6"}},
     "06112233445566778899AABBCCDDEEFF"},
};

TEST_F(DetectorPageTest, EachSystemStoresItsFieldsAndKeepsTheBytesItLeavesOut) {
    for (const SystemStoreCase& c : kSystemStoreCases) {
        useSystem(c.system);
        doc().SetEntry(ArrayId::RAM_WIRELESS, c.index, c.record);
        show(c.index);
        for (const SystemEdit& e : c.edits) {
            QWidget* w = child<QWidget>(e.control);
            ASSERT_NE(w, nullptr) << e.control;
            // Every edited control must be visible in the box of the system being tested, not
            // merely present in some box.
            ASSERT_TRUE(shows(e.control)) << "system " << c.system << ", " << e.control;
            // The widget type decides the edit: a list gets an index, a line edit gets text, and
            // anything else is clicked as a button.
            if (auto* list = qobject_cast<QComboBox*>(w))
                list->setCurrentIndex(QString::fromLatin1(e.value).toInt());
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setText(QString::fromLatin1(e.value));
            else
                qobject_cast<QAbstractButton*>(w)->click();
        }
        EXPECT_EQ(entry(ArrayId::RAM_WIRELESS, c.index), c.stored) << "system " << c.system;
    }
}

TEST_F(DetectorPageTest, AjaxFlagsShowAndTheHiddenChannelOrUserBitsAreCarried) {
    useSystem(2);
    doc().SetEntry(ArrayId::RAM_WIRELESS, 0,
                   "0008020900"
                   "4F2A19000000"
                   "0000000000");
    show(0);
    // Byte 1, 08, selects item 8 of the type list. Byte 2, 02, leaves Not_jamming unchecked,
    // checks CH1_user and selects the second channel.
    EXPECT_EQ(child<QComboBox>("sComboBox_SeRaType")->currentIndex(), 8);
    EXPECT_FALSE(child<QCheckBox>("ADS_ee_Not_jamming")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("ADS_ee_CH1_user")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("sRadioButton_SensCH1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("sRadioButton_SensCH2")->isChecked());
    // CH1_user is checked but hidden, so its state is carried in the record without being offered.
    EXPECT_FALSE(shows("ADS_ee_CH1_user"));
    // The flag's byte only: byte 0 stays 0 (the detector's own number, shown as 1).
    child<QCheckBox>("ADS_ee_Not_jamming")->click();
    // Only byte 2 changes, 02 to 03, and byte 0 stays 00 even though the page shows 1.
    EXPECT_EQ(entry(ArrayId::RAM_WIRELESS, 0),
              "0008030900"
              "4F2A19000000"
              "0000000000");

    // The wired loops 1-8 are no channel a detector creates: shown as "-", not offered.
    auto* channels = child<QComboBox>("sComboBox_SensorAssot");
    // Item flags are reached through the standard item model; another model type would stop the
    // test here.
    auto* model = qobject_cast<QStandardItemModel*>(channels->model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(channels->itemText(1), QStringLiteral("-"));
    EXPECT_EQ(channels->itemText(8), QStringLiteral("-"));
    EXPECT_EQ(channels->itemText(9), QStringLiteral("9"));
    // The item index equals the channel number: items 1-8 show "-" and are disabled, and item 9 is
    // the first one offered.
    EXPECT_FALSE(model->item(8)->isEnabled());
    EXPECT_TRUE(model->item(9)->isEnabled());
}

TEST_F(DetectorPageTest, TheParameterListsSwitchForTheCombinedDetectorAndChangeNoRecord) {
    useSystem(2);
    show(0);
    const config::ConfigDocument before = doc();
    auto* type = child<QComboBox>("sComboBox_TypAjaSensParam");
    // Item 3 of the parameter type list is the combined detector, and it switches which
    // sensitivity lists show.
    type->setCurrentIndex(3);
    EXPECT_EQ(type->currentText(), U("Сombi Protect"));
    EXPECT_TRUE(shows("sComboBox_Sense_Combi"));
    EXPECT_TRUE(shows("sComboBox_24_Combi"));
    EXPECT_FALSE(shows("sComboBox_Sense_LNH"));
    EXPECT_FALSE(shows("sComboBox_24_OO"));
    child<QComboBox>("sComboBox_Sense_Combi")->setCurrentIndex(10);
    child<QComboBox>("sComboBox_24_Combi")->setCurrentIndex(7);
    type->setCurrentIndex(1);
    EXPECT_TRUE(shows("sComboBox_Sense_LNH"));
    EXPECT_FALSE(shows("sComboBox_Sense_Combi"));
    child<QComboBox>("sComboBox_Sense_LNH")->setCurrentIndex(2);
    child<QComboBox>("sComboBox_24_OO")->setCurrentIndex(1);
    child<QLineEdit>("sEdit_AjaxIIdPar")->setText(QStringLiteral("4F2A19"));
    // ConfigDocument compares equal after every list and ID edit, since these parameters are not
    // kept in any record.
    EXPECT_EQ(doc(), before);
}

TEST_F(DetectorPageTest, CaptionsAndAccessibleNamesFollowTheLanguage) {
    useSystem(2);
    show(0);
    // Texts are checked after switching to English and again after switching back to Ukrainian.
    window->setLanguage(Language::English);
    EXPECT_EQ(child<QPushButton>("sButton7")->text(), QStringLiteral("Add/Replace"));
    EXPECT_EQ(child<QComboBox>("sComboBox_NomAjxForPzn")->accessibleName(),
              QStringLiteral("Number for the CMS"));
    EXPECT_EQ(child<QLineEdit>("sEdit_SENSOR_ID")->accessibleName(), QStringLiteral("Detector ID"));
    EXPECT_EQ(child<QCheckBox>("ADS_ee_Not_jamming")->text(),
              QStringLiteral("Do not check jamming"));
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(child<QLineEdit>("sEdit_TextSensors")->accessibleName(), U("Назва"));
    EXPECT_EQ(child<QPushButton>("sButton5")->text(), U("Стерти всі коди з uartBridge!!!"));
}

// The receiver's commands against the virtual panel of demo mode, port open, Ajax system.
class DetectorCommandTest : public DetectorPageTest {
protected:
    void SetUp() override {
        // DetectorPageTest has no SetUp of its own, so the window is set up here and then started
        // in demo mode with the port open.
        WindowTest::SetUp();
        start(true);
        openDemoPort();
        useSystem(2);
        prompter.clear();
        // The frames the panel gets, collected on the link thread.
        DemoPanel* demo = window->demoPanel();
        // The hook is set inside call, so it runs on the link thread. The 0 only gives the lambda
        // a value to return.
        window->operations().link().call([this, demo](LinkSession&) {
            demo->panel().setTranscriptHook([this](sim::FrameDirection d, std::string_view f) {
                if (d == sim::FrameDirection::Received)
                    received_.emplace_back(f);
            });
            return 0;
        });
    }
    // The hook captures this and is removed before the fixture goes, so the panel keeps no
    // reference to a finished test.
    void TearDown() override {
        DemoPanel* demo = window->demoPanel();
        window->operations().link().call([demo](LinkSession&) {
            demo->panel().setTranscriptHook({});
            return 0;
        });
        WindowTest::TearDown();
    }
    std::string lastRequest() {
        // The session state is read on the link thread through call as well.
        return window->operations().link().call(
            [](LinkSession& s) { return s.state().RequestText; });
    }
    // The frames received since the last look.
    std::vector<std::string> received() {
        return window->operations().link().call([this](LinkSession&) {
            std::vector<std::string> frames;
            // Swapping empties received_ on the link thread, the only thread that touches it, so
            // each call returns only the frames since the previous one.
            frames.swap(received_);
            return frames;
        });
    }

private:
    std::vector<std::string> received_;  // touched on the link thread only
};

TEST_F(DetectorCommandTest, EraseAllClearsEveryDetectorRecordAndShowsIt) {
    doc().SetEntry(ArrayId::RAM_WIRELESS, 0,
                   "0102000900"
                   "4F2A19000001"
                   "0000000000");
    // Record 63 is the last of the 64, so the erase has to reach both ends.
    doc().SetEntry(ArrayId::RAM_WIRELESS, 63,
                   "4002000900"
                   "4F2A19000002"
                   "0000000000");
    show(0);
    child<QPushButton>("sButton5")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Видалити всі сповіщувачі?")});
    EXPECT_TRUE(prompter.shown(U("Сповіщувачі видалено!")))
        << prompter.texts().join('|').toStdString();
    // All 64 records must end as 32 zero characters, not just the two that were set.
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(entry(ArrayId::RAM_WIRELESS, i), std::string(32, '0')) << i;
    // The shown page is refilled from the cleared record, so the ID is empty and the type list is
    // back at item 0.
    EXPECT_EQ(child<QLineEdit>("sEdit_SENSOR_ID")->text(), QString());
    EXPECT_EQ(child<QComboBox>("sComboBox_SeRaType")->currentIndex(), 0);
}

TEST_F(DetectorCommandTest, DeleteRefusesAnIdOfZerosAfterTheConfirmation) {
    show(0);
    child<QLineEdit>("sEdit_SENSOR_ID")->setText(QStringLiteral("00007A3C91E5"));
    const config::ConfigDocument before = doc();
    child<QPushButton>("sButton6")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Видалити сповіщувач 00007A3C91E5?")});
    // After the installer confirms, the ID with leading zero pairs is rejected with one message
    // and the document is left unchanged.
    EXPECT_EQ(prompter.texts(), QStringList{U("Некоректний ID: 00007A3C91E5!")});
    EXPECT_EQ(doc(), before);
}

TEST_F(DetectorCommandTest, DeleteSendsTheWholeIdAndResetsTheDetectorItWasAskedFor) {
    // The page shows the ID without its trailing zero pairs; the receiver gets all twelve.
    doc().SetEntry(ArrayId::RAM_WIRELESS, 0,
                   "0102010900"
                   "4F2A19000000"
                   "0000000000");
    show(0);
    ASSERT_EQ(child<QLineEdit>("sEdit_SENSOR_ID")->text(), QStringLiteral("4F2A19"));
    child<QPushButton>("sButton6")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Видалити сповіщувач 4F2A19000000?")});
    EXPECT_TRUE(prompter.shown(U("Сповіщувач видалено!")));
    // The command, then the panel's last-write date: the detector's record has changed.
    const std::vector<std::string> frames = received();
    // Exactly three frames arrive: the command 004E02 followed by the twelve-digit ID, then
    // 000A062000, then a frame that starts p000B2000.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], BuildFrame("004E024F2A19000000"));
    EXPECT_EQ(frames[1], BuildFrame("000A062000"));
    EXPECT_EQ(frames[2].substr(0, 9), "p000B2000");
    EXPECT_EQ(child<QLineEdit>("sEdit_SENSOR_ID")->text(), QStringLiteral("000000000000"));
    // Record 0 keeps byte 0, 01, and every other byte becomes zero.
    EXPECT_EQ(entry(ArrayId::RAM_WIRELESS, 0), "01" + std::string(30, '0'));

    // Moving on while the command runs: the reset reaches the detector it was asked for only.
    doc().SetEntry(ArrayId::RAM_WIRELESS, 2,
                   "0302000900"
                   "4F2A19000001"
                   "0000000000");
    const std::string other =
        "0402000A00"
        "4F2A19000002"
        "0000000000";
    doc().SetEntry(ArrayId::RAM_WIRELESS, 3, other);
    show(2);
    prompter.clear();
    child<QPushButton>("sButton6")->click();
    // The page moves to detector 3 before the command finishes, so the reply arrives while another
    // detector is shown.
    select(kDetector1 + 3);
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(prompter.shown(U("Сповіщувач видалено!")));
    EXPECT_EQ(entry(ArrayId::RAM_WIRELESS, 2), "03" + std::string(30, '0'));
    // Record 2 is reset with its byte 0, 03, kept, and record 3 still matches what was set.
    EXPECT_EQ(entry(ArrayId::RAM_WIRELESS, 3), other);
}

TEST_F(DetectorCommandTest, ParametersOfTheCombinedDetectorSendTheCodeOfItsLists) {
    show(0);
    child<QLineEdit>("sEdit_AjaxIIdPar")->setText(QStringLiteral("4F2A19"));
    child<QComboBox>("sComboBox_TypAjaSensParam")->setCurrentIndex(3);
    child<QComboBox>("sComboBox_Sense_Combi")->setCurrentIndex(10);  // Motion=off, Glass=normal
    child<QComboBox>("sComboBox_24_Combi")->setCurrentIndex(0);
    child<QPushButton>("sButton4")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Записати параметри?")});
    EXPECT_TRUE(prompter.shown(U("Параметри передано!")));
    // Unlike delete, the ID goes as typed, six digits, followed by 14 from the combined list at
    // item 10 and 00 from the second list at item 0.
    EXPECT_EQ(lastRequest(), BuildFrame("004E044F2A191400"));
}

TEST_F(DetectorCommandTest, ParametersAreOfferedOnlyForANamedDetector) {
    show(0);
    auto* id = child<QLineEdit>("sEdit_AjaxIIdPar");
    auto* write = child<QPushButton>("sButton4");
    id->clear();
    EXPECT_FALSE(write->isEnabled());
    write->click();  // a disabled button sends nothing
    EXPECT_TRUE(prompter.questions.isEmpty());
    // A single character is enough to enable the button; clearing the field disables it again.
    id->setText(QStringLiteral("4"));
    EXPECT_TRUE(write->isEnabled());
    id->clear();
    EXPECT_FALSE(write->isEnabled());
}

TEST_F(DetectorCommandTest, AddAsksAndTellsHowToAnnounceTheDetector) {
    show(0);
    const config::ConfigDocument before = doc();
    child<QPushButton>("sButton7")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Додати сповіщувач?")});
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().startsWith(U("Команду передано")));
    // Adding only sends the command and reports it in one message starting "Команду передано"; the
    // document is unchanged.
    EXPECT_EQ(doc(), before);
}

}  // namespace
}  // namespace quorin::app::test
