// The user page: the boxes its type and action call for, the same after a fill and after a
// change; byte 3 as groups, outputs or a created channel; the masked password; the user's number
// for the monitoring station; the type data; the English texts.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "EditorTestSupport.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
// The tree node of user 1. User n sits at kUser1 + n - 1 and shows record n - 1 of RAM_USERS, so
// kUser1 + 4 shows record 4.
constexpr int kUser1 = config::tree::kUsers + 1;

// The boxes that shownBoxes checks, in this order. A RuleCase's list of shown boxes must follow
// the same order, or the QStringList comparison fails.
constexpr const char* kBoxes[] = {
    "sGroupBox_Pass",     "sGroupBox_U_KLUCH",    "sGroupBox_USER_ZONE",
    "sGroupBox_USER_SHE", "sGroupBox_USER_SIM",   "sGroupBox_UsAction",
    "sGroupBox_UsGr",     "sGroupBox_CreatNomCh", "sGroupBox_Spilne",
};

// Type, options, action, byte 3, then zeros.
std::string Record(int type, int action, int targets = 0) {
    // Builds a 16-byte record as 32 hex digits: four values of two digits each, then 12 zero
    // bytes. Record(2, 8, 5) gives "02000805" and 24 zeros.
    return QStringLiteral("%1%2%3%4")
               .arg(type, 2, 16, QLatin1Char('0'))
               .arg(0, 2, 16, QLatin1Char('0'))
               .arg(action, 2, 16, QLatin1Char('0'))
               .arg(targets, 2, 16, QLatin1Char('0'))
               .toUpper()
               .toStdString() +
           std::string(24, '0');
}

class UserPageTest : public EditorTest {
protected:
    QComboBox* list(const char* name) const { return child<QComboBox>(name); }
    // Uses isHidden rather than isVisible, so the answer depends only on what the page hid or
    // showed, not on whether the window itself is on screen.
    QStringList shownBoxes() const {
        QStringList shown;
        for (const char* box : kBoxes) {
            if (!child<QGroupBox>(box)->isHidden())
                shown << QLatin1String(box);
        }
        return shown;
    }
    // The targets box's title switches between groups and outputs with the action, as the tests
    // below expect.
    QString targetsCaption() const { return child<QGroupBox>("sGroupBox_UsGr")->title(); }
};

// One visibility rule: the type and action values, which are also the positions in their lists,
// and the boxes expected shown, in kBoxes order.
struct RuleCase {
    int type;
    int action;
    QStringList shown;
};

TEST_F(UserPageTest, BoxesFollowTypeAndActionAlikeOnFillAndOnChange) {
    const QString pass = QStringLiteral("sGroupBox_Pass");
    const QString key = QStringLiteral("sGroupBox_U_KLUCH");
    const QString zone = QStringLiteral("sGroupBox_USER_ZONE");
    const QString sched = QStringLiteral("sGroupBox_USER_SHE");
    const QString sim = QStringLiteral("sGroupBox_USER_SIM");
    const QString action = QStringLiteral("sGroupBox_UsAction");
    const QString targets = QStringLiteral("sGroupBox_UsGr");
    const QString channel = QStringLiteral("sGroupBox_CreatNomCh");
    const QString options = QStringLiteral("sGroupBox_Spilne");
    const RuleCase cases[] = {
        {0, 1, {}},
        {1, 1, {}},  // disconnected: nothing to set, after a change as after a fill
        {1, 8, {}},
        {2, 1, {pass, action, targets, options}},
        {2, 8, {pass, action, channel}},
        {3, 9, {key, action, targets, options}},
        {4, 6, {zone, action}},
        {5, 7, {sim, action}},
        {6, 12, {sched, action}},
        {6, 13, {sched, action}},
        {2, 14, {pass, action}},
        {7, 8, {key, targets, options}},  // the keyfob's buttons: the action has no say
        {7, 6, {key, targets, options}},
        {8, 8, {zone, channel}},  // the action list is hidden but still decides
        {8, 3, {zone, targets, options}},
    };
    // Each case is checked twice: once by a fill from record 4, and once by changing the lists on
    // another user's page.
    for (const RuleCase& c : cases) {
        const auto what = testing::Message() << "type " << c.type << ", action " << c.action;
        doc().SetEntry(ArrayId::RAM_USERS, 4, Record(c.type, c.action));
        const config::ConfigDocument before = doc();
        select(kUser1);
        // Leaving user 1 for user 5 forces a fresh fill of the record just written.
        select(kUser1 + 4);
        EXPECT_EQ(shownBoxes(), c.shown) << what << " (fill)";
        // A fill must only show the record, never write it back.
        EXPECT_EQ(doc(), before) << what;

        // The same through the lists, from a page that shows boxes.
        doc().SetEntry(ArrayId::RAM_USERS, 5, Record(2, 1));
        // Record 5 is set to type 2 with action 1, which shows boxes, so hiding them through the
        // change is actually tested.
        select(kUser1 + 5);
        // The type is set before the action. The expected boxes depend on both, as the type 7 and
        // type 8 rows show.
        list("sComboBox_UserType")->setCurrentIndex(c.type);
        list("sComboBox_UserAccess")->setCurrentIndex(c.action);
        EXPECT_EQ(shownBoxes(), c.shown) << what << " (change)";
    }
}

// Byte 3 is characters 6–7. Read as a channel, 5 is channel 5. Read as ticks, 5 is bits 0 and 2,
// so both views are filled from the same byte.
TEST_F(UserPageTest, Byte3IsTheChannelForAction8AndTheTicksOtherwise) {
    // type 2, action 8, channel 5 (bits 0 and 2)
    doc().SetEntry(ArrayId::RAM_USERS, 0, Record(2, 8, 5));
    select(kUser1);
    // Only the three boxes that byte 3 can feed are compared. Of these, action 8 shows just the
    // channel.
    EXPECT_EQ(shownBoxes().filter(QRegularExpression(QStringLiteral("UsGr|CreatNomCh|Spilne"))),
              QStringList{QStringLiteral("sGroupBox_CreatNomCh")});
    EXPECT_EQ(list("sComboBox_UsCrNoCh")->currentIndex(), 5);
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_User_BIT_0")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_User_BIT_2")->isChecked());
    // Channel 200 is stored as 0xC8, next to action 08.
    list("sComboBox_UsCrNoCh")->setCurrentIndex(200);
    EXPECT_EQ(entry(ArrayId::RAM_USERS, 0).substr(4, 4), "08C8");

    // The store for action 9 writes byte 3 from the ticks, which still hold 5 from the fill, so
    // the result is "0905" and not C8.
    list("sComboBox_UserAccess")->setCurrentIndex(9);
    EXPECT_TRUE(child<QGroupBox>("sGroupBox_CreatNomCh")->isHidden());
    EXPECT_FALSE(child<QGroupBox>("sGroupBox_UsGr")->isHidden());
    EXPECT_EQ(targetsCaption(), U("Виходи (1=BELL,2=PG1,3=PG2,4=PG3,5=R.)"));
    EXPECT_EQ(entry(ArrayId::RAM_USERS, 0).substr(4, 4), "0905");
    // Bit 7 adds 0x80 to the ticks' 0x05, giving 0x85.
    child<QCheckBox>("sCheckBox_User_BIT_7")->click();
    EXPECT_EQ(entry(ArrayId::RAM_USERS, 0).substr(4, 4), "0985");

    // Action 1 turns the targets back into groups.
    list("sComboBox_UserAccess")->setCurrentIndex(1);
    EXPECT_EQ(targetsCaption(), U("Групи"));
    // A fill takes the caption from the record's action too.
    doc().SetEntry(ArrayId::RAM_USERS, 1, Record(2, 11, 1));
    // Action 11 from a fill gives the outputs caption, as action 9 did through the list.
    select(kUser1 + 1);
    EXPECT_EQ(targetsCaption(), U("Виходи (1=BELL,2=PG1,3=PG2,4=PG3,5=R.)"));
}

// The record layout here is: type, options, action, byte 3, number (byte 4), a zero byte, the
// length (byte 6), then one byte per digit from byte 7.
TEST_F(UserPageTest, ThePasswordIsMaskedAndStoredAsDigitPairsWithItsLength) {
    select(kUser1 + 3);
    list("sComboBox_UserType")->setCurrentIndex(2);
    auto* password = child<QLineEdit>("sEdit_UserPass");
    // The letter is refused and the tenth digit does not fit, so the nine digits 1–9 are left.
    QTest::keyClicks(password, QStringLiteral("12x34567890"));  // a letter and a tenth digit
    EXPECT_EQ(password->text(), QStringLiteral("123456789"));
    // type 2, number 0 (user 4's own, as the record held it), length 9, the digits as pairs
    EXPECT_EQ(entry(ArrayId::RAM_USERS, 3), "02000000000009010203040506070809");
    EXPECT_EQ(password->displayText(), QStringLiteral("*********"));

    auto* show = child<QPushButton>("sBitBtn1");
    // A press needs the button on screen: the configuration tab in front.
    child<QTabWidget>("MAIN_PageControl")->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(show->isVisible());
    // The password shows only while the button is held down; the release masks it again.
    QTest::mousePress(show, Qt::LeftButton);
    EXPECT_EQ(password->displayText(), QStringLiteral("123456789"));
    QTest::mouseRelease(show, Qt::LeftButton);
    EXPECT_EQ(password->displayText(), QStringLiteral("*********"));

    // A shorter password stores length 4 and the digits 04 03 02 01, and the old digit bytes after
    // them are zeroed.
    password->setText(QStringLiteral("4321"));
    EXPECT_EQ(entry(ArrayId::RAM_USERS, 3), "02000000000004040302010000000000");
    // Going away and back refills the page from the record, and the fill masks the password again:
    // four stars for four digits.
    select(kUser1);
    select(kUser1 + 3);
    EXPECT_EQ(password->text(), QStringLiteral("4321"));
    EXPECT_EQ(password->displayText(), QStringLiteral("****"));
}

TEST_F(UserPageTest, ANumberOfZeroShowsTheUsersOwnNumberAndStaysZero) {
    doc().SetEntry(ArrayId::RAM_USERS, 9, Record(2, 1));
    select(kUser1 + 9);
    // Record 9 belongs to user 10, so a stored number of 0 is shown as "10".
    EXPECT_EQ(list("sComboBox_UserZonePzn")->currentText(), QStringLiteral("10"));
    child<QCheckBox>("_ee_us_event")->click();
    // The event tick sets options to 04, while byte 4 stays 00 rather than taking the 10 that is
    // shown.
    EXPECT_EQ(entry(ArrayId::RAM_USERS, 9),
              "02040100"
              "00" +
                  std::string(22, '0'));
    // Position 77 is stored as 0x4D in byte 4.
    list("sComboBox_UserZonePzn")->setCurrentIndex(77);
    EXPECT_EQ(entry(ArrayId::RAM_USERS, 9).substr(8, 2), "4D");
}

// The control is either an edit, which takes value as typed text, or a list, which takes value as
// a position. The record is the whole expected entry.
struct TypeDataCase {
    int type;
    const char* control;
    const char* value;  // typed into an edit, or a list position
    std::string record;
};

// Every expected record has 14 characters of zeros before the data, so the data starts at
// character 15. List positions are stored in hex: 64 as 40, 12 as 0C, 24 as 18. Typed codes are
// padded with zeros.
TEST_F(UserPageTest, EachTypeStoresItsOwnDataFromCharacter15) {
    const TypeDataCase cases[] = {
        {3, "sEdit_COD_US_KLUCH", "0A1B2C",
         "03000000000000"
         "0A1B2C000000000000"},
        {7, "sEdit_COD_US_KLUCH", "0123456789ABCDEF01",
         "07000000000000"
         "0123456789ABCDEF01"},
        {5, "sEdit_NOMER_SIM", "380506459564",
         "05000000000000"
         "380506459564000000"},
        {4, "sComboBox_UNZ", "64",
         "04000000000000"
         "400000000000000000"},
        {8, "sComboBox_UNZ", "12",
         "08000000000000"
         "0C0000000000000000"},
        {6, "sComboBox_UZRSHE", "24",
         "06000000000000"
         "180000000000000000"},
    };
    // Record 0 is zeroed and user 2 is visited first, so that selecting user 1 fills the page from
    // the zeroed record.
    for (const TypeDataCase& c : cases) {
        doc().SetEntry(ArrayId::RAM_USERS, 0, std::string(32, '0'));
        select(kUser1 + 1);
        select(kUser1);
        // The type is set first, since it decides which data box and control are in use.
        list("sComboBox_UserType")->setCurrentIndex(c.type);
        if (auto* edit = child<QLineEdit>(c.control)) {
            edit->clear();
            QTest::keyClicks(edit, QLatin1String(c.value));
        } else {
            // For a list, value is the position, and its number is stored.
            list(c.control)->setCurrentIndex(QByteArray(c.value).toInt());
        }
        EXPECT_EQ(entry(ArrayId::RAM_USERS, 0), c.record) << "type " << c.type;
        // and back: the page shows what it stored
        select(kUser1 + 1);
        select(kUser1);
        if (auto* edit = child<QLineEdit>(c.control))
            EXPECT_EQ(edit->text(), QLatin1String(c.value)) << "type " << c.type;
        else
            EXPECT_EQ(list(c.control)->currentText(), QLatin1String(c.value)) << "type " << c.type;
    }
}

TEST_F(UserPageTest, EnglishCaptionsAndAccessibleNamesFollowTheLanguageBothWays) {
    // Action 10 shows outputs, so the outputs caption is checked in English.
    doc().SetEntry(ArrayId::RAM_USERS, 2, Record(2, 10));
    select(kUser1 + 2);
    // Switching the language while the page is shown retitles it in place, with no reselect.
    window->setLanguage(Language::English);
    EXPECT_EQ(targetsCaption(), QStringLiteral("Outputs (1=BELL,2=PG1,3=PG2,4=PG3,5=R.)"));
    EXPECT_EQ(list("sComboBox_UserAccess")->accessibleName(), QStringLiteral("Action"));
    EXPECT_EQ(list("sComboBox_UserAccess")->currentText(),
              QStringLiteral("10 - turning OFF outputs"));
    EXPECT_EQ(list("sComboBox_UserType")->accessibleName(), QStringLiteral("User type"));
    EXPECT_EQ(child<QLineEdit>("sEdit_UserPass")->accessibleName(),
              QStringLiteral("Password (up to 9 digits)"));
    EXPECT_EQ(child<QPushButton>("sBitBtn1")->text(), QStringLiteral("Show"));
    EXPECT_EQ(child<QGroupBox>("sGroupBox_USER_SIM")->title(),
              QStringLiteral("Telephone (for example, 380506459564)"));
    EXPECT_EQ(list("sComboBox_UsCrNoCh")->accessibleName(),
              QStringLiteral("Creates channel number"));
    // Action 4 turns the caption to groups, and the box's accessible name follows it.
    list("sComboBox_UserAccess")->setCurrentIndex(4);
    EXPECT_EQ(targetsCaption(), QStringLiteral("Groups"));
    EXPECT_EQ(child<QGroupBox>("sGroupBox_UsGr")->accessibleName(), QStringLiteral("Groups"));
    // Switching back restores the Ukrainian texts, so the switch works both ways.
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(targetsCaption(), U("Групи"));
    EXPECT_EQ(child<QGroupBox>("sGroupBox_Pass")->title(), U("Комбінація цифр"));
    EXPECT_EQ(child<QPushButton>("sBitBtn1")->text(), U("Показати"));
}

}  // namespace
}  // namespace quorin::app::test
