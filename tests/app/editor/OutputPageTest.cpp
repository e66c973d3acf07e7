// The output page: what a fill shows, the Contact ID box of type 41, the switch-on and switch-off
// codes that all outputs share, and the page's English texts.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "EditorTestSupport.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
// Tests the output page through the shared editor fixture. Each test writes hex records into the
// output array and the two event-code arrays, selects an output in the tree, then reads the page's
// controls or edits them and reads the arrays back. Output n sits at tree position kOutput1 + n -
// 1 and reads entry n - 1 of the output array. Its switch-on and switch-off codes are the n-th
// four-character slot of entry 0 of the on and off arrays. A fill writes nothing; a control change
// writes only its own characters.
constexpr int kOutput1 = config::tree::kOutputs + 1;

class OutputPageTest : public EditorTest {
protected:
    // Every lookup goes by object name through the fixture's child helper, so a renamed control
    // fails here rather than silently.
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QComboBox* type() const { return child<QComboBox>("sComboBox_OUT_TY"); }
    // isHidden reads the box's own hidden flag, which the page sets whether or not the window is
    // on screen, so the check does not depend on the test window being shown.
    bool contactIdShown() const { return !child<QGroupBox>("sGroupBox_OUT_CID")->isHidden(); }
};

// The record is 16 bytes as 32 hex characters: byte 0 is the type, byte 1 the option bits, bytes 2
// and 3 the two delays, bytes 4-7 unused by the page, and characters 16-31 the two Contact ID
// codes.
TEST_F(OutputPageTest, AFillShowsTheRecordAndTheOutputsCaptionAndStoresNothing) {
    // type 41, bits 0 and 3, 30 s on, 5 s delay; codes 1130/0/A01 and 314A/0/002
    doc().SetEntry(ArrayId::RAM_OUTPUTS, 2,
                   "29091E05000000001130"
                   "0A01314A0002");
    // Entry 0 holds eight four-character codes, one per output; output 3 reads characters 8-11, so
    // it shows 3333 and A3A3.
    doc().SetEntry(ArrayId::RAM_OUT_EV_ON, 0, "11112222333344445555666677778888");
    doc().SetEntry(ArrayId::RAM_OUT_EV_OFF, 0, "A1A1A2A2A3A3A4A4A5A5A6A6A7A7A8A8");
    const config::ConfigDocument before = doc();
    select(kOutput1 + 2);
    EXPECT_EQ(shownPage(), QStringLiteral("sTabSheet_Outputs"));
    EXPECT_EQ(child<QLabel>("sLabel_NameOut")->text(),
              QStringLiteral("3 - PG2 (Kvt. - DET, Kvt.8 - OUT3)"));
    // Byte 0 is 0x29 = 41, used directly as the type list's index.
    EXPECT_EQ(type()->currentIndex(), 41);
    // Byte 1 is 0x09, so bits 0 and 3 are set and exactly two of the four boxes are ticked; the
    // next test shows that Invert is bit 2.
    EXPECT_TRUE(child<QCheckBox>("_ee_out_onArmBeep")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("_ee_out_PassBeep")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("_ee_out_Invert")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("_ee_out_Flash")->isChecked());
    // Bytes 2 and 3 (0x1E and 0x05) appear as the decimal item texts 30 and 5.
    EXPECT_EQ(child<QComboBox>("sComboBox_OUT_D1")->currentText(), QStringLiteral("30"));
    EXPECT_EQ(child<QComboBox>("sComboBox_OUT_D2")->currentText(), QStringLiteral("5"));
    // Characters 16-31 split 4-1-3 and again 4-1-3: 1130|0|A01 activates and 314A|0|002
    // deactivates.
    const std::pair<const char*, const char*> codes[] = {
        {"sEdit_CID_ACT_EV", "1130"}, {"sEdit_CID_ACT_GR", "0"}, {"sEdit_CID_ACT_ZN", "A01"},
        {"sEdit_CID_DEA_EV", "314A"}, {"sEdit_CID_DEA_GR", "0"}, {"sEdit_CID_DEA_ZN", "002"},
        {"EeAdr_Out_On", "3333"},     {"EeAdr_Out_Off", "A3A3"},
    };
    for (const auto& [name, text] : codes)
        EXPECT_EQ(edit(name)->text(), QLatin1String(text)) << name;
    EXPECT_TRUE(contactIdShown());
    EXPECT_TRUE(prompter.messages.empty());
    // The whole document is compared, so no array may gain even an identical rewrite.
    EXPECT_EQ(doc(), before);
}

TEST_F(OutputPageTest, TheContactIdBoxShowsExactlyForType41OnFillAndOnChange) {
    for (const int t : {0, 1, 40, 41, 42, 43}) {
        // t becomes two upper-case hex digits (40 → 28, 41 → 29, 42 → 2A), then 30 zeros pad it to
        // a full 32-character record.
        const QString typeByte = QStringLiteral("%1").arg(t, 2, 16, QLatin1Char('0')).toUpper();
        doc().SetEntry(ArrayId::RAM_OUTPUTS, 5, typeByte.toStdString() + std::string(30, '0'));
        select(kOutput1);  // a fill of another output between the cases
        select(kOutput1 + 5);
        // Only type 41 shows the box; types 40 and 42 catch a range test that is off by one.
        EXPECT_EQ(contactIdShown(), t == 41) << "type " << t;
    }
    // A list change shows or hides the box at once and stores the index as byte 0: 41 → 29, 9 →
    // 09.
    type()->setCurrentIndex(41);
    EXPECT_TRUE(contactIdShown());
    EXPECT_EQ(entry(ArrayId::RAM_OUTPUTS, 5).substr(0, 2), "29");
    type()->setCurrentIndex(9);
    EXPECT_FALSE(contactIdShown());
    EXPECT_EQ(entry(ArrayId::RAM_OUTPUTS, 5).substr(0, 2), "09");
}

TEST_F(OutputPageTest, AChangeStoresItsOwnBytesAndKeepsTheRest) {
    // Bytes 4-7 are FF so that any write over them would show in the stored string.
    doc().SetEntry(ArrayId::RAM_OUTPUTS, 0, "00000000FFFFFFFF0000000000000000");
    select(kOutput1);
    type()->setCurrentIndex(41);
    // bytes 4-7 belong to no control: they stay as the record held them
    EXPECT_EQ(entry(ArrayId::RAM_OUTPUTS, 0), "29000000FFFFFFFF0000000000000000");
    // Invert sets bit 2 of byte 1, giving 04; D1 index 255 stores FF and D2 index 16 stores 10,
    // since the index is the byte.
    child<QCheckBox>("_ee_out_Invert")->click();
    child<QComboBox>("sComboBox_OUT_D1")->setCurrentIndex(255);
    child<QComboBox>("sComboBox_OUT_D2")->setCurrentIndex(16);
    // Typed codes: only hex digits get in, letters are stored upper-case, a short code is
    // filled up with "0" rather than taking foreign characters into the record.
    const std::pair<const char*, const char*> typed[] = {
        {"sEdit_CID_ACT_EV", "1g3a"},
        {"sEdit_CID_ACT_GR", "a5"},
        {"sEdit_CID_ACT_ZN", "0123"},
        {"sEdit_CID_DEA_EV", "3401"},
    };
    for (const auto& [name, keys] : typed) {
        edit(name)->clear();
        QTest::keyClicks(edit(name), QLatin1String(keys));
    }
    // The edits keep the letters as typed: g is refused, and the group edit takes one character,
    // so the 5 after a is dropped.
    EXPECT_EQ(edit("sEdit_CID_ACT_EV")->text(), QStringLiteral("13a"));
    EXPECT_EQ(edit("sEdit_CID_ACT_GR")->text(), QStringLiteral("a"));
    // Traced: 29|04|FF|10|FFFFFFFF, then 13A padded to 13A0, group A, zone 012 (the fourth key is
    // refused), 3401, and the untouched 0|000.
    EXPECT_EQ(entry(ArrayId::RAM_OUTPUTS, 0), "2904FF10FFFFFFFF13A0A01234010000");
}

TEST_F(OutputPageTest, EventCodesChangeOnlyTheOutputsOwnFourCharacters) {
    doc().SetEntry(ArrayId::RAM_OUT_EV_ON, 0, "11112222333344445555666677778888");
    doc().SetEntry(ArrayId::RAM_OUT_EV_OFF, 0, "A1A1A2A2A3A3A4A4A5A5A6A6A7A7A8A8");
    select(kOutput1 + 4);
    // Output 5 reads characters 16-19 of each code entry.
    EXPECT_EQ(edit("EeAdr_Out_On")->text(), QStringLiteral("5555"));
    edit("EeAdr_Out_On")->setText(QStringLiteral("1234"));
    // Only characters 16-19 of the on entry change; the off entry is untouched.
    EXPECT_EQ(entry(ArrayId::RAM_OUT_EV_ON, 0), "11112222333344441234666677778888");
    EXPECT_EQ(entry(ArrayId::RAM_OUT_EV_OFF, 0), "A1A1A2A2A3A3A4A4A5A5A6A6A7A7A8A8");
    edit("EeAdr_Out_Off")->setText(QStringLiteral("99"));
    // A two-digit code is padded on the right with 0, so 99 is stored as 9900.
    EXPECT_EQ(entry(ArrayId::RAM_OUT_EV_OFF, 0), "A1A1A2A2A3A3A4A49900A6A6A7A7A8A8");
    // Any other change of the page keeps both codes.
    child<QCheckBox>("_ee_out_Flash")->click();
    EXPECT_EQ(entry(ArrayId::RAM_OUT_EV_ON, 0), "11112222333344441234666677778888");
    EXPECT_EQ(entry(ArrayId::RAM_OUT_EV_OFF, 0), "A1A1A2A2A3A3A4A49900A6A6A7A7A8A8");
    // Output 6 shows its own codes, untouched by the edits of output 5.
    select(kOutput1 + 5);
    // Output 6 reads characters 20-23, so the neighbouring slot is unaffected by the edits to
    // output 5.
    EXPECT_EQ(edit("EeAdr_Out_On")->text(), QStringLiteral("6666"));
    EXPECT_EQ(edit("EeAdr_Out_Off")->text(), QStringLiteral("A6A6"));
}

TEST_F(OutputPageTest, ADamagedEventCodeShowsEmptyWithAWarning) {
    // The X is character 30, inside output 8's slot (characters 28-31), so only that output's code
    // is damaged.
    doc().SetEntry(ArrayId::RAM_OUT_EV_ON, 0, "111122223333444455556666777788X8");
    select(kOutput1 + 7);
    EXPECT_EQ(edit("EeAdr_Out_On")->text(), QString());
    // Exactly one warning, and it names both the control and the output, so a maintainer can find
    // the bad slot.
    ASSERT_EQ(prompter.messages.size(), 1U);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("EeAdr_Out_On")));
    EXPECT_TRUE(prompter.messages[0].text.contains(U("Вихід 8")));
    edit("EeAdr_Out_On")->setText(QStringLiteral("1401"));
    // Typing a full code overwrites the whole slot, damaged character included; the other seven
    // slots keep their text.
    EXPECT_EQ(entry(ArrayId::RAM_OUT_EV_ON, 0), "11112222333344445555666677771401");
}

TEST_F(OutputPageTest, EnglishTextsAndAccessibleNamesKeepTheValuesShown) {
    doc().SetEntry(ArrayId::RAM_OUTPUTS, 1, "29000000000000000000000000000000");
    select(kOutput1 + 1);
    EXPECT_EQ(type()->accessibleName(), U("Тип виходу"));
    window->setLanguage(Language::English);
    EXPECT_EQ(type()->accessibleName(), QStringLiteral("Output type"));
    // Switching the language rebuilds the item texts but keeps the selected index at 41.
    EXPECT_EQ(type()->currentIndex(), 41);
    EXPECT_EQ(type()->currentText(), QStringLiteral("41 - Event Contact ID"));
    EXPECT_EQ(edit("EeAdr_Out_On")->accessibleName(), QStringLiteral("Switch-on event code"));
    EXPECT_EQ(edit("sEdit_CID_ACT_ZN")->accessibleName(),
              QStringLiteral("Activating zone or user"));
    EXPECT_EQ(child<QCheckBox>("_ee_out_Invert")->text(), QStringLiteral("Inverted output"));
    EXPECT_EQ(child<QLabel>("sLabel2")->text(),
              QStringLiteral("The first position of the group is always ignored"));
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(child<QLabel>("sLabel7")->text(), U("(А - позиція ігнорується)"));
}

}  // namespace
}  // namespace quorin::app::test
