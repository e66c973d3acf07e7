// The system event codes grid and its presets on the communicator page, and where the focus goes
// when a write is refused because of a field.

#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "EditorTestSupport.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/EventCodesPanel.h"
#include "config/ConfigFile.h"
#include "config/EventCodes.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;
// The middle of the grid's three columns (number, code, event), the only one that can be edited.
constexpr int kCodeColumn = 1;

// The code column of event row r (1-87).
QString CodeShown(const QTableWidget* grid, int row) {
    // Event rows are numbered 1-87 while the table's rows start at 0.
    return grid->item(row - 1, kCodeColumn)->text();
}

// QFile::encodeName gives the file-system encoding of the name, so the saved file lands where the
// window will open it.
std::filesystem::path FilePath(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

class EventCodesPanelTest : public EditorTest {
protected:
    QTableWidget* grid() const { return child<QTableWidget>("SG_Events"); }
    QString code(int row) const { return CodeShown(grid(), row); }

    // A single setting of an overview page: the page builder's control, or a stand-in named and
    // bound the same way where the builder has not placed it.
    QLineEdit* settingEdit(const char* pageName, const char* name) const {
        // Looks only for a line edit on the named page; when the page builder made none, a new one
        // is added and bound.
        QWidget* page = window->pages()->content(QLatin1String(pageName));
        if (auto* edit = page->findChild<QLineEdit*>(QLatin1String(name)))
            return edit;
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QLatin1String(name));
        page->layout()->addWidget(edit);
        // Binding alone does not load a value; fill afterwards makes the new edit show what the
        // document holds.
        window->binding().bind(edit);
        window->binding().fill();
        return edit;
    }

    // Types into the code cell of an event row in place and presses Enter.
    void typeCode(int row, const QString& keys) {
        QTableWidgetItem* item = grid()->item(row - 1, kCodeColumn);
        grid()->setCurrentItem(item);
        // Editing in place opens the delegate's line edit, looked up by its name below.
        grid()->editItem(item);
        // A QPointer becomes null if the view deletes the editor while committing, which the check
        // below needs.
        QPointer<QLineEdit> editor =
            grid()->findChild<QLineEdit*>(QStringLiteral("SG_Events_Editor"));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits and closes the editor queued
        // An incomplete code keeps the editor open: leave it as the installer would.
        if (editor != nullptr && editor->isVisible()) {
            QTest::keyClick(editor, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
    }
};

// With the default Ukrainian interface, every event row shows its number, the document's code and
// its name, and only the code cell has the editable flag.
TEST_F(EventCodesPanelTest, TheGridShowsEveryEventWithItsCodeAndOnlyTheCodeIsEdited) {
    select(config::tree::kCommunicator);
    QTableWidget* g = grid();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->rowCount(), 87);
    ASSERT_EQ(g->columnCount(), 3);
    const char* headings[] = {"№", "Код", "Подія"};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(g->horizontalHeaderItem(c)->text(), U(headings[c]));
    EXPECT_EQ(g->columnWidth(0), 30);
    EXPECT_EQ(g->columnWidth(1), 45);
    EXPECT_GE(g->columnWidth(2), 270);
    for (const config::EventRow& row : config::EventRows()) {
        const int r = row.row - 1;
        EXPECT_EQ(g->item(r, 0)->text(), QString::number(row.row));
        EXPECT_EQ(code(row.row), QString::fromStdString(doc().EventCode(row.row)));
        EXPECT_EQ(g->item(r, 2)->text(), U(std::string(row.nameUk).c_str()));
        EXPECT_FALSE(g->item(r, 0)->flags() & Qt::ItemIsEditable);
        EXPECT_TRUE(g->item(r, 1)->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(g->item(r, 2)->flags() & Qt::ItemIsEditable);
    }
}

// Lower-case hex is stored and shown upper-case: "1a2b" becomes "1A2B".
TEST_F(EventCodesPanelTest, ACodeTypedInTheGridReachesTheDocumentOnlyWhenItIsFourHexDigits) {
    select(config::tree::kCommunicator);
    const std::string sixth = doc().EventCode(6);
    typeCode(5, QStringLiteral("1a2b"));
    EXPECT_EQ(code(5), QStringLiteral("1A2B"));
    EXPECT_EQ(doc().EventCode(5), "1A2B");

    // Not hex: the letters are refused as they are typed; too short: the cell keeps its code.
    typeCode(6, QStringLiteral("12G"));
    EXPECT_EQ(doc().EventCode(6), sixth);
    EXPECT_EQ(code(6).toStdString(), sixth);
}

TEST_F(EventCodesPanelTest, PresetsFillTheGridTheEntryCodeAndZonesOneToEight) {
    // Taken before the presets so the test can see the edit follow the document's entry code.
    QLineEdit* entryCode = settingEdit("sTabSheet_FirstKomm", "EeAdr_COD_VHOD");
    // Zone 1 carries an ADC value and zone 9 codes of its own: neither may be lost.
    const std::string zone1 = "01020300AA11303130050600000000C4";
    const std::string zone9 = "0100030000ABCDDCBA00000000000000";
    doc().SetEntry(ArrayId::RAM_ZONES, 0, zone1);
    doc().SetEntry(ArrayId::RAM_ZONES, 8, zone9);
    // Every row starts as ABCD, so a row the preset sets to 0000 (row 4 for Lun-9T, row 44 for
    // both) shows that the preset wrote it.
    for (int r = 1; r <= 87; ++r)
        doc().SetEventCode(r, "ABCD");
    select(config::tree::kCommunicator);

    struct Case {
        const char* button;
        const char* done;
        const char* entry;
        const char* zone1Codes;
        const char* zone8Codes;
        const char* row1;
        const char* row2;
        const char* row4;
        const char* row44;
    };
    const Case cases[] = {
        {"sButton_Lun9TServCod", "Охоронні коди подій Лунь-9Т встановлені (в т.ч. зони 1-8)",
         "BE00", "B1001100", "B8001800", "BA00", "BA00", "0000", "0000"},
        {"sButton_ServCod", "Охоронні коди подій Contact ID встановлені (в т.ч. зони 1-8)", "7819",
         "11303130", "11303130", "1602", "1601", "1625", "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared per case so each click must give exactly its one confirmation message.
        prompter.clear();
        child<QPushButton>(c.button)->click();
        EXPECT_EQ(prompter.texts(), QStringList{U(c.done)});
        EXPECT_EQ(code(1), QLatin1String(c.row1));
        EXPECT_EQ(code(2), QLatin1String(c.row2));
        EXPECT_EQ(code(4), QLatin1String(c.row4));
        EXPECT_EQ(code(44), QLatin1String(c.row44));
        // After either preset, the grid and the document agree on all 87 rows.
        for (int r = 1; r <= 87; ++r)
            EXPECT_EQ(code(r).toStdString(), doc().EventCode(r)) << "row " << r;
        EXPECT_EQ(doc().Text("EeAdr_COD_VHOD"), std::optional<std::string>(c.entry));
        EXPECT_EQ(entryCode->text(), QLatin1String(c.entry));
        const std::string z1 = entry(ArrayId::RAM_ZONES, 0);
        EXPECT_EQ(z1.substr(10, 8), c.zone1Codes);
        // Everything outside characters 10-17 of zone 1 must be as it was before the preset.
        EXPECT_EQ(z1.substr(0, 10) + z1.substr(18), zone1.substr(0, 10) + zone1.substr(18));
        EXPECT_EQ(entry(ArrayId::RAM_ZONES, 7).substr(10, 8), c.zone8Codes);
        EXPECT_EQ(entry(ArrayId::RAM_ZONES, 8), zone9);
    }
}

TEST_F(EventCodesPanelTest, AnOpenedFileShowsItsCodesOrTheStandardOnesWhenItsTableIsEmpty) {
    struct Case {
        const char* row1;
        const char* row2;
        const char* shown1;
        const char* shown2;
        const char* shown87;
    };
    // With rows 1 and 2 both 0000 the grid shows the Contact ID codes everywhere, even row 87,
    // where the file holds 9999; with row 2 in use, the file's codes show as stored.
    const Case cases[] = {
        {"0000", "1234", "0000", "1234", "9999"},  // row 2 in use: shown as the file has it
        {"0000", "0000", "1602", "1601", "3354"},  // empty table: the Contact ID codes
    };
    select(config::tree::kCommunicator);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row2);
        // Starting from the window's document keeps the rest of the file valid; only three codes
        // differ.
        config::ConfigDocument saved = doc();
        saved.SetEventCode(1, c.row1);
        saved.SetEventCode(2, c.row2);
        saved.SetEventCode(87, "9999");
        const QString file = dir.filePath(QStringLiteral("codes.zor"));
        ASSERT_TRUE(config::SaveConfigurationFile(saved, FilePath(file), "01.01.25", "10:00:00"));
        // The prompter answers the open dialog with this file.
        prompter.openFile = file;
        window->openConfiguration();
        select(config::tree::kCommunicator);
        EXPECT_EQ(code(1), QLatin1String(c.shown1));
        EXPECT_EQ(code(2), QLatin1String(c.shown2));
        EXPECT_EQ(code(87), QLatin1String(c.shown87));
    }
}

TEST_F(EventCodesPanelTest, TextsAndAccessibleNamesFollowTheLanguageBothWays) {
    // English first and then Ukrainian, so both directions of the switch are checked.
    for (Language lang : {Language::English, Language::Ukrainian}) {
        window->setLanguage(lang);
        const bool en = lang == Language::English;
        EXPECT_EQ(child<QGroupBox>("sGroupBox_SysEvents")->title(),
                  U(en ? "System event codes" : "Коди системних подій"));
        EXPECT_EQ(grid()->accessibleName(), U(en ? "System event codes" : "Коди системних подій"));
        EXPECT_EQ(
            child<QPushButton>("sButton_ServCod")->text(),
            U(en ? "Set standard codes\nContact ID" : "Встановити стандартні коди\nContact ID"));
        EXPECT_EQ(child<QPushButton>("sButton_Lun9TServCod")->accessibleName(),
                  U(en ? "Set standard codes Lun-9T" : "Встановити стандартні коди Лунь-9Т"));
        // The grid's headings and event names, with the name column as wide in both languages.
        EXPECT_EQ(grid()->horizontalHeaderItem(1)->text(), U(en ? "Code" : "Код"));
        EXPECT_EQ(grid()->horizontalHeaderItem(2)->text(), U(en ? "Event" : "Подія"));
        EXPECT_EQ(grid()->item(0, 2)->text(),
                  U(en ? "Periodic test report 1602" : "Періодичне тестове повідомлення 1602"));
        EXPECT_EQ(grid()->item(86, 2)->text(), U(en ? "Restore Failure to communicate event 3354"
                                                    : "Невдала передача події, відновлення 3354"));
        // The name column must fit the longest event name in each language.
        const QFontMetrics metrics(grid()->font());
        for (int r = 0; r < grid()->rowCount(); ++r)
            EXPECT_LE(metrics.horizontalAdvance(grid()->item(r, 2)->text()), grid()->columnWidth(2))
                << r + 1;
    }
}

// ---- the focus after a refused write ----

TEST_F(EventCodesPanelTest, ARefusedWritePutsTheFocusIntoTheOffendingControl) {
    QLineEdit* server = settingEdit("sTabSheet_GPRS", "AdvEdit_Sim1Serv1");
    // The server value lacks its quotes, so the write is refused before anything is sent.
    server->setText(QStringLiteral("10.0.0.1,5000"));  // without its quotes
    window->writeConfiguration();
    EXPECT_EQ(prompter.texts(), QStringList{U("Лапки повинні бути подвійні!")});
    EXPECT_EQ(window->pages()->currentPageName(), QStringLiteral("sTabSheet_GPRS"));
    EXPECT_EQ(window->focusWidget(), server);
    // The whole text is selected so typing replaces the wrong value.
    EXPECT_EQ(server->selectedText(), server->text());

    // A zone in use after an unused one: that zone's circuit type.
    server->setText(QStringLiteral("\"10.0.0.1\",5000"));
    // The two entries differ only in their first two characters, which mark entry 2 (zone 3) in
    // use and entry 0 (zone 1) not.
    doc().SetEntry(ArrayId::RAM_ZONES, 0, "00000000001130313000000000000000");
    doc().SetEntry(ArrayId::RAM_ZONES, 2, "01000000001130313000000000000000");
    prompter.clear();
    window->writeConfiguration();
    EXPECT_EQ(prompter.texts(), QStringList{U("Зони повинні задіюватися підряд!")});
    EXPECT_EQ(window->pages()->currentPageName(), QStringLiteral("sTabSheet_Zones"));
    auto* zonePage = window->pages()->content(QStringLiteral("sTabSheet_Zones"));
    EXPECT_EQ(window->focusWidget(), zonePage->findChild<QComboBox*>("sComboBox_TY_SH"));
}

class EventCodeWriteTest : public WindowTest {};

TEST_F(EventCodeWriteTest, AnEventCodeRefusedByTheWriteGetsTheFocusInItsCell) {
    // This fixture starts in demo mode with a port open, so the write runs through it and is
    // refused asynchronously; hence the waits below.
    start(true);
    openDemoPort();
    // "G" is no hex digit, so the write must refuse event 12.
    window->document().SetEventCode(12, "12G4");  // as a damaged file may bring it
    // The grid shows the document only after a refresh, since the code was set behind its back.
    window->editor()->eventCodes().refresh();
    prompter.clear();
    window->writeConfiguration();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(waitFor([&] { return !prompter.messages.empty(); }));
    EXPECT_EQ(prompter.messages.front().kind, MessageKind::Error);
    auto* grid = child<QTableWidget>("SG_Events");
    ASSERT_TRUE(waitFor([&] { return window->focusWidget() == grid; }));
    EXPECT_EQ(window->pages()->currentPageName(), QStringLiteral("sTabSheet_FirstKomm"));
    // Event 12 is table row 11, in the code column.
    EXPECT_EQ(grid->currentRow(), 11);
    EXPECT_EQ(grid->currentColumn(), kCodeColumn);
}

}  // namespace
}  // namespace quorin::app::test
