// Details of the window an installer meets on the way: nameless zones and users keep a row to
// click, the title after a read says where the document came from, the first status panel shows
// the port whole and names a TCP panel, an empty journal is not printed, the journal report
// names the journal's panel, and the write stamp names the account when the session sets no USER.

#include <pwd.h>
#include <unistd.h>

#include <QAction>
#include <QHostAddress>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/OpenConfiguration.h"
#include "app/pages/JournalPage.h"
#include "app/pages/JournalTableModel.h"
#include "app/shell/DemoPanel.h"
#include "app/shell/PaperMenu.h"
#include "config/ConfigFile.h"
#include "config/MemoryBlocks.h"
#include "config/SampleConfiguration.h"
#include "config/SettingsCatalogue.h"
#include "config/records/NameSlot.h"
#include "link/LinkSession.h"
#include "sim/PanelSession.h"

namespace quorin::app::test {
namespace {

using config::ArrayId;

const QString kRead = U("Прочитано успішно");

// While it lives, closes any modal dialog that opens (a print preview), so that a fault cannot
// hang the test.
class ModalCloser {
public:
    ModalCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        timer_.start(50);
    }

private:
    QTimer timer_;
};

// The journal page's grid with these rows.
void ShowJournal(MainWindow& window, std::initializer_list<JournalRow> rows) {
    JournalGrid grid;
    for (const JournalRow& row : rows)
        grid.AddEvent(row);
    window.findChild<JournalPage*>()->model()->setGrid(grid);
}

TEST_F(WindowTest, NamelessEntitiesShowTheirNumberInTheTree) {
    start();
    config::ConfigDocument doc = config::SampleConfiguration(window->document());
    doc.SetEntry(ArrayId::RAM_ZONES_TEXT, 4, *config::NameSlotFromEditorUtf8(""));
    doc.SetEntry(ArrayId::RAM_USERS_TEXT, 6, *config::NameSlotFromEditorUtf8(""));
    const QString file = dir.filePath(QStringLiteral("nameless.zor"));
    ASSERT_TRUE(config::SaveConfigurationFile(doc, file.toStdString(), "14.12.2026", "02:00:00"));
    window->openConfigurationFile(file);
    ConfigTree* tree = window->tree();
    EXPECT_EQ(tree->node(config::tree::kFirstZone + 4)->text(0), QStringLiteral("5"));
    EXPECT_EQ(tree->node(config::tree::kUsers + 7)->text(0), QStringLiteral("7"));
    // Named ones keep their names.
    EXPECT_EQ(tree->node(config::tree::kFirstZone)->text(0), U("Вхідні двері"));

    // A name erased on the page gives the row its number; a name typed gives it the name.
    tree->setCurrentItem(tree->node(config::tree::kFirstZone));
    auto* name = child<QLineEdit>("sEdit_TextZone");
    name->clear();
    EXPECT_EQ(tree->node(config::tree::kFirstZone)->text(0), QStringLiteral("1"));
    name->setText(QStringLiteral("Hall"));
    EXPECT_EQ(tree->node(config::tree::kFirstZone)->text(0), QStringLiteral("Hall"));
    // A nameless zone named, and the name undone: its number again.
    tree->setCurrentItem(tree->node(config::tree::kFirstZone + 4));
    name->setText(QStringLiteral("Garage"));
    EXPECT_EQ(tree->node(config::tree::kFirstZone + 4)->text(0), QStringLiteral("Garage"));
    window->configuration().history().undo();
    EXPECT_EQ(tree->node(config::tree::kFirstZone + 4)->text(0), QStringLiteral("5"));
}

TEST_F(WindowTest, TheTitleAfterAReadSaysItCameFromThePanel) {
    for (const Language lang : {Language::Ukrainian, Language::English}) {
        start(true);
        window->setLanguage(lang);
        openDemoPort();
        prompter.clear();
        child<QPushButton>("PNGButton_Read")->click();
        ASSERT_TRUE(waitForIdle());
        const QString expected = lang == Language::English ? QStringLiteral("[read from the panel]")
                                                           : U("[прочитано з приладу]");
        EXPECT_TRUE(window->windowTitle().endsWith(expected))
            << window->windowTitle().toStdString();
        EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("*.zor")));
        window.reset();
    }
}

TEST_F(WindowTest, ThePortPanelShowsALongPortWholeAndNamesATcpPanel) {
    start();
    window->resize(1280, 800);
    auto* label = child<QLabel>("Label_OpenPort");
    const QString longPort = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI");
    window->linkControls()->showPortOpen(longPort);
    QCoreApplication::processEvents();
    window->statusBar()->layout()->activate();
    EXPECT_EQ(label->text(), QStringLiteral("OPEN ") + longPort);
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
    window->linkControls()->showPortClosed();

    // A panel connects to the server over TCP: the panel says so, not "CLOSE COM".
    child<QRadioButton>("sRadioButton_TCP")->click();
    EXPECT_EQ(label->text(), QStringLiteral("CLOSE TCP"));
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    child<QLineEdit>("AdvMaskEdit_IP_ADR")->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>("AdvEdit_PortServer")->setText(QString::number(port));
    auto* server = child<QPushButton>("sButton_ServerStart");
    server->click();
    ASSERT_TRUE(waitFor([&] { return server->text() == QStringLiteral("OFF"); }));
    QTcpSocket panel;
    panel.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitFor([&] { return label->text().startsWith(QStringLiteral("OPEN TCP ")); }))
        << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(QStringLiteral("127.0.0.1")));
    panel.disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return label->text() == QStringLiteral("CLOSE TCP"); }))
        << label->text().toStdString();
    // Back on the serial link, the port is what the panel names.
    server->click();
    child<QRadioButton>("sRadioButton_COM")->click();
    EXPECT_EQ(label->text(), QStringLiteral("CLOSE COM"));
}

TEST_F(WindowTest, AnEmptyJournalIsNotPrintedAndTheInstallerIsToldWhy) {
    start();
    prompter.clear();
    auto* paper = window->findChild<PaperMenu*>();
    const ModalCloser closer;
    paper->printJournalAction()->trigger();
    ASSERT_EQ(prompter.messages.size(), 1U) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.messages[0].kind, MessageKind::Information);
    EXPECT_TRUE(prompter.messages[0].text.contains(U("друкувати нічого")))
        << prompter.messages[0].text.toStdString();
    window->setLanguage(Language::English);
    prompter.clear();
    paper->printJournalAction()->trigger();
    ASSERT_EQ(prompter.messages.size(), 1U);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("nothing to print")));
}

// The journal's panel is the one its events name; the open configuration (another object, or
// the same one) lends its identity lines only when it is of that object.
TEST_F(WindowTest, TheJournalReportNamesTheJournalsPanel) {
    start();
    auto* paper = window->findChild<PaperMenu*>();
    window->document().SetText("EeAdr_NomerObject", "4444");
    window->document().SetText("EeAdr_ConfComent", "Open document's comment");
    ShowJournal(*window,
                {{"1", "05.03.25  14:07:31", "1234", "1130 - Тривога в зоні", "01", "003", ""},
                 {"2", "05.03.25  13:00:00", "1234", "1401 - Зняття", "01", "002", ""}});
    QString html = paper->journalHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("1234"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("4444"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("Open document's comment")));

    window->document().SetText("EeAdr_NomerObject", "1234");
    html = paper->journalHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("Open document's comment"))) << html.toStdString();
}

// A session without USER (a service, a container): the stamp names the account the window runs
// under, not an empty name after the slash.
TEST_F(WindowTest, TheWriteStampNamesTheAccountWhenTheSessionSetsNoUser) {
    const QByteArray kept[] = {qgetenv("USER"), qgetenv("LOGNAME"), qgetenv("USERNAME")};
    for (const char* name : {"USER", "LOGNAME", "USERNAME"})
        qunsetenv(name);
    start(true);
    openDemoPort();
    child<QPushButton>("PNGButton_Read")->click();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(prompter.shown(kRead));
    prompter.clear();
    window->writeConfiguration();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(prompter.shown(U("Записано успішно"))) << prompter.texts().join('|').toStdString();
    int at = -1;
    for (const config::MemoryBlock& b : config::AllBlocks()) {
        if (b.encoding == config::BlockEncoding::Author)
            at = b.address;
    }
    ASSERT_GE(at, 0);
    DemoPanel* demo = window->demoPanel();
    const std::string stamp = window->operations().link().call([demo, at](LinkSession&) {
        const auto& bytes = demo->panel().memory().bytes();
        std::string text;
        for (std::size_t i = static_cast<std::size_t>(at); i < bytes.size() && bytes[i] != 0; ++i)
            text += static_cast<char>(bytes[i]);
        return text;
    });
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(stamp, (QSysInfo::machineHostName() + QLatin1Char('/') +
                      QString::fromLocal8Bit(account->pw_name))
                         .left(31)
                         .toStdString());
    const char* names[] = {"USER", "LOGNAME", "USERNAME"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!kept[i].isNull())
            qputenv(names[i], kept[i]);
    }
}

}  // namespace
}  // namespace quorin::app::test
