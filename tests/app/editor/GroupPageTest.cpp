// The group page: options and dependencies, the zone panels that change the zone records, and
// the texts of both languages.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "EditorTestSupport.h"
#include "app/pages/MainPage.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
// The node just after config::tree::kGroups is the first group, so kGroup1 + n selects the group
// whose record is RAM_GROUPES index n; for example, kGroup1 + 2 fills the page from the record at
// index 2.
constexpr int kGroup1 = config::tree::kGroups + 1;

class GroupPageTest : public EditorTest {
protected:
    // Panel k stands for the zone whose record is RAM_ZONES index k, so panel(10) is zone 11; the
    // name is built from that index.
    QLabel* panel(int k) const { return child<QLabel>(("sPanel_GZ_" + std::to_string(k)).c_str()); }
    // The panel's background is its palette's Window colour, which is how the page marks whether
    // the zone belongs to the selected group.
    QColor colour(int k) const { return panel(k)->palette().color(QPalette::Window); }
};

// Filling the page from a record must leave the document as it was, while a click stores only the
// bit that its control owns.
TEST_F(GroupPageTest, AFillShowsTheRecordAndAStoreRebuildsIt) {
    doc().SetEntry(ArrayId::RAM_GROUPES, 2, "1B1E0F05000000000000000000000099");
    const config::ConfigDocument before = doc();
    select(kGroup1 + 2);
    // Comparing the whole document against the copy taken before select() catches any write made
    // during the fill.
    EXPECT_EQ(doc(), before);
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_GR_OnArm")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("_ee_gr_EnDep")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("_ee_gr_DepAND")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("_ee_gr_InStayDel")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("_ee_gr_i_home")->isChecked());
    EXPECT_EQ(child<QComboBox>("sComboBox_GR_OUT")->currentText(), QStringLiteral("30"));
    EXPECT_EQ(child<QComboBox>("sComboBox_GR_VHID")->currentText(), QStringLiteral("15"));
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_DEP_GR_1")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_DEP_GR_3")->isChecked());

    // The box's bit only: bytes no control shows stay as the record held them.
    child<QCheckBox>("_ee_gr_DepAND")->click();
    // Byte 0 goes from 0x1B to 0x1F, so the box owns bit 0x04 of that byte; the trailing 0x99 and
    // every other byte are unchanged.
    EXPECT_EQ(entry(ArrayId::RAM_GROUPES, 2), "1F1E0F05000000000000000000000099");
}

TEST_F(GroupPageTest, DependencyBoxesCarryTheGroupNamesAndLeaveOutTheGroupItself) {
    // The slot holds bytes after its NUL, and the box caption must stop at the NUL.
    doc().SetEntry(ArrayId::RAM_GROUPES_TEXT, 0, std::string("Office\0junk", 11));
    select(kGroup1 + 3);
    EXPECT_EQ(child<QCheckBox>("sCheckBox_DEP_GR_1")->text(), QStringLiteral("Office"));
    // A group whose name slot is empty is captioned with the default "Group n".
    EXPECT_EQ(child<QCheckBox>("sCheckBox_DEP_GR_8")->text(), QStringLiteral("Group 8"));
    for (int g = 1; g <= 8; ++g) {
        const auto name = "sCheckBox_DEP_GR_" + std::to_string(g);
        // Group 4 is selected, so only its own box is hidden, because a group cannot depend on
        // itself.
        EXPECT_EQ(child<QCheckBox>(name.c_str())->isHidden(), g == 4) << name;
    }
    // Moving to group 1 hides box 1 and shows box 4 again, so the hidden box follows the
    // selection.
    select(kGroup1);
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_DEP_GR_1")->isHidden());
    EXPECT_FALSE(child<QCheckBox>("sCheckBox_DEP_GR_4")->isHidden());
}

TEST_F(GroupPageTest, TheDependencyBoxIsShownExactlyWhenTheGroupIsDependent) {
    auto* dependencies = child<QGroupBox>("sGroupBox_Grdep");
    // Byte 0x02 in byte 0 of group 1's record makes it dependent, while group 2's record is still
    // all zeros.
    doc().SetEntry(ArrayId::RAM_GROUPES, 0, "02000000000000000000000000000000");
    select(kGroup1);
    EXPECT_FALSE(dependencies->isHidden());
    select(kGroup1 + 1);
    EXPECT_TRUE(dependencies->isHidden());
    child<QCheckBox>("_ee_gr_EnDep")->click();
    EXPECT_FALSE(dependencies->isHidden());
    // Clicking EnDep writes that same 0x02 into byte 0 of group 2's record.
    EXPECT_EQ(entry(ArrayId::RAM_GROUPES, 1).substr(0, 2), "02");
    child<QCheckBox>("_ee_gr_EnDep")->click();
    EXPECT_TRUE(dependencies->isHidden());
}

TEST_F(GroupPageTest, AZonePanelShowsAndTogglesOneBitOfOneZoneRecord) {
    // zone 11 in groups 1 and 3, with an ADC value the toggle must keep
    const std::string zone11 = "01000005001130313000000000000042";
    // Byte 3 is 0x05, which is bits 0x01 and 0x04 for groups 1 and 3; the last byte, 0x42, is the
    // ADC value.
    doc().SetEntry(ArrayId::RAM_ZONES, 10, zone11);
    select(kGroup1 + 1);  // group 2: zone 11 is not in it
    const QString zoneCaption = caption(config::tree::kFirstZone + 10);
    const QColor first = colour(10);
    auto* main = window->mainPage();
    // A zone outside the selected group is white, the same as its neighbour, zone 10.
    EXPECT_EQ(first, QColor(Qt::white));
    EXPECT_EQ(colour(9), first);

    QTest::mouseClick(panel(10), Qt::LeftButton);
    // Only byte 3 changes, from 0x05 to 0x07, adding group 2's bit 0x02; the ADC byte stays 0x42.
    EXPECT_EQ(entry(ArrayId::RAM_ZONES, 10), "01000007001130313000000000000042");
    // A member zone is painted with the main page's highlight of its chosen colour.
    EXPECT_EQ(colour(10), main->highlightColour(main->chosenColour()));
    // Toggling membership must not alter the zone's caption in the tree.
    EXPECT_EQ(caption(config::tree::kFirstZone + 10), zoneCaption);

    // A second click clears the bit again, which restores the record exactly and returns the panel
    // to white.
    QTest::mouseClick(panel(10), Qt::LeftButton);
    EXPECT_EQ(entry(ArrayId::RAM_ZONES, 10), zone11);
    EXPECT_EQ(colour(10), first);

    // Re-selecting group 3 repaints the panels from the stored bits, highlighting zone 11 but not
    // zone 10.
    select(kGroup1 + 2);  // group 3: zone 11 is in it
    EXPECT_EQ(colour(10), main->highlightColour(main->chosenColour()));
    EXPECT_EQ(colour(9), first);
}

TEST_F(GroupPageTest, TextsAndAccessibleNamesFollowTheLanguage) {
    select(kGroup1);
    // Switching language relabels both the visible texts and the accessible names of the page that
    // is already filled.
    window->setLanguage(Language::English);
    EXPECT_EQ(child<QCheckBox>("_ee_gr_EnDep")->text(), QStringLiteral("Dependent group"));
    EXPECT_EQ(child<QCheckBox>("_ee_gr_EnDep")->accessibleName(),
              QStringLiteral("Dependent group"));
    EXPECT_EQ(child<QComboBox>("sComboBox_GR_OUT")->accessibleName(),
              QStringLiteral("Exit time, s"));
    EXPECT_EQ(child<QLineEdit>("EeAdr_TextGroupes")->accessibleName(),
              QStringLiteral("Group name"));
    EXPECT_EQ(child<QGroupBox>("sGroupBox_Grdep")->title(), QStringLiteral("Depends on groups"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_DEP_GR_2")->text(), QStringLiteral("Group 2"));
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(child<QCheckBox>("_ee_gr_EnDep")->text(), U("Залежна група"));
}

}  // namespace
}  // namespace quorin::app::test
