// Fields refuse at the field what the panel cannot hold: typed into the real window, each case
// says what the field keeps, whether it is marked with its hint, and what the document holds.

#include <QSignalSpy>

#include "EditorTestSupport.h"
#include "app/editor/FieldCheck.h"
#include "config/WritePlan.h"

namespace quorin::app::test {
namespace {

using editor::FieldProblem;

struct FieldCase {
    const char* name;
    int node;           // the page that shows the field
    const char* field;  // component name
    const char* typed;  // typed key by key into the emptied field
    const char* kept;   // what the field holds afterwards
    bool refused;       // a keystroke was refused, with the hint shown beside the field
    bool marked;        // marked afterwards (last keystroke refused or value not whole)
};

constexpr int kGprs = config::tree::kGprs;
constexpr int kAdditional = config::tree::kAdditional;
constexpr int kSchedule2 = config::tree::kSchedules + 2;

const FieldCase kCases[] = {
    // A GPRS slot's local port: a number 0-65535, or nothing.
    {"LocalPort", kGprs, "AdvEdit_LocalPortSim1Serv1", "7755", "7755", false, false},
    // Refused above 65535 (the write takes the slot's text as it is): the mark says 7000 was kept.
    {"LocalPortAboveRange", kGprs, "AdvEdit_LocalPortSim1Serv1", "70000", "7000", true, true},
    {"LocalPortSixDigits", kGprs, "AdvEdit_LocalPortSim1Serv1", "655351", "65535", true, true},
    {"LocalPortLetters", kGprs, "AdvEdit_LocalPortSim2Serv3", "7a0b0", "700", true, false},
    {"LocalPortEmpty", kGprs, "AdvEdit_LocalPortSim1Serv2", "", "", false, false},
    {"LocalPortHighest", kGprs, "AdvEdit_LocalPortSim2Serv1", "65535", "65535", false, false},
    // A server's port on the Ethernet channel: 0-65535, not empty.
    {"ServerPort", kAdditional, "ETH_PORT_1", "10003", "10003", false, false},
    // Above 65535 the digits stay, unfinished: no other whole port is left in the field.
    {"ServerPortAboveRange", kAdditional, "ETH_PORT_2", "99999", "99999", false, true},
    {"ServerPortSixDigits", kAdditional, "ETH_PORT_2", "123456", "12345", true, true},
    {"ServerPortEmpty", kAdditional, "ETH_PORT_1", "", "", false, true},
    // The object number: 4 or 6 hexadecimal digits.
    {"ObjectNumberFour", kGprs, "EeAdr_NomerObject", "12ab", "12AB", false, false},
    {"ObjectNumberSix", kGprs, "EeAdr_NomerObject", "12ab34", "12AB34", false, false},
    {"ObjectNumberLetters", kGprs, "EeAdr_NomerObject", "12xy34", "1234", true, false},
    {"ObjectNumberFive", kGprs, "EeAdr_NomerObject", "12345", "12345", false, true},
    {"ObjectNumberSeven", kAdditional, "EeAdr_WiFiObject", "1234567", "123456", true, true},
    // A schedule's hour 00-23, minute 00-59, Contact ID code of 4 hexadecimal digits.
    {"Hour", kSchedule2, "AdvEdit_SHE_HOU", "23", "23", false, false},
    {"HourAboveRange", kSchedule2, "AdvEdit_SHE_HOU", "25", "2", true, true},
    {"Minute", kSchedule2, "AdvEdit_SHE_MIN", "59", "59", false, false},
    {"MinuteAboveRange", kSchedule2, "AdvEdit_SHE_MIN", "99", "9", true, true},
    {"ScheduleCode", kSchedule2, "sEdit_EvShedul", "1a30", "1A30", false, false},
    {"ScheduleCodeNotHex", kSchedule2, "sEdit_EvShedul", "12G4", "124", true, true},
};

// One window for the whole table: each case empties its field and types into it.
TEST_F(EditorTest, FieldsKeepOnlyWhatThePanelCanHold) {
    for (const FieldCase& c : kCases) {
        SCOPED_TRACE(c.name);
        select(c.node);
        auto* edit = window->findChild<QLineEdit*>(QLatin1String(c.field));
        ASSERT_NE(edit, nullptr) << c.field;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QSignalSpy refusals(edit, &QLineEdit::inputRejected);
        const QString typed = QString::fromLatin1(c.typed);
        QTest::keyClicks(edit, typed.chopped(typed.isEmpty() ? 0 : 1));
        const qsizetype before = refusals.size();
        QTest::keyClicks(edit, typed.right(1));
        const bool lastRefused = refusals.size() > before;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(!refusals.isEmpty(), c.refused);
        EXPECT_EQ(!FieldProblem(edit).isEmpty(), c.marked) << FieldProblem(edit).toStdString();
        if (c.marked) {
            EXPECT_EQ(edit->toolTip(), FieldProblem(edit));
        }
        // The last key refused: the mark says what the field kept; otherwise it gives the rule.
        EXPECT_EQ(FieldProblem(edit).endsWith(U("у полі лишилось: ") + edit->text()), lastRefused)
            << FieldProblem(edit).toStdString();
    }
}

TEST_F(EditorTest, AFieldsHintIsInTheLanguageShown) {
    window->setLanguage(Language::English);
    select(kAdditional);
    auto* port = window->findChild<QLineEdit*>(QStringLiteral("ETH_PORT_2"));
    port->clear();
    QTest::keyClicks(port, QStringLiteral("99999"));
    EXPECT_EQ(FieldProblem(port), QStringLiteral("Port: a number from 0 to 65535"));
    QTest::keyClicks(port, QStringLiteral("9"));
    EXPECT_EQ(FieldProblem(port), QStringLiteral("Port: a number from 0 to 65535\n"
                                                 "Character refused, the field kept: 99999"));
    // A mark already shown follows a switch.
    window->setLanguage(Language::Ukrainian);
    EXPECT_EQ(FieldProblem(port), U("Порт: число від 0 до 65535"));
}

// Object numbers take A-F as well: the field's standing hint says they are hexadecimal, in the
// language shown, before anything is refused.
TEST_F(EditorTest, TheObjectNumbersHintSaysItIsHexadecimal) {
    for (const char* name : {"EeAdr_NomerObject", "EeAdr_WiFiObject"}) {
        SCOPED_TRACE(name);
        auto* object = window->findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(object, nullptr);
        object->setText(QStringLiteral("1A2B"));
        ASSERT_TRUE(FieldProblem(object).isEmpty());
        EXPECT_TRUE(object->toolTip().contains(U("шістнадцяткових")))
            << object->toolTip().toStdString();
        window->setLanguage(Language::English);
        EXPECT_TRUE(object->toolTip().contains(QStringLiteral("hexadecimal")))
            << object->toolTip().toStdString();
        window->setLanguage(Language::Ukrainian);
    }
}

// What the write refuses is what the fields refuse: a whole value typed passes the write's
// checks, and what a field marks, the write names.
TEST_F(EditorTest, WhatAFieldAcceptsTheWriteTakes) {
    select(kGprs);
    auto* port = window->findChild<QLineEdit*>(QStringLiteral("AdvEdit_LocalPortSim1Serv1"));
    auto* object = window->findChild<QLineEdit*>(QStringLiteral("EeAdr_NomerObject"));
    port->clear();
    QTest::keyClicks(port, QStringLiteral("65535"));
    object->clear();
    QTest::keyClicks(object, QStringLiteral("ab12"));
    EXPECT_EQ(doc().Text("AdvEdit_LocalPortSim1Serv1"), "65535");
    EXPECT_EQ(doc().Text("EeAdr_NomerObject"), "AB12");
    EXPECT_TRUE(config::ValidateFields(doc(), config::Selection::All()).empty());

    QTest::keyClick(object, Qt::Key_Backspace);
    ASSERT_FALSE(FieldProblem(object).isEmpty());
    const auto faults = config::ValidateFields(doc(), config::Selection::All());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults.front().field, "EeAdr_NomerObject");

    // A server's port left above the range reaches the document as typed; the write refuses it.
    QTest::keyClicks(object, QStringLiteral("2"));
    select(kAdditional);
    auto* server = window->findChild<QLineEdit*>(QStringLiteral("ETH_PORT_1"));
    server->clear();
    QTest::keyClicks(server, QStringLiteral("70000"));
    EXPECT_EQ(doc().Text("ETH_PORT_1"), "70000");
    const auto portFaults = config::ValidateFields(doc(), config::Selection::All());
    ASSERT_EQ(portFaults.size(), 1u);
    EXPECT_EQ(portFaults.front().field, "ETH_PORT_1");
}

}  // namespace
}  // namespace quorin::app::test
