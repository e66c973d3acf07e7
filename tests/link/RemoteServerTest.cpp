// The remote programming server on loopback: one panel at a time, answers in pieces, a panel
// that leaves, a flooding peer, and the closing request.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "../support/FakePanelClient.h"
#include "../support/RecordingHost.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/LinkSession.h"

namespace quorin {
namespace {

using namespace std::chrono_literals;
using test::FakePanelClient;
using test::RecordingHost;

constexpr auto kConnectWait = 5000ms;

std::vector<std::string> AnswerInPieces(const std::string& request) {
    if (request.find("p000A") == std::string::npos)
        return {BuildFrame("0000" + request.substr(3, 2))};
    const std::string answer = BuildFrame("00000A414243");
    return {answer.substr(0, 4), answer.substr(4, 6), answer.substr(10)};
}

struct ServerFixture : ::testing::Test {
    ServerFixture() {
        ExchangeTiming timing;
        timing.tcpAnswerTimeout = 300ms;
        timing.attempts = 3;
        link.exchange().setTiming(timing);
        link.SelectTcpLink();
        QString error;
        EXPECT_TRUE(link.server().start(QHostAddress::LocalHost, 0, Language::Ukrainian, &error))
            << error.toStdString();
        port = link.server().listeningPort();
    }
    ~ServerFixture() override { link.StopServer(false); }

    RecordingHost host;
    LinkSession link{host, LinkSettings{}};
    std::uint16_t port = 0;
};

TEST(RemoteServerStart, RefusesAPortTextThatIsNotANumber) {
    RecordingHost host;
    LinkSession link(host, LinkSettings{});
    for (const char* text : {"abc", "", "70000", "-1"}) {
        QString error;
        EXPECT_FALSE(link.StartServer("0.0.0.0", text, &error)) << text;
        EXPECT_TRUE(error.startsWith(LinkMessage(LinkText::BadServerPort, Language::Ukrainian)));
        EXPECT_FALSE(link.server().isRunning());
    }
    QString error;
    EXPECT_FALSE(link.StartServer("not-an-address", "7755", &error));
}

TEST_F(ServerFixture, AnswersArrivingInPiecesAreJoined) {
    FakePanelClient panel(port, AnswerInPieces);
    ASSERT_TRUE(panel.connected());
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    EXPECT_EQ(link.server().peerCount(), 1);
    ASSERT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    ASSERT_TRUE(link.exchange().ReadExchange("000A030880"));
    EXPECT_EQ(link.state().AnswerText, BuildFrame("00000A414243"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ServerFixture, ASecondPanelIsRefusedWhileOneIsConnected) {
    FakePanelClient first(port, AnswerInPieces);
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    FakePanelClient second(port, AnswerInPieces);
    EXPECT_FALSE(second.connected());
    // The first one still works.
    ASSERT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    EXPECT_TRUE(link.exchange().ReadExchange("000A030880"));
}

TEST_F(ServerFixture, AfterThePanelLeftExchangesFailFastAndTheServerListensAgain) {
    {
        FakePanelClient panel(port, AnswerInPieces);
        ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    }
    ASSERT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    link.exchange().setTiming(ExchangeTiming{});  // the full 6 s answer time-out
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.exchange().ReadExchange("000A030880"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(host.count(LinkMessage(LinkText::ReadFailure, Language::Ukrainian)), 1);
    EXPECT_EQ(link.server().peerCount(), 0);

    FakePanelClient again(port, AnswerInPieces);
    EXPECT_TRUE(again.connected());
    EXPECT_TRUE(link.server().waitForPanel(kConnectWait));
}

TEST_F(ServerFixture, APeerFloodingWithoutFrameEndsIsDisconnected) {
    FakePanelClient panel(port, [](const std::string&) { return std::vector<std::string>{}; });
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    panel.send(std::string(kTcpReceiveLimit + 1024, 'x'));
    std::string sink;
    for (int i = 0; i < 50 && link.server().hasPanel(); ++i) {
        link.server().transport().readSome(sink, 100ms);
    }
    EXPECT_FALSE(link.server().hasPanel());
}

TEST_F(ServerFixture, StoppingWithAPanelConnectedSendsTheClosingRequestFirst) {
    FakePanelClient panel(port, AnswerInPieces);
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    link.StopServer(true);
    const auto requests = panel.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), "p003CD6;");
    EXPECT_FALSE(link.server().isRunning());
    EXPECT_EQ(link.server().peerCount(), 0);
}

}  // namespace
}  // namespace quorin
