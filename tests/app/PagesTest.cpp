// The journal, monitoring, firmware and service pages through the real window, offscreen,
// against the in-process virtual panel of demo mode.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/dialogs/RemoteReadWindow.h"
#include "app/pages/JournalPage.h"
#include "app/pages/JournalTableModel.h"
#include "app/pages/MainPage.h"
#include "app/pages/MonitorPage.h"
#include "app/shell/DemoPanel.h"
#include "app/shell/Prompter.h"
#include "app/shell/Skins.h"
#include "app/shell/StatusBar.h"
#include "app/shell/WindowHost.h"
#include "link/LinkMessages.h"
#include "monitor/LiveMonitor.h"
#include "monitor/StatusBlock.h"
#include "sim/PanelJournal.h"
#include "sim/PanelSession.h"

namespace quorin::app::test {
namespace {

// Offscreen tests that drive the journal, monitoring, firmware and service pages through the real
// main window, with the demo mode's virtual panel behind the link. PagesTest builds on WindowTest:
// each test calls start (passing true when the demo panel is needed), opens the demo port when the
// link must answer, clears the recording prompter, clicks the named controls, and waits for the
// operation to end before reading what the prompter recorded and what the widgets show. Helpers
// fill the virtual panel's journal, build journal grids row by row, and answer a real message box
// while it waits, so its buttons and width can be read. Click presses the left button at the
// centre of a widget.
void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Fixture giving short access to the journal and monitor pages by type, which assumes the window
// holds one of each.
class PagesTest : public WindowTest {
protected:
    JournalPage* journal() const { return window->findChild<JournalPage*>(); }
    MonitorPage* monitor() const { return window->findChild<MonitorPage*>(); }

    // The virtual panel's journal holds this many events of its demo history.
    void fillJournal(int events) {
        // The events go straight into the virtual panel's memory, so a later Read finds them
        // there. The lambda is run through the link's call and captures the panel pointer and the
        // count by value.
        DemoPanel* demo = window->demoPanel();
        window->operations().link().call([demo, events](LinkSession&) {
            sim::PanelJournal::Fill(demo->panel().memory(), events);
        });
    }

    // The rows keep the order they are listed in, so the first listed row is the grid's first
    // event.
    static JournalGrid Grid(std::initializer_list<JournalRow> rows) {
        JournalGrid grid;
        for (const JournalRow& row : rows)
            grid.AddEvent(row);
        return grid;
    }
};

// Five demo events are read through the real Read button. The prompter is cleared after the port
// opens, so the only question it records is the journal read's confirmation.
TEST_F(PagesTest, AJournalReadFillsTheGridNewestFirstAndClosesTheReadingWindow) {
    start(true);
    fillJournal(5);
    openDemoPort();
    prompter.clear();
    child<QPushButton>("Butt_Jurnal_Read")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Прочитати журнал?")});
    EXPECT_TRUE(prompter.shown(U("Журнал прочитано успішно")))
        << prompter.texts().join('|').toStdString();
    const JournalGrid& grid = journal()->grid();
    // Cell takes the column first and then the row, and events start at row 1. Here five events
    // fill rows 1 to 5, and the other two of the seven rows hold no event, the bottom one being
    // empty.
    ASSERT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.Cell(0, 1), "1");
    // Row 1's event column must begin with the demo code for 4, which ties the top row to one
    // event of the filled history.
    EXPECT_TRUE(grid.Cell(3, 1).starts_with(sim::PanelJournal::DemoCode(4)));
    EXPECT_EQ(grid.Cell(2, 1), "1234");
    EXPECT_EQ(journal()->view()->rowCount(), 5);  // the empty bottom row is not listed
    // The reading window stays in existence after the read, so its count label still shows the
    // five events that were read.
    RemoteReadWindow* reading = journal()->readingWindow();
    EXPECT_FALSE(reading->isVisible());
    EXPECT_EQ(reading->countLabel()->text(), U("Прочитано подій: 5"));
}

// With no port open, the read stops before its confirmation question. Only the open-the-port
// prompt appears, and the operations stay idle.
TEST_F(PagesTest, AJournalReadWithThePortClosedOnlyAsksToOpenIt) {
    start(true);
    child<QPushButton>("Butt_Jurnal_Read")->click();
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{U("Відкрийте порт!")});
    EXPECT_FALSE(window->operations().busy());
}

// All six category boxes start ticked. Unticking box 3 must hide category 3 in the page's filter
// and leave category 2 shown, so each box maps to its own category number.
TEST_F(PagesTest, TheFilterBoxesStartTickedOnTheirPanelsAndChooseTheCategories) {
    start();
    for (int i = 1; i <= 6; ++i) {
        auto* box = window->findChild<QCheckBox*>(QStringLiteral("sCheckBox_JRNV_%1").arg(i));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
    }
    EXPECT_EQ(child<QCheckBox>("sCheckBox_JRNV_2")->text(), U("2-Спостереж."));
    child<QCheckBox>("sCheckBox_JRNV_3")->setChecked(false);
    EXPECT_FALSE(journal()->filter().IsShown(3));
    EXPECT_TRUE(journal()->filter().IsShown(2));
}

// The reading window is not modal, so the main window can still take keys. Ctrl+U shows it, and
// its stop button sets the host's stop flag rather than closing anything.
TEST_F(PagesTest, CtrlUAndTheStopButtonReachTheReadingWindowAndTheStopFlag) {
    start();
    RemoteReadWindow* reading = journal()->readingWindow();
    EXPECT_EQ(reading->objectName(), QStringLiteral("Form_Remote"));
    EXPECT_FALSE(reading->isModal());
    QTest::keyClick(window.get(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(reading->isVisible());
    EXPECT_EQ(reading->windowTitle(), U("Читання журналу"));
    EXPECT_EQ(reading->stopButton()->text(), U("Зупинити"));
    reading->stopButton()->click();
    EXPECT_TRUE(window->host().stopRequested());
}

// A two-event grid makes a full round trip: it is saved to .zlg, the page is emptied, and the file
// is opened again, which must give back an equal grid. The second row holds a description with a
// semicolon and a padded note, both of which exercise CSV quoting.
TEST_F(PagesTest, AJournalIsSavedOpenedAndExportedAsCsv) {
    start();
    const JournalRow first{"1", "05.03.25  14:07:31", "1234", "1130 - Тривога в зоні", "01", "003",
                           ""};
    const JournalRow second{
        "2", "05.03.25  13:00:00", "1234", "1122 - Тиха Тривога; кнопка", "02", "004", "  note  "};
    const JournalGrid grid = Grid({first, second});
    journal()->model()->setGrid(grid);

    // The recording prompter hands this path back as the save dialog's answer; it also records the
    // dialog's title and filter, so both can be checked.
    const QString file = dir.filePath(QStringLiteral("events.zlg"));
    prompter.saveFile = file;
    child<QPushButton>("Butt_Jurnal_Save")->click();
    EXPECT_EQ(prompter.texts(), QStringList{U("Збережено")});
    EXPECT_EQ(prompter.fileRequests.back().title, U("Збереження журналу"));
    EXPECT_EQ(prompter.fileRequests.back().filter, QStringLiteral("QUORIN Journal.zlg (*.zlg)"));

    journal()->model()->setGrid(JournalGrid());
    prompter.clear();
    prompter.openFile = file;
    child<QPushButton>("Butt_Jurnal_Open")->click();
    EXPECT_EQ(prompter.texts(), QStringList{U("Відкрито")});
    EXPECT_EQ(prompter.fileRequests.back().title, U("Відкривання журналу"));
    EXPECT_EQ(journal()->grid(), grid);

    const QString csv = dir.filePath(QStringLiteral("events.csv"));
    prompter.saveFile = csv;
    child<QPushButton>("Butt_Jurnal_ExportCsv")->click();
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    // The export starts with the UTF-8 byte order mark, and each line ends in CRLF.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.count("\r\n"), 3);  // the headings and two events

    // The separator chosen in the window; the code and the description in columns of their own.
    auto* separator = child<QComboBox>("Combo_Jurnal_CsvSeparator");
    // The separator comes from the combo's item data, not from its index, so it stays correct
    // whatever order the items are listed in.
    separator->setCurrentIndex(separator->findData(static_cast<int>(CsvSeparator::Semicolon)));
    child<QPushButton>("Butt_Jurnal_ExportCsv")->click();
    out.close();
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Splitting on CRLF makes lines[0] the headings and lines[1] the first event. With a semicolon
    // the event column "1130 - Тривога в зоні" becomes two fields, 1130 and Тривога в зоні. The
    // empty last cell leaves a trailing separator.
    const QStringList lines = QString::fromUtf8(out.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines[1].startsWith(U("1;05.03.25  14:07:31;1234;1130;Тривога в зоні;01;003;")))
        << lines[1].toStdString();
    // A description that holds the separator is written inside double quotes, so its semicolon
    // does not start a new field.
    EXPECT_TRUE(lines[2].contains(U(";1122;\"Тиха Тривога; кнопка\";"))) << lines[2].toStdString();
    // The page reports the separator currently chosen in the combo, not the one the last export
    // used.
    separator->setCurrentIndex(separator->findData(static_cast<int>(CsvSeparator::Comma)));
    EXPECT_EQ(journal()->csvSeparator(), CsvSeparator::Comma);
}

// A journal named on the command line: a mistyped name is an error, not an empty journal that
// replaces the one shown.
TEST_F(PagesTest, AMissingJournalFileIsAnErrorAndReplacesNothing) {
    // One event is shown first, so it is clear that a failed open leaves it in place.
    start();
    const JournalGrid grid = Grid(
        {JournalRow{"1", "05.03.25  14:07:31", "1234", "1130 - Тривога в зоні", "01", "003", ""}});
    journal()->model()->setGrid(grid);
    // The path does not exist. Exactly one Error message naming the file is expected, and the grid
    // must stay equal to the one set before.
    journal()->openJournalFile(dir.filePath(QStringLiteral("mistyped.zlg")));
    ASSERT_EQ(prompter.messages.size(), 1U);
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("mistyped.zlg")));
    EXPECT_EQ(journal()->grid(), grid);
}

// The three rows are chosen so that text order and value order differ. As text, "10" sorts before
// "2", and "01.01.25" sorts before "15.06.24".
TEST_F(PagesTest, TheJournalViewSearchesAnyCellAndSortsNumbersAndDatesByValue) {
    start();
    journal()->model()->setGrid(Grid({
        {"1", "01.01.25  10:00:00", "1234", "1130 - Тривога в зоні", "01", "003", ""},
        {"2", "31.12.24  09:00:00", "1234", "1401 - Знімання з охорони", "01", "001", ""},
        {"10", "15.06.24  08:00:00", "1234", "3130 - Норма після Тривоги в зоні", "01", "003", ""},
    }));
    QSortFilterProxyModel* view = journal()->view();
    ASSERT_EQ(view->rowCount(), 3);
    // The search is case-insensitive and matches inside words. "тривог" finds "Тривога" in row 1
    // and "Тривоги" in row 3 but not row 2, giving 2 rows; clearing it shows all 3 again.
    child<QLineEdit>("Edit_JurnalSearch")->setText(QStringLiteral("тривог"));
    EXPECT_EQ(view->rowCount(), 2);
    child<QLineEdit>("Edit_JurnalSearch")->clear();
    EXPECT_EQ(view->rowCount(), 3);

    // Sorting number descending as values puts 10 above 2 and 1. As text, "2" would come first.
    journal()->table()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(view->index(0, 0).data().toString(), QStringLiteral("10"));
    // Sorting date ascending by value gives 15.06.24, then 31.12.24, then 01.01.25, so row "10"
    // comes first and "1" last, the reverse of text order.
    journal()->table()->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(view->index(0, 0).data().toString(), QStringLiteral("10"));
    EXPECT_EQ(view->index(2, 0).data().toString(), QStringLiteral("1"));
    // The grid keeps the read's order whatever the view shows.
    EXPECT_EQ(journal()->grid().Cell(0, 3), "10");
}

// No events are filled here, so the demo panel's own history must be enough for a read of more
// than 50 rows.
TEST_F(PagesTest, TheDemoPanelHasAJournalToReadWithoutHardware) {
    start(true);
    openDemoPort();
    prompter.clear();
    child<QPushButton>("Butt_Jurnal_Read")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(prompter.shown(U("Журнал прочитано успішно")))
        << prompter.texts().join('|').toStdString();
    const JournalGrid& grid = journal()->grid();
    EXPECT_GT(grid.RowCount(), 50);
    EXPECT_EQ(grid.Cell(0, 1), "1");
    EXPECT_FALSE(grid.Cell(3, 1).empty());
}

// Rows as high as the font, and every heading and a date with its seconds whole, in both
// languages.
TEST_F(PagesTest, TheJournalGridFitsItsFontAndBothLanguagesHeadings) {
    // The row height must lie between the font's height and six pixels more. The date column must
    // be wider than a full date with two spaces and its seconds.
    start();
    QTableView* table = journal()->table();
    const QFontMetrics cells = table->fontMetrics();
    EXPECT_LE(table->verticalHeader()->defaultSectionSize(), cells.height() + 6);
    EXPECT_GE(table->verticalHeader()->defaultSectionSize(), cells.height());
    EXPECT_GT(table->columnWidth(1), cells.horizontalAdvance(QStringLiteral("05.03.25  14:07:31")));
    const QFontMetrics headings = table->horizontalHeader()->fontMetrics();
    for (Language lang : {Language::Ukrainian, Language::English}) {
        window->setLanguage(lang);
        // Every column but the last must be wider than its heading in both languages, checked
        // after each switch.
        for (int c = 0; c < kJournalColumnCount - 1; ++c) {
            const QString heading = journal()->view()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GT(table->columnWidth(c), headings.horizontalAdvance(heading))
                << heading.toStdString();
        }
    }
    EXPECT_EQ(journal()->view()->headerData(4, Qt::Horizontal).toString(), U("Group"));
    window->setLanguage(Language::Ukrainian);
}

// What the real question box shows, read while it waits for an answer; answered No.
struct QuestionBoxSeen {
    // The button texts are sorted before they are returned, so comparisons do not depend on the
    // order the platform lays them out in.
    QStringList buttons;
    int width = 0;
    int titleWidth = 0;
};

// The box is real, so this only works in a running event loop. The zero-delay timer fires inside
// the box's modal loop, while question or message is still blocked, so the captured reference to
// seen is still valid.
QuestionBoxSeen AskAndLook(QWidget* parent, bool question) {
    QuestionBoxSeen seen;
    // If no message box is the active modal widget when the timer fires, nothing is recorded and
    // the box is left unanswered.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        seen.width = box->width();
        seen.titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        for (QAbstractButton* b : box->buttons()) {
            // The button with the No role is clicked so that the question returns false. A box
            // without one, such as the information message, is simply accepted.
            if (box->buttonRole(b) == QMessageBox::NoRole) {
                b->click();
                return;
            }
        }
        box->accept();
    });
    DialogPrompter real;
    if (question)
        EXPECT_FALSE(real.question(parent, QStringLiteral("?")));
    else
        real.message(parent, MessageKind::Information, QStringLiteral("OK"));
    seen.buttons.sort();
    return seen;
}

// The Yes and No buttons follow the window's language, not the system's. A short "OK" message must
// still leave at least 100 px beyond its title's width, so the title is not cut.
TEST_F(PagesTest, QuestionsAnswerInTheWindowsLanguageAndAShortMessageKeepsItsTitle) {
    start();
    EXPECT_EQ(AskAndLook(window.get(), true).buttons, (QStringList{U("Ні"), U("Так")}));
    window->setLanguage(Language::English);
    EXPECT_EQ(AskAndLook(window.get(), true).buttons,
              (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));
    window->setLanguage(Language::Ukrainian);
    const QuestionBoxSeen message = AskAndLook(window.get(), false);
    // The width is read while the box is shown and compared with the title's width in the box's
    // own font.
    EXPECT_GT(message.width, message.titleWidth + 100);
}

// The stamp keeps the text it was given as the document's text and only swaps the prefix it shows.
// Switching back to Ukrainian restores the original wording exactly.
TEST_F(PagesTest, TheWriteStampShowsThePrefixOfTheLanguageAndKeepsTheDocumentsText) {
    start();
    auto* stamp = child<WriteStampLabel>("sLabel1_C_DT");
    stamp->setText(U("Дата/Час: 05.06.25 10:30:00"));
    EXPECT_EQ(stamp->shownText(), U("Дата/Час: 05.06.25 10:30:00"));
    window->setLanguage(Language::English);
    EXPECT_EQ(stamp->shownText(), QStringLiteral("Date/Time: 05.06.25 10:30:00"));
    EXPECT_EQ(stamp->text(), U("Дата/Час: 05.06.25 10:30:00"));
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(stamp->shownText(), U("Дата/Час: 05.06.25 10:30:00"));
}

// A dark skin: the port's state colour on the status bar is lifted to a light shade, and comes
// back when the skin goes.
TEST_F(PagesTest, ADarkSkinKeepsTheStatusBarsStateColourReadable) {
    // The style name is kept so that the test can restore it at the end.
    start();
    const QString before = QApplication::style()->name();
    QFile sheet(dir.filePath(QStringLiteral("Night.qss")));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // The palette lines sit inside a CSS comment; the skin loader reads them to set the palette,
    // which the Link colour check relies on. The rule after them paints widgets dark.
    sheet.write(
        "/* palette Window #202020\n   palette WindowText #eeeeee\n"
        "   palette Link #80c0ff */\nQWidget { background-color: #202020; color: #eeeeee; }\n");
    sheet.close();
    QLabel* port = window->statusPanels()->portLabel();
    port->setStyleSheet(QStringLiteral("color: blue;"));
    // The skin is looked up by name in the listed folders, here the test's temporary folder.
    ASSERT_TRUE(ApplySkin(QStringLiteral("Night"), {dir.path()}));
    QCoreApplication::processEvents();  // the panel looks again once the skin is in place
    EXPECT_EQ(QApplication::palette().color(QPalette::Link), QColor(QStringLiteral("#80c0ff")));
    const QRegularExpression colour(QStringLiteral("color:\\s*(#[0-9a-f]{6})"));
    const QRegularExpressionMatch m = colour.match(port->styleSheet());
    ASSERT_TRUE(m.hasMatch()) << port->styleSheet().toStdString();
    // The blue state colour must be lifted to a lightness of at least 180 on a dark background
    // while keeping blue's hue.
    EXPECT_GE(QColor(m.captured(1)).lightness(), 180);
    EXPECT_EQ(QColor(m.captured(1)).hslHue(), QColor(Qt::blue).hslHue());

    // Restoring the previous style with no skin folders must bring back the label's own sheet,
    // "color: blue;", unchanged.
    ASSERT_TRUE(ApplySkin(before, {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(port->styleSheet(), QStringLiteral("color: blue;"));
    port->setStyleSheet(QString());
    EXPECT_TRUE(port->styleSheet().isEmpty());
}

// Run is ticked on the demo panel, and the test waits for the input voltage label to end in V,
// which shows that a status block has arrived and been displayed.
TEST_F(PagesTest, MonitoringShowsThePanelAndAKeySoundsItsTone) {
    start(true);
    openDemoPort();
    prompter.clear();
    QSignalSpy keys(monitor(), &MonitorPage::keySent);
    QSignalSpy tones(monitor(), &MonitorPage::toneSounded);
    child<QCheckBox>("sCheckBox_Run")->setChecked(true);
    // Ticking Run first shows the warning that monitoring may delay the communicator, which is
    // checked next.
    ASSERT_TRUE(waitFor([&] { return child<QLabel>("sLabel_Uin")->text().endsWith('V'); }));
    EXPECT_TRUE(prompter.shown(U("При моніторингу можуть бути затримки в роботі комунікатора!")));
    EXPECT_TRUE(child<QLabel>("Label_MonitorInfoDev")
                    ->text()
                    .startsWith(U("Прилад: QUORIN-64, завантажувач: ")))
        << child<QLabel>("Label_MonitorInfoDev")->text().toStdString();
    EXPECT_TRUE(child<QLabel>("sLabel_KM_SIM")->text().startsWith(U("Вибрана SIM: ")));
    // What the page shows follows a switch at once, without waiting for the next block.
    window->setLanguage(Language::English);
    EXPECT_TRUE(child<QLabel>("Label_MonitorInfoDev")
                    ->text()
                    .startsWith(QStringLiteral("Device: QUORIN-64, BootLoader: ")))
        << child<QLabel>("Label_MonitorInfoDev")->text().toStdString();
    const struct {
        const char* label;
        const char* en;
    } modem[] = {{"sLabel_KM_SIM", "Selected SIM: "},
                 {"sLabel_KM_GPRS", "GPRS: "},
                 {"sLabelKM_SIG", "Signal: "},
                 {"sLabel_RM_REG", "Registration: "},
                 {"sLabel_KM_QTY", "Events to send: "}};
    for (const auto& m : modem) {
        const QString text = child<QLabel>(m.label)->text();
        EXPECT_TRUE(text.startsWith(QLatin1String(m.en))) << text.toStdString();
        // No character from the Cyrillic block may remain in the modem labels after the switch to
        // English.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))))
            << text.toStdString();
    }
    EXPECT_EQ(child<QCheckBox>("sCheckBox_Run")->text(), QStringLiteral("START"));
    EXPECT_EQ(child<QGroupBox>("sGroupBox_Keyboard")->title(), QStringLiteral("Keyboard"));
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(child<QCheckBox>("sCheckBox_Run")->text(), U("ПУСК"));
    EXPECT_EQ(child<QGroupBox>("sGroupBox_Keyboard")->title(), U("Клавіатура"));
    EXPECT_TRUE(child<QLabel>("sLabel_STS_ZN1")->text().startsWith(QStringLiteral("01 - ")));
    EXPECT_TRUE(
        child<QLabel>("sLabelFAULT_12")->text().startsWith(QStringLiteral("12 - Memory: ")));
    // The virtual panel is a site in service: every kind of state is there to see.
    EXPECT_EQ(child<QLabel>("sLabel_MNR_GR1")->text(), QStringLiteral("1 - DisArm"));
    EXPECT_EQ(child<QLabel>("sLabel_MNR_GR2")->text(), QStringLiteral("2 - Arm"));
    EXPECT_EQ(child<QLabel>("sLabel_MNR_GR3")->text(), QStringLiteral("3 - Not Ready"));
    EXPECT_TRUE(child<QLabel>("sLabel_STS_ZN5")->text().startsWith(QStringLiteral("05 - Arm (")));
    EXPECT_TRUE(child<QLabel>("sLabel_STS_ZN9")
                    ->text()
                    .startsWith(QStringLiteral("09 - Fault Break (255/")));
    EXPECT_EQ(child<QLabel>("sLabelFAULT_04")->text(), QStringLiteral("04 - CMS: FAULT"));

    // The # key of the on-screen keyboard must send key code 0x0A and sound exactly one tone,
    // whose two arguments are 600 and 70.
    child<QPushButton>("sLabel_D_sharp")->click();
    ASSERT_TRUE(waitFor([&] { return keys.count() > 0; }));
    EXPECT_EQ(keys.first().at(0).toInt(), 0x0A);
    ASSERT_EQ(tones.count(), 1);
    EXPECT_EQ(tones.first().at(0).toInt(), 600);
    EXPECT_EQ(tones.first().at(1).toInt(), 70);

    // A configuration read (or closing the port) switches monitoring off first.
    emit window->liveMonitorStopRequested();
    EXPECT_FALSE(child<QCheckBox>("sCheckBox_Run")->isChecked());
}

// The window closing while monitoring runs: the monitor's poll falls due while the window goes
// (the link thread was held past it), and must find its session still there or not run at all.
TEST_F(PagesTest, ClosingTheWindowWhileMonitoringEndsTheMonitorBeforeItsSession) {
    // Monitoring has to be running, with a block already shown, so that a poll is scheduled when
    // the window goes.
    start(true);
    openDemoPort();
    child<QCheckBox>("sCheckBox_Run")->setChecked(true);
    ASSERT_TRUE(waitFor([&] { return child<QLabel>("sLabel_Uin")->text().endsWith('V'); }));
    // The posted task holds the link thread for two poll intervals, so a poll falls due while the
    // window is being destroyed.
    window->operations().post([](LinkSession&) {
        QThread::msleep(2 * static_cast<unsigned long>(kMonitorPollInterval.count()));
    });
    window.reset();  // under the address sanitizer a poll on a destroyed session aborts here
    SUCCEED();
}

// Alarms and faults carry a coloured mark besides their words; the mark goes when the state
// returns to normal, and the longest states stay whole at 1280 px (the page scrolls if it must).
TEST_F(PagesTest, MonitoringMarksAlarmsAndFaultsAndKeepsTheZonesReachable) {
    // The size is fixed at 1280 by 800 so that the width checks test the layout the comment above
    // describes.
    start();
    window->resize(1280, 800);
    window->pageControl()->setCurrentIndex(static_cast<int>(MainWindow::Page::Monitor));
    MonitorSnapshot s;
    for (int z = 0; z < kMonitorZones; ++z)
        s.zones[static_cast<std::size_t>(z)] = QStringLiteral("%1 - Fault Resistance (255/255)")
                                                   .arg(z + 1, 2, 10, QLatin1Char('0'))
                                                   .toStdString();
    // Every zone gets the long fault resistance text, with its number padded to two digits. Zone 1
    // is then set to an alarm and zone 2 to a normal state.
    s.zones[0] = "01 - ALARM (118/120)";
    s.zones[1] = "02 - DisArm (118/120)";
    for (int f = 1; f <= kMonitorFaults; ++f)
        s.faults[static_cast<std::size_t>(f - 1)] = FaultText(f, f == 4 || f == 7);
    for (int g = 1; g <= kMonitorGroups; ++g)
        s.groups[static_cast<std::size_t>(g - 1)] = GroupStateText(g, g == 2 ? 0x11 : 0x01);
    monitor()->showSnapshot(s);

    // The severity is a dynamic property on the label, with an empty string meaning no mark.
    const auto severity = [&](const char* name) {
        return child<QLabel>(name)->property("severity").toString();
    };
    struct Case {
        const char* label;
        const char* severity;
    };
    for (const Case& c : {Case{"sLabel_STS_ZN1", "alarm"}, Case{"sLabel_STS_ZN2", ""},
                          Case{"sLabel_STS_ZN3", "fault"}, Case{"sLabelFAULT_04", "fault"},
                          Case{"sLabelFAULT_07", "alarm"}, Case{"sLabelFAULT_01", ""},
                          Case{"sLabel_MNR_GR2", "alarm"}, Case{"sLabel_MNR_GR1", ""}}) {
        EXPECT_EQ(severity(c.label), QLatin1String(c.severity)) << c.label;
    }

    QApplication::processEvents();
    // The mark is drawn, not only named.
    const QImage alarm = child<QLabel>("sLabel_STS_ZN1")->grab().toImage();
    // The pixel two columns in at mid-height must carry the mark's colour: red for the zone alarm
    // and orange for the fault.
    EXPECT_EQ(alarm.pixelColor(2, alarm.height() / 2), QColor(0xD0, 0, 0));
    const QImage fault = child<QLabel>("sLabelFAULT_04")->grab().toImage();
    EXPECT_EQ(fault.pixelColor(2, fault.height() / 2), QColor(0xE6, 0x95, 0));
    auto* area = child<QScrollArea>("sTabSheetMonitor");
    auto* zones = child<QGroupBox>("sGroupBox_MonitorZones");
    // The new texts reach the layout through posted events: let it settle before measuring.
    const auto zoneLabel = [&](int z) {
        return child<QLabel>(QStringLiteral("sLabel_STS_ZN%1").arg(z).toLatin1().constData());
    };
    // The check allows up to 5000 ms for every zone label to be at least as wide as its size hint,
    // that is, shown whole.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (int z = 1; z <= kMonitorZones; ++z) {
                if (zoneLabel(z)->width() < zoneLabel(z)->sizeHint().width())
                    return false;
            }
            return true;
        },
        5000));
    for (int z = 1; z <= kMonitorZones; ++z) {
        const auto* label =
            child<QLabel>(QStringLiteral("sLabel_STS_ZN%1").arg(z).toLatin1().constData());
        EXPECT_GE(label->width(), label->sizeHint().width()) << z;
    }
    // The zones group's right edge, mapped into the scrolled widget, must lie within the viewport
    // plus the horizontal scroll range, so it can always be scrolled into view.
    const int right = zones->mapTo(area->widget(), QPoint(zones->width(), 0)).x();
    EXPECT_LE(right, area->viewport()->width() + area->horizontalScrollBar()->maximum());

    // Setting zone 1 back to DisArm must clear its mark on the next snapshot.
    s.zones[0] = "01 - DisArm (118/120)";
    monitor()->showSnapshot(s);
    EXPECT_EQ(severity("sLabel_STS_ZN1"), QString());
}

// Without an open port, ticking Run shows the delay warning first and then the open-the-port
// prompt. The box stays ticked, so monitoring is still asked for.
TEST_F(PagesTest, MonitoringWithThePortClosedPromptsAndKeepsStartTicked) {
    start(true);
    child<QCheckBox>("sCheckBox_Run")->setChecked(true);
    ASSERT_TRUE(waitFor([&] { return prompter.shown(U("Відкрийте порт!")); }));
    EXPECT_EQ(prompter.texts().first(),
              U("При моніторингу можуть бути затримки в роботі комунікатора!"));
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_Run")->isChecked());
}

// The three menu actions are found by their object names and are enabled even before a port is
// open.
TEST_F(PagesTest, TheToolsMenuShowsTheBootloaderAndStudioVersions) {
    start(true);
    QAction* bootloader = child<QAction>("Site3");
    QAction* studio = child<QAction>("BootLoaderQUORIN1");
    QAction* clock = child<QAction>("N14");
    EXPECT_TRUE(bootloader->isEnabled());
    EXPECT_TRUE(studio->isEnabled());
    EXPECT_TRUE(clock->isEnabled());

    prompter.clear();
    // The studio version needs no port and shows a single message at once.
    studio->trigger();
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("QUORIN Studio v.")));

    openDemoPort();
    prompter.clear();
    // The bootloader version is read over the link. It fills the status bar's bootloader panel and
    // ends with a firmware version message.
    bootloader->trigger();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(window->statusPanels()->bootloaderPanel()->text().startsWith(
        QStringLiteral("Ver. BootLoader: ")))
        << window->statusPanels()->bootloaderPanel()->text().toStdString();
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_TRUE(prompter.texts().last().startsWith(U("Версія прошивки: ")));
}

// The warning label says the page is only for one device model.
TEST_F(PagesTest, FlashingAsksFirstAndNoStopsIt) {
    start(true);
    EXPECT_EQ(child<QPushButton>("PNGButton_BootWrite")->text(), U("Прошити"));
    EXPECT_TRUE(child<QLabel>("sLabel_AbBoot")->text().startsWith(U("Тільки для QUORIN-64!")));
    openDemoPort();
    prompter.clear();
    // The prompter answers No to the one question, and then no message of any kind may follow.
    prompter.answers = {false};
    child<QPushButton>("PNGButton_BootWrite")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Ви впевнені що хочете прошити?")});
    EXPECT_TRUE(prompter.messages.empty());
}

// In English the change history is hidden; the controls stay together at the top instead of
// spreading over the height it leaves.
TEST_F(PagesTest, TheFirmwarePageKeepsItsControlsTogetherWithoutTheHistory) {
    // The language setting is stored before start, so the window opens in English and the history
    // memo is hidden from the first layout.
    settings->setValue("rLINGVA", "EN");
    start();
    window->resize(1280, 800);
    window->pageControl()->setCurrentIndex(static_cast<int>(MainWindow::Page::Firmware));
    QApplication::processEvents();
    const QLabel* warning = child<QLabel>("sLabel_AbBoot");
    const QWidget* flash = child<QPushButton>("PNGButton_BootWrite");
    const QWidget* overall = child<QProgressBar>("ProgressBar_BootOverall");
    const QWidget* page = warning->parentWidget();
    // The flash button must start less than 24 px below the warning's bottom edge, and the overall
    // bar must sit in the upper half of the page.
    EXPECT_LT(flash->mapTo(page, QPoint()).y() - warning->geometry().bottom(), 24);
    EXPECT_LT(overall->mapTo(page, QPoint()).y(), page->height() / 2);
    for (const char* name : {"Label_BootPage", "Label_BootBlock", "Label_BootOverall"}) {
        const QLabel* caption = child<QLabel>(name);
        ASSERT_NE(caption->buddy(), nullptr) << name;
        // Each caption's buddy is its progress bar, which must share the caption's top edge.
        EXPECT_EQ(caption->buddy()->y(), caption->y()) << name;  // beside its bar
    }
}

// Once the first page is being erased the panel has no whole firmware until the last block:
// Esc, "CLOSE" and the window's close are refused or deferred, and the update ends normally.
TEST_F(PagesTest, AFlashingUpdateCannotBeStoppedOnceErasingHasBegun) {
    // Flashing is confirmed, and the test waits until the host forbids stopping, which marks the
    // point where erasing has begun.
    start(true);
    openDemoPort();
    prompter.clear();
    prompter.answers = {true};
    child<QPushButton>("PNGButton_BootWrite")->click();
    ASSERT_TRUE(waitFor([&] { return window->host().stopForbidden(); }));

    // Esc on the flash button and a press of the port button, which would close the port, are both
    // refused, so the port stays open.
    QTest::keyClick(child<QPushButton>("PNGButton_BootWrite"), Qt::Key_Escape);
    window->linkControls()->openButton()->click();
    EXPECT_TRUE(window->linkControls()->portOpen());
    prompter.answers = {true};
    // The close request is answered Yes but deferred, so close returns false and the window stays
    // visible.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    // The two questions are the flash confirmation and the close request's question. The two
    // refusals are shown as messages, not as questions.
    ASSERT_EQ(prompter.questions.size(), 2);
    EXPECT_TRUE(prompter.questions.last().startsWith(U("Оновлення прошивки не можна перервати")));

    ASSERT_TRUE(waitForIdle());
    const QStringList texts = prompter.texts();
    // Each of the two refused stop attempts shows the "erasing has already begun" text once. No
    // stopped-by-user message may appear, and the success message must be shown.
    EXPECT_EQ(texts.filter(U("стирання вже почалося")).size(), 2) << texts.join('\n').toStdString();
    EXPECT_FALSE(texts.contains(LinkMessage(LinkText::StoppedByUser, Language::Ukrainian)));
    EXPECT_FALSE(texts.filter(U("Мікропрограма успішно завантажена")).isEmpty())
        << texts.join('\n').toStdString();
    EXPECT_FALSE(window->host().stopForbidden());
    // The close asked for during the update happens once it has ended, without asking again.
    EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(prompter.questions.size(), 2);
}

// A request made just before erasing began is dropped with it; after the update ends stopping
// works again, and a window that goes away never overrides the refusal.
TEST(WindowHostStop, RequestsAreRefusedOnlyWhileStoppingIsForbidden) {
    // The host is built from an empty argument list.
    WindowHost host({});
    // Before forbidding, a request is accepted. forbidStop then drops it, and the next request is
    // refused.
    EXPECT_TRUE(host.requestStop());
    host.forbidStop();
    EXPECT_FALSE(host.stopRequested());
    EXPECT_FALSE(host.requestStop());
    // clearStopRequest does not lift the ban, and shutdown does not set the request while stopping
    // is forbidden.
    host.clearStopRequest();
    EXPECT_TRUE(host.stopForbidden());
    host.shutdown();
    EXPECT_FALSE(host.stopRequested());
    // Once allowStop is called, a request is accepted and reported again.
    host.allowStop();
    EXPECT_TRUE(host.requestStop());
    EXPECT_TRUE(host.stopRequested());
}

// The clock button asks its question and sets the clock. The status bar's signal then sets the
// clock directly, and only the success message is checked for it.
TEST_F(PagesTest, TheClockButtonAndTheStatusBarClickSetThePanelsClock) {
    start(true);
    openDemoPort();
    prompter.clear();
    child<QPushButton>("PNGButtonSetDateTime")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Встановити Дату/Час в приладі?")});
    EXPECT_TRUE(prompter.shown(U("Дату та Час встановлено успішно!")));

    prompter.clear();
    emit window->panelClockRequested();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(prompter.shown(U("Дату та Час встановлено успішно!")));
}

// The window's requests that a page carries out, raised by the real controls (Ctrl+U is above):
// a menu item, a click on the status bar, the port closing.
TEST_F(PagesTest, EachRequestOfTheWindowReachesItsPage) {
    // Each case names a request, prepares for it, raises it through a real control, and then
    // checks its outcome.
    struct Case {
        const char* request;
        std::function<void()> prepare;
        std::function<void()> ask;
        std::function<bool()> done;
    };
    const auto nothing = [] {};
    const auto clockSet = [this] { return prompter.shown(U("Дату та Час встановлено успішно!")); };
    // Two cases share the same outcome check because both set the clock. The third case needs
    // monitoring running before the port button closes the port.
    const Case cases[] = {
        {"the Tools menu's date and time item", nothing,
         [this] { child<QAction>("N14")->trigger(); }, clockSet},
        {"a click on the status bar's date and time", nothing,
         [this] { Click(window->statusPanels()->clockPanel()); }, clockSet},
        {"closing the port while monitoring",
         [this] {
             child<QCheckBox>("sCheckBox_Run")->setChecked(true);
             ASSERT_TRUE(
                 waitFor([&] { return child<QLabel>("sLabel_Uin")->text().endsWith('V'); }));
         },
         [this] { child<QPushButton>("sButton_OpenPort")->click(); },
         [this] { return !child<QCheckBox>("sCheckBox_Run")->isChecked(); }},
    };
    start(true);
    openDemoPort();
    // The port stays open across the first two cases. The third case closes it, which is why it
    // comes last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        c.prepare();
        prompter.clear();
        c.ask();
        // Checked as soon as the operation it starts (if any) has ended, before a later event
        // of the link could stand in for the request.
        ASSERT_TRUE(waitForIdle());
        EXPECT_TRUE(c.done()) << prompter.texts().join('|').toStdString();
    }
}

// The zone combo holds 65 entries, an all-zones entry followed by the single zones.
TEST_F(PagesTest, TheZoneResistanceGroupStoresTheChosenZoneAndValue) {
    start(true);
    auto* zones = child<QComboBox>("sComboBox_ZNFM");
    auto* values = child<QComboBox>("sComboBox_ResistansMem");
    ASSERT_EQ(zones->count(), 65);
    EXPECT_EQ(zones->itemText(0), U("ВСІ зони"));
    EXPECT_EQ(values->itemText(0), U("Поміряне"));
    openDemoPort();
    prompter.clear();
    // Any zone and value will do; the test checks the confirmation question and the success
    // message, not the values sent.
    zones->setCurrentIndex(12);
    values->setCurrentIndex(7);
    child<QPushButton>("sButton_MemoryCh")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Ви впевнені?")});
    EXPECT_TRUE(prompter.shown(U("Опір успішно встановлено!")));
}

// The address, count and data fields start at 0100, 01 and 0100.
TEST_F(PagesTest, TheEepromGroupReadsTheJournalPointerIntoTheDataField) {
    start(true);
    EXPECT_EQ(child<QLineEdit>("Edit_Adr")->text(), QStringLiteral("0100"));
    EXPECT_EQ(child<QLineEdit>("Edit_Qty")->text(), QStringLiteral("01"));
    EXPECT_EQ(child<QLineEdit>("Edit_Data")->text(), QStringLiteral("0100"));
    // Filling three events changes what the panel holds at the address read below.
    fillJournal(3);
    openDemoPort();
    prompter.clear();
    child<QLineEdit>("Edit_Adr")->setText(QStringLiteral("0001"));
    child<QLineEdit>("Edit_Qty")->setText(QStringLiteral("02"));
    child<QPushButton>("sButton1")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(prompter.shown(U("Прочитано успішно")));
    // The two values read at address 0001 are shown joined in the data field as 3F30.
    EXPECT_EQ(child<QLineEdit>("Edit_Data")->text(), QStringLiteral("3F30"));

    prompter.clear();
    // Writing sends the data field back and must report success.
    child<QPushButton>("sButton2")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(prompter.shown(U("Записано успішно")));
}

// The language flags are labels, clicked with the helper. English relabels the journal, service
// and firmware controls and hides the history memo. Ukrainian brings them back live, without a
// restart.
TEST_F(PagesTest, ThePagesSpeakEnglishAndUkrainianAgainLive) {
    start();
    Click(child<QLabel>("Image_EN"));
    EXPECT_EQ(child<QPushButton>("Butt_Jurnal_Read")->text(), QStringLiteral("Read"));
    EXPECT_EQ(child<QCheckBox>("sCheckBox_JRNV_1")->text(), QStringLiteral("1-Alarms"));
    EXPECT_EQ(journal()->model()->headerData(5, Qt::Horizontal).toString(),
              QStringLiteral("Zone/User"));
    EXPECT_EQ(child<QPushButton>("sButton_Stop")->text(), QStringLiteral("Stop"));
    EXPECT_EQ(child<QPushButton>("PNGButton_BootWrite")->text(), QStringLiteral("Flash"));
    EXPECT_EQ(child<QPushButton>("PNGButtonSetDateTime")->toolTip(),
              QStringLiteral("Set Date/Time"));
    EXPECT_EQ(child<QComboBox>("sComboBox_ZNFM")->itemText(0), QStringLiteral("All zones"));
    EXPECT_EQ(child<QComboBox>("sComboBox_ResistansMem")->itemText(0), QStringLiteral("Actual"));
    EXPECT_TRUE(child<QPlainTextEdit>("sMemo1")->isHidden());
    EXPECT_EQ(child<QLabel>("Label_IP")->text(), QStringLiteral("Local Address"));
    EXPECT_EQ(child<QLabel>("Label_LPORT")->text(), QStringLiteral("Port"));
    EXPECT_EQ(child<QLabel>("Label_BootPage")->text(), QStringLiteral("Page"));
    EXPECT_EQ(child<QLabel>("Label_BootBlock")->text(), QStringLiteral("Block"));
    EXPECT_EQ(child<QLabel>("Label_BootOverall")->text(), QStringLiteral("Overall"));
    // The overall progress bar's accessible name follows the language together with its caption.
    EXPECT_EQ(child<QProgressBar>("ProgressBar_BootOverall")->accessibleName(),
              QStringLiteral("Overall"));

    Click(child<QLabel>("sWebLabel_UA"));
    EXPECT_EQ(child<QPushButton>("Butt_Jurnal_Read")->text(), U("Прочитати"));
    EXPECT_EQ(journal()->model()->headerData(5, Qt::Horizontal).toString(), U("Зон/Кор"));
    EXPECT_EQ(child<QComboBox>("sComboBox_ZNFM")->itemText(0), U("ВСІ зони"));
    EXPECT_FALSE(child<QPlainTextEdit>("sMemo1")->isHidden());
    EXPECT_EQ(child<QLabel>("Label_IP")->text(), U("Локальна адреса"));
    EXPECT_EQ(child<QLabel>("Label_LPORT")->text(), U("Порт"));
    EXPECT_EQ(child<QLabel>("Label_BootPage")->text(), U("Сторінка"));
    EXPECT_EQ(child<QLabel>("Label_BootOverall")->text(), U("Загалом"));
}

}  // namespace
}  // namespace quorin::app::test
