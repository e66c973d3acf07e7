// The English interface speaks English: the lists of the detector and keypad settings carry no
// Cyrillic text (the Latin names of keypads and touch-memory keys included), and the code
// headings of "CID in CH" each stand over their own column in either language.

#include <QComboBox>
#include <QLayout>
#include <QRegularExpression>
#include <QTabWidget>

#include "EditorTestSupport.h"

namespace quorin::app::test {
namespace {

struct ListCase {
    int node;          // the page that shows the list
    const char* list;  // component name
};

const ListCase kLists[] = {
    {config::tree::kWireless + 1, "sComboBox_XrxTypeSens"},
    {config::tree::kWireless + 1, "sComboBox_SeRaType"},
    {config::tree::kOther, "EeAdr_TypeKeybord"},
    {config::tree::kOther, "sComboBox_KEY_CH_1"},
    {config::tree::kOther, "sComboBox_KEY_CH_2"},
};

TEST_F(EditorTest, EnglishListsHoldNoCyrillicText) {
    window->setLanguage(Language::English);
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const ListCase& c : kLists) {
        select(c.node);
        auto* list = window->findChild<QComboBox*>(QLatin1String(c.list));
        ASSERT_NE(list, nullptr) << c.list;
        ASSERT_GT(list->count(), 1) << c.list;
        for (int i = 0; i < list->count(); ++i)
            EXPECT_FALSE(list->itemText(i).contains(cyrillic)) << list->itemText(i).toStdString();
    }
    // And back: the Ukrainian texts return.
    window->setLanguage(Language::Ukrainian);
    select(config::tree::kWireless + 1);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("sComboBox_XrxTypeSens"))->itemText(1),
              U("1 - Магнітоконтакт"));
}

TEST_F(EditorTest, CidInChannelHeadingsStandEachOverItsOwnColumn) {
    window->resize(1280, 800);
    window->pageControl()->setCurrentIndex(static_cast<int>(MainWindow::Page::Configuration));
    for (Language lang : {Language::English, Language::Ukrainian}) {
        window->setLanguage(lang);
        select(config::tree::kCidInChannels);
        QCoreApplication::processEvents();
        auto* row = window->findChild<QWidget*>(QStringLiteral("sPanel_EvToChHeadings"));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->isVisible());
        row->layout()->activate();
        const char* names[] = {"sLabel61", "sLabel62", "sLabel63"};
        const char* edits[] = {"sEdit2", "sEdit3", "sEdit4"};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            auto* heading = window->findChild<QLabel*>(QLatin1String(names[i]));
            auto* edit = window->findChild<QLineEdit*>(QLatin1String(edits[i]));
            ASSERT_NE(heading, nullptr);
            ASSERT_NE(edit, nullptr);
            // The whole heading fits its column, and the column is its edit's.
            EXPECT_LE(heading->fontMetrics().horizontalAdvance(heading->text()), heading->width())
                << heading->text().toStdString();
            EXPECT_EQ(heading->width(), edit->width()) << names[i];
            if (i + 1 < std::size(names)) {
                auto* next = window->findChild<QLabel*>(QLatin1String(names[i + 1]));
                EXPECT_LE(heading->geometry().right(), next->geometry().left())
                    << heading->text().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace quorin::app::test
