// Values the window does not offer are kept: a list byte no item stands for shows as an extra
// item and goes back to the record unchanged through an unrelated edit; an hour or minute over 99
// keeps its byte; a name slot of 15 or 16 characters (or one with bytes after its NUL) is not
// rewritten by an edit elsewhere on its page.

#include <QCheckBox>
#include <QComboBox>

#include "EditorTestSupport.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
namespace tree = config::tree;

// A record of `bytes` zero bytes with the given bytes set, as hex.
std::string Record(int bytes, const std::vector<std::pair<int, int>>& set) {
    std::string hex(static_cast<std::size_t>(2 * bytes), '0');
    for (const auto& [at, value] : set) {
        const QByteArray digits = QByteArray::number(value, 16).rightJustified(2, '0').toUpper();
        hex[static_cast<std::size_t>(2 * at)] = digits[0];
        hex[static_cast<std::size_t>(2 * at + 1)] = digits[1];
    }
    return hex;
}

int ByteAt(const std::string& hex, int at) {
    return std::stoi(hex.substr(static_cast<std::size_t>(2 * at), 2), nullptr, 16);
}

struct ListCase {
    const char* list;  // the list field whose byte lies outside its items
    ArrayId array;
    int firstNode;
    int bytes;                                // record size
    int at;                                   // the field's byte
    int value;                                // outside the list
    std::vector<std::pair<int, int>> others;  // bytes that make the field shown
    int wireless;                             // EeAdr_TypeWireless, or -1
    const char* unrelated;  // a control changed on the same page: a name edit or a check box
};

const ListCase kListCases[] = {
    {"sComboBox_UserType",
     ArrayId::RAM_USERS,
     tree::kUsers + 1,
     16,
     0,
     0x0C,
     {},
     -1,
     "sEdit_User_TEXT"},
    {"sComboBox_UserAccess",
     ArrayId::RAM_USERS,
     tree::kUsers + 1,
     16,
     2,
     0x20,
     {{0, 2}},
     -1,
     "sEdit_User_TEXT"},
    {"sComboBox_UNZ",
     ArrayId::RAM_USERS,
     tree::kUsers + 1,
     16,
     7,
     0x50,
     {{0, 4}},
     -1,
     "sEdit_User_TEXT"},
    {"sComboBox_UZRSHE",
     ArrayId::RAM_USERS,
     tree::kUsers + 1,
     16,
     7,
     0x30,
     {{0, 6}},
     -1,
     "sEdit_User_TEXT"},
    {"sComboBox_OUT_TY",
     ArrayId::RAM_OUTPUTS,
     tree::kOutputs + 1,
     16,
     0,
     0x40,
     {},
     -1,
     "_ee_out_Invert"},
    {"sComboBox_TY_SH",
     ArrayId::RAM_ZONES,
     tree::kFirstZone,
     16,
     0,
     0x07,
     {},
     -1,
     "sEdit_TextZone"},
    {"EeAdr_PH_USER",
     ArrayId::RAM_TUNES_PH,
     tree::kNotification + 1,
     16,
     0,
     0x09,
     {},
     -1,
     "EeAdr_TextPH_U"},
    {"sComboBox_XrxTypeSens",
     ArrayId::RAM_WIRELESS,
     tree::kWireless + 1,
     16,
     1,
     0x0F,
     {},
     1,
     "sEdit_TextSensors"},
    {"sComboBox_SeRaType",
     ArrayId::RAM_WIRELESS,
     tree::kWireless + 1,
     16,
     1,
     0x30,
     {},
     2,
     "sEdit_TextSensors"},
    {"sComboBox_TypeExtender",
     ArrayId::RAM_TYPE_EXT,
     tree::kExpanders + 1,
     1,
     0,
     0x07,
     {},
     -1,
     "EeAdr_TextExtenders"},
};

class KeptValuesTest : public EditorTest {
protected:
    // Selects a node afresh, so that its page is filled now.
    void show(int position) {
        select(position + 1);
        select(position);
    }
    void changeUnrelated(const char* name) {
        if (auto* edit = child<QLineEdit>(name))
            edit->setText(edit->text() + QLatin1Char('X'));
        else
            child<QCheckBox>(name)->toggle();
    }
};

TEST_F(KeptValuesTest, AListByteOutsideTheListIsShownAndKeptThroughAnUnrelatedEdit) {
    for (const Language lang : {Language::Ukrainian, Language::English}) {
        window->setLanguage(lang);
        for (const ListCase& c : kListCases) {
            SCOPED_TRACE(c.list);
            if (c.wireless >= 0) {
                ASSERT_TRUE(doc().SetIndex("EeAdr_TypeWireless", c.wireless));
            }
            std::vector<std::pair<int, int>> bytes = c.others;
            bytes.emplace_back(c.at, c.value);
            doc().SetEntry(c.array, 0, Record(c.bytes, bytes));
            show(c.firstNode);

            auto* list = child<QComboBox>(c.list);
            const QString hex = QString::number(c.value, 16).rightJustified(2, '0').toUpper();
            EXPECT_EQ(list->currentText(),
                      lang == Language::English
                          ? QStringLiteral("value 0x%1 (not in the list)").arg(hex)
                          : QStringLiteral("значення 0x%1 (немає у списку)").arg(hex));

            changeUnrelated(c.unrelated);
            EXPECT_EQ(ByteAt(entry(c.array, 0), c.at), c.value);

            // Picking an item of the list stores it; the extra item stays to go back to.
            list->setCurrentIndex(1);
            EXPECT_EQ(ByteAt(entry(c.array, 0), c.at), 1);
            list->setCurrentIndex(list->count() - 1);
            EXPECT_EQ(ByteAt(entry(c.array, 0), c.at), c.value);

            // A record whose byte is in the list shows no extra item.
            doc().SetEntry(c.array, 0, std::string(static_cast<std::size_t>(2 * c.bytes), '0'));
            show(c.firstNode + 1);
            show(c.firstNode);
            EXPECT_FALSE(list->currentText().contains(hex + QLatin1Char(' ')));
        }
    }
}

TEST_F(KeptValuesTest, TheExtraItemFollowsTheLanguage) {
    doc().SetEntry(ArrayId::RAM_OUTPUTS, 0, Record(16, {{0, 0x40}}));
    show(tree::kOutputs + 1);
    auto* list = child<QComboBox>("sComboBox_OUT_TY");
    window->setLanguage(Language::English);
    EXPECT_EQ(list->currentText(), QStringLiteral("value 0x40 (not in the list)"));
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(list->currentText(), QStringLiteral("значення 0x40 (немає у списку)"));
}

struct TimeCase {
    int hour;
    int minute;
};

TEST_F(KeptValuesTest, AnHourOrMinuteOverNinetyNineKeepsItsByte) {
    const TimeCase cases[] = {{100, 7}, {23, 200}, {255, 255}, {0x14, 0x3B}};
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        doc().SetEntry(ArrayId::RAM_SHEDULS, 0,
                       Record(8, {{2, c.hour}, {3, c.minute}, {4, 0x14}, {5, 0x12}}));
        show(tree::kSchedules + 1);
        EXPECT_EQ(child<QLineEdit>("AdvEdit_SHE_HOU")->text(),
                  QString::number(c.hour).rightJustified(2, QLatin1Char('0')));
        child<QCheckBox>("Ss_bit_On")->toggle();
        EXPECT_EQ(ByteAt(entry(ArrayId::RAM_SHEDULS, 0), 2), c.hour);
        EXPECT_EQ(ByteAt(entry(ArrayId::RAM_SHEDULS, 0), 3), c.minute);
    }
    // An edited time is the typed one.
    child<QLineEdit>("AdvEdit_SHE_HOU")->setText(QStringLiteral("08"));
    EXPECT_EQ(ByteAt(entry(ArrayId::RAM_SHEDULS, 0), 2), 8);
}

struct NamePage {
    ArrayId names;
    int firstNode;
    const char* edit;
    const char* unrelated;  // a list set to another of its first items
};

const NamePage kNamePages[] = {
    {ArrayId::RAM_ZONES_TEXT, tree::kFirstZone, "sEdit_TextZone", "sComboBox_TY_SH"},
    {ArrayId::RAM_GROUPES_TEXT, tree::kGroups + 1, "EeAdr_TextGroupes", "sComboBox_GR_OUT"},
    {ArrayId::RAM_USERS_TEXT, tree::kUsers + 1, "sEdit_User_TEXT", "sComboBox_UserType"},
    {ArrayId::RAM_PHONES_TEXT, tree::kNotification + 1, "EeAdr_TextPH_U", "EeAdr_PH_USER"},
    {ArrayId::RAM_EXTENDERS_TEXT, tree::kExpanders + 1, "EeAdr_TextExtenders",
     "sComboBox_TypeExtender"},
};

TEST_F(KeptValuesTest, NameSlotsOfFifteenAndSixteenCharactersStayAsTheyCame) {
    struct Name {
        std::string slot;
        QString shown;
    };
    const Name names[] = {
        {std::string("Fifteen letters", 15) + '\0', QStringLiteral("Fifteen letters")},
        {"Sixteen letters!", QStringLiteral("Sixteen letters!")},
        {std::string("Hall\0old bytes!!", 16), QStringLiteral("Hall")},
    };
    for (const NamePage& page : kNamePages) {
        for (const Name& s : names) {
            SCOPED_TRACE(page.edit + std::string(" / ") + s.shown.toStdString());
            doc().SetEntry(page.names, 0, s.slot);
            show(page.firstNode);
            EXPECT_EQ(child<QLineEdit>(page.edit)->text(), s.shown);
            auto* unrelated = child<QComboBox>(page.unrelated);
            unrelated->setCurrentIndex(unrelated->currentIndex() == 1 ? 2 : 1);
            EXPECT_EQ(caption(page.firstNode), s.shown);
            EXPECT_EQ(entry(page.names, 0), s.slot);
        }
    }
}

TEST_F(KeptValuesTest, ANameEditTakesSixteenCharactersAndStoresThemWithoutAClosingByte) {
    show(tree::kFirstZone);
    auto* edit = child<QLineEdit>("sEdit_TextZone");
    edit->setText(QStringLiteral("Seventeen letters"));
    EXPECT_EQ(edit->text(), QStringLiteral("Seventeen letter"));
    EXPECT_EQ(entry(ArrayId::RAM_ZONES_TEXT, 0), "Seventeen letter");
    edit->setText(QStringLiteral("Short"));
    EXPECT_EQ(entry(ArrayId::RAM_ZONES_TEXT, 0), "Short" + std::string(11, '\0'));
}

}  // namespace
}  // namespace quorin::app::test
