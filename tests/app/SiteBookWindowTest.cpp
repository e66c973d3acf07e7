// The site book through the window in demo mode: a read, a write of one changed zone and two
// journal reads land in the book once each; the site book window lists the panel, compares the
// two snapshots (the changed zone alone) and shows the journal; a read and a journal read whose
// activity row the book refuses keep nothing at all; a damaged book never stops an operation and
// is reported once; a firmware update, the service commands and the monitor's keys each leave one
// activity row with their outcome, filed under the panel last read, and none when recording is off.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/dialogs/SiteBookWindow.h"
#include "app/dialogs/SiteBookWords.h"
#include "app/pages/MonitorPage.h"
#include "app/shell/DemoPanel.h"
#include "app/shell/SiteBookRecorder.h"
#include "app/shell/WindowHost.h"
#include "config/SecretSettings.h"
#include "journal/JournalFile.h"
#include "sim/PanelJournal.h"
#include "sim/PanelSession.h"
#include "sim/Transcript.h"

namespace quorin::app::test {

namespace {

class SiteBookWindowTest : public WindowTest {
protected:
    void startWithBook(const QString& file) {
        settings->setValue(QStringLiteral("SiteBookLocation"), file);
        start(true);
        openDemoPort();
        DemoPanel* demo = window->demoPanel();
        window->operations().link().call(
            [demo](LinkSession&) { sim::PanelJournal::Fill(demo->panel().memory(), 6); });
    }
    SiteBookWindow* bookWindow() { return window->findChild<SiteBookWindow*>(); }
    // The installer presses "Stop" while the panel answers the next frame it receives.
    void stopAtNextFrame() {
        DemoPanel* demo = window->demoPanel();
        WindowHost* host = &window->host();
        window->operations().link().call([demo, host](LinkSession&) {
            auto armed = std::make_shared<bool>(true);
            demo->panel().setTranscriptHook(
                [host, armed](sim::FrameDirection direction, std::string_view) {
                    if (direction == sim::FrameDirection::Received && *armed) {
                        *armed = false;
                        host->requestStop();
                    }
                });
        });
    }
    void forgetStop() {
        DemoPanel* demo = window->demoPanel();
        window->operations().link().call(
            [demo](LinkSession&) { demo->panel().setTranscriptHook({}); });
    }
    void startMonitoring() {
        child<QCheckBox>("sCheckBox_Run")->setChecked(true);
        ASSERT_TRUE(waitFor([&] { return child<QLabel>("sLabel_Uin")->text().endsWith('V'); }));
    }
    void readJournal() {
        child<QPushButton>("Butt_Jurnal_Read")->click();
        ASSERT_TRUE(waitForIdle());
    }
};

TEST_F(SiteBookWindowTest, ReadWriteAndJournalLandInTheBookAndCompareShowsTheChangedZone) {
    startWithBook(dir.filePath(QStringLiteral("book.sqlite")));
    window->readConfiguration();
    ASSERT_TRUE(waitForIdle());
    // One zone's name changed, then written.
    config::ConfigDocument doc = window->document();
    doc.SetEntry(config::ArrayId::RAM_ZONES_TEXT, 4, "Kitchen");
    // The virtual panel keeps no installer password of its own: the write needs one to send
    // (the book keeps none, so the comparison does not show it).
    doc.SetText("EeAdr_PassInstalator", "70962");
    window->document() = doc;
    window->writeConfiguration();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(prompter.shown(U("Записано успішно"))) << prompter.texts().join('|').toStdString();
    readJournal();
    readJournal();
    ASSERT_FALSE(prompter.texts().join(QLatin1Char('\n')).contains(U("Книгу")))
        << prompter.texts().join(QLatin1Char('\n')).toStdString();

    SiteBookRecorder* recorder = SiteBookRecorder::Of(*window);
    ASSERT_NE(recorder, nullptr);
    book::SiteBook* b = recorder->book();
    ASSERT_NE(b, nullptr) << recorder->reason().toStdString();
    const auto panels = b->Panels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].snapshots, 2);
    EXPECT_EQ(panels[0].events, 6);
    EXPECT_EQ(b->Journal(panels[0].id).size(), 6u);
    EXPECT_EQ(b->Activity(panels[0].id).size(), 4u);

    SiteBookWindow* w = bookWindow();
    ASSERT_NE(w, nullptr);
    w->refresh();
    EXPECT_EQ(w->panels()->rowCount(), 1);
    ASSERT_EQ(w->history()->rowCount(), 2);
    EXPECT_EQ(w->journal()->rowCount(), 6);
    w->history()->selectAll();
    w->compareSelected();
    ASSERT_EQ(w->differences()->topLevelItemCount(), 1);
    EXPECT_TRUE(w->differences()->topLevelItem(0)->text(0).contains(QStringLiteral("5")))
        << w->differences()->topLevelItem(0)->text(0).toStdString();
    // Spoken as the editor speaks: the page and the label, never the program's own names.
    ASSERT_EQ(w->differences()->topLevelItem(0)->childCount(), 1);
    EXPECT_FALSE(w->differences()->topLevelItem(0)->text(0).startsWith(QStringLiteral("zone")));
    const QString row = w->differences()->topLevelItem(0)->child(0)->text(0);
    EXPECT_FALSE(row.isEmpty());
    EXPECT_NE(row, QStringLiteral("name"));
    for (QWidget* control : w->findChildren<QWidget*>()) {
        // Parts that Qt builds into a table or a tab bar are named by Qt.
        QWidget* owner = control->parentWidget();
        if (qobject_cast<QAbstractItemView*>(owner) || qobject_cast<QTabBar*>(owner) ||
            qobject_cast<QAbstractItemView*>(owner ? owner->parentWidget() : nullptr))
            continue;
        if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QAbstractItemView*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
        }
    }
}

// The book keeps every secret blank: a snapshot opened from it and written back, whole or as
// changes, leaves the panel's passwords and codes as they were and says how many it kept.
TEST_F(SiteBookWindowTest, ABookSnapshotWrittenBackLeavesThePanelsSecrets) {
    startWithBook(dir.filePath(QStringLiteral("book.sqlite")));
    DemoPanel* demo = window->demoPanel();
    const auto secretBytes = [&] {
        return window->operations().link().call([demo](LinkSession&) {
            std::string bytes;
            for (const config::SecretRange& r : config::SecretRanges())
                bytes += demo->panel().memory().read(r.address, r.count);
            return bytes;
        });
    };
    window->readConfiguration();
    ASSERT_TRUE(waitForIdle());
    const std::string noSecrets = secretBytes();
    config::ConfigDocument doc = window->document();
    for (const auto& [setting, value] :
         {std::pair{"EeAdr_PassInstalator", "7351928"}, std::pair{"EEADR_PASS_INST_1", "4711"},
          std::pair{"EeAdr_PASS_DTMF", "8642"}, std::pair{"AdvEdit_SIM_PIN", "2468"}})
        ASSERT_TRUE(doc.SetText(setting, value)) << setting;
    doc.SetEntry(config::ArrayId::RAM_USERS, 0, "02000100000004123400000000000000");
    window->document() = doc;
    window->writeConfiguration();
    ASSERT_TRUE(waitForIdle());
    window->readConfiguration();
    ASSERT_TRUE(waitForIdle());
    const std::string panelSecrets = secretBytes();
    ASSERT_NE(panelSecrets, noSecrets);
    // As many as the panel holds of what the book blanks (the login password is the window's).
    config::ConfigDocument blanked = window->document();
    config::BlankSecrets(blanked);
    blanked.SetText("EditPassComm", *window->document().Text("EditPassComm"));
    const int held = config::KeepPanelSecrets(blanked, window->document());
    ASSERT_GE(held, 5);
    book::SiteBook* b = SiteBookRecorder::Of(*window)->book();
    ASSERT_NE(b, nullptr);
    const qint64 readSnapshot = b->History(b->Panels()[0].id).front().id;

    struct Case {
        const char* what;
        bool onlyChanges;
        const char* zoneName;
    };
    for (const Case& c : {Case{"whole", false, "Hall"}, Case{"changes only", true, "Porch"}}) {
        SCOPED_TRACE(c.what);
        SiteBookWindow* w = bookWindow();
        w->refresh();
        for (int row = 0; row < w->history()->rowCount(); ++row) {
            if (w->history()->item(row, 0)->data(Qt::UserRole).toLongLong() == readSnapshot)
                w->history()->selectRow(row);
        }
        w->findChild<QPushButton*>(QStringLiteral("SiteBook_Open"))->click();
        ASSERT_EQ(window->document().Text("EEADR_PASS_INST_1"), "");
        config::ConfigDocument edited = window->document();
        edited.SetEntry(config::ArrayId::RAM_ZONES_TEXT, 4, c.zoneName);
        window->document() = edited;
        prompter.clear();
        prompter.beforeAnswer = [&](SelectionDialog& d) {
            if (c.onlyChanges)
                d.onlyChangesBox()->click();
        };
        window->writeConfiguration();
        ASSERT_TRUE(waitForIdle());
        prompter.beforeAnswer = {};
        ASSERT_TRUE(prompter.shown(U("Записано успішно")))
            << prompter.texts().join('|').toStdString();
        EXPECT_TRUE(prompter.shown(U("Книга об`єктів не зберігає паролів і кодів: %1 з них "
                                     "залишено такими, як їх тримає прилад.")
                                       .arg(held)))
            << prompter.texts().join('|').toStdString();
        EXPECT_EQ(secretBytes(), panelSecrets);
        const std::string zone = window->operations().link().call(
            [demo](LinkSession&) { return demo->panel().memory().read(0x1000, 0x400); });
        EXPECT_NE(zone.find(c.zoneName), std::string::npos);
    }
}

// The book's own words, shown in the window's language: nothing of the other one is left.
TEST(SiteBookWords, TheBooksWordsSpeakTheChosenLanguage) {
    struct Case {
        QString (*words)(const QString&, Language);
        const char* stored;
        const char* uk;
        const char* en;
    };
    const Case cases[] = {
        {OperationWords, "read", "читання", "read"},
        {OperationWords, "clear-memory", "очищення пам'яті", "memory clear"},
        {OutcomeWords, "done", "виконано", "done"},
        {OutcomeWords, "bad-input", "неправильні дані", "bad input"},
        {SectionsWords, "all", "усі", "all"},
        {SectionsWords, "grzn,users", "Групи/Зони, Користувачі", "Groups/Zones, Users"},
        {DetailWords, "300 events read, 0 new", "прочитано подій: 300, нових: 0",
         "300 events read, 0 new"},
        {DetailWords, "6 events read, 2 new (stopped at the archive)",
         "прочитано подій: 6, нових: 2 (зупинено на архіві)",
         "6 events read, 2 new (stopped at the archive)"},
        {DetailWords, "all", "усі", "all"},
        {DetailWords, "users (12 frames written before it ended)",
         "Користувачі (записано кадрів до зупинки: 12)",
         "Users (12 frames written before it ended)"},
        // A command's own words stay as the command line has them.
        {DetailWords, "clock", "clock", "clock"},
        {DetailWords, "mem read 0001 02", "mem read 0001 02", "mem read 0001 02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(c.words(QString::fromUtf8(c.stored), Language::Ukrainian), U(c.uk));
        EXPECT_EQ(c.words(QString::fromUtf8(c.stored), Language::English), U(c.en));
    }
}

// What the installer met in the site book window: the English window kept the panel's
// "Дата/Час:", the Ukrainian one the book's English words; a standard configuration imported
// looked like a panel "0000"; the journal's export lost its extension; the last column of the
// panels was cut off.
TEST_F(SiteBookWindowTest, TheWindowSpeaksOneLanguageAndExportsAndImportsAsAsked) {
    startWithBook(dir.filePath(QStringLiteral("book.sqlite")));
    window->readConfiguration();
    ASSERT_TRUE(waitForIdle());
    config::ConfigDocument doc = window->document();
    doc.SetText("EeAdr_PassInstalator", "70962");
    window->document() = doc;
    window->writeConfiguration();
    ASSERT_TRUE(waitForIdle());
    readJournal();
    SiteBookWindow* w = bookWindow();
    w->resize(1100, 680);
    w->show();
    w->refresh();
    const auto rowsText = [](QTableWidget* t) {
        QStringList cells;
        for (int r = 0; r < t->rowCount(); ++r) {
            for (int c = 0; c < t->columnCount(); ++c)
                cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
        }
        return cells.join(QLatin1Char('|'));
    };
    const QString uk = rowsText(w->history()) + rowsText(w->activity());
    for (const char* english : {"|read|", "|write|", "|done|", "|all|", "events read"})
        EXPECT_FALSE(uk.contains(QLatin1String(english))) << english << " in " << uk.toStdString();
    EXPECT_TRUE(uk.contains(U("прочитано подій: 6, нових: 6"))) << uk.toStdString();
    window->setLanguage(Language::English);
    const QString en = rowsText(w->history()) + rowsText(w->activity());
    EXPECT_FALSE(en.contains(U("Дата/Час"))) << en.toStdString();
    EXPECT_TRUE(en.contains(QStringLiteral("|write|"))) << en.toStdString();
    window->setLanguage(Language::Ukrainian);

    // The journal's export adds the extension and holds every event.
    const QString written = w->exportJournalTo(dir.filePath(QStringLiteral("archive")));
    EXPECT_EQ(written, dir.filePath(QStringLiteral("archive.zlg")));
    const auto grid = OpenJournalFile(written.toStdString());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->RowCount() - 2, 6);  // the heading and the empty row below the events

    // A standard configuration names no panel: it is shown as the file it came from.
    w->importFiles({QStringLiteral(QUORIN_RESOURCES_DIR "/1_Start.zor")});
    ASSERT_EQ(w->panels()->rowCount(), 2);
    QStringList identities;
    for (int r = 0; r < 2; ++r)
        identities << w->panels()->item(r, 1)->text();
    EXPECT_TRUE(identities.contains(U("без IMEI і MAC: 1_Start.zor")))
        << identities.join('|').toStdString();

    // Every column of the panels, the last one too, is shown whole.
    QTableWidget* panels = w->panels();
    const int last = panels->columnCount() - 1;
    EXPECT_LE(
        panels->columnViewportPosition(last) + panels->horizontalHeader()->sectionSizeHint(last),
        panels->viewport()->width());
    for (int r = 0; r < panels->rowCount(); ++r) {
        EXPECT_LE(panels->columnViewportPosition(last) +
                      panels->fontMetrics().horizontalAdvance(panels->item(r, last)->text()),
                  panels->viewport()->width());
    }
}

TEST_F(SiteBookWindowTest, OperationsWhoseActivityTheBookRefusesKeepNothingAtAll) {
    const QString file = dir.filePath(QStringLiteral("book.sqlite"));
    startWithBook(file);
    SiteBookRecorder* recorder = SiteBookRecorder::Of(*window);
    ASSERT_NE(recorder, nullptr);
    book::SiteBook* b = recorder->book();
    ASSERT_NE(b, nullptr) << recorder->reason().toStdString();
    const auto onBook = [&](const QString& sql) {
        bool ok = false;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
            db.setDatabaseName(file);
            ok = db.open() && QSqlQuery(db).exec(sql);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("test"));
        return ok;
    };
    ASSERT_TRUE(
        onBook(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON activity BEGIN "
                              "SELECT RAISE(ABORT, 'refused by the test'); END")));
    window->readConfiguration();
    ASSERT_TRUE(waitForIdle());
    readJournal();
    EXPECT_TRUE(prompter.shown(U("Прочитано успішно")));
    // Neither the snapshot, nor the events, nor the panel they would have been filed under.
    EXPECT_TRUE(b->Panels().empty());
    EXPECT_TRUE(b->Activity().empty());

    ASSERT_TRUE(onBook(QStringLiteral("DROP TRIGGER refuse")));
    window->readConfiguration();
    ASSERT_TRUE(waitForIdle());
    const auto panels = b->Panels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].snapshots, 1);
    EXPECT_EQ(b->Activity(panels[0].id).size(), 1u);
}

// Each command the window sends, with the way it ends: one activity row, filed under the panel
// the window read before, named as the command line names the command.
TEST_F(SiteBookWindowTest, FirmwareServiceCommandsAndKeysLeaveOneActivityRowEach) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* operation;
        const char* outcome;
        const char* detail;
    };
    const auto answer = [this](bool yes) { prompter.answers = {yes}; };
    const auto click = [this](const char* button) { child<QPushButton>(button)->click(); };
    const auto setText = [this](const char* edit, const char* text) {
        child<QLineEdit>(edit)->setText(QLatin1String(text));
    };
    const Case cases[] = {
        {"firmware update",
         [&] {
             answer(true);
             click("PNGButton_BootWrite");
         },
         "firmware", "done", ""},
        {"firmware update declined",
         [&] {
             answer(false);
             click("PNGButton_BootWrite");
         },
         "firmware", "declined", ""},
        {"clock",
         [&] {
             answer(true);
             click("PNGButtonSetDateTime");
         },
         "service", "done", "clock"},
        {"clock declined",
         [&] {
             answer(false);
             click("PNGButtonSetDateTime");
         },
         "service", "declined", "clock"},
        {"clock stopped",
         [&] {
             answer(true);
             stopAtNextFrame();
             click("PNGButtonSetDateTime");
         },
         "service", "stopped", "clock"},
        {"zone resistance",
         [&] {
             child<QComboBox>("sComboBox_ZNFM")->setCurrentIndex(12);
             child<QComboBox>("sComboBox_ResistansMem")->setCurrentIndex(7);
             answer(true);
             click("sButton_MemoryCh");
         },
         "service", "done", "zone-resistance --zone 12 --value 5.6k"},
        {"zone resistance of all zones stopped",
         [&] {
             child<QComboBox>("sComboBox_ZNFM")->setCurrentIndex(0);
             child<QComboBox>("sComboBox_ResistansMem")->setCurrentIndex(0);
             answer(true);
             stopAtNextFrame();
             click("sButton_MemoryCh");
         },
         "service", "stopped", "zone-resistance --zone all --value actual"},
        {"memory read",
         [&] {
             setText("Edit_Adr", "0001");
             setText("Edit_Qty", "02");
             click("sButton1");
         },
         "service", "done", "mem read 0001 02"},
        {"memory write",
         [&] {
             setText("Edit_Data", "3F30");
             click("sButton2");
         },
         "service", "done", "mem write 0001 3F30"},
        {"detector add", [&] { click("sButton7"); }, "service", "done", "detector add"},
        {"detector delete-all", [&] { click("sButton5"); }, "service", "done",
         "detector delete-all"},
        {"a key of the remote keypad",
         [&] {
             startMonitoring();
             click("sLabel_D_5");
         },
         "service", "done", "key 5"},
    };
    startWithBook(dir.filePath(QStringLiteral("book.sqlite")));
    window->readConfiguration();
    ASSERT_TRUE(waitForIdle());
    book::SiteBook* b = SiteBookRecorder::Of(*window)->book();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Panels().size(), 1u);
    const qint64 panel = b->Panels()[0].id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = b->Activity().size();
        prompter.clear();
        c.act();
        ASSERT_TRUE(waitFor([&] { return b->Activity().size() > before; }))
            << prompter.texts().join('|').toStdString();
        ASSERT_TRUE(waitForIdle());
        forgetStop();
        const auto rows = b->Activity();
        ASSERT_EQ(rows.size(), before + 1);
        EXPECT_EQ(rows[0].panelId, panel);
        EXPECT_EQ(rows[0].operation, QLatin1String(c.operation));
        EXPECT_EQ(rows[0].outcome, QLatin1String(c.outcome));
        EXPECT_EQ(rows[0].detail, QLatin1String(c.detail));
    }
    EXPECT_FALSE(prompter.texts().join(QLatin1Char('\n')).contains(U("Книгу")));
}

TEST_F(SiteBookWindowTest, WithRecordingOffNoCommandLeavesARow) {
    startWithBook(dir.filePath(QStringLiteral("book.sqlite")));
    SiteBookRecorder* recorder = SiteBookRecorder::Of(*window);
    recorder->setEnabled(false);
    prompter.defaultAnswer = true;
    for (const char* button : {"PNGButton_BootWrite", "PNGButtonSetDateTime", "sButton_MemoryCh",
                               "sButton1", "sButton2"}) {
        SCOPED_TRACE(button);
        child<QPushButton>(button)->click();
        ASSERT_TRUE(waitForIdle());
    }
    QSignalSpy keys(window->findChild<MonitorPage*>(), &MonitorPage::keySent);
    startMonitoring();
    child<QPushButton>("sLabel_D_5")->click();
    ASSERT_TRUE(waitFor([&] { return keys.count() == 1; }));
    EXPECT_TRUE(prompter.shown(U("Дату та Час встановлено успішно!")));
    book::SiteBook* b = recorder->book();
    ASSERT_NE(b, nullptr) << recorder->reason().toStdString();
    EXPECT_TRUE(b->Activity().empty());
}

TEST_F(SiteBookWindowTest, ADamagedBookNeverStopsTheReadAndIsReportedOnce) {
    const QString file = dir.filePath(QStringLiteral("damaged.sqlite"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    startWithBook(file);
    for (int i = 0; i < 2; ++i) {
        window->readConfiguration();
        ASSERT_TRUE(waitForIdle());
    }
    EXPECT_TRUE(prompter.shown(U("Прочитано успішно")));
    int reported = 0;
    for (const QString& text : prompter.texts())
        reported += text.startsWith(U("Книгу об`єктів не вдалося оновити")) ? 1 : 0;
    EXPECT_EQ(reported, 1);
}

}  // namespace

}  // namespace quorin::app::test
