// The configuration tree and the page stack: the 263 nodes and their captions, the page of every
// kind of node, show-node-by-position, reset view, RefreshTreeCaptions and the collapse.

#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include "AppTestSupport.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/PageStack.h"
#include "config/ConfigDocument.h"

namespace quorin::app::test {
namespace {

// One expected tree row: its position in the flat numbering, the caption it starts with, and its
// depth. Every branch is followed by its children, so zone k sits at k + 1, group k at 66 + k,
// user k at 85 + k, sensor k at 162 + k and extender k at 227 + k.
struct NodeCaption {
    int position;
    const char* caption;
    int level;
};

// Runs one test per NodeCaption, with each instance building a fresh tree so no caption refresh
// carries over.
class TreeCaptions : public ::testing::TestWithParam<NodeCaption> {};

// Checks that node() and position() are inverse mappings, as well as the caption and level.
TEST_P(TreeCaptions, NodeHasItsDesignCaptionAndLevel) {
    ConfigTree tree;
    const NodeCaption& n = GetParam();
    ASSERT_NE(tree.node(n.position), nullptr);
    EXPECT_EQ(tree.node(n.position)->text(0), U(n.caption));
    EXPECT_EQ(tree.level(n.position), n.level);
    EXPECT_EQ(tree.position(tree.node(n.position)), n.position);
}

// Samples each branch and the first and last child of each range. For example, zone 64 lands on 64
// + 1 = 65, and user 64 on 85 + 64 = 149. Position 153 is the first level-2 child under node 152.
INSTANTIATE_TEST_SUITE_P(
    Nodes, TreeCaptions,
    ::testing::Values(NodeCaption{0, "Конфігурація", 0}, NodeCaption{1, "Зони", 0},
                      NodeCaption{2, "Зона 1", 1}, NodeCaption{65, "Зона 64", 1},
                      NodeCaption{66, "Групи", 0}, NodeCaption{74, "Група 8", 1},
                      NodeCaption{75, "Виходи", 0}, NodeCaption{76, "1 - BELL (S1)", 1},
                      NodeCaption{83, "8 - PGM8", 1}, NodeCaption{84, "Доступ", 0},
                      NodeCaption{85, "Користувачі", 0}, NodeCaption{149, "Користувач 64", 1},
                      NodeCaption{150, "Комунікатор", 0}, NodeCaption{151, "GPRS", 1},
                      NodeCaption{152, "Автономний", 1}, NodeCaption{153, "Оповіщення 1", 2},
                      NodeCaption{160, "Оповіщення 8", 2}, NodeCaption{161, "Додатково", 1},
                      NodeCaption{162, "Безпровідка", 0}, NodeCaption{226, "Сповіщувач 64", 1},
                      NodeCaption{227, "Розширювачі", 0}, NodeCaption{234, "7", 1},
                      NodeCaption{235, "Розклади", 0}, NodeCaption{259, "24", 1},
                      NodeCaption{260, "Інше", 0}, NodeCaption{261, "КНС", 1},
                      NodeCaption{262, "CID in CH", 1}),
    [](const auto& param) { return "Node" + std::to_string(param.param.position); });

// Positions run from 0 to 262, so 263 is the first index past the end.
TEST(ConfigTree, HasExactly263Nodes) {
    ConfigTree tree;
    EXPECT_EQ(tree.objectName(), QStringLiteral("sTreeView1"));
    // The level-0 rows are 0, 1, 66, 75, 84, 85, 150, 162, 227, 235 and 260, which makes eleven
    // top-level items.
    EXPECT_EQ(tree.topLevelItemCount(), 11);
    int count = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++count;
    EXPECT_EQ(count, ConfigTree::kNodeCount);
    // Out-of-range positions on either side give a null node rather than wrapping around.
    EXPECT_EQ(tree.node(263), nullptr);
    EXPECT_EQ(tree.node(-1), nullptr);
}

// One expected page for a node. When numberLabel is set, the named label on that page must show
// number.
struct NodePage {
    int position;
    const char* page;
    const char* numberLabel;  // nullptr: an overview page
    const char* number;
};

class PageOfNode : public ::testing::TestWithParam<NodePage> {};

// Checks the static PageName mapping first, then that showNode puts that same page in front.
TEST_P(PageOfNode, ShowsItsPageAndNumber) {
    PageStack pages;
    const NodePage& n = GetParam();
    EXPECT_EQ(PageStack::PageName(n.position), QLatin1String(n.page));
    pages.showNode(n.position);
    EXPECT_EQ(pages.currentPageName(), QLatin1String(n.page));
    if (n.numberLabel != nullptr) {
        auto* label = pages.findChild<QLabel*>(QLatin1String(n.numberLabel));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), U(n.number));
    }
}

// Records of one kind share one page and only the number label changes. For example, extenders 1
// and 7 (nodes 228 and 234) both use sTabSheet_Extendet, showing channels 9-16 and 57-64, which is
// eight channels per extender offset by eight. Node 155 is the third child of 152, so its label
// shows 3.
INSTANTIATE_TEST_SUITE_P(
    Nodes, PageOfNode,
    ::testing::Values(NodePage{0, "sTabSheet_FirstConfiguration", nullptr, nullptr},
                      NodePage{1, "sTabSheet_FirstZones", nullptr, nullptr},
                      NodePage{6, "sTabSheet_Zones", "sLabel1_ZonNomer", "5"},
                      NodePage{66, "sTabSheet_FirstGR", nullptr, nullptr},
                      NodePage{67, "sTabSheet_GROUPES", "sLabel_GR_TEXT", "1"},
                      NodePage{80, "sTabSheet_Outputs", "sLabel_NameOut",
                               "5 - RELAY (Kvt. - PG1, Kvt.8 - FIRE)"},
                      NodePage{84, "sTabSheet_FirstDostup", nullptr, nullptr},
                      NodePage{149, "sTabSheet_USERS", "sLabel_Users", "64"},
                      NodePage{150, "sTabSheet_FirstKomm", nullptr, nullptr},
                      NodePage{151, "sTabSheet_GPRS", nullptr, nullptr},
                      NodePage{152, "sTabSheet_AVTONOM", nullptr, nullptr},
                      NodePage{155, "sTabSheet_PHONE", "sLabel_PHONE", "3"},
                      NodePage{161, "sTabSheet_Ethernet", nullptr, nullptr},
                      NodePage{162, "sTabSheet_FirstWireless", nullptr, nullptr},
                      NodePage{163, "sTabSheet_Wireless", "sLabelSnsNum", "1"},
                      NodePage{227, "sTabSheet_FirstExtendet", nullptr, nullptr},
                      NodePage{228, "sTabSheet_Extendet", "sLabel_Extendet", "1 (channels 9-16)"},
                      NodePage{234, "sTabSheet_Extendet", "sLabel_Extendet", "7 (channels 57-64)"},
                      NodePage{235, "sTabSheet_FirstSheduls", nullptr, nullptr},
                      NodePage{259, "sTabSheet_Sheduls", "sLabel_Sheduls", "24"},
                      NodePage{260, "sTabSheet_FirstAnother", nullptr, nullptr},
                      NodePage{261, "sTabSheet_KNS", nullptr, nullptr},
                      NodePage{262, "sTabSheet_EV_TO_CH", nullptr, nullptr}),
    [](const auto& param) { return "Node" + std::to_string(param.param.position); });

// Entry i of a names array maps to its node by the branch offset. Zone entry 4 goes to node 6,
// user entry 63 to node 149, extender entry 6 to node 234, and phone entry 0 to node 153.
TEST(ConfigTree, RefreshCaptionsShowsTheNamesUpToTheirFirstNul) {
    ConfigTree tree;
    config::ConfigDocument doc;
    // The explicit length of 14 keeps the bytes after the embedded NUL, so the test shows that the
    // caption stops at the first NUL.
    doc.SetEntry(config::ArrayId::RAM_ZONES_TEXT, 4, std::string("Front door\0xyz", 14));
    doc.SetEntry(config::ArrayId::RAM_USERS_TEXT, 63, "Ivan");
    doc.SetEntry(config::ArrayId::RAM_EXTENDERS_TEXT, 6, "Garage");
    doc.SetEntry(config::ArrayId::RAM_PHONES_TEXT, 0, "Owner");
    tree.refreshCaptions(doc);
    EXPECT_EQ(tree.node(6)->text(0), QStringLiteral("Front door"));
    EXPECT_EQ(tree.node(149)->text(0), QStringLiteral("Ivan"));
    EXPECT_EQ(tree.node(234)->text(0), QStringLiteral("Garage"));
    EXPECT_EQ(tree.node(153)->text(0), QStringLiteral("Owner"));
    // Group and sensor entries left unset in the document still get a caption from
    // refreshCaptions.
    EXPECT_EQ(tree.node(67)->text(0), QStringLiteral("Group 1"));
    EXPECT_EQ(tree.node(163)->text(0), QStringLiteral("Sensor 1"));
    // Output and schedule nodes keep their captions.
    EXPECT_EQ(tree.node(76)->text(0), QStringLiteral("1 - BELL (S1)"));
    // Node 236 is schedule 1, since 235 + 1 = 236.
    EXPECT_EQ(tree.node(236)->text(0), QStringLiteral("1"));
}

// The signal is emitted directly, so this test checks the tree's handler without needing real
// mouse geometry.
TEST(ConfigTree, DoubleClickOnNodeZeroCollapsesTheTree) {
    ConfigTree tree;
    tree.show();
    tree.expandAll();
    tree.setCurrentItem(tree.node(0));
    emit tree.itemDoubleClicked(tree.node(0), 0);
    EXPECT_FALSE(tree.node(1)->isExpanded());
    EXPECT_FALSE(tree.node(150)->isExpanded());
    // Elsewhere a double click keeps the tree as it is.
    tree.expandAll();
    emit tree.itemDoubleClicked(tree.node(2), 0);
    EXPECT_TRUE(tree.node(1)->isExpanded());
}

// Uses a real double click through the viewport so that the tree's own mouse handling is included,
// not just its signal.
TEST(ConfigTree, ADoubleClickOnABranchNodeLeavesItAsItIs) {
    ConfigTree tree;
    // The size keeps rows 1 and 150 inside the viewport, which gives visualItemRect a valid
    // rectangle.
    tree.resize(300, 600);
    tree.show();
    tree.collapseAll();
    tree.expandItem(tree.node(0));
    for (const int branch : {1, 150}) {
        SCOPED_TRACE(branch);
        // The rectangle is taken once per branch. Expanding a branch only adds rows below it, so
        // the same centre still hits that row on the second click.
        const QRect rect = tree.visualItemRect(tree.node(branch));
        ASSERT_TRUE(rect.isValid());
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_FALSE(tree.node(branch)->isExpanded());
        // The branch still opens the usual ways.
        tree.expandItem(tree.node(branch));
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_TRUE(tree.node(branch)->isExpanded());
        // Collapsing the branch again lets the next branch's rectangle be measured with the tree
        // in the same state.
        tree.collapseItem(tree.node(branch));
    }
}

// Node 151 sits under 150, so showing it must expand its parent, switch the main tab and move
// focus to the tree.
TEST_F(WindowTest, ShowNodeByPositionSelectsTheNodeAndItsPage) {
    start();
    window->showNodeByPosition(151);
    EXPECT_EQ(window->pageControl()->currentIndex(),
              static_cast<int>(MainWindow::Page::Configuration));
    EXPECT_EQ(window->tree()->selectedPosition(), 151);
    EXPECT_EQ(window->pages()->currentPageName(), QStringLiteral("sTabSheet_GPRS"));
    EXPECT_TRUE(window->tree()->node(150)->isExpanded());
    EXPECT_EQ(window->focusWidget(), window->tree());
}

// Node 100 is user 15 (100 - 85), which expands branch 85. Switching to tab 0 then makes the reset
// bring back both the tab and the collapsed tree.
TEST_F(WindowTest, ResetViewSelectsNodeZeroAndCollapsesTheTree) {
    start();
    window->showNodeByPosition(100);
    window->pageControl()->setCurrentIndex(0);
    window->resetEditorView();
    EXPECT_EQ(window->pageControl()->currentIndex(),
              static_cast<int>(MainWindow::Page::Configuration));
    EXPECT_EQ(window->tree()->selectedPosition(), 0);
    EXPECT_FALSE(window->tree()->node(85)->isExpanded());
    EXPECT_EQ(window->pages()->currentPageName(), QStringLiteral("sTabSheet_FirstConfiguration"));
}

// Entry index 2 is zone 3. The write is refused with an error before anything is sent, so no
// selection dialog appears.
TEST_F(WindowTest, AWriteFaultSelectsTheOffendingNodeAndSendsNothing) {
    start();
    // Zone 3 in use after the unused zone 1: the zones are not used in order.
    window->document().SetEntry(config::ArrayId::RAM_ZONES, 2, "01000000001130313000000000000000");
    child<QPushButton>("ButtonWrite")->click();
    EXPECT_EQ(prompter.texts(), QStringList{U("Зони повинні задіюватися підряд!")});
    EXPECT_EQ(prompter.messages.front().kind, MessageKind::Error);
    EXPECT_TRUE(prompter.selectionCaptions.isEmpty());
    // Zone 3 is at node 2 + 1 = 4, so the refusal selects the node of the offending zone.
    EXPECT_EQ(window->tree()->selectedPosition(), 4);
    EXPECT_EQ(window->pages()->currentPageName(), QStringLiteral("sTabSheet_Zones"));
    EXPECT_EQ(child<QLabel>("sLabel1_ZonNomer")->text(), QStringLiteral("3"));
}

// A server address without double quotes makes the write refuse and select the GPRS node at 151.
TEST_F(WindowTest, AServerStringWithoutQuotesPointsAtTheGprsNode) {
    start();
    window->document().SetText("AdvEdit_Sim1Serv1", "10.0.0.1,5000");
    window->writeConfiguration();
    EXPECT_EQ(prompter.texts(), QStringList{U("Лапки повинні бути подвійні!")});
    EXPECT_EQ(window->tree()->selectedPosition(), 151);
}

}  // namespace
}  // namespace quorin::app::test
