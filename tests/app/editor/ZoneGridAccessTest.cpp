// The zone grids (a group's zones, the AND panel) from the keyboard and a screen reader: the
// panel that has the focus shows it, a screen reader hears a check box with its state, Tab stops
// only where something can be done; and the two SIM cards' fields are told apart by name.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QScrollArea>
#include <QTabWidget>

#include "EditorTestSupport.h"

namespace quorin::app::test {
namespace {

struct GridCase {
    const char* name;
    int node;
    const char* firstPanel;
};

const GridCase kGrids[] = {
    {"GroupZones", config::tree::kGroups + 1, "sPanel_GZ_0"},
    {"AndPanel", config::tree::kOther, "sPanel_AD_0"},
};

TEST_F(EditorTest, ZoneGridsShowTheFocusAndAreHeardAsCheckBoxesWithoutInvisibleStops) {
    window->resize(1280, 800);
    window->pageControl()->setCurrentIndex(static_cast<int>(MainWindow::Page::Configuration));
    for (const GridCase& c : kGrids) {
        SCOPED_TRACE(c.name);
        select(c.node);
        QCoreApplication::processEvents();
        auto* panel = window->findChild<QLabel*>(QLatin1String(c.firstPanel));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());

        // A screen reader hears a check box, and its state follows Space.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(panel);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->role(), QAccessible::CheckBox);
        EXPECT_TRUE(spoken->state().checkable);
        const bool before = spoken->state().checked;
        panel->setFocus();
        QTest::keyClick(panel, Qt::Key_Space);
        EXPECT_EQ(spoken->state().checked, !before);
        QTest::keyClick(panel, Qt::Key_Space);
        EXPECT_EQ(spoken->state().checked, before);

        // The focus is seen: the panel draws differently with it.
        const QImage focused = panel->grab().toImage();
        window->tree()->setFocus();
        QCoreApplication::processEvents();
        EXPECT_NE(panel->grab().toImage(), focused);

        // One Tab cycle from the first panel back to it stops only at controls.
        panel->setFocus();
        QCoreApplication::processEvents();
        int stops = 0;
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(qobject_cast<QScrollArea*>(w), nullptr) << w->objectName().toStdString();
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        } while (QApplication::focusWidget() != panel && ++stops < 400);
        EXPECT_LT(stops, 400);
    }
}

TEST_F(EditorTest, TheTwoSimCardsFieldsHaveNamesOfTheirOwn) {
    for (Language lang : {Language::Ukrainian, Language::English}) {
        window->setLanguage(lang);
        QStringList names[2];
        for (int sim = 0; sim < 2; ++sim) {
            auto* box =
                window->findChild<QGroupBox*>(QStringLiteral("sGroupBox_Sim%1").arg(sim + 1));
            ASSERT_NE(box, nullptr);
            for (QWidget* w : box->findChildren<QWidget*>()) {
                if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
                    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
                    names[sim] << w->accessibleName();
                }
            }
        }
        ASSERT_FALSE(names[0].isEmpty());
        for (const QString& name : names[0])
            EXPECT_FALSE(names[1].contains(name)) << name.toStdString();
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("AdvEdit_POINT_2"))->accessibleName(),
                  QStringLiteral("SIM 2: ") +
                      (lang == Language::English ? QStringLiteral("APN:") : U("Точка APN:")));
    }
}

}  // namespace
}  // namespace quorin::app::test
