// The expander board's direct programming against a virtual XRF-6 (--module): the module login
// and its answer checks, the register writes and reads, over the serial port and the remote link.

#include <gtest/gtest.h>

#include "../support/ScriptedTransport.h"
#include "MonitorTestSupport.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "monitor/ExpanderModule.h"
#include "monitor/ExpanderProgramming.h"

namespace quorin {
namespace {

using test::PanelLink;
using test::RecordingHost;
using test::ScriptedTransport;
using test::Utf8;

// The first payload of every module write and read below.
constexpr const char* kModuleLogin = "00390306050800040107";

// Makes the virtual panel answer as the XRF-6 module.
sim::PanelOptions Module() {
    sim::PanelOptions options;
    options.module = true;
    return options;
}

TEST(ExpanderProgramming, WriteSendsTheAddressTheOptionRegistersAndStore) {
    struct Case {
        int expander;
        std::uint8_t option;
        std::vector<std::string> payloads;
    };
    // Expected order: login, the expander number into register 0x0029, registers 1 to 3 from
    // OptionRegisterWrites, then 0008; e.g. option 0x07 gives 02, 01, 03.
    const Case cases[] = {
        {3, 0x0F, {kModuleLogin, "0002002903", "0002000102", "0002000202", "0002000303", "0008"}},
        {1, 0x00, {kModuleLogin, "0002002901", "0002000100", "0002000201", "0002000300", "0008"}},
        {7, 0x07, {kModuleLogin, "0002002907", "0002000102", "0002000201", "0002000303", "0008"}},
    };
    for (const Case& c : cases) {
        PanelLink p(Module());
        EXPECT_EQ(WriteExpanderModule(p.link, c.expander, c.option), OperationStatus::Done);
        EXPECT_EQ(p.payloads(), c.payloads) << c.expander;
        EXPECT_EQ(p.host.questions, QStringList{QStringLiteral("Записати в XRF-6?")});
        EXPECT_EQ(p.host.texts(), QStringList{Utf8(ModuleWrittenMessage(c.expander))});
        // stored() differs from value() when the sequence stops early (see
        // AFailedExchangeEndsTheWrite), so these checks show the write ran to its end.
        const auto& registers = p.panel.engine().moduleRegisters();
        EXPECT_EQ(registers.stored(0x0029), c.expander);
        EXPECT_EQ(registers.stored(0x0001), OptionRegisterWrites(c.option)[0].value);
        // The module's login leaves device code 00 on the link.
        EXPECT_EQ(p.link.deviceCode(), "00");
        EXPECT_FALSE(p.link.state().LinkBusy);
    }
}

TEST(ExpanderProgramming, ReadFormsTheOptionByteAndShowsTheAddress) {
    struct Case {
        std::uint8_t written;  // option byte written before
        int expander;
        std::uint8_t read;
    };
    // Only the low four bits survive, so 0xFF written reads back as 0x0F.
    const Case cases[] = {{0x07, 3, 0x07}, {0x08, 5, 0x08}, {0xFF, 7, 0x0F}, {0x00, 1, 0x00}};
    for (const Case& c : cases) {
        PanelLink p(Module());
        ASSERT_EQ(WriteExpanderModule(p.link, c.expander, c.written), OperationStatus::Done);
        // Clearing the recordings leaves only the read's own traffic and messages for the checks
        // below.
        p.received.clear();
        p.host.messages.clear();
        p.host.questions.clear();
        const ExpanderModuleRead r = ReadExpanderModule(p.link);
        EXPECT_EQ(r.status, OperationStatus::Done);
        EXPECT_EQ(r.optionByte, c.read) << int(c.written);
        EXPECT_EQ(r.address, std::to_string(c.expander));
        // The read takes registers 1, 2 and 3 first, then the address register 0x0029 last.
        EXPECT_EQ(p.payloads(), (std::vector<std::string>{kModuleLogin, "0001010001", "0001010002",
                                                          "0001010003", "0001010029"}));
        EXPECT_EQ(p.host.questions, QStringList{QStringLiteral("Прочитати з XRF-6?")});
        EXPECT_EQ(p.host.texts(), QStringList{Utf8(ModuleReadMessage(std::to_string(c.expander)))});
    }
}

// The remote link needs no serial port, and asks its own question.
TEST(ExpanderProgramming, WorksOverTheRemoteLink) {
    // LinkKind::Tcp gives the remote link; its question reads "з" where the serial one reads "в".
    PanelLink p(Module(), {}, LinkKind::Tcp);
    EXPECT_EQ(WriteExpanderModule(p.link, 2, 0x01), OperationStatus::Done);
    EXPECT_EQ(p.host.questions, QStringList{QStringLiteral("Записати з XRF-6?")});
    PanelLink q(Module(), {}, LinkKind::Tcp);
    EXPECT_EQ(ReadExpanderModule(q.link).status, OperationStatus::Done);
}

// Answer positions 26-27 of the login decide; anything but 03 ends the operation after one
// message, with nothing else sent.
TEST(ExpanderProgramming, LoginAnswerChecks) {
    struct Case {
        const char* name;
        // The result byte the virtual panel puts into its login answer; nullopt together with
        // module false makes it answer as a plain panel.
        std::optional<std::uint8_t> result;
        bool module;
        QString message;
        // Frames the panel received; the wrong-password case counts two, the others only the
        // login.
        std::size_t framesSent;
    };
    const Case cases[] = {
        {"APanelAnswers", std::nullopt, false, "Не та версія! Обновіть прилад BootLoader-ом", 1},
        {"OtherVersion", 0x05, true, "Не та версія! Обновіть прилад BootLoader-ом", 1},
        {"OtherSoftware", 0xFF, true,
         LinkMessage(LinkText::LoginOtherSoftware, Language::Ukrainian), 1},
        // The wrong-password handling reads the comment left for the installer.
        {"WrongPassword", 0xAA, true,
         LinkMessage(LinkText::LoginWrongPassword, Language::Ukrainian), 2},
    };
    for (const Case& c : cases) {
        // Write and read are both run for each case against the same login answer.
        for (const bool write : {true, false}) {
            sim::PanelOptions options;
            options.module = c.module;
            options.loginResult = c.result;
            PanelLink p(options);
            const OperationStatus status =
                write ? WriteExpanderModule(p.link, 3, 0x0F) : ReadExpanderModule(p.link).status;
            EXPECT_EQ(status, OperationStatus::Failed) << c.name;
            // ASSERT stops the case here so front() is never taken on an empty list.
            ASSERT_FALSE(p.host.messages.empty()) << c.name;
            EXPECT_EQ(p.host.messages.front().text, c.message) << c.name;
            EXPECT_EQ(p.received.size(), c.framesSent) << c.name;
            EXPECT_FALSE(p.link.state().LinkBusy) << c.name;
        }
    }
}

// An accepted answer to a register read that carries no value byte would give its checksum as
// the value; it is refused.
TEST(ExpanderProgramming, ARegisterAnswerWithoutItsValueIsRefused) {
    RecordingHost host;
    LinkSession link(host, {});
    ScriptedTransport port;
    link.UseTransport(&port);
    // A login answer ending in result 03, followed by an answer to the first register read that
    // carries no value byte.
    port.script({BuildFrame("00003900000005062500000003")});
    port.script({BuildFrame("000001")});
    const ExpanderModuleRead r = ReadExpanderModule(link);
    EXPECT_EQ(r.status, OperationStatus::Failed);
    EXPECT_FALSE(r.optionByte.has_value());
    EXPECT_EQ(host.texts(),
              QStringList{QStringLiteral("Модуль не надіслав значення регістра 0001")});
    // Only the login and the read of register 0001 were written; the read stops at the first
    // refused answer.
    EXPECT_EQ(port.writes.size(), 2u);
    EXPECT_FALSE(link.state().LinkBusy);
}

// The first failed exchange ends the operation: the registers after it are not written.
TEST(ExpanderProgramming, AFailedExchangeEndsTheWrite) {
    sim::FaultOptions faults;
    // With option 0x0F the first option register carries 02, which is the last payload expected
    // below.
    faults.stopAckingAt = 3;  // login, address; the first option register is not answered
    PanelLink p(Module(), faults);
    EXPECT_EQ(WriteExpanderModule(p.link, 4, 0x0F), OperationStatus::Failed);
    EXPECT_EQ(p.host.texts(),
              QStringList{LinkMessage(LinkText::WriteFailure, Language::Ukrainian)});
    const std::vector<std::string> payloads = p.payloads();
    EXPECT_EQ(payloads.back(), "0002000102");
    // value() holds the address 4 that was written, while stored() stays at 1 because the sequence
    // never reached its end.
    EXPECT_EQ(p.panel.engine().moduleRegisters().value(0x0029), 4);
    EXPECT_EQ(p.panel.engine().moduleRegisters().stored(0x0029), 1);
}

// The option byte is kept once the three registers are read, even when the address read fails.
TEST(ExpanderProgramming, TheOptionByteSurvivesAFailedAddressRead) {
    sim::FaultOptions faults;
    // The fifth frame, the address read, goes unanswered; the default registers give option byte
    // 0x00.
    faults.stopAckingAt = 5;  // login and three registers answered
    PanelLink p(Module(), faults);
    const ExpanderModuleRead r = ReadExpanderModule(p.link);
    EXPECT_EQ(r.status, OperationStatus::Failed);
    EXPECT_EQ(r.optionByte, 0x00);
    EXPECT_TRUE(r.address.empty());
    EXPECT_EQ(p.host.texts(), QStringList{LinkMessage(LinkText::ReadFailure, Language::Ukrainian)});
}

TEST(ExpanderProgramming, DeclinedOrClosedOrNoSuchExpanderSendsNothing) {
    {
        PanelLink p(Module());
        // The host answers no to the question, so both operations return Declined before sending
        // anything.
        p.host.answer = false;
        EXPECT_EQ(WriteExpanderModule(p.link, 3, 0), OperationStatus::Declined);
        EXPECT_EQ(ReadExpanderModule(p.link).status, OperationStatus::Declined);
        EXPECT_TRUE(p.received.empty());
    }
    // 0 and 8 lie on either side of the expander numbers 1 to 7 accepted above; these are refused
    // before any question is asked.
    for (const int expander : {0, 8, -1}) {
        PanelLink p(Module());
        EXPECT_EQ(WriteExpanderModule(p.link, expander, 0), OperationStatus::BadInput);
        EXPECT_TRUE(p.received.empty());
        EXPECT_TRUE(p.host.questions.isEmpty());
    }
    RecordingHost host;
    LinkSession link(host, {});
    ScriptedTransport port;
    // A port that is not ready is reported before any question, for both write and read.
    port.ready = false;
    link.UseTransport(&port);
    EXPECT_EQ(WriteExpanderModule(link, 3, 0), OperationStatus::PortNotOpen);
    EXPECT_EQ(ReadExpanderModule(link).status, OperationStatus::PortNotOpen);
    EXPECT_TRUE(host.questions.isEmpty());
}

}  // namespace
}  // namespace quorin
