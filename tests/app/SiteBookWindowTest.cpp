// The site book through the window in demo mode: a read, a write of one changed zone and two
// journal reads land in the book once each; the site book window lists the panel, compares the
// two snapshots (the changed zone alone) and shows the journal; a damaged book never stops an
// operation and is reported once.

#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/dialogs/SiteBookWindow.h"
#include "app/shell/DemoPanel.h"
#include "app/shell/SiteBookRecorder.h"
#include "sim/PanelJournal.h"
#include "sim/PanelSession.h"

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
