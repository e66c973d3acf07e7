// The command exchange against scripted answers: attempts, acceptance, the single failure
// report, stop requests and the block operations.

#include <gtest/gtest.h>

#include "../support/RecordingHost.h"
#include "../support/ScriptedTransport.h"
#include "link/CommandExchange.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"

namespace quorin {
namespace {

using test::RecordingHost;
using test::ScriptedTransport;

constexpr char kRead[] = "000A400880";

struct ExchangeFixture : ::testing::Test {
    ExchangeFixture() {
        ExchangeTiming timing;
        timing.serialAnswerTimeout = std::chrono::milliseconds(5);
        timing.tcpAnswerTimeout = std::chrono::milliseconds(5);
        exchange.setTiming(timing);
        exchange.setTransport(&port);
        EXPECT_EQ(exchange.BeginOperation(10), OperationStatus::Done);
    }
    QString readFailure() const { return LinkMessage(LinkText::ReadFailure, Language::Ukrainian); }
    QString writeFailure() const {
        return LinkMessage(LinkText::WriteFailure, Language::Ukrainian);
    }

    RecordingHost host;
    ScriptedTransport port;
    CommandExchange exchange{host};
};

TEST_F(ExchangeFixture, AnswerInSecondAttemptAdvancesProgressOnce) {
    port.script({});
    port.script({BuildFrame("00000A41")});
    ASSERT_TRUE(exchange.ReadExchange(kRead));
    EXPECT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[0], "p000A40088005;");
    EXPECT_EQ(host.progressValue, 1);
    EXPECT_EQ(exchange.state().AnswerText, BuildFrame("00000A41"));
}

TEST_F(ExchangeFixture, AnswerToAnotherOpcodeIsRefusedAndTheRequestSentAgain) {
    port.script({BuildFrame("00000B")});
    port.script({BuildFrame("00000A41")});
    ASSERT_TRUE(exchange.ReadExchange(kRead));
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[1], port.writes[0]);
}

TEST_F(ExchangeFixture, NonZeroHeadIsAcceptedByReadAndRefusedByWrite) {
    port.script({BuildFrame("00010A41")});
    EXPECT_TRUE(exchange.ReadExchange(kRead));

    const std::string write = BuildFrame("000B08800102");
    for (int i = 0; i < kExchangeAttempts; ++i)
        port.script({BuildFrame("00010B")});
    EXPECT_FALSE(exchange.WriteExchange(write));
    EXPECT_EQ(host.count(writeFailure()), 1);
}

TEST_F(ExchangeFixture, FortyRefusalsReportOnceAndLeaveTheLinkFailedAndIdle) {
    for (int i = 0; i < kExchangeAttempts; ++i)
        port.script({"p0000garbage;"});
    EXPECT_FALSE(exchange.ReadExchange(kRead));
    EXPECT_EQ(port.writes.size(), static_cast<std::size_t>(kExchangeAttempts));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.count(readFailure()), 1);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(exchange.state().LinkFailed);
    EXPECT_FALSE(exchange.state().LinkBusy);
    EXPECT_EQ(host.progressValue, 0);
}

TEST_F(ExchangeFixture, SplitAnswerIsJoined) {
    const std::string answer = BuildFrame("00000A414243");
    port.script({"\r\n" + answer.substr(0, 5), answer.substr(5, 4), answer.substr(9)});
    ASSERT_TRUE(exchange.ReadExchange(kRead));
    EXPECT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(exchange.state().AnswerText, answer);
}

TEST_F(ExchangeFixture, StopDuringAnExchangeThatSucceedsEndsTheOperationWithoutAMessage) {
    port.onWrite = [&](const std::string&) { host.stop = true; };
    port.script({BuildFrame("00000A41")});
    EXPECT_FALSE(exchange.ReadExchange(kRead));
    EXPECT_TRUE(exchange.state().LinkFailed);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.progressValue, 1);  // the answer was taken
    EXPECT_EQ(exchange.FailureStatus(), OperationStatus::Stopped);
    // Nothing further is sent while the stop stands.
    EXPECT_FALSE(exchange.ReadExchange(kRead));
    EXPECT_EQ(port.writes.size(), 1u);
}

TEST_F(ExchangeFixture, StopWhileThePanelIsSilentEndsRetryingWithoutTheFailureMessage) {
    port.onWrite = [&](const std::string&) { host.stop = true; };
    EXPECT_FALSE(exchange.ReadExchange(kRead));
    EXPECT_EQ(port.writes.size(), 1u);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ExchangeFixture, OnlyAnswersToAFirstAttemptMeasureTheLinkAndEachOperationStartsAfresh) {
    EXPECT_FALSE(exchange.answerTimeout().measured());
    port.script({});
    port.script({BuildFrame("00000A41")});
    ASSERT_TRUE(exchange.ReadExchange(kRead));
    // The answer came after a retry: it may be the late answer of the first attempt.
    EXPECT_FALSE(exchange.answerTimeout().measured());

    port.script({BuildFrame("00000A41")});
    ASSERT_TRUE(exchange.ReadExchange(kRead));
    EXPECT_TRUE(exchange.answerTimeout().measured());

    ASSERT_EQ(exchange.BeginOperation(10), OperationStatus::Done);
    EXPECT_FALSE(exchange.answerTimeout().measured());
}

TEST(ExchangeWithoutOperation, AMeasuredLinkStillWaitsForAnswersOutsideAnOperation) {
    // The live monitor exchanges without beginning an operation.
    RecordingHost host;
    ScriptedTransport port;
    CommandExchange exchange{host};
    exchange.setTransport(&port);
    for (int i = 0; i < 3; ++i) {
        port.script({BuildFrame("00000A41")});
        EXPECT_TRUE(exchange.ReadExchange(kRead)) << i;
    }
    EXPECT_EQ(port.writes.size(), 3u);
}

TEST_F(ExchangeFixture, ClosedSerialPortMeansPortNotOpenAndNothingSent) {
    port.ready = false;
    EXPECT_EQ(exchange.BeginOperation(1), OperationStatus::PortNotOpen);
    EXPECT_TRUE(port.writes.empty());
}

TEST(ExchangeTcp, NoPeerFailsAllAttemptsAtOnceWithTheMessage) {
    RecordingHost host;
    ScriptedTransport peer(LinkKind::Tcp);
    peer.ready = false;
    CommandExchange exchange(host);
    exchange.setTransport(&peer);
    ASSERT_EQ(exchange.BeginOperation(1), OperationStatus::Done);  // TCP has no port to open
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(exchange.ReadExchange(kRead));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(host.count(LinkMessage(LinkText::ReadFailure, Language::Ukrainian)), 1);
}

TEST(ExchangeMessages, FailureTextsFollowTheLanguage) {
    EXPECT_EQ(LinkMessage(LinkText::ReadFailure, Language::English),
              "Error reading !\nNeed to check:\n- power supply;\n- communication cable.");
    EXPECT_EQ(LinkMessage(LinkText::WriteFailure, Language::Ukrainian),
              QString::fromUtf8("Помилка запису !\nНеобхідно перевірити:\n- включення живлення "
                                "приладу;\n- кабель зв`язку."));
    // Ukrainian-only texts stay Ukrainian.
    EXPECT_EQ(LinkMessage(LinkText::LoginTryAgain, Language::English),
              QString::fromUtf8("Спробуйте ще раз"));
}

TEST_F(ExchangeFixture, BlockReads) {
    // Asked for 32 bytes, the answer carries 16: those 16 and never the checksum.
    const std::string sixteen = "000102030405060708090A0B0C0D0E0F";
    port.script({BuildFrame("00000A" + sixteen)});
    EXPECT_EQ(exchange.ReadHexBlock("000A200880", 32), sixteen);

    port.script({BuildFrame("00000A414200434400000000000000000000000000000000000000000000000000")});
    EXPECT_EQ(exchange.ReadTextBlock("000A202010"), "AB");
}

TEST_F(ExchangeFixture, BlockWritesFrameTheirPayload) {
    port.script({BuildFrame("00000B")});
    ASSERT_TRUE(exchange.WriteHexBlock("000B0BA0", "0011223344", 3, 2));
    EXPECT_EQ(port.writes.back(), BuildFrame("000B0BA01122"));
    port.script({BuildFrame("00000B")});
    ASSERT_TRUE(exchange.WriteTextBlock("000B2010", "PC"));
    EXPECT_EQ(port.writes.back(), BuildFrame("000B2010504300"));
}

}  // namespace
}  // namespace quorin
