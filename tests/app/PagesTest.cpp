// The journal, monitoring, firmware and service pages through the real window, offscreen,
// against the in-process virtual panel of demo mode.

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>

#include "AppTestSupport.h"
#include "app/DemoPanel.h"
#include "app/JournalPage.h"
#include "app/JournalTableModel.h"
#include "app/MonitorPage.h"
#include "app/RemoteReadWindow.h"
#include "app/StatusBar.h"
#include "app/WindowHost.h"
#include "sim/PanelJournal.h"
#include "sim/PanelSession.h"

namespace quorin::app::test {
namespace {

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

class PagesTest : public WindowTest {
protected:
    JournalPage* journal() const { return window->findChild<JournalPage*>(); }
    MonitorPage* monitor() const { return window->findChild<MonitorPage*>(); }

    // The virtual panel's journal holds this many events of its demo history.
    void fillJournal(int events) {
        DemoPanel* demo = window->demoPanel();
        window->operations().link().call([demo, events](LinkSession&) {
            sim::PanelJournal::Fill(demo->panel().memory(), events);
        });
    }

    static JournalGrid Grid(std::initializer_list<JournalRow> rows) {
        JournalGrid grid;
        for (const JournalRow& row : rows)
            grid.AddEvent(row);
        return grid;
    }
};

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
    ASSERT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.Cell(0, 1), "1");
    EXPECT_TRUE(grid.Cell(3, 1).starts_with(sim::PanelJournal::DemoCode(4)));
    EXPECT_EQ(grid.Cell(2, 1), "1234");
    EXPECT_EQ(journal()->view()->rowCount(), 5);  // the empty bottom row is not listed
    RemoteReadWindow* reading = journal()->readingWindow();
    EXPECT_FALSE(reading->isVisible());
    EXPECT_EQ(reading->countLabel()->text(), U("Прочитано подій: 5"));
}

TEST_F(PagesTest, AJournalReadWithThePortClosedOnlyAsksToOpenIt) {
    start(true);
    child<QPushButton>("Butt_Jurnal_Read")->click();
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{U("Відкрийте порт!")});
    EXPECT_FALSE(window->operations().busy());
}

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

TEST_F(PagesTest, AJournalIsSavedOpenedAndExportedAsCsv) {
    start();
    const JournalRow first{"1", "05.03.25  14:07:31", "1234", "1130 - Тривога в зоні", "01", "003",
                           ""};
    const JournalRow second{
        "2", "05.03.25  13:00:00", "1234", "1122 - Тиха Тривога; кнопка", "02", "004", "  note  "};
    const JournalGrid grid = Grid({first, second});
    journal()->model()->setGrid(grid);

    const QString file = dir.filePath(QStringLiteral("events.zlg"));
    prompter.saveFile = file;
    child<QPushButton>("Butt_Jurnal_Save")->click();
    EXPECT_EQ(prompter.texts(), QStringList{U("Збережено")});
    EXPECT_EQ(prompter.fileRequests.back().title, U("Збереження журналу"));
    EXPECT_EQ(prompter.fileRequests.back().filter, QStringLiteral("QUORIN Jurnal.zlg (*.zlg)"));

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
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(U("Тривога в зоні")));
    EXPECT_EQ(bytes.count("\r\n"), 3);  // the headings and two events
}

TEST_F(PagesTest, TheJournalViewSearchesAnyCellAndSortsNumbersAndDatesByValue) {
    start();
    journal()->model()->setGrid(Grid({
        {"1", "01.01.25  10:00:00", "1234", "1130 - Тривога в зоні", "01", "003", ""},
        {"2", "31.12.24  09:00:00", "1234", "1401 - Знімання з охорони", "01", "001", ""},
        {"10", "15.06.24  08:00:00", "1234", "3130 - Норма після Тривоги в зоні", "01", "003", ""},
    }));
    QSortFilterProxyModel* view = journal()->view();
    ASSERT_EQ(view->rowCount(), 3);
    child<QLineEdit>("Edit_JurnalSearch")->setText(QStringLiteral("тривог"));
    EXPECT_EQ(view->rowCount(), 2);
    child<QLineEdit>("Edit_JurnalSearch")->clear();
    EXPECT_EQ(view->rowCount(), 3);

    journal()->table()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(view->index(0, 0).data().toString(), QStringLiteral("10"));
    journal()->table()->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(view->index(0, 0).data().toString(), QStringLiteral("10"));
    EXPECT_EQ(view->index(2, 0).data().toString(), QStringLiteral("1"));
    // The grid keeps the read's order whatever the view shows.
    EXPECT_EQ(journal()->grid().Cell(0, 3), "10");
}

TEST_F(PagesTest, MonitoringShowsThePanelAndAKeySoundsItsTone) {
    start(true);
    openDemoPort();
    prompter.clear();
    QSignalSpy keys(monitor(), &MonitorPage::keySent);
    QSignalSpy tones(monitor(), &MonitorPage::toneSounded);
    child<QCheckBox>("sCheckBox_Run")->setChecked(true);
    ASSERT_TRUE(waitFor([&] { return child<QLabel>("sLabel_Uin")->text().endsWith('V'); }));
    EXPECT_TRUE(prompter.shown(U("При моніторингу можуть бути затримки в роботі комунікатора!")));
    EXPECT_TRUE(child<QLabel>("Label_MonitorInfoDev")
                    ->text()
                    .startsWith(QStringLiteral("Device: QUORIN-64, BootLoader: ")))
        << child<QLabel>("Label_MonitorInfoDev")->text().toStdString();
    EXPECT_TRUE(child<QLabel>("sLabel_STS_ZN1")->text().startsWith(QStringLiteral("01 - ")));
    EXPECT_TRUE(
        child<QLabel>("sLabelFAULT_12")->text().startsWith(QStringLiteral("12 - Memory: ")));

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

TEST_F(PagesTest, MonitoringWithThePortClosedPromptsAndKeepsStartTicked) {
    start(true);
    child<QCheckBox>("sCheckBox_Run")->setChecked(true);
    ASSERT_TRUE(waitFor([&] { return prompter.shown(U("Відкрийте порт!")); }));
    EXPECT_EQ(prompter.texts().first(),
              U("При моніторингу можуть бути затримки в роботі комунікатора!"));
    EXPECT_TRUE(child<QCheckBox>("sCheckBox_Run")->isChecked());
}

TEST_F(PagesTest, TheToolsMenuShowsTheBootloaderAndStudioVersions) {
    start(true);
    QAction* bootloader = child<QAction>("Site3");
    QAction* studio = child<QAction>("BootLoaderQUORIN1");
    QAction* clock = child<QAction>("N14");
    EXPECT_TRUE(bootloader->isEnabled());
    EXPECT_TRUE(studio->isEnabled());
    EXPECT_TRUE(clock->isEnabled());

    prompter.clear();
    studio->trigger();
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("QUORIN Studio v.")));

    openDemoPort();
    prompter.clear();
    bootloader->trigger();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(window->statusPanels()->bootloaderPanel()->text().startsWith(
        QStringLiteral("Ver. BootLoader: ")))
        << window->statusPanels()->bootloaderPanel()->text().toStdString();
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_TRUE(prompter.texts().last().startsWith(U("Версія прошивки: ")));
}

TEST_F(PagesTest, FlashingAsksFirstAndNoStopsIt) {
    start(true);
    EXPECT_EQ(child<QPushButton>("PNGButton_BootWrite")->text(), U("Прошити"));
    EXPECT_TRUE(child<QLabel>("sLabel_AbBoot")->text().startsWith(U("Тільки для QUORIN-64!")));
    openDemoPort();
    prompter.clear();
    prompter.answers = {false};
    child<QPushButton>("PNGButton_BootWrite")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Ви впевнені що хочете прошити?")});
    EXPECT_TRUE(prompter.messages.empty());
}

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

TEST_F(PagesTest, TheZoneResistanceGroupStoresTheChosenZoneAndValue) {
    start(true);
    auto* zones = child<QComboBox>("sComboBox_ZNFM");
    auto* values = child<QComboBox>("sComboBox_ResistansMem");
    ASSERT_EQ(zones->count(), 65);
    EXPECT_EQ(zones->itemText(0), U("ВСІ зони"));
    EXPECT_EQ(values->itemText(0), U("Поміряне"));
    openDemoPort();
    prompter.clear();
    zones->setCurrentIndex(12);
    values->setCurrentIndex(7);
    child<QPushButton>("sButton_MemoryCh")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(prompter.questions, QStringList{U("Ви впевнені?")});
    EXPECT_TRUE(prompter.shown(U("Опір успішно встановлено!")));
}

TEST_F(PagesTest, TheEepromGroupReadsTheJournalPointerIntoTheDataField) {
    start(true);
    EXPECT_EQ(child<QLineEdit>("Edit_Adr")->text(), QStringLiteral("0100"));
    EXPECT_EQ(child<QLineEdit>("Edit_Qty")->text(), QStringLiteral("01"));
    EXPECT_EQ(child<QLineEdit>("Edit_Data")->text(), QStringLiteral("0100"));
    fillJournal(3);
    openDemoPort();
    prompter.clear();
    child<QLineEdit>("Edit_Adr")->setText(QStringLiteral("0001"));
    child<QLineEdit>("Edit_Qty")->setText(QStringLiteral("02"));
    child<QPushButton>("sButton1")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(prompter.shown(U("Прочитано успішно")));
    EXPECT_EQ(child<QLineEdit>("Edit_Data")->text(), QStringLiteral("3F30"));

    prompter.clear();
    child<QPushButton>("sButton2")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(prompter.shown(U("Записано успішно")));
}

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

    Click(child<QLabel>("sWebLabel_UA"));
    EXPECT_EQ(child<QPushButton>("Butt_Jurnal_Read")->text(), U("Прочитати"));
    EXPECT_EQ(journal()->model()->headerData(5, Qt::Horizontal).toString(), U("Зон/Кор"));
    EXPECT_EQ(child<QComboBox>("sComboBox_ZNFM")->itemText(0), U("ВСІ зони"));
    EXPECT_FALSE(child<QPlainTextEdit>("sMemo1")->isHidden());
}

}  // namespace
}  // namespace quorin::app::test
