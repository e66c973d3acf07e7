// The command exchange against scripted answers: attempts, acceptance, the single failure
// report, stop requests and the block operations.

#include <gtest/gtest.h>

#include <thread>

#include "../support/RecordingHost.h"
#include "../support/ScriptedTransport.h"
#include "link/CommandExchange.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"

namespace quorin {
namespace {

using test::RecordingHost;
using test::ScriptedTransport;

constexpr char kRead[] = "000A010880";  // answered with one byte

// The answer waits are cut to 5 ms, so scripted silence costs little. host and port are declared
// before exchange, so exchange{host} takes an already built host. The operation begins in the
// constructor, so each test starts at progress 0 with 10 steps.
struct ExchangeFixture : ::testing::Test {
    ExchangeFixture() {
        ExchangeTiming timing;
        timing.serialAnswerTimeout = std::chrono::milliseconds(5);
        timing.tcpAnswerTimeout = std::chrono::milliseconds(5);
        exchange.setTiming(timing);
        exchange.setTransport(&port);
        EXPECT_EQ(exchange.BeginOperation(10), OperationStatus::Done);
    }
    // These give the Ukrainian texts because host.count matches them against the recorded
    // messages.
    QString readFailure() const { return LinkMessage(LinkText::ReadFailure, Language::Ukrainian); }
    QString writeFailure() const {
        return LinkMessage(LinkText::WriteFailure, Language::Ukrainian);
    }

    RecordingHost host;
    ScriptedTransport port;
    CommandExchange exchange{host};
};

// The first script entry is empty, so the first write meets silence and the second gets the
// answer. Progress rises once per exchange, not once per attempt.
TEST_F(ExchangeFixture, AnswerInSecondAttemptAdvancesProgressOnce) {
    port.script({});
    port.script({BuildFrame("00000A41")});
    EXPECT_EQ(exchange.ExchangeOrdinary(kRead), BuildFrame("00000A41"));
    EXPECT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[0], BuildFrame(kRead));
    EXPECT_EQ(host.progressValue, 1);
}

// An acknowledgement answering a read is refused, and the retry sends the identical framed
// request.
TEST_F(ExchangeFixture, AnswerToAnotherOpcodeIsRefusedAndTheRequestSentAgain) {
    port.script({BuildFrame("00000B")});
    port.script({BuildFrame("00000A41")});
    ASSERT_TRUE(exchange.ExchangeOrdinary(kRead));
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[1], port.writes[0]);
}

// Ordinary acceptance takes an answer whose head is not zero. Strict acceptance refuses the same
// head on every one of kExchangeAttempts tries and reports WriteFailure once.
TEST_F(ExchangeFixture, NonZeroHeadIsAcceptedByReadAndRefusedByWrite) {
    port.script({BuildFrame("00010A41")});
    EXPECT_TRUE(exchange.ExchangeOrdinary(kRead));

    const std::string write = "000B08800102";
    for (int i = 0; i < kExchangeAttempts; ++i)
        port.script({BuildFrame("00010B")});
    EXPECT_FALSE(exchange.ExchangeStrict(write));
    EXPECT_EQ(host.count(writeFailure()), 1);
}

// Every attempt gets garbage back. There are exactly kExchangeAttempts writes and a single Error
// message. LinkFailed is set, LinkBusy is cleared, and progress falls from 1 back to 0.
TEST_F(ExchangeFixture, FortyRefusalsReportOnceAndLeaveTheLinkFailedAndIdle) {
    for (int i = 0; i < kExchangeAttempts; ++i)
        port.script({"p0000garbage;"});
    EXPECT_FALSE(exchange.ExchangeOrdinary(kRead));
    EXPECT_EQ(port.writes.size(), static_cast<std::size_t>(kExchangeAttempts));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.count(readFailure()), 1);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(exchange.state().LinkFailed);
    EXPECT_FALSE(exchange.state().LinkBusy);
    EXPECT_EQ(host.progressValue, 0);
}

// The answer comes after a leading CRLF in three chunks. They are joined into one frame within the
// first attempt, so only one write goes out.
TEST_F(ExchangeFixture, SplitAnswerIsJoined) {
    const std::string answer = BuildFrame("00000A41");
    port.script({"\r\n" + answer.substr(0, 5), answer.substr(5, 4), answer.substr(9)});
    EXPECT_EQ(exchange.ExchangeOrdinary(kRead), answer);
    EXPECT_EQ(port.writes.size(), 1u);
}

// onWrite raises the stop as the request leaves. The scripted answer is still taken, so progress
// is 1, yet the exchange returns false with FailureStatus Stopped and no message.
TEST_F(ExchangeFixture, StopDuringAnExchangeThatSucceedsEndsTheOperationWithoutAMessage) {
    port.onWrite = [&](const std::string&) { host.stop = true; };
    port.script({BuildFrame("00000A41")});
    EXPECT_FALSE(exchange.ExchangeOrdinary(kRead));
    EXPECT_TRUE(exchange.state().LinkFailed);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.progressValue, 1);  // the answer was taken
    EXPECT_EQ(exchange.FailureStatus(), OperationStatus::Stopped);
    // Nothing further is sent while the stop stands.
    EXPECT_FALSE(exchange.ExchangeOrdinary(kRead));
    EXPECT_EQ(port.writes.size(), 1u);
}

// No answer is scripted, so the panel is silent. The stop raised on the first write ends retrying
// after that single write.
TEST_F(ExchangeFixture, StopWhileThePanelIsSilentEndsRetryingWithoutTheFailureMessage) {
    port.onWrite = [&](const std::string&) { host.stop = true; };
    EXPECT_FALSE(exchange.ExchangeOrdinary(kRead));
    EXPECT_EQ(port.writes.size(), 1u);
    EXPECT_TRUE(host.messages.empty());
}

// The first read is answered only on its retry, so the answer is no sample. The next read,
// 000A010881, shares kRead's form while one copy is owed. A fence goes first and takes the
// "00000A4142" answer, then the read is answered at its first attempt and measures the link.
// BeginOperation clears the measurement.
TEST_F(ExchangeFixture, OnlyAnswersToAFirstAttemptMeasureTheLinkAndEachOperationStartsAfresh) {
    EXPECT_FALSE(exchange.answerTimeout().measured());
    port.script({});
    port.script({BuildFrame("00000A41")});
    ASSERT_TRUE(exchange.ExchangeOrdinary(kRead));
    // The answer came after a retry: it may be the late answer of the first attempt.
    EXPECT_FALSE(exchange.answerTimeout().measured());

    // Another block: the fence the unanswered copy calls for, then the read.
    port.script({BuildFrame("00000A4142")});
    port.script({BuildFrame("00000A41")});
    ASSERT_TRUE(exchange.ExchangeOrdinary("000A010881"));
    EXPECT_TRUE(exchange.answerTimeout().measured());

    ASSERT_EQ(exchange.BeginOperation(10), OperationStatus::Done);
    EXPECT_FALSE(exchange.answerTimeout().measured());
}

// No BeginOperation is called and the default timing is used. Each of three answered reads still
// costs exactly one write.
TEST(ExchangeWithoutOperation, AMeasuredLinkStillWaitsForAnswersOutsideAnOperation) {
    // The live monitor exchanges without beginning an operation.
    RecordingHost host;
    ScriptedTransport port;
    CommandExchange exchange{host};
    exchange.setTransport(&port);
    for (int i = 0; i < 3; ++i) {
        port.script({BuildFrame("00000A41")});
        EXPECT_TRUE(exchange.ExchangeOrdinary(kRead)) << i;
    }
    EXPECT_EQ(port.writes.size(), 3u);
}

// With ready false the serial port is taken as closed. BeginOperation returns PortNotOpen before
// anything is written.
TEST_F(ExchangeFixture, ClosedSerialPortMeansPortNotOpenAndNothingSent) {
    port.ready = false;
    EXPECT_EQ(exchange.BeginOperation(1), OperationStatus::PortNotOpen);
    EXPECT_TRUE(port.writes.empty());
}

// A TCP peer that is not ready makes every attempt fail at once, well under 5 s, yet still with
// exactly one ReadFailure.
TEST(ExchangeTcp, NoPeerFailsAllAttemptsAtOnceWithTheMessage) {
    RecordingHost host;
    ScriptedTransport peer(LinkKind::Tcp);
    peer.ready = false;
    CommandExchange exchange(host);
    exchange.setTransport(&peer);
    ASSERT_EQ(exchange.BeginOperation(1), OperationStatus::Done);  // TCP has no port to open
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(exchange.ExchangeOrdinary(kRead));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(host.count(LinkMessage(LinkText::ReadFailure, Language::Ukrainian)), 1);
}

// Every answer belongs to its request: frames that are not the answer never end an attempt, and
// late answers to unanswered copies of the last request are absorbed or fenced off
// before a request whose answers would look the same goes out.
struct InStepCase {
    const char* name;
    std::vector<std::vector<std::string>> script;  // per write, the chunks that come back
    std::vector<std::string> expectedWrites;       // payloads, in order
    std::string expectedData;                      // what the second read returns
};

// Each case reads a for one byte, then second for up to two. Trace "fenced off": a meets silence,
// its retry gets answerA, and one copy stays owed. b shares a's form, so probe goes out. Its reply
// chunk holds the late answerA, which is passed over, then probeAnswer, and b then gets "42". When
// both answerA arrive, or when the second request has another shape, no probe is sent.
TEST(ExchangeInStep, AnswersAreTakenOnlyByTheirOwnRequest) {
    const std::string a = "000A010880", b = "000A010881";
    const std::string answerA = BuildFrame("00000A41"), answerB = BuildFrame("00000A42");
    const std::string unprompted = BuildFrame("0000470123456789");
    const std::string probe = "000A020000";
    const std::string probeAnswer = BuildFrame("00000A0000");
    const InStepCase cases[] = {
        {"a clean link sends each request once", {{answerA}, {answerB}}, {a, b}, "42"},
        {"an unprompted frame before the answer is passed over",
         {{unprompted + answerA}, {unprompted, answerB}},
         {a, b},
         "42"},
        // Refused, it proves nothing about the copy it came for: that copy counts as unanswered.
        {"a read answer of the wrong length is refused",
         {{BuildFrame("00000A4142")}, {answerA}, {probeAnswer}, {answerB}},
         {a, a, probe, b},
         "42"},
        {"the late answer of an unanswered copy is fenced off",
         {{}, {answerA}, {answerA, probeAnswer}, {answerB}},
         {a, a, probe, b},
         "42"},
        {"late answers that have all arrived need no fence",
         {{}, {answerA, answerA}, {answerB}},
         {a, a, b},
         "42"},
        {"an answer to another request's shape needs no fence",
         {{}, {answerA}, {answerA, BuildFrame("00000A4243")}},
         {a, a, "000A020881"},
         "4243"},
    };
    for (const InStepCase& c : cases) {
        RecordingHost host;
        ScriptedTransport port;
        CommandExchange exchange{host};
        ExchangeTiming timing;
        timing.serialAnswerTimeout = std::chrono::milliseconds(5);
        exchange.setTiming(timing);
        exchange.setTransport(&port);
        for (const auto& chunks : c.script)
            port.script(chunks);
        ASSERT_EQ(exchange.BeginOperation(2), OperationStatus::Done);
        const std::string second = c.expectedWrites.back();
        EXPECT_EQ(exchange.ReadHexBlock(a, 1), "41") << c.name;
        EXPECT_EQ(exchange.ReadHexBlock(second, 2), c.expectedData) << c.name;
        std::vector<std::string> expected;
        for (const auto& payload : c.expectedWrites)
            expected.push_back(BuildFrame(payload));
        EXPECT_EQ(port.writes, expected) << c.name;
        EXPECT_EQ(host.progressValue, 2) << c.name;
        EXPECT_TRUE(host.messages.empty()) << c.name;
    }
}

// With 3 attempts, the first write meets silence and its retry is acknowledged, leaving one copy
// owed. The next write needs the fence 000A010000, which is never answered, so the write fails
// with WriteFailure.
TEST(ExchangeInStep, AFenceThatIsNeverAnsweredFailsTheExchangeWithItsMessage) {
    RecordingHost host;
    ScriptedTransport port;
    CommandExchange exchange{host};
    ExchangeTiming timing;
    timing.serialAnswerTimeout = std::chrono::milliseconds(2);
    timing.attempts = 3;
    exchange.setTiming(timing);
    exchange.setTransport(&port);
    port.script({});
    port.script({BuildFrame("00000B")});
    ASSERT_EQ(exchange.BeginOperation(2), OperationStatus::Done);
    ASSERT_TRUE(exchange.ExchangeStrict("000B08800102"));
    // owed(frame) counts the owed copies whose answers could pass for this frame's own. Here that
    // is the one unanswered first write.
    EXPECT_EQ(exchange.ledger().owed(BuildFrame("000B08820304")), 1);
    EXPECT_FALSE(exchange.ExchangeStrict("000B08820304"));
    EXPECT_EQ(host.count(LinkMessage(LinkText::WriteFailure, Language::Ukrainian)), 1);
    // Only the fence went out, never the second write while the first was out of step.
    for (std::size_t i = 2; i < port.writes.size(); ++i)
        EXPECT_EQ(port.writes[i], BuildFrame("000A010000")) << i;
}

// Each silent wait is at least 1 ms and at most 20 ms. Once silence adds up past 60 ms the
// exchange gives up before kExchangeAttempts writes, still reporting ReadFailure once.
TEST(ExchangeTcp, SilenceBeyondTheLimitReportsADeadPanelBeforeTheAttemptsRunOut) {
    RecordingHost host;
    ScriptedTransport peer(LinkKind::Tcp);
    CommandExchange exchange(host);
    ExchangeTiming timing;
    timing.tcpAnswerTimeout = std::chrono::milliseconds(20);
    timing.tcpAnswerFloor = std::chrono::milliseconds(1);
    timing.tcpSilenceLimit = std::chrono::milliseconds(60);
    exchange.setTiming(timing);
    exchange.setTransport(&peer);
    ASSERT_EQ(exchange.BeginOperation(1), OperationStatus::Done);
    EXPECT_FALSE(exchange.ExchangeOrdinary(kRead));
    EXPECT_LT(peer.writes.size(), static_cast<std::size_t>(kExchangeAttempts));
    EXPECT_EQ(host.count(LinkMessage(LinkText::ReadFailure, Language::Ukrainian)), 1);
}

// LinkMessage picks its text by language. LoginTryAgain exists only in Ukrainian and comes back so
// for English.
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
    // Asked for 32 bytes of a 16-byte read: those 16 and never the checksum.
    const std::string sixteen = "000102030405060708090A0B0C0D0E0F";
    port.script({BuildFrame("00000A" + sixteen)});
    EXPECT_EQ(exchange.ReadHexBlock("000A100880", 32), sixteen);
}

// Strict and ordinary exchanges each frame their payload exactly once. RequestText holds the
// framed form of the last request.
TEST_F(ExchangeFixture, BothAcceptancesFrameTheirPayloadOnce) {
    port.script({BuildFrame("00000B")});
    ASSERT_TRUE(exchange.ExchangeStrict("000B0BA01122"));
    EXPECT_EQ(port.writes.back(), BuildFrame("000B0BA01122"));
    port.script({BuildFrame("00000A41")});
    ASSERT_TRUE(exchange.ExchangeOrdinary(kRead));
    EXPECT_EQ(port.writes.back(), BuildFrame(kRead));
    EXPECT_EQ(exchange.state().RequestText, BuildFrame(kRead));
}

}  // namespace
}  // namespace quorin

namespace quorin {
namespace {

// Esc pressed while the operation waited its turn is meant for that operation: it sends nothing.
TEST(ExchangeStop, AStopRequestMadeBeforeTheOperationBeginsIsKeptForIt) {
    // The stop is raised before BeginOperation, which still returns Done. The first exchange then
    // ends Stopped without writing anything.
    RecordingHost host;
    ScriptedTransport port;
    CommandExchange exchange{host};
    exchange.setTransport(&port);
    host.stop = true;
    ASSERT_EQ(exchange.BeginOperation(1), OperationStatus::Done);
    EXPECT_FALSE(exchange.ExchangeOrdinary(kRead));
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(exchange.FailureStatus(), OperationStatus::Stopped);
    // Used up: the next operation runs.
    ASSERT_EQ(exchange.BeginOperation(1), OperationStatus::Done);
    port.script({BuildFrame("00000A41")});
    EXPECT_TRUE(exchange.ExchangeOrdinary(kRead));
}

// A silent panel over TCP waits seconds per attempt; the stop request ends the wait at once.
TEST(ExchangeStop, AStopDuringALongWaitIsSeenAtOnce) {
    // Default TCP timing is used. A second thread raises the stop after 200 ms, and the exchange
    // must end as Stopped, with no message, within 2 s.
    RecordingHost host;
    ScriptedTransport peer(LinkKind::Tcp);
    CommandExchange exchange{host};
    exchange.setTransport(&peer);
    ASSERT_EQ(exchange.BeginOperation(1), OperationStatus::Done);
    std::thread esc([&host] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        host.stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(exchange.ExchangeOrdinary(kRead));
    const auto took = std::chrono::steady_clock::now() - start;
    esc.join();
    EXPECT_EQ(exchange.FailureStatus(), OperationStatus::Stopped);
    EXPECT_TRUE(host.messages.empty());
    // The first attempt waits the whole 6 s bound; the stop ends it long before.
    EXPECT_LT(took, std::chrono::seconds(2));
}

}  // namespace
}  // namespace quorin
