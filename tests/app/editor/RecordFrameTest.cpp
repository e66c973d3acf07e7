// The frame all record pages share, through the schedule page: what a fill shows and never
// stores, what a store writes, keyboard moves, damaged records.

#include <QCheckBox>

#include "EditorTestSupport.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
// Tests the record frame on the schedule page, using the editor fixture. Schedule n is tree
// position kSchedule1 + n - 1 and reads entry n - 1 of the schedule array. That entry is 8 bytes:
// the flag bits, the day bits, the hour, the minute and a four-character event code, then two
// bytes the page leaves alone. Each test writes a record, selects a node, then checks the
// controls, the stored entry or the warnings.
constexpr int kSchedule1 = config::tree::kSchedules + 1;

class RecordFrameTest : public EditorTest {};

TEST_F(RecordFrameTest, AFillShowsTheRecordAndStoresNothing) {
    // Byte 0 = 03 sets both flags, byte 1 = 7F sets all seven day bits (0-6), then hour 0x14 = 20,
    // minute 0x1E = 30 and event code 1122.
    doc().SetEntry(ArrayId::RAM_SHEDULS, 2, "037F141E11220000");
    const config::ConfigDocument before = doc();
    select(kSchedule1 + 2);
    EXPECT_EQ(shownPage(), QStringLiteral("sTabSheet_Sheduls"));
    EXPECT_EQ(child<QLabel>("sLabel_Sheduls")->text(), QStringLiteral("3"));
    EXPECT_TRUE(child<QCheckBox>("Ss_bit_On")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("Ss_bit_Zephyra")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_SHED_6")->isChecked());
    EXPECT_EQ(child<QLineEdit>("AdvEdit_SHE_HOU")->text(), QStringLiteral("20"));
    EXPECT_EQ(child<QLineEdit>("AdvEdit_SHE_MIN")->text(), QStringLiteral("30"));
    EXPECT_EQ(child<QLineEdit>("sEdit_EvShedul")->text(), QStringLiteral("1122"));
    // The whole document is compared, so a fill may not write back even identical bytes.
    EXPECT_EQ(doc(), before);
}

TEST_F(RecordFrameTest, AChangeStoresIntoTheRecordOfTheEntityShown) {
    doc().SetEntry(ArrayId::RAM_SHEDULS, 0, "0000000014129999");
    select(kSchedule1);
    // Day box 1 is bit 1 of byte 1, so the record gains 02.
    child<QCheckBox>("sCheckBox_SHED_1")->click();
    // bytes 6-7 are not set by the page: they stay as the record held them
    EXPECT_EQ(entry(ArrayId::RAM_SHEDULS, 0), "0002000014129999");
    child<QLineEdit>("AdvEdit_SHE_HOU")->setText(QStringLiteral("23"));
    // The hour is typed in decimal and stored as hex: 23 → 17.
    EXPECT_EQ(entry(ArrayId::RAM_SHEDULS, 0), "0002170014129999");
}

TEST_F(RecordFrameTest, EveryWayOfMovingTheSelectionFillsThePageItStoresInto) {
    doc().SetEntry(ArrayId::RAM_SHEDULS, 0, "0100000014120000");
    const std::string second = entry(ArrayId::RAM_SHEDULS, 1);
    select(kSchedule1);
    tree()->setFocus();
    // After each key the fixture reselects schedule 1, so every key starts from the same place.
    const int keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown};
    for (int key : keys) {
        select(kSchedule1);
        QTest::keyClick(tree(), static_cast<Qt::Key>(key));
        const int shown = tree()->selectedPosition();
        // Keys such as End or PageDown can leave the 24 schedules; those cases only check that
        // nothing breaks.
        if (shown < kSchedule1 || shown >= kSchedule1 + 24)
            continue;
        // The label shows the 1-based schedule number, shown - kSchedule1 + 1.
        EXPECT_EQ(child<QLabel>("sLabel_Sheduls")->text(), QString::number(shown - kSchedule1 + 1))
            << "key " << key;
    }
    // Down from schedule 1 shows schedule 2: an edit there changes schedule 2, never 1.
    select(kSchedule1);
    QTest::keyClick(tree(), Qt::Key_Down);
    ASSERT_EQ(tree()->selectedPosition(), kSchedule1 + 1);
    child<QCheckBox>("sCheckBox_SHED_3")->click();
    EXPECT_EQ(entry(ArrayId::RAM_SHEDULS, 0), "0100000014120000");
    // The click must change entry 1, which the keyboard selection filled, and not entry 0.
    EXPECT_NE(entry(ArrayId::RAM_SHEDULS, 1), second);
}

TEST_F(RecordFrameTest, ADamagedFieldShowsEmptyWithAWarningAndTheRestStillStores) {
    // Byte 2 reads 0X, which is not hex, so only the hour is damaged.
    doc().SetEntry(ArrayId::RAM_SHEDULS, 4, "01030X1E14120000");
    select(kSchedule1 + 4);
    EXPECT_EQ(child<QLineEdit>("AdvEdit_SHE_HOU")->text(), QString());
    ASSERT_EQ(prompter.messages.size(), 1U);
    // One Warning message names the control and schedule 5, so the damaged field can be located.
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("AdvEdit_SHE_HOU")));
    EXPECT_TRUE(prompter.messages[0].text.contains(U("Розклад 5")));
    // Byte 0 (01) still fills the flag boxes, so one bad field leaves the rest of the page filled.
    EXPECT_TRUE(child<QCheckBox>("Ss_bit_On")->isChecked());
    child<QLineEdit>("AdvEdit_SHE_HOU")->setText(QStringLiteral("07"));
    // Typing a valid hour rewrites only byte 2; the other bytes stay as they were.
    EXPECT_EQ(entry(ArrayId::RAM_SHEDULS, 4), "0103071E14120000");
}

TEST_F(RecordFrameTest, ControlsCarryTheirTextsAndAccessibleNamesInBothLanguages) {
    auto* hour = child<QLineEdit>("AdvEdit_SHE_HOU");
    // The accessible name switches with the language and returns when the language is switched
    // back.
    EXPECT_EQ(hour->accessibleName(), U("Година (00-23)"));
    window->setLanguage(Language::English);
    EXPECT_EQ(hour->accessibleName(), QStringLiteral("Hour (00-23)"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_SHED_0")->text(), QStringLiteral("Monday"));
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(child<QCheckBox>("sCheckBox_SHED_0")->text(), U("Понеділок"));
}

}  // namespace
}  // namespace quorin::app::test
