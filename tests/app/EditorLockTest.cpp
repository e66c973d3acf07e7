// While a read or a write owns the document the editor takes no input and says why; nothing typed
// meanwhile reaches the document, and after a write the unsaved mark compares with what was sent.

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "AppTestSupport.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;

class EditorLockTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start(true);
        openDemoPort();
        prompter.clear();
        window->showNodeByPosition(config::tree::kFirstZone);
    }
    QLabel* notice() const { return child<QLabel>("EditorLockNotice"); }
    QLineEdit* zoneName() const { return child<QLineEdit>("sEdit_TextZone"); }
    // Types into the zone name as a keyboard does; returns whether the edit took it.
    bool typeIntoZoneName() {
        const QString before = zoneName()->text();
        QTest::keyClicks(zoneName(), QStringLiteral("Q"));
        return zoneName()->text() != before;
    }
};

struct Operation {
    const char* name;
    void (MainWindow::*start)();
    const char* uk;
    const char* en;
};

const Operation kOperations[] = {
    {"read", &MainWindow::readConfiguration, "Триває читання конфігурації.",
     "Reading the configuration."},
    {"write", &MainWindow::writeConfiguration, "Триває запис конфігурації.",
     "Writing the configuration."},
};

TEST_F(EditorLockTest, AnEditDuringAReadOrAWriteIsRefusedVisiblyAndNothingIsLost) {
    for (const Language lang : {Language::Ukrainian, Language::English}) {
        window->setLanguage(lang);
        for (const Operation& op : kOperations) {
            SCOPED_TRACE(op.name);
            window->showNodeByPosition(config::tree::kFirstZone);
            ASSERT_FALSE(notice()->isVisible());
            ASSERT_TRUE(typeIntoZoneName());  // the editor takes input before
            const config::ConfigDocument before = window->document();

            (window.get()->*op.start)();
            ASSERT_TRUE(window->operations().busy());
            EXPECT_TRUE(notice()->isVisible());
            EXPECT_TRUE(notice()->text().startsWith(
                QString::fromUtf8(lang == Language::English ? op.en : op.uk)));
            EXPECT_EQ(notice()->accessibleName(), notice()->text());
            EXPECT_FALSE(zoneName()->isEnabled());
            EXPECT_FALSE(typeIntoZoneName());
            EXPECT_EQ(window->document(), before);

            ASSERT_TRUE(waitForIdle());
            EXPECT_FALSE(notice()->isVisible());
            EXPECT_TRUE(zoneName()->isEnabled());
            // What the read brought, or what the write sent, is the document; nothing is unsaved.
            EXPECT_FALSE(window->hasUnsavedChanges());
            if (op.start == &MainWindow::writeConfiguration) {
                EXPECT_EQ(window->document().Entry(ArrayId::RAM_ZONES_TEXT, 0),
                          before.Entry(ArrayId::RAM_ZONES_TEXT, 0));
            }
            ASSERT_TRUE(typeIntoZoneName());  // and takes input again after
            EXPECT_TRUE(window->hasUnsavedChanges());
        }
    }
}

}  // namespace
}  // namespace quorin::app::test
