// The File menu's compare window and print entries: the differences between the open
// configuration and a file, by page and label in both languages, a double click that goes to the
// setting; the sheet and the journal report the preview is given.

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include "AppTestSupport.h"
#include "app/dialogs/CompareWindow.h"
#include "app/editor/ConfigTree.h"
#include "app/pages/JournalPage.h"
#include "app/pages/JournalTableModel.h"
#include "app/shell/PaperMenu.h"
#include "app/shell/QtText.h"
#include "config/ConfigFile.h"
#include "config/SampleConfiguration.h"
#include "config/SettingsCatalogue.h"
#include "config/records/NameSlot.h"
#include "journal/EventDescriptions.h"
#include "journal/JournalGrid.h"
#include "report/ReportDocument.h"

namespace quorin::app::test {
namespace {

// Each test gets a started window with a temporary directory. The helpers build configuration
// files there and find the File-menu object that owns the compare window and the print entries.
class PaperTest : public WindowTest {
protected:
    // Opens the configuration in service and writes a copy of it with zone 3 renamed and the
    // first GPRS local port set; returns the copy's path.
    QString OpenSampleAndWriteEditedCopy() {
        // The sample and the edited copy come from one document and differ only by the two edits
        // below. Comparing the opened sample with the copy should therefore give exactly two rows.
        const QString sample = dir.filePath(QStringLiteral("sample.zor"));
        const QString edited = dir.filePath(QStringLiteral("edited.zor"));
        // The sample starts from the window's current document, so the file opened later matches
        // what the window already shows.
        config::ConfigDocument doc = config::SampleConfiguration(window->document());
        EXPECT_TRUE(
            config::SaveConfigurationFile(doc, sample.toStdString(), "13.12.2026", "10:00:00"));
        // Entry index 2 is the third zone, which is why the expected rows say "Зона 3". The
        // dereference assumes the name converts to a slot.
        doc.SetEntry(config::ArrayId::RAM_ZONES_TEXT, 2, *config::NameSlotFromEditorUtf8("Комора"));
        doc.SetText("AdvEdit_LocalPortSim1Serv1", "5001");
        EXPECT_TRUE(
            config::SaveConfigurationFile(doc, edited.toStdString(), "13.12.2026", "11:00:00"));
        window->openConfigurationFile(sample);
        return edited;
    }

    // This returns the first PaperMenu child. The tests use the pointer without a null check, so a
    // window without one would crash the test rather than fail it.
    PaperMenu* paper() const { return window->findChild<PaperMenu*>(); }
};

// Flattens the two-level differences tree into one string per row: page, label, value in the open
// configuration, value in the file. Only child items count, so a page with no rows adds nothing.
QStringList Rows(const QTreeWidget* tree) {
    QStringList rows;
    for (int p = 0; p < tree->topLevelItemCount(); ++p) {
        const QTreeWidgetItem* page = tree->topLevelItem(p);
        for (int i = 0; i < page->childCount(); ++i) {
            const QTreeWidgetItem* item = page->child(i);
            rows << page->text(0) + QStringLiteral(" | ") + item->text(0) + QStringLiteral(" | ") +
                        item->text(1) + QStringLiteral(" | ") + item->text(2);
        }
    }
    return rows;
}

TEST_F(PaperTest, CompareWithFileListsTheDifferencesByPageInBothLanguages) {
    start();
    const QString edited = OpenSampleAndWriteEditedCopy();
    prompter.openFile = edited;
    QAction* compare = window->findChild<QAction*>(QStringLiteral("CompareWithFile"));
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->text(), U("Порівняти з файлом…"));
    compare->trigger();
    CompareWindow* w = paper()->compareWindow();
    ASSERT_TRUE(w->isVisible());
    // In the second row the open value is empty, because the sample has no local port. That leaves
    // nothing between the two separators before "5001".
    EXPECT_EQ(Rows(w->differences()),
              (QStringList{U("Зона 3 «Комора» | Зона › Назва зони | Кухня | Комора"),
                           U("Комунікатор › GPRS | SIM 1 › Сервер 1 локальний порт |  | 5001")}));
    EXPECT_EQ(w->differences()->accessibleName(), U("Відмінності"));

    // The language switch relabels the window that is already open, without a new comparison. Zone
    // names are stored text, so they stay Cyrillic in English.
    window->setLanguage(Language::English);
    EXPECT_EQ(compare->text(), U("Compare with file…"));
    EXPECT_EQ(w->windowTitle(), U("Comparison with a file"));
    EXPECT_EQ(Rows(w->differences()),
              (QStringList{U("Zone 3 \"Комора\" | Zone › Zone name | Кухня | Комора"),
                           U("Communicator › GPRS | SIM 1 › Server 1 local port |  | 5001")}));
    EXPECT_EQ(w->differences()->accessibleName(), U("Differences"));
    EXPECT_EQ(w->differences()->headerItem()->text(1), U("Open configuration"));
    window->setLanguage(Language::Ukrainian);
}

// Compared with a standard configuration, nearly every setting differs: each row, its page and
// its tooltip speak in pages, groups and labels, in either language; no component name shows.
TEST_F(PaperTest, EveryDifferenceIsNamedByPageGroupAndLabelNeverByComponentName) {
    start();
    OpenSampleAndWriteEditedCopy();
    // Setting this value makes sure at least one differing setting has a component name that
    // begins with "Edit". The name filter below is built to catch exactly that pattern.
    window->document().SetText("EditPassComm", "5555");
    const QString standard = dir.filePath(QStringLiteral("standard.zor"));
    // A default-constructed document serves as the standard configuration, so almost every setting
    // in the sample differs from it.
    ASSERT_TRUE(config::SaveConfigurationFile(config::ConfigDocument(), standard.toStdString(),
                                              "13.12.2026", "12:00:00"));
    prompter.openFile = standard;
    paper()->compareWithFile();
    CompareWindow* w = paper()->compareWindow();
    QStringList names;
    // The component names that could not pass for words (an underscore, "EditPassComm").
    for (std::size_t i = 0; i < config::SettingCount(); ++i) {
        const QString name =
            QLatin1String(config::Setting(config::SettingId{static_cast<std::uint16_t>(i)}).name);
        if (name.contains(QLatin1Char('_')) || name.startsWith(QLatin1String("Edit")))
            names << name;
    }
    for (const Language lang : {Language::Ukrainian, Language::English}) {
        window->setLanguage(lang);
        const QTreeWidget* tree = w->differences();
        // The thresholds of more than five pages and more than fifty rows stop the checks from
        // passing on a nearly empty comparison.
        ASSERT_GT(tree->topLevelItemCount(), 5);
        int rows = 0;
        for (int p = 0; p < tree->topLevelItemCount(); ++p) {
            const QTreeWidgetItem* page = tree->topLevelItem(p);
            EXPECT_FALSE(page->text(0).isEmpty());
            for (int i = 0; i < page->childCount(); ++i, ++rows) {
                const QTreeWidgetItem* item = page->child(i);
                const QString shown =
                    page->text(0) + U(" | ") + item->text(0) + U(" | ") + item->toolTip(0);
                SCOPED_TRACE(shown.toStdString());
                EXPECT_FALSE(item->text(0).isEmpty());
                EXPECT_FALSE(item->text(0).startsWith(U(" › ")));  // no empty group
                // The description's entity ("settings / ...", "settings: ...") is no label.
                EXPECT_FALSE(
                    shown.contains(QRegularExpression(QStringLiteral("\\bsettings ?[:/]"))));
                for (const QString& name : names)
                    EXPECT_FALSE(shown.contains(name)) << name.toStdString();
            }
        }
        EXPECT_GT(rows, 50);
    }
    window->setLanguage(Language::Ukrainian);
}

// A journal read before a switch speaks the new language, on the page and on paper; the codes
// the tables do not describe (1750, 3200, 1200) stay bare codes in either language.
TEST_F(PaperTest, AJournalReadBeforeASwitchIsDescribedAgainAndUndescribedCodesStayBare) {
    start();
    auto* page = window->findChild<JournalPage*>();
    ASSERT_NE(page, nullptr);
    const char* const codes[] = {"1130", "3130", "1750", "3200", "1200"};
    JournalGrid grid;
    int number = 0;
    for (const char* code : codes) {
        ++number;
        // Column 3 holds the event description. It is built in Ukrainian when the grid is filled,
        // so the English pass only succeeds if the switch describes each event again.
        grid.AddEvent({std::to_string(number), "13.12.26  10:00:00", "1234",
                       EventCellText(code, Language::Ukrainian), "1", "2", ""});
    }
    page->model()->setGrid(grid);
    // The pattern matches any character from U+0400 to U+04FF, the basic Cyrillic block.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const Language lang : {Language::English, Language::Ukrainian}) {
        SCOPED_TRACE(lang == Language::English ? "English" : "Ukrainian");
        window->setLanguage(lang);
        // The grid's own rows and the table model's display data are checked separately, so a
        // stale copy in either one fails the test.
        const auto rows = page->grid().Rows();
        for (std::size_t i = 0; i < std::size(codes); ++i) {
            EXPECT_EQ(rows[i][3], EventCellText(codes[i], lang));
            const QModelIndex cell = page->model()->index(static_cast<int>(i), 3);
            EXPECT_EQ(page->model()->data(cell).toString(), Utf8(EventCellText(codes[i], lang)));
        }
        for (const char* bare : {"1750", "3200", "1200"})
            EXPECT_EQ(EventCellText(bare, lang), bare);
        const QString html = paper()->journalHtml();
        EXPECT_TRUE(html.contains(Utf8(EventCellText("1130", lang))));
        for (const char* bare : {"1750", "3200", "1200"}) {
            // Wrapping the code in ">" and "<" requires it to be the whole text of an element, not
            // part of a longer description.
            EXPECT_TRUE(html.contains(QStringLiteral(">%1<").arg(QLatin1String(bare)))) << bare;
        }
        if (lang == Language::English) {
            // This holds only because the other cells of each row (number, date, "1234", digits)
            // contain no Cyrillic either.
            EXPECT_FALSE(QTextDocumentFragment::fromHtml(html).toPlainText().contains(cyrillic));
        }
        // Both language passes write to the same path, and each pass overwrites the last. The size
        // check only shows that the second write produced bytes.
        const QString pdf = dir.filePath(QStringLiteral("journal.pdf"));
        QString error;
        ASSERT_TRUE(report::WritePdf(html, QStringLiteral("journal"), pdf, &error))
            << error.toStdString();
        EXPECT_GT(QFileInfo(pdf).size(), 0);
    }
}

TEST_F(PaperTest, ADoubleClickGoesToTheSettingsPageWithItsControlFocused) {
    start();
    prompter.openFile = OpenSampleAndWriteEditedCopy();
    paper()->compareWithFile();
    CompareWindow* w = paper()->compareWindow();
    // The page number is the index of a top-level item in the differences tree, and each case uses
    // that page's first row. Zone 3 sits two nodes after the first zone.
    const struct {
        int page;
        int node;
        const char* control;
    } cases[] = {
        {0, config::tree::kFirstZone + 2, "sEdit_TextZone"},
        {1, config::tree::kGprs, "AdvEdit_LocalPortSim1Serv1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // The row is passed to goTo directly instead of simulating a double click. The focus is
        // then read from the configuration page.
        w->goTo(w->differences()->topLevelItem(c.page)->child(0));
        EXPECT_EQ(window->tree()->selectedPosition(), c.node);
        QWidget* focused = window->page(MainWindow::Page::Configuration)->focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), QLatin1String(c.control));
    }
    // After an edit in the window, the window compares again.
    window->document().SetText("AdvEdit_LocalPortSim1Serv1", "5001");
    w->refresh();
    EXPECT_EQ(Rows(w->differences()).size(), 1);
}

TEST_F(PaperTest, TheSheetAndTheJournalReportTheWindowPrints) {
    start();
    OpenSampleAndWriteEditedCopy();
    // The second argument decides whether the owner's code appears, as the next checks on "2580"
    // show.
    const QString sheet = paper()->sheetHtml(false, false);
    EXPECT_TRUE(sheet.contains(U("Вхідні двері")));
    EXPECT_TRUE(sheet.contains(U("cms.example.net")));
    EXPECT_FALSE(sheet.contains(U("2580")));  // the owner's code
    const QString withCodes = paper()->sheetHtml(false, true);
    EXPECT_TRUE(withCodes.contains(U("2580")));
    EXPECT_TRUE(paper()->journalHtml().contains(U("Журнал подій приладу QUORIN-64")));
    // Each of the three menu actions must have a caption in the default language.
    for (QAction* a :
         {paper()->compareAction(), paper()->printSheetAction(), paper()->printJournalAction()})
        EXPECT_FALSE(a->text().isEmpty());
}

}  // namespace
}  // namespace quorin::app::test
