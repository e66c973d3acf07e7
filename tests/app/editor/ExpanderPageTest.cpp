// The expander page: its fill and its two records, the English interface without the options
// and the board buttons, and the direct programming of an XRF-6 board through those buttons.

#include <QCheckBox>
#include <QGroupBox>

#include "EditorTestSupport.h"
#include "config/records/ExpanderRecord.h"
#include "link/LinkSession.h"
#include "sim/LoopbackTransport.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
// Tree position of the first expander's node: record index i, the index used with SetEntry, is
// shown by selecting kExpander1 + i, so kExpander1 + 2 shows record 2, labelled expander 3.
constexpr int kExpander1 = config::tree::kExpanders + 1;

// Builds the object name of option `option`'s check box from a string_view, passing its length
// explicitly because a string_view need not end in a NUL.
QString OptionName(int option) {
    return QString::fromLatin1(
        config::ExpanderOptionControl(option).data(),
        static_cast<qsizetype>(config::ExpanderOptionControl(option).size()));
}

// Reads the eight option boxes into a string of '1' and '0'. Per the tests below, character k is
// bit k of the record, so "0F" reads as "11110000".
QString TickedOptions(const QWidget* page) {
    QString ticks;
    for (int option = 1; option <= 8; ++option)
        ticks += page->findChild<QCheckBox*>(OptionName(option))->isChecked() ? u'1' : u'0';
    return ticks;
}

class ExpanderPageTest : public EditorTest {
protected:
    // The expander page's content widget; its check boxes are searched under it rather than under
    // the whole window.
    QWidget* page() const { return window->pages()->content(QStringLiteral("sTabSheet_Extendet")); }
};

TEST_F(ExpanderPageTest, AFillShowsTypeOptionsAndChannelsAndStoresNothing) {
    // Record 2 gets type 03, options A5 and a 16-byte name padded with NULs. The length argument
    // keeps the NULs, which a plain C-string constructor would cut off at the first one.
    doc().SetEntry(ArrayId::RAM_TYPE_EXT, 2, "03");
    doc().SetEntry(ArrayId::RAM_EXT, 2, "A5");
    doc().SetEntry(ArrayId::RAM_EXTENDERS_TEXT, 2, std::string("Hall\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    // Copied before the page is filled, so the comparison below proves that filling the controls
    // wrote nothing back into the document.
    const config::ConfigDocument before = doc();
    select(kExpander1 + 2);
    EXPECT_EQ(shownPage(), QStringLiteral("sTabSheet_Extendet"));
    // Expander n covers channels 8n+1 to 8n+8: 3 gives 25-32, and 7 gives 57-64 below.
    EXPECT_EQ(child<QLabel>("sLabel_Extendet")->text(), QStringLiteral("3 (channels 25-32)"));
    EXPECT_EQ(child<QLineEdit>("EeAdr_TextExtenders")->text(), QStringLiteral("Hall"));
    EXPECT_EQ(child<QComboBox>("sComboBox_TypeExtender")->currentText(),
              QStringLiteral("3 - XRF-6"));
    // 0xA5 is 10100101 in binary, which reads the same in either bit order.
    EXPECT_EQ(TickedOptions(page()), QStringLiteral("10100101"));  // option 1 first
    EXPECT_EQ(doc(), before);
    EXPECT_TRUE(prompter.messages.empty());

    // Each expander's label must match ExpanderNumberLabel for its index. The check after the loop
    // requires the last one selected to be labelled 7.
    for (int i = 0; i < config::kExpanderCount; ++i) {
        select(kExpander1 + i);
        EXPECT_EQ(child<QLabel>("sLabel_Extendet")->text().toStdString(),
                  config::ExpanderNumberLabel(i));
    }
    EXPECT_EQ(child<QLabel>("sLabel_Extendet")->text(), QStringLiteral("7 (channels 57-64)"));
}

TEST_F(ExpanderPageTest, TypeAndOptionsAreStoredIntoTheirOwnArrays) {
    // The values of record 0 are taken first, to show that the edits below reach only record 1's
    // entries.
    const std::string otherType = entry(ArrayId::RAM_TYPE_EXT, 0);
    const std::string otherOptions = entry(ArrayId::RAM_EXT, 0);
    select(kExpander1 + 1);
    // The combo position is the stored type number: position 2 stores "02", and position 0 is "0 -
    // not used".
    child<QComboBox>("sComboBox_TypeExtender")->setCurrentIndex(2);
    EXPECT_EQ(entry(ArrayId::RAM_TYPE_EXT, 1), "02");
    EXPECT_EQ(entry(ArrayId::RAM_EXT, 1), "00");
    child<QCheckBox>("EeAdr_SLAVE_8")->click();
    child<QCheckBox>("EeAdr_SLAVE_OPT_POW")->click();
    // Together the two boxes set bits 7 and 1, which gives 0x82; the type entry stays as it was.
    EXPECT_EQ(entry(ArrayId::RAM_EXT, 1), "82");
    EXPECT_EQ(entry(ArrayId::RAM_TYPE_EXT, 1), "02");
    child<QLineEdit>("EeAdr_TextExtenders")->setText(QStringLiteral("Garage"));
    EXPECT_EQ(caption(kExpander1 + 1), QStringLiteral("Garage"));
    // Only the six letters and the NUL that ends them are checked; the padding after them is not.
    EXPECT_EQ(entry(ArrayId::RAM_EXTENDERS_TEXT, 1).substr(0, 7), std::string("Garage\0", 7));
    EXPECT_EQ(entry(ArrayId::RAM_TYPE_EXT, 0), otherType);
    EXPECT_EQ(entry(ArrayId::RAM_EXT, 0), otherOptions);
}

TEST_F(ExpanderPageTest, EnglishHidesTheOptionsAndTheBoardButtonsAndUkrainianShowsThemAgain) {
    select(kExpander1);
    auto* options = child<QGroupBox>("sGroupBox10");
    auto* board = child<QWidget>("sPanel21");
    auto* type = child<QComboBox>("sComboBox_TypeExtender");
    EXPECT_FALSE(options->isHidden());
    EXPECT_FALSE(board->isHidden());
    EXPECT_EQ(type->accessibleName(), U("Тип розширювача"));

    window->setLanguage(Language::English);
    // isHidden reports an explicit hide even when the window itself is not shown, which isVisible
    // would not.
    EXPECT_TRUE(options->isHidden());
    EXPECT_TRUE(board->isHidden());
    EXPECT_FALSE(type->isHidden());
    EXPECT_FALSE(child<QLineEdit>("EeAdr_TextExtenders")->isHidden());
    EXPECT_EQ(type->accessibleName(), QStringLiteral("Expander type"));
    EXPECT_EQ(type->itemText(0), QStringLiteral("0 - not used"));

    // Switching back shows both groups again, so the English hiding is undone rather than kept.
    window->setLanguage(Language::Ukrainian);
    EXPECT_FALSE(options->isHidden());
    EXPECT_FALSE(board->isHidden());
}

// ---- the board buttons ----------------------------------------------------------------------

// Demo mode with the "DEMO" port open; boardOn() puts an XRF-6 board on the line instead of the
// virtual panel.
class ExpanderBoardTest : public WindowTest {
protected:
    // Demo mode with the DEMO port open; the prompts this produces are cleared so that each test
    // sees only its own.
    void SetUp() override {
        WindowTest::SetUp();
        start(true);
        openDemoPort();
        prompter.clear();
    }

    // A simulated panel with module set, wrapped in a loopback transport of the given link kind.
    // Only a raw pointer is posted to the session, and board_ keeps ownership. Tests that skip
    // this keep the demo port's own panel on the line.
    void boardOn(LinkKind kind) {
        sim::PanelOptions board;
        board.module = true;
        board_ = std::make_unique<sim::LoopbackTransport>(
            std::make_unique<sim::PanelSession>(board), kind);
        window->operations().post(
            [transport = board_.get()](LinkSession& session) { session.UseTransport(transport); });
    }

    // Selects the expander's node in the tree as a user would, so that the page is filled for that
    // record.
    void showExpander(int index) {
        ConfigTree* tree = window->tree();
        tree->scrollToItem(tree->node(kExpander1 + index));
        tree->setCurrentItem(tree->node(kExpander1 + index));
    }
    // Waits for idle so that the exchange and its prompts are over before the test checks them. An
    // ASSERT in a helper returns only from the helper.
    void press(const char* button) {
        child<QPushButton>(button)->click();
        ASSERT_TRUE(waitForIdle());
    }
    std::string options(int index) const {
        return window->document().Entry(ArrayId::RAM_EXT, index);
    }
    QWidget* page() const { return window->pages()->content(QStringLiteral("sTabSheet_Extendet")); }

    // Outlives the window (destroyed in TearDown), whose link may still point at it.
    std::unique_ptr<sim::LoopbackTransport> board_;
};

// No board is put on the line, so the panel answers. Each button still asks first and then shows
// the wrong-version text, and the options entry stays 05.
TEST_F(ExpanderBoardTest, ThePanelItselfIsRefusedAsTheWrongDevice) {
    window->document().SetEntry(ArrayId::RAM_EXT, 0, "05");
    showExpander(0);
    press("Butt_XRF_Read");
    press("Butt_XRF_Write");
    EXPECT_EQ(prompter.questions, (QStringList{U("Прочитати з XRF-6?"), U("Записати в XRF-6?")}));
    EXPECT_EQ(prompter.texts(), (QStringList{U("Не та версія! Обновіть прилад BootLoader-ом"),
                                             U("Не та версія! Обновіть прилад BootLoader-ом")}));
    EXPECT_EQ(options(0), "05");
}

TEST_F(ExpanderBoardTest, AWrittenBoardReadsBackItsAddressAndTheOptionsItCarries) {
    boardOn(LinkKind::Serial);
    // FF ticks all eight options; the address reported is the record index plus one, so index 2
    // gives 3.
    window->document().SetEntry(ArrayId::RAM_EXT, 2, "FF");
    window->document().SetEntry(ArrayId::RAM_TYPE_EXT, 2, "03");
    showExpander(2);
    press("Butt_XRF_Write");
    EXPECT_EQ(prompter.questions, QStringList{U("Записати в XRF-6?")});
    EXPECT_EQ(prompter.texts(),
              QStringList{U("Записано успішно!\r\nДля плати XRF-6 встановлено адресу - 3")});

    // Cleared on the page, then read from the board: options 5-8 have no register, so they
    // come back clear.
    for (int option = 1; option <= 8; ++option)
        page()->findChild<QCheckBox*>(OptionName(option))->setChecked(false);
    // Unticking the boxes stores straight into the record, so it reads 00 before the board is
    // read.
    ASSERT_EQ(options(2), "00");
    prompter.clear();
    press("Butt_XRF_Read");
    EXPECT_EQ(prompter.questions, QStringList{U("Прочитати з XRF-6?")});
    EXPECT_EQ(prompter.texts(), QStringList{U("Прочитано успішно, фактична адреса - 3")});
    // Only options 1-4 come back from the board, which is 0x0F; the read leaves the type entry
    // alone.
    EXPECT_EQ(options(2), "0F");
    EXPECT_EQ(TickedOptions(page()), QStringLiteral("11110000"));
    EXPECT_EQ(window->document().Entry(ArrayId::RAM_TYPE_EXT, 2), "03");
}

// Over TCP the write asks a differently worded question, while the success text still names the
// address: index 6 gives 7.
TEST_F(ExpanderBoardTest, OverTheRemoteLinkTheWriteAsksToWriteFromTheBoard) {
    boardOn(LinkKind::Tcp);
    showExpander(6);
    press("Butt_XRF_Write");
    EXPECT_EQ(prompter.questions, QStringList{U("Записати з XRF-6?")});
    EXPECT_EQ(prompter.texts(),
              QStringList{U("Записано успішно!\r\nДля плати XRF-6 встановлено адресу - 7")});
}

TEST_F(ExpanderBoardTest, DamagedOptionsAreNotWrittenToTheBoard) {
    boardOn(LinkKind::Serial);
    // G1 is not hexadecimal, so the write stops with one error before asking anything, and the
    // entry stays as it was.
    window->document().SetEntry(ArrayId::RAM_EXT, 1, "G1");
    showExpander(1);
    prompter.clear();  // the fill's own warning about the damaged record
    press("Butt_XRF_Write");
    EXPECT_TRUE(prompter.questions.isEmpty());
    ASSERT_EQ(prompter.messages.size(), 1U);
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(options(1), "G1");
}

TEST_F(ExpanderBoardTest, WithThePortClosedOnlyThePromptIsShown) {
    child<QPushButton>("sButton_OpenPort")->click();  // closes the DEMO port
    // Waits until the link controls report the port closed before the button is pressed.
    ASSERT_TRUE(waitFor([&] { return !window->linkControls()->portOpen(); }));
    prompter.clear();
    showExpander(0);
    press("Butt_XRF_Read");
    EXPECT_TRUE(prompter.questions.isEmpty());
    // With the port closed, reading neither asks a question nor reaches the line.
    EXPECT_EQ(prompter.texts(), QStringList{U("Відкрийте порт!")});
}

}  // namespace
}  // namespace quorin::app::test
