// The zone page: what a fill shows (own-number channel, algorithm positions, unknown codes), what
// a store writes (default codes of a picked algorithm, the shown channel), the guard tour box,
// renaming, and the texts of both languages.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "EditorTestSupport.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
constexpr int kZone1 = config::tree::kFirstZone;

class ZonePageTest : public EditorTest {
protected:
    QComboBox* algorithm() const { return child<QComboBox>("sComboBox_AlgoritmZone"); }
    QLineEdit* alarm() const { return child<QLineEdit>("sEdit_CID_TREVOGA"); }
    QLineEdit* restore() const { return child<QLineEdit>("sEdit_CID_RESTORE"); }
    std::string zone(int index) const { return entry(ArrayId::RAM_ZONES, index); }
};

TEST_F(ZonePageTest, PickingAnAlgorithmStoresItsCodeAndDefaultCodesAndTheyAreShownAgain) {
    select(kZone1 + 2);
    algorithm()->setCurrentIndex(2);
    EXPECT_EQ(alarm()->text(), QStringLiteral("1122"));
    EXPECT_EQ(restore()->text(), QStringLiteral("3122"));
    EXPECT_EQ(zone(2).substr(4, 2), "0F");
    EXPECT_EQ(zone(2).substr(10, 8), "11223122");

    select(kZone1 + 3);
    EXPECT_EQ(alarm()->text(), QStringLiteral("1130"));
    select(kZone1 + 2);
    EXPECT_EQ(algorithm()->currentIndex(), 2);
    EXPECT_EQ(alarm()->text(), QStringLiteral("1122"));
    EXPECT_EQ(restore()->text(), QStringLiteral("3122"));
}

TEST_F(ZonePageTest, AFillStoresNothingAndShowsChannelZeroAsTheZonesOwnNumber) {
    // channel 0, byte 15 (ADC) 0x7B
    doc().SetEntry(ArrayId::RAM_ZONES, 4, "0100070100113031300000000000007B");
    const config::ConfigDocument before = doc();
    select(kZone1 + 4);
    EXPECT_EQ(doc(), before);
    EXPECT_EQ(child<QComboBox>("sComboBox_PLACE_ZN")->currentText(), QStringLiteral("5"));
    EXPECT_EQ(algorithm()->currentIndex(), 3);
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_GR_1")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("sCheckBox_GR_2")->isChecked());
    EXPECT_EQ(child<QLabel>("LblChAdc")->text(), QStringLiteral("ADC norm: 123"));
    EXPECT_TRUE(child<QLabel>("LblChAdc")->isHidden());

    // A change stores its own byte: the channel stays 0 (shown as the zone's number) and the
    // ADC byte stays the panel's.
    child<QComboBox>("sComboBox_TY_SH")->setCurrentIndex(3);
    EXPECT_EQ(zone(4), "0300070100113031300000000000007B");
    EXPECT_EQ(child<QLabel>("LblChAdc")->text(), QStringLiteral("ADC norm: 123"));
}

TEST_F(ZonePageTest, AnAlgorithmCodeWithoutAPositionIsReportedAndKeptByLaterStores) {
    doc().SetEntry(ArrayId::RAM_ZONES, 1, "01010301001130313000000000000000");  // position 4
    doc().SetEntry(ArrayId::RAM_ZONES, 2, "01014100001130313000000000000000");  // no position
    select(kZone1 + 1);
    prompter.clear();
    select(kZone1 + 2);
    ASSERT_EQ(prompter.messages.size(), 1U);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Algorithm = 41"));
    EXPECT_EQ(algorithm()->currentIndex(), 4);  // as it was
    EXPECT_EQ(child<QLineEdit>("sEdit_CID_TREVOGA")->text(), QStringLiteral("1130"));

    // The list still shows the zone before; an edit elsewhere must not store that algorithm.
    child<QCheckBox>("sCheckBox_GR_3")->click();
    EXPECT_EQ(zone(2), "01014104001130313000000000000000");
}

TEST_F(ZonePageTest, TheGuardTourBoxFollowsTheAlgorithm) {
    auto* tour = child<QGroupBox>("sGroupBox_KNS");
    select(kZone1);
    for (int position = 0; position < algorithm()->count(); ++position) {
        algorithm()->setCurrentIndex(position);
        EXPECT_EQ(!tour->isHidden(), position == 7 || position == 8) << "position " << position;
    }
    // the fill applies the same rule
    doc().SetEntry(ArrayId::RAM_ZONES, 5, "01015000001130313005100000000000");
    select(kZone1 + 5);
    EXPECT_FALSE(tour->isHidden());
    EXPECT_EQ(child<QComboBox>("sComboBox_KNS_M")->currentIndex(), 5);
    EXPECT_EQ(child<QComboBox>("sComboBox_KNS_S")->currentIndex(), 16);
    select(kZone1 + 6);
    EXPECT_TRUE(tour->isHidden());
    EXPECT_FALSE(child<QGroupBox>("sGroupBox_ZonesToGroup")->isHidden());
    EXPECT_FALSE(child<QGroupBox>("sPanel_ZonesCidCodes")->isHidden());
}

TEST_F(ZonePageTest, RenamingChangesTheNodeCaptionWithEveryKeystroke) {
    select(kZone1 + 7);
    auto* name = child<QLineEdit>("sEdit_TextZone");
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Ha"));
    EXPECT_EQ(caption(kZone1 + 7), QStringLiteral("Ha"));
    name->insert(U("ль"));  // typed in a Cyrillic layout
    EXPECT_EQ(caption(kZone1 + 7), U("Haль"));
    // Windows-1251, closed by NUL
    EXPECT_EQ(entry(ArrayId::RAM_ZONES_TEXT, 7).substr(0, 5), std::string("Ha\xEB\xFC") + '\0');
}

TEST_F(ZonePageTest, GroupBoxesAreCaptionedWithTheGroupNames) {
    doc().SetEntry(ArrayId::RAM_GROUPES_TEXT, 1, std::string("Store") + '\0');
    doc().SetEntry(ArrayId::RAM_GROUPES_TEXT, 2, std::string(16, '\0'));
    select(kZone1);
    EXPECT_EQ(child<QCheckBox>("sCheckBox_GR_2")->text(), QStringLiteral("Store"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_GR_2")->accessibleName(), QStringLiteral("Store"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_GR_3")->text(), QStringLiteral("3"));  // empty name
}

TEST_F(ZonePageTest, TextsAndAccessibleNamesFollowTheLanguage) {
    select(kZone1);
    auto* type = child<QComboBox>("sComboBox_TY_SH");
    EXPECT_EQ(type->accessibleName(), U("Тип шлейфу"));
    window->setLanguage(Language::English);
    EXPECT_EQ(type->accessibleName(), QStringLiteral("Circuit type"));
    EXPECT_EQ(type->itemText(1), QStringLiteral("1 - NC (Normally Closed)"));
    EXPECT_EQ(algorithm()->itemText(7), QStringLiteral("7 - Zone GTC"));
    EXPECT_EQ(algorithm()->accessibleName(), QStringLiteral("Algorithm"));
    EXPECT_EQ(child<QLineEdit>("sEdit_TextZone")->accessibleName(), QStringLiteral("Zone name"));
    EXPECT_EQ(alarm()->accessibleName(), QStringLiteral("Alarm"));
    EXPECT_EQ(child<QGroupBox>("sGroupBox_KNS")->title(), QStringLiteral("Guard tour control"));
    EXPECT_EQ(child<QGroupBox>("sGroupBox_ZonesToGroup")->title(), QStringLiteral("Zone groups"));
    EXPECT_EQ(child<QLabel>("sLabel15")->text(), QStringLiteral("Channel number"));
    // names are data: a language switch leaves the group captions alone
    EXPECT_EQ(child<QCheckBox>("sCheckBox_GR_1")->text(), QStringLiteral("Group 1"));
}

}  // namespace
}  // namespace quorin::app::test
