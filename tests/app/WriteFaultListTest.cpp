// A write that cannot go names every fault at once, each where the installer finds it: the
// tree's path to the page and the field's own label, never a component name; nothing is sent.

#include <QLabel>

#include "AppTestSupport.h"
#include "app/editor/ConfigTree.h"
#include "app/shell/DemoPanel.h"
#include "config/ConfigDocument.h"
#include "link/LinkSession.h"
#include "sim/PanelSession.h"

namespace quorin::app::test {
namespace {

struct Fault {
    const char* field;  // component name of the control, or a record entry
    void (*make)(config::ConfigDocument&);
    const char* path;  // the tree's path to its page, Ukrainian
    const char* problem;
};

const Fault kFaults[] = {
    {"AdvEdit_IP_1",
     [](config::ConfigDocument& d) { d.SetText("AdvEdit_IP_1", std::string(24, '1')); },
     "Комунікатор › GPRS", "довше за 16 символів"},
    {"EeAdr_RS485Adr", [](config::ConfigDocument& d) { d.SetIndex("EeAdr_RS485Adr", -1); }, "Інше",
     "нічого не вибрано"},
    {"ETH_PORT_1", [](config::ConfigDocument& d) { d.SetText("ETH_PORT_1", "99999"); },
     "Комунікатор › Додатково", "число більше за 65535"},
    {"RAM_SHEDULS1",
     [](config::ConfigDocument& d) {
         d.SetEntry(config::ArrayId::RAM_SHEDULS, 1, "010000000012G400");
     },
     "Розклади › 2", "лише шістнадцяткові цифри"},
    // A label that ends in its own colon is followed by one colon, not two.
    {"EeAdr_NomerObject",
     [](config::ConfigDocument& d) { d.SetText("EeAdr_NomerObject", "12345"); },
     "Комунікатор › GPRS › Об'єкт №", "4 або 6 шістнадцяткових цифр"},
};

TEST_F(WindowTest, AWriteThatCannotGoNamesEveryFaultByItsPageAndLabel) {
    start(true);
    openDemoPort();
    DemoPanel* demo = window->demoPanel();
    const auto framesReceived = [&] {
        return window->operations().link().call(
            [demo](LinkSession&) { return demo->panel().framesReceived(); });
    };
    for (const Fault& f : kFaults)
        f.make(window->document());
    prompter.clear();
    const int before = framesReceived();
    child<QPushButton>("ButtonWrite")->click();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(framesReceived(), before);
    ASSERT_EQ(prompter.messages.size(), 1u) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.messages.front().kind, MessageKind::Error);
    const QStringList lines = prompter.messages.front().text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(kFaults)) + 1)
        << lines.join('|').toStdString();
    for (const Fault& f : kFaults) {
        const QStringList found = lines.filter(U(f.path)).filter(U(f.problem));
        ASSERT_EQ(found.size(), 1) << f.field << ' ' << lines.join('|').toStdString();
        const QString& line = found.front();
        EXPECT_TRUE(line.startsWith(U(f.path))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String(f.field))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("::"))) << line.toStdString();
        if (auto* control = window->findChild<QWidget*>(QLatin1String(f.field))) {
            ASSERT_FALSE(control->accessibleName().isEmpty()) << f.field;
            QString label = control->accessibleName();
            if (label.endsWith(QLatin1Char(':')))
                label.chop(1);
            EXPECT_TRUE(line.contains(U(" › ") + label + U(": "))) << line.toStdString();
        }
    }
    // The page of the first fault the write meets is shown: the Ethernet port's.
    EXPECT_EQ(window->tree()->selectedPosition(), 161);
}

}  // namespace
}  // namespace quorin::app::test
