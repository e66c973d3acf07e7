// The remote programming server on loopback: one panel at a time, answers in pieces, a panel
// that leaves, a flooding peer, and the closing request.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>

#include <atomic>
#include <optional>
#include <thread>

#include "../support/FakePanelClient.h"
#include "../support/RecordingHost.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/LinkSession.h"
#include "link/TcpKeepAlive.h"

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
    EXPECT_EQ(link.exchange().ExchangeOrdinary("000A030880"), BuildFrame("00000A414243"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ServerFixture, ASecondPanelIsRefusedWhileOneIsConnected) {
    FakePanelClient first(port, AnswerInPieces);
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    FakePanelClient second(port, AnswerInPieces);
    EXPECT_FALSE(second.connected());
    // The first one still works.
    ASSERT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    EXPECT_TRUE(link.exchange().ExchangeOrdinary("000A030880"));
}

TEST_F(ServerFixture, AfterThePanelLeftExchangesFailFastAndTheServerListensAgain) {
    {
        FakePanelClient panel(port, AnswerInPieces);
        ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    }
    ASSERT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    link.exchange().setTiming(ExchangeTiming{});  // the full 6 s answer time-out
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.exchange().ExchangeOrdinary("000A030880"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(host.count(LinkMessage(LinkText::ReadFailure, Language::Ukrainian)), 1);
    EXPECT_EQ(link.server().peerCount(), 0);

    FakePanelClient again(port, AnswerInPieces);
    EXPECT_TRUE(again.connected());
    EXPECT_TRUE(link.server().waitForPanel(kConnectWait));
}

// While a panel is connected the listener is closed; another program may take the port then.
TEST_F(ServerFixture, WhenThePortCannotBeListenedOnAgainTheServerStopsAndSaysWhy) {
    QStringList failures;
    QObject::connect(&link.server(), &RemoteServer::listeningFailed,
                     [&](const QString& error) { failures << error; });
    QTcpServer intruder;
    {
        FakePanelClient panel(port, AnswerInPieces);
        ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
        ASSERT_TRUE(intruder.listen(QHostAddress::LocalHost, port));
    }
    ASSERT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    EXPECT_FALSE(link.exchange().ExchangeOrdinary("000A030880"));  // sees the panel gone
    EXPECT_FALSE(link.server().isRunning());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(
        failures[0].startsWith(LinkMessage(LinkText::ServerBindFailed, Language::Ukrainian)));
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

// The answer to "p000A..." carrying the given data bytes (hex).
std::string ReadAnswer(const std::string& data) {
    return BuildFrame("00000A" + data);
}

// Lets the server's event loop run (as the window's link thread does between operations) until
// done() or about ten seconds.
template <class Done>
bool RunEventsUntil(Done done) {
    for (int i = 0; i < 500 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

// An answer that comes after its request gave up, while nothing reads the socket, waits in the
// system's buffer: the next request must not take it for its own answer.
TEST_F(ServerFixture, ALateAnswerIsNotTakenForTheNextOne) {
    std::atomic<int> requests{0};
    FakePanelClient panel(port, [&](const std::string& request) {
        if (request != BuildFrame("000A050880"))  // the fence after the failed exchange
            return std::vector<std::string>{ReadAnswer("00")};
        if (++requests == 1) {
            std::this_thread::sleep_for(500ms);  // past the 300 ms the request waits
            return std::vector<std::string>{ReadAnswer("4C41544521")};  // "LATE!"
        }
        return std::vector<std::string>{ReadAnswer("4E4F572121")};  // "NOW!!"
    });
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    ExchangeTiming timing = link.exchange().timing();
    timing.attempts = 1;
    link.exchange().setTiming(timing);
    ASSERT_EQ(link.exchange().BeginOperation(2), OperationStatus::Done);
    EXPECT_FALSE(link.exchange().ExchangeOrdinary("000A050880"));
    std::this_thread::sleep_for(1500ms);  // the late answer arrives; no event loop runs

    ASSERT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    EXPECT_EQ(link.exchange().ExchangeOrdinary("000A050880"), ReadAnswer("4E4F572121"));
}

// A raw connection that never reads nor writes: from the server's side a peer whose GPRS session
// dropped without a FIN looks the same (loopback cannot make a peer vanish).
struct HalfOpenPeer {
    explicit HalfOpenPeer(std::uint16_t port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~HalfOpenPeer() { ::close(fd); }
    int fd = -1;
    bool connected = false;
};

struct SquatterCase {
    const char* name;
    bool halfOpen;
    bool trickle;  // one stray byte a second, never a frame
};

// Whoever holds the server first without a word, the panel calling after it is served once the
// silent caller's grace has passed, and then holds the server alone.
TEST_F(ServerFixture, ASilentCallerGivesWayToThePanel) {
    constexpr auto kGrace = 500ms;
    const SquatterCase cases[] = {
        {"idle peer", false, false},
        {"half-open peer", true, false},
        {"a byte a second", false, true},
    };
    for (const SquatterCase& c : cases) {
        link.server().setSilentPeerGrace(kGrace);
        std::optional<HalfOpenPeer> halfOpen;
        std::optional<FakePanelClient> squatter;
        if (c.halfOpen) {
            halfOpen.emplace(port);
            ASSERT_TRUE(halfOpen->connected) << c.name;
        } else {
            squatter.emplace(port, [](const std::string&) { return std::vector<std::string>{}; });
        }
        ASSERT_TRUE(link.server().waitForPanel(kConnectWait)) << c.name;
        EXPECT_FALSE(link.server().panelHasSpoken()) << c.name;
        int calls = 0;
        const auto counter = QObject::connect(&link.server(), &RemoteServer::panelConnected,
                                              [&calls](const QString&) { ++calls; });
#if defined(Q_OS_LINUX)
        EXPECT_EQ(ReadKeepAlive(link.server().panelSocketDescriptor()), kPeerKeepAlive) << c.name;
        // Unacknowledged data ends the connection too, not only silence.
        EXPECT_EQ(ReadUserTimeout(link.server().panelSocketDescriptor()),
                  std::chrono::milliseconds(kPeerUserTimeout))
            << c.name;
#endif
        std::atomic<bool> trickling{c.trickle};
        std::thread trickle([&] {
            while (trickling) {
                squatter->send("x");
                std::this_thread::sleep_for(1s);
            }
        });
        // The panel calls again and again, as a real one redials, until the server takes it.
        std::optional<FakePanelClient> panel;
        const auto start = std::chrono::steady_clock::now();
        const bool taken = RunEventsUntil([&] {
            if (!panel || !panel->connected())
                panel.emplace(port, AnswerInPieces);
            return calls == 1 && link.server().hasPanel();
        });
        QObject::disconnect(counter);
        const std::optional<std::string> answer =
            taken ? link.exchange().ExchangeOrdinary("000A030880") : std::nullopt;
        const bool served = answer.has_value();
        const auto took = std::chrono::steady_clock::now() - start;
        trickling = false;
        trickle.join();
        ASSERT_TRUE(served) << c.name;
        EXPECT_LT(took, kGrace + 5s) << c.name;
        EXPECT_EQ(answer, BuildFrame("00000A414243")) << c.name;
        EXPECT_TRUE(link.server().panelHasSpoken()) << c.name;

        // Now the panel holds the server: the next caller is refused at once.
        FakePanelClient intruder(port, AnswerInPieces);
        EXPECT_FALSE(intruder.connected()) << c.name;
        panel.reset();
        ASSERT_TRUE(RunEventsUntil([&] { return !link.server().hasPanel(); })) << c.name;
    }
}

// Sends text from its own thread (after a pause), so that a blocked send never holds up the
// server's thread. The send ends when the server has taken everything or cut the peer off.
struct Flood {
    Flood(FakePanelClient& client, std::string text, std::chrono::milliseconds pause = 0ms)
        : thread([&client, pause, t = std::move(text)] {
              std::this_thread::sleep_for(pause);
              client.send(t);
          }) {}
    ~Flood() { thread.join(); }
    std::thread thread;
};

std::string FloodText() {
    std::string text = "p0000;";  // a frame end first: the bound must hold with one in the buffer
    while (text.size() < 4 * 1024 * 1024)
        text += "x;";
    return text;
}

TEST_F(ServerFixture, APeerFloodingWhileIdleIsCutOffAndTheServerListensAgain) {
    FakePanelClient flooder(port, [](const std::string&) { return std::vector<std::string>{}; });
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    {
        Flood flood(flooder, FloodText());
        EXPECT_TRUE(RunEventsUntil([&] { return !link.server().hasPanel(); }));
    }
    flooder.close();
    EXPECT_GE(link.server().floodsCut(), 1);
    EXPECT_LE(link.server().peakHeld(), 2 * kTcpReceiveLimit);

    FakePanelClient panel(port, AnswerInPieces);
    ASSERT_TRUE(panel.connected());
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    ASSERT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    EXPECT_TRUE(link.exchange().ExchangeOrdinary("000A030880"));
}

TEST_F(ServerFixture, APeerFloodingAfterItsAnswerIsCutOffAtTheNextRequest) {
    std::atomic<FakePanelClient*> self{nullptr};
    std::unique_ptr<Flood> flood;
    FakePanelClient flooder(port, [&](const std::string& request) {
        // The answer, and once it has been read a stream that does not end.
        if (request.find("p000A") != std::string::npos && !flood)
            flood = std::make_unique<Flood>(*self.load(), FloodText(), 100ms);
        return AnswerInPieces(request);
    });
    self = &flooder;
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    ASSERT_EQ(link.exchange().BeginOperation(2), OperationStatus::Done);
    EXPECT_EQ(link.exchange().ExchangeOrdinary("000A030880"), BuildFrame("00000A414243"));
    std::this_thread::sleep_for(400ms);  // the stream has begun; no event loop runs
    EXPECT_FALSE(link.exchange().ExchangeOrdinary("000A030880"));
    EXPECT_FALSE(link.server().hasPanel());
    EXPECT_GE(link.server().floodsCut(), 1);
    EXPECT_LE(link.server().peakHeld(), 2 * kTcpReceiveLimit);
    flood.reset();
    flooder.close();
    FakePanelClient panel(port, AnswerInPieces);
    EXPECT_TRUE(panel.connected());
    EXPECT_TRUE(link.server().waitForPanel(kConnectWait));
}

// Plain connection attempts, each closed at once; counts those the server refused.
int CallRepeatedly(std::uint16_t port, int times) {
    int refused = 0;
    for (int i = 0; i < times; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ++refused;
        ::close(fd);
    }
    return refused;
}

TEST_F(ServerFixture, SilentPeersAndCallersDoNotDisturbTheConnectedPanel) {
    // A caller that connects and says nothing is held like a panel, until it leaves.
    {
        FakePanelClient silent(port, [](const std::string&) { return std::vector<std::string>{}; });
        ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
        EXPECT_EQ(link.server().peerCount(), 1);
    }
    ASSERT_TRUE(RunEventsUntil([&] { return link.server().peerCount() == 0; }));

    FakePanelClient panel(port, AnswerInPieces);
    ASSERT_TRUE(link.server().waitForPanel(kConnectWait));
    std::atomic<int> refused{0};
    std::thread callers([&] { refused = CallRepeatedly(port, 200); });
    ASSERT_EQ(link.exchange().BeginOperation(20), OperationStatus::Done);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(link.exchange().ExchangeOrdinary("000A030880"), BuildFrame("00000A414243")) << i;
    }
    callers.join();
    link.exchange().EndOperation();
    EXPECT_EQ(refused, 200) << "the listener is closed while a panel is connected";
    EXPECT_TRUE(link.server().hasPanel());
    EXPECT_EQ(link.server().panelAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_LE(link.server().peakHeld(), 2 * kTcpReceiveLimit);

    panel.close();
    ASSERT_TRUE(RunEventsUntil([&] { return link.server().peerCount() == 0; }));
    FakePanelClient next(port, AnswerInPieces);
    EXPECT_TRUE(next.connected());
    EXPECT_TRUE(link.server().waitForPanel(kConnectWait));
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
