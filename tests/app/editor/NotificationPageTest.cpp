// The notification recipient page: what each type offers, captions from group and zone names,
// the number's digit pairs, the record's bits, and the texts in both languages.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

#include "EditorTestSupport.h"
#include "config/records/NameSlot.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
constexpr int kRecipient1 = config::tree::kNotification + 1;

class NotificationPageTest : public EditorTest {
protected:
    // Shown on the page, whichever tab of the window is in front.
    bool shows(const char* name) const {
        return child<QWidget>(name)->isVisibleTo(
            window->pages()->content(QStringLiteral("sTabSheet_PHONE")));
    }
    void setName(ArrayId array, int index, const char* utf8) {
        doc().SetEntry(array, index, *config::NameSlotFromEditorUtf8(utf8));
    }
    static std::string Record(int type) {
        return QStringLiteral("%1").arg(type, 2, 16, QLatin1Char('0')).toStdString() +
               std::string(30, '0');
    }
};

// The controls the type shows or hides, and what each type offers.
constexpr const char* kRuled[] = {"sGroupBox_PUSPZ",     "sGroupBox_PUS_ALGR", "sGroupBox_PSUZA",
                                  "sGroupBox_PSUSES",    "sLabel_SMSTEO",      "sLabel_VOICETEO",
                                  "sGroupBox_USR_Nomer", "sGroupBox_USR_BOT"};
struct RuleCase {
    int type;
    bool visible[8];
};
constexpr RuleCase kRuleCases[] = {
    {0, {false, false, false, false, false, false, false, false}},
    {1, {true, false, true, true, true, false, true, false}},
    {2, {false, true, false, false, false, true, true, false}},  // voice: group alarms only
    {3, {true, false, true, true, true, false, false, true}},
    {4, {true, false, true, true, true, false, false, true}},
};

TEST_F(NotificationPageTest, EachTypeOffersItsOwnBoxesOnFillAndOnChange) {
    for (const RuleCase& c : kRuleCases) {
        // Fill: the record's type decides.
        doc().SetEntry(ArrayId::RAM_TUNES_PH, 2, Record(c.type));
        select(kRecipient1 + 1);
        select(kRecipient1 + 2);
        for (std::size_t r = 0; r < std::size(kRuled); ++r)
            EXPECT_EQ(shows(kRuled[r]), c.visible[r])
                << "fill, type " << c.type << ", " << kRuled[r];
        // Store: picking the type applies the same rules and keeps the type.
        select(kRecipient1);
        child<QComboBox>("EeAdr_PH_USER")->setCurrentIndex(c.type == 0 ? 1 : 0);
        child<QComboBox>("EeAdr_PH_USER")->setCurrentIndex(c.type);
        for (std::size_t r = 0; r < std::size(kRuled); ++r)
            EXPECT_EQ(shows(kRuled[r]), c.visible[r])
                << "change, type " << c.type << ", " << kRuled[r];
        EXPECT_EQ(entry(ArrayId::RAM_TUNES_PH, 0).substr(0, 2), Record(c.type).substr(0, 2));
    }
}

TEST_F(NotificationPageTest, GroupAndZoneNamesCaptionTheBoxesOnEveryFill) {
    setName(ArrayId::RAM_GROUPES_TEXT, 2, "Склад");
    setName(ArrayId::RAM_ZONES_TEXT, 10, "Garage");
    select(kRecipient1);
    EXPECT_EQ(child<QCheckBox>("sCheckBox_ALGR_3")->text(), U("Склад"));
    EXPECT_EQ(child<QLabel>("sLabel_PU_GR_3")->text(), U("Склад"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_ZP_11")->text(), QStringLiteral("Garage"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_ZP_12")->text(), QStringLiteral("Zone 12"));
    // The unlabelled arming boxes are announced by the group beside them.
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_GRPOP_3")->accessibleName().startsWith(U("Склад")));

    // Names changed elsewhere show at the next fill.
    setName(ArrayId::RAM_GROUPES_TEXT, 2, "Офіс");
    setName(ArrayId::RAM_ZONES_TEXT, 10, "Garage door 16ch");
    select(kRecipient1 + 1);
    EXPECT_EQ(child<QCheckBox>("sCheckBox_ALGR_3")->text(), U("Офіс"));
    EXPECT_EQ(child<QLabel>("sLabel_PU_GR_3")->text(), U("Офіс"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_ZP_11")->text(), QStringLiteral("Garage door 16ch"));
}

TEST_F(NotificationPageTest, TheRecordTakesEveryBoxAndAFillStoresNothing) {
    select(kRecipient1 + 4);
    child<QComboBox>("EeAdr_PH_USER")->setCurrentIndex(1);
    for (const char* box : {"sCheckBox_GRPOP_2", "sCheckBox_GRP_8", "sCheckBox_ZP_9",
                            "sCheckBox_ZP_64", "sCheckBox_SPP_1", "sCheckBox_SPP_8"})
        child<QCheckBox>(box)->click();
    const std::string expected =
        "0100000280"        // type, -, group alarms, two columns
        "0001000000000080"  // zones 9 and 64
        "81"                // mains and the last uncaptioned bit
        "0000";
    EXPECT_EQ(entry(ArrayId::RAM_TUNES_PH, 4), expected);

    const config::ConfigDocument before = doc();
    select(kRecipient1);
    select(kRecipient1 + 4);
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_ZP_64")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_GRP_8")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("sCheckBox_GRP_2")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_SPP_8")->isChecked());
    EXPECT_EQ(doc(), before);
}

TEST_F(NotificationPageTest, TheNumberIsStoredAsDigitPairsAndShownBack) {
    struct Case {
        const char* typed;
        std::string stored;
    };
    const Case cases[] = {
        // 13 characters: the pairs, the end pair, then zeros.
        {"A380501234567", "0A0308000500010203040506070F0000"},
        {"0671234567890123", "00060701020304050607080900010203"},  // 16 characters: no end pair
        {"", "0F" + std::string(30, '0')},
    };
    select(kRecipient1 + 5);
    EXPECT_EQ(child<QLineEdit>("AdvEdit_PU")->text(), QString());  // the all-zero default
    for (const Case& c : cases) {
        child<QLineEdit>("AdvEdit_PU")->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(entry(ArrayId::RAM_PHONES, 5), c.stored) << c.typed;
        select(kRecipient1);
        select(kRecipient1 + 5);
        EXPECT_EQ(child<QLineEdit>("AdvEdit_PU")->text(), QString::fromLatin1(c.typed));
    }
    // Typed by hand: the international "a" is taken as "A"; other letters and the 17th
    // character are refused.
    auto* number = child<QLineEdit>("AdvEdit_PU");
    number->clear();
    QTest::keyClicks(number, QStringLiteral("a38x0+12345678901234"));
    EXPECT_EQ(number->text(), QStringLiteral("A380123456789012"));
}

TEST_F(NotificationPageTest, CaptionsAndAccessibleNamesFollowTheLanguage) {
    select(kRecipient1);
    window->setLanguage(Language::English);
    EXPECT_EQ(child<QCheckBox>("sCheckBox_SPP_1")->text(), QStringLiteral("Mains 220V"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_SPP_3")->text(), QStringLiteral("Fault"));
    EXPECT_EQ(child<QGroupBox>("sGroupBox_PUS_ALGR")->title(), QStringLiteral("Group alarms"));
    EXPECT_EQ(child<QLineEdit>("AdvEdit_PU")->accessibleName(),
              QStringLiteral("Number (format A380... or 067...)"));
    EXPECT_EQ(child<QComboBox>("EeAdr_PH_USER")->itemText(2), QStringLiteral("2 - voice"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_SPP_5")->accessibleName(),
              QStringLiteral("Service events 5"));
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_GRP_1")->accessibleName().endsWith("Column 2"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_ZP_1")->text(), QStringLiteral("Zone 1"));  // a name
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(child<QCheckBox>("sCheckBox_SPP_1")->text(), U("Живлення 220В"));
    EXPECT_EQ(child<QLineEdit>("AdvEdit_PU")->accessibleName(),
              U("Номер (формат A380... або 067...)"));
    EXPECT_EQ(child<QLineEdit>("EeAdr_TextPH_U")->accessibleName(), U("Ім`я"));
}

}  // namespace
}  // namespace quorin::app::test
