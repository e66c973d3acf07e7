// The live monitor on the link thread: switching on, polls, the pending key, the stop request.
// Ticks are driven by hand, except in the test of the timer itself.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "../support/ScriptedTransport.h"
#include "MonitorTestSupport.h"
#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "monitor/LiveMonitor.h"
#include "monitor/MonitorTexts.h"
#include "monitor/RemoteKeys.h"
#include "sim/PanelStatus.h"

namespace quorin {
namespace {

using namespace std::chrono_literals;
using test::PanelLink;
using test::RecordingHost;
using test::ScriptedTransport;
using test::Utf8;

// Bound on waiting for the timer to bring a snapshot.
constexpr auto kTimerTestTimeout = 10s;

const QString kDelays = Utf8(MonitorMessage(MonitorText::DelaysWarning, Language::Ukrainian));
const QString kSerialOnly = Utf8(MonitorMessage(MonitorText::SerialOnly, Language::Ukrainian));

// What the monitor published.
struct Published {
    std::vector<MonitorSnapshot> snapshots;
    std::vector<std::string> devices;
    std::vector<std::pair<int, std::chrono::milliseconds>> tones;
    std::vector<std::uint8_t> sent;
    std::vector<std::uint8_t> failed;
    int stopped = 0;

    MonitorEvents events() {
        MonitorEvents e;
        e.snapshot = [this](const MonitorSnapshot& s) { snapshots.push_back(s); };
        e.device = [this](const std::string& label) { devices.push_back(label); };
        e.tone = [this](int hz, std::chrono::milliseconds d) { tones.emplace_back(hz, d); };
        e.keySent = [this](std::uint8_t key) { sent.push_back(key); };
        e.keyFailed = [this](std::uint8_t key) { failed.push_back(key); };
        e.stopped = [this] { ++stopped; };
        return e;
    }
};

TEST(LiveMonitor, SwitchingOnLogsInAndFillsTheDeviceLabel) {
    struct Case {
        std::uint8_t deviceCode;
        const char* label;
    };
    const Case cases[] = {
        {0x00, "Device: QUORIN-64, BootLoader: 25.06.05"},
        {0x40, "Device: Zephyra, BootLoader: 25.06.05"},
        {0x77, "Device: , BootLoader: 25.06.05"},
    };
    for (const Case& c : cases) {
        sim::PanelOptions options;
        options.deviceCode = c.deviceCode;
        PanelLink p(options);
        Published out;
        LiveMonitor monitor(p.link, out.events());
        ASSERT_EQ(monitor.start(), MonitorStart::Running);
        EXPECT_TRUE(monitor.running());
        EXPECT_EQ(out.devices, std::vector<std::string>{c.label});
        EXPECT_EQ(p.payloads(), std::vector<std::string>{"00390406050800040107"});
        EXPECT_EQ(p.host.texts(), QStringList{kDelays});
        EXPECT_EQ(monitor.nextInterval(), kMonitorPollInterval);
        EXPECT_EQ(monitor.pendingKey(), kNoKey);
        EXPECT_EQ(p.link.deviceCode(), HexByte(c.deviceCode));
    }
}

// The login's answer does not decide anything: a wrong password still monitors.
TEST(LiveMonitor, RunsWhateverTheLoginAnswer) {
    sim::PanelOptions options;
    options.password = "1111";
    PanelLink p(options);
    Published out;
    LiveMonitor monitor(p.link, out.events());
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    EXPECT_EQ(out.devices.size(), 1u);
    monitor.tick();
    EXPECT_EQ(out.snapshots.size(), 1u);
}

TEST(LiveMonitor, RefusedOverTcpWithTwoMessages) {
    PanelLink p({}, {}, LinkKind::Tcp);
    Published out;
    LiveMonitor monitor(p.link, out.events());
    EXPECT_EQ(monitor.start(), MonitorStart::SerialOnly);
    EXPECT_FALSE(monitor.running());
    EXPECT_EQ(p.host.texts(), (QStringList{kDelays, kSerialOnly}));
    EXPECT_TRUE(p.received.empty());
    monitor.tick();
    EXPECT_TRUE(p.received.empty());
    EXPECT_TRUE(out.snapshots.empty());
}

TEST(LiveMonitor, PortClosedLeavesTheTimerOff) {
    RecordingHost host;
    LinkSession link(host, {});
    ScriptedTransport port;
    port.ready = false;
    link.UseTransport(&port);
    Published out;
    LiveMonitor monitor(link, out.events());
    EXPECT_EQ(monitor.start(), MonitorStart::PortNotOpen);
    EXPECT_FALSE(monitor.running());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(host.texts(), QStringList{kDelays});
}

TEST(LiveMonitor, APollDecodesThePanelsStatusBlock) {
    PanelLink p;
    Published out;
    LiveMonitor monitor(p.link, out.events());
    monitor.setDecimalSeparator('.');
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    std::vector<std::string> records(64, "00000000001130313000000000000000");
    records[0] = "00000000001130313000000000000076";
    monitor.setZoneRecords(records);
    monitor.tick();
    ASSERT_EQ(out.snapshots.size(), 1u);
    const MonitorSnapshot& s = out.snapshots[0];
    EXPECT_EQ(s.voltage, "Uin=13.6V");
    EXPECT_EQ(s.battery, "BAT=90%");
    EXPECT_EQ(s.groups[0], "1 - DisArm");
    EXPECT_EQ(s.groups[2], "3 - not used");
    EXPECT_EQ(s.zones[0], "01 - DisArm (118/118)");
    EXPECT_EQ(s.zones[1], "02 - DisArm (121/0)");
    EXPECT_EQ(p.received.back(), std::string(kStatusRequest));
    EXPECT_EQ(monitor.nextInterval(), kMonitorPollInterval);
    EXPECT_FALSE(p.link.state().LinkBusy);
}

// Only 144 or 154 characters are a status block; anything else is dropped without a message
// and the next poll follows at once.
TEST(LiveMonitor, OnlyAnAnswerOf144Or154CharactersIsDecoded) {
    const std::string block = sim::PanelStatus().Block();
    struct Case {
        const char* name;
        std::vector<std::string> answer;
        bool decoded;
    };
    const Case cases[] = {
        {"154", {"##########" + block}, true},
        {"144", {block}, true},
        {"154 in pieces", {"p00000E", "04:" + block.substr(0, 70), block.substr(70)}, true},
        {"nothing", {}, false},
        {"153", {"#########" + block}, false},
        {"155", {"###########" + block}, false},
        {"180", {std::string(36, '#') + block}, false},
        {"a frame", {BuildFrame("00000E")}, false},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        LinkSession link(host, {});
        ScriptedTransport port;
        link.UseTransport(&port);
        port.script(
            {BuildFrame("000039000000050625000000"
                        "04")});
        Published out;
        LiveMonitor monitor(link, out.events());
        ASSERT_EQ(monitor.start(), MonitorStart::Running) << c.name;
        host.messages.clear();
        port.script(c.answer);
        monitor.tick();
        EXPECT_EQ(out.snapshots.size(), c.decoded ? 1u : 0u) << c.name;
        EXPECT_EQ(monitor.nextInterval(), c.decoded ? kMonitorPollInterval : kMonitorAgainInterval)
            << c.name;
        EXPECT_TRUE(host.messages.empty()) << c.name;
        EXPECT_EQ(port.writes.back(), kStatusRequest) << c.name;
    }
}

// A pending key goes with the write exchange; when it fails, once more; when that fails too, the
// key is dropped, and the next tick (1 ms later) polls.
TEST(LiveMonitor, AKeyIsSentTwiceThenDropped) {
    RecordingHost host;
    LinkSettings settings;
    settings.timing.attempts = 1;
    LinkSession link(host, settings);
    ScriptedTransport port;
    link.UseTransport(&port);
    port.script(
        {BuildFrame("000039000000050625000000"
                    "04")});
    Published out;
    LiveMonitor monitor(link, out.events());
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    host.messages.clear();

    const std::string keyFrame = BuildFrame("000E020A");
    monitor.pressKey(*RemoteKeyCode("#"));
    EXPECT_EQ(port.writes.size(), 1u);  // only the login so far: a press sends nothing
    port.script({});                    // first exchange: silence
    port.script({});                    // second exchange: silence
    monitor.tick();
    // The second exchange first brings the panel back in step (the first key's copy may still
    // be answered); silent, it fails there, and the key is not sent blind.
    ASSERT_EQ(port.writes.size(), 3u);
    EXPECT_EQ(port.writes[1], keyFrame);
    EXPECT_EQ(port.writes[2], BuildFrame("000A010000"));
    EXPECT_EQ(out.failed, std::vector<std::uint8_t>{0x0A});
    EXPECT_TRUE(out.sent.empty());
    EXPECT_TRUE(out.tones.empty());
    // Dropped, never sent later: the next tick polls.
    EXPECT_EQ(monitor.pendingKey(), kNoKey);
    EXPECT_EQ(monitor.nextInterval(), kMonitorAgainInterval);
    EXPECT_EQ(host.count(LinkMessage(LinkText::WriteFailure, Language::Ukrainian)), 2);
    monitor.tick();
    ASSERT_EQ(port.writes.size(), 4u);
    EXPECT_EQ(port.writes[3], kStatusRequest);

    // Pressed again, and taken this time, after the fence every exchange after a failed one
    // sends first (two bytes long: the unanswered one-byte fence before it is still owed).
    monitor.pressKey(*RemoteKeyCode("#"));
    port.script({BuildFrame("00000A0000")});
    port.script({BuildFrame("00000E")});
    monitor.tick();
    ASSERT_EQ(port.writes.size(), 6u);
    EXPECT_EQ(port.writes[4], BuildFrame("000A020000"));
    EXPECT_EQ(port.writes[5], keyFrame);
    EXPECT_EQ(out.sent, std::vector<std::uint8_t>{0x0A});
    ASSERT_EQ(out.tones.size(), 1u);
    EXPECT_EQ(out.tones[0].first, 600);
    EXPECT_EQ(out.tones[0].second, 70ms);
    EXPECT_EQ(monitor.pendingKey(), kNoKey);
    EXPECT_EQ(monitor.nextInterval(), kMonitorAgainInterval);
    EXPECT_FALSE(link.state().LinkBusy);
}

TEST(LiveMonitor, AKeyThatFailsIsDroppedWithTheKeysBehindItAndNeverSentLater) {
    RecordingHost host;
    LinkSettings settings;
    settings.timing.attempts = 1;
    LinkSession link(host, settings);
    ScriptedTransport port;
    link.UseTransport(&port);
    port.script(
        {BuildFrame("000039000000050625000000"
                    "04")});
    Published out;
    LiveMonitor monitor(link, out.events());
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    host.messages.clear();
    monitor.pressKey(5);
    monitor.pressKey(*RemoteKeyCode("#"));
    port.script({});
    // An answer to another command counts neither as the key's acknowledgement nor as the
    // fence's answer.
    port.script({BuildFrame("00000A0000")});
    monitor.tick();
    EXPECT_EQ(out.failed, std::vector<std::uint8_t>{5});
    EXPECT_EQ(host.count(LinkMessage(LinkText::WriteFailure, Language::Ukrainian)), 2);
    EXPECT_EQ(monitor.pendingKey(), kNoKey);

    // The panel is back: the next tick polls, and neither key is ever sent.
    const std::size_t written = port.writes.size();
    monitor.tick();
    ASSERT_EQ(port.writes.size(), written + 1);
    EXPECT_EQ(port.writes.back(), kStatusRequest);
    EXPECT_TRUE(out.sent.empty());
}

// A key pressed while another is on its way is not lost: it waits for the next tick.
TEST(LiveMonitor, AKeyPressedDuringSendingStaysPending) {
    PanelLink p;
    Published out;
    LiveMonitor monitor(p.link, out.events());
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    bool pressed = false;
    p.panel.setTranscriptHook([&](sim::FrameDirection direction, std::string_view frame) {
        if (direction == sim::FrameDirection::Received && frame == BuildFrame("000E0201") &&
            !pressed) {
            pressed = true;
            monitor.pressKey(2);
        }
    });
    monitor.pressKey(1);
    monitor.tick();
    EXPECT_EQ(out.sent, std::vector<std::uint8_t>{1});
    EXPECT_EQ(monitor.pendingKey(), 2);
    monitor.tick();
    EXPECT_EQ(out.sent, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(monitor.pendingKey(), kNoKey);
}

// "1234#" typed faster than the ticks: every key waits its turn, in order, and the group arms.
TEST(LiveMonitor, KeysTypedFasterThanTheTicksAreAllSentInOrder) {
    PanelLink p;
    Published out;
    LiveMonitor monitor(p.link, out.events());
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    std::vector<std::uint8_t> codes;
    for (const char* k : {"1", "2", "3", "4", "#"}) {
        codes.push_back(*RemoteKeyCode(k));
        monitor.pressKey(codes.back());
    }
    EXPECT_EQ(monitor.pendingKeys(), codes);
    for (std::size_t i = 0; i < codes.size(); ++i)
        monitor.tick();
    EXPECT_EQ(out.sent, codes);
    EXPECT_EQ(monitor.pendingKey(), kNoKey);
    monitor.tick();  // the poll after the keys
    ASSERT_FALSE(out.snapshots.empty());
    EXPECT_EQ(out.snapshots.back().groups[0], "1 - Arm");
}

// Keys change the virtual panel's state, and the next poll shows it.
TEST(LiveMonitor, KeysArmAndDisarmTheVirtualPanel) {
    PanelLink p;
    Published out;
    LiveMonitor monitor(p.link, out.events());
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    const auto press = [&](const char* keys) {
        for (const char* k = keys; *k != '\0'; ++k) {
            monitor.pressKey(*RemoteKeyCode(std::string(1, *k)));
            monitor.tick();
        }
        monitor.tick();  // the poll after the keys
        return out.snapshots.back();
    };
    MonitorSnapshot s = press("1234#");
    EXPECT_EQ(s.groups[0], "1 - Arm");
    EXPECT_EQ(s.zones[0], "01 - Arm (118/?)");
    EXPECT_TRUE(s.outputs[6]);
    EXPECT_EQ(s.eventsWaiting, "Подій для передачі: 1");
    s = press("A");
    EXPECT_EQ(s.groups[0], "1 - ALARM");
    EXPECT_TRUE(s.outputs[0]);
    s = press("1234#");
    EXPECT_EQ(s.groups[0], "1 - DisArm");
    EXPECT_FALSE(s.outputs[0]);
    s = press("9#9#9#");
    EXPECT_EQ(s.faults[7], "08 - Tamp.Keyb: ALARM");
    EXPECT_EQ(out.sent.size(), 17u);
}

TEST(LiveMonitor, TheStopRequestEndsTheLoop) {
    PanelLink p;
    Published out;
    LiveMonitor monitor(p.link, out.events());
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    const std::size_t sent = p.received.size();
    p.host.stop = true;
    monitor.pressKey(3);
    monitor.tick();
    EXPECT_FALSE(monitor.running());
    EXPECT_EQ(out.stopped, 1);
    EXPECT_EQ(p.received.size(), sent);
    monitor.tick();
    monitor.stop();
    EXPECT_EQ(out.stopped, 1);
    EXPECT_EQ(p.received.size(), sent);
}

TEST(LiveMonitor, StopKeepsTheLastSnapshotAndSendsNothingMore) {
    PanelLink p;
    Published out;
    LiveMonitor monitor(p.link, out.events());
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    monitor.tick();
    monitor.stop();
    const std::size_t sent = p.received.size();
    monitor.tick();
    EXPECT_EQ(p.received.size(), sent);
    EXPECT_EQ(out.snapshots.size(), 1u);
    EXPECT_EQ(out.stopped, 1);
}

TEST(LiveMonitor, ClassicTimingPollsToo) {
    LinkSettings settings;
    settings.timing.profile = TimingProfile::Classic;
    PanelLink p({}, {}, LinkKind::Serial, settings);
    Published out;
    LiveMonitor monitor(p.link, out.events());
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    monitor.tick();
    EXPECT_EQ(out.snapshots.size(), 1u);
}

// The timer drives the loop by itself once the monitor runs.
TEST(LiveMonitor, TheTimerPollsAndSendsKeys) {
    PanelLink p;
    Published out;
    LiveMonitor monitor(p.link, out.events());
    monitor.setPollInterval(10ms);
    ASSERT_EQ(monitor.start(), MonitorStart::Running);
    monitor.pressKey(*RemoteKeyCode("A"));
    const auto deadline = std::chrono::steady_clock::now() + kTimerTestTimeout;
    while ((out.snapshots.size() < 2 || out.sent.empty()) &&
           std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(out.sent, std::vector<std::uint8_t>{0x1C});
    ASSERT_GE(out.snapshots.size(), 2u);
    EXPECT_EQ(out.snapshots.back().groups[0], "1 - ALARM");
    monitor.stop();
}

}  // namespace
}  // namespace quorin
