// The bootloader protocol and the firmware update against scripted replies and against the
// virtual panel's bootloader in-process: commands sent, delays, the failed-attempt budget, the
// stop flag, messages and sounds, and the flash the device ends up with.

#include "firmware/BootloaderProtocol.h"

#include <gtest/gtest.h>

#include <memory>

#include "../link/StreamingPeer.h"
#include "../support/RecordingHost.h"
#include "../support/ScriptedTransport.h"
#include "firmware/BootloaderMessages.h"
#include "firmware/BuiltInFirmware.h"
#include "firmware/FirmwareUpdate.h"
#include "firmware/HexImage.h"
#include "sim/LoopbackTransport.h"

namespace quorin::firmware {
namespace {

using test::RecordingHost;
using test::ScriptedTransport;
using namespace std::chrono_literals;

// The devices here answer at once; no wait needs to be longer than a millisecond.
BootTiming QuickTiming() {
    BootTiming t;
    t.wakeUpGap = 0ms;
    t.identifyWait = 0ms;
    t.describeWait = 0ms;
    t.leaveWait = 0ms;
    t.fastReplyTimeout = 1ms;
    t.classicCharTimeout = 1ms;
    t.tcpAnswerTimeout = 1ms;
    return t;
}

// Names a parameterised case after its `name` field.
struct ByName {
    // gtest names each instance with this, so every name field must be unique in its suite and
    // made only of letters, digits and underscores.
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& p) const {
        return p.param.name;
    }
};

// Keeps every event call so that tests can compare whole sequences: the sounds in order, how often
// the window was raised, the description box lines, the calibration labels, the caption and label
// pairs of the stopped server, and the status texts.
class RecordingEvents final : public BootloaderEvents {
public:
    void sound(const BootSound& s) override { sounds.push_back(s); }
    void bringToFront() override { ++fronts; }
    // Clearing the box empties the record, so description holds only the lines added since the
    // last clear.
    void descriptionCleared() override { description.clear(); }
    void descriptionAppended(const QString& text) override { description << text; }
    void calibration(const QString& text) override { calibrations << text; }
    void remoteServerStopped(const QString& caption, const QString& label) override {
        serverStopped << caption << label;
    }
    void statusText(const QString& text) override { status << text; }

    std::vector<BootSound> sounds;
    int fronts = 0;
    QStringList description;
    QStringList calibrations;
    QStringList serverStopped;
    QStringList status;
};

// A HEX text that fails to load fails the test through EXPECT_TRUE, but an image is still returned
// and the test goes on.
FirmwareImage Image(std::string_view hex) {
    HexLoadResult loaded = LoadHexText(hex);
    EXPECT_TRUE(loaded.Ok());
    return std::move(loaded).Image();
}

// The image as the device's flash should hold it: every byte of the geometry, 0xFF past the HEX.
std::vector<std::uint8_t> Expected(const FirmwareImage& image, std::size_t size) {
    // The comparison covers the whole geometry, so the bytes past the HEX must match what ByteAt
    // gives there.
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t a = 0; a < size; ++a)
        bytes[a] = image.ByteAt(a);
    return bytes;
}

// With standAlone set the device runs its bootloader only, and DeviceRig then uses the 'w'
// parameter set; without it DeviceRig uses the configurator set.
sim::PanelOptions Device(std::optional<char> standAlone, sim::BootloaderOptions boot = {}) {
    sim::PanelOptions options;
    options.bootloaderOnly = standAlone;
    options.bootloader = std::move(boot);
    return options;
}

// The virtual bootloader's memory, given in the same order as FlashGeometry.
sim::BootloaderOptions Geometry(int blocksPerPage, int blockSize, int pageCount) {
    sim::BootloaderOptions boot;
    boot.blocksPerPage = blocksPerPage;
    boot.blockSize = blockSize;
    boot.pageCount = pageCount;
    return boot;
}

// A protocol over the in-process virtual device, with every text sent recorded.
struct DeviceRig {
    // Members are built in declaration order, so session, loopback and channel exist before
    // protocol, and host and events are default-built before protocol is handed them. Channel and
    // protocol both get QuickTiming.
    explicit DeviceRig(sim::PanelOptions options, LinkKind kind = LinkKind::Serial,
                       TimingProfile profile = TimingProfile::Fast)
        : session(std::move(options)),
          loopback(session, kind),
          channel(loopback, profile, QuickTiming()),
          protocol(channel, host,
                   session.options().bootloaderOnly ? BootloaderProgramParameters()
                                                    : ConfiguratorParameters(),
                   QuickTiming(), &events) {
        // Only outgoing texts ('>') are kept. A test that sets its own trace, as the stop tests
        // do, replaces this one and must do its own recording.
        channel.setTrace([this](char direction, std::string_view text) {
            if (direction == '>')
                sent.emplace_back(text);
        });
    }
    // Counts whole texts that match exactly, not prefixes.
    int Count(std::string_view text) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), text));
    }

    sim::PanelSession session;
    sim::LoopbackTransport loopback;
    TransportBootChannel channel;
    RecordingHost host;
    RecordingEvents events;
    BootloaderProtocol protocol;
    std::vector<std::string> sent;
};

// A peer that keeps sending text with ";" in it but never at its end: the request gives up at
// its size bound when the text floods in, and at its deadline when it trickles.
TEST(BootChannel, ARequestEndsWhateverThePeerKeepsSending) {
    // Each 256-character chunk has 200 'x', a ";" in the middle and 55 'y', so it never ends on
    // ";".
    const std::string chunk = std::string(200, 'x') + ";" + std::string(55, 'y');
    test::StreamingPeer flood(chunk, 0ms, 20000);
    BootTiming timing = QuickTiming();
    // A 10 s timeout makes sure the flood is ended by the size bound and not by the deadline.
    timing.tcpAnswerTimeout = 10s;
    TransportBootChannel floodChannel(flood, TimingProfile::Fast, timing);
    // The reply ends in 'y', so no ";" closed it; the peer receives two writes for the two tries
    // asked for.
    EXPECT_EQ(floodChannel.Request("a0202;", 2).back(), 'y');
    EXPECT_EQ(flood.writes, 2);
    // A read may pass kMaxReplyLength by at most one chunk.
    EXPECT_LE(flood.longest, kMaxReplyLength + chunk.size());

    test::StreamingPeer trickle("x;y", 1ms, 3000);
    // With 20 ms the deadline ends the trickle long before the size bound would.
    timing.tcpAnswerTimeout = 20ms;
    TransportBootChannel trickleChannel(trickle, TimingProfile::Fast, timing);
    trickleChannel.Request("a0202;", 1);
    EXPECT_LT(trickle.reads, 1000) << "the size bound alone would have taken 1366";
}

// The identify reply's geometry of 16 × 64 × 128 drives the whole update: one erase per page in
// 0x400 steps, and one program command per block.
TEST(BootloaderProtocol, TheIdentifyExampleErasesEveryPageFromItsStart) {
    DeviceRig rig(Device('w', Geometry(0x10, 0x40, 0x0080)));
    const IdentifyReply identity = rig.protocol.IdentifyBootloader();
    ASSERT_EQ(identity.status, IdentifyStatus::Identified);
    EXPECT_EQ(identity.geometry, (FlashGeometry{16, 64, 128}));

    const FirmwareImage image = Image(BuiltInBootloaderFirmware());
    const FlashResult result = rig.protocol.FlashImage(image, identity.geometry);
    ASSERT_EQ(result.outcome, FlashOutcome::Done);
    EXPECT_EQ(result.address, 131072u);

    std::vector<std::string> erases;
    for (const std::string& text : rig.sent) {
        if (text.starts_with("w04"))
            erases.push_back(text);
    }
    ASSERT_EQ(erases.size(), 128u);
    // Erase sums: 04+00+00+00 = 04, then 08, then 0C.
    EXPECT_EQ(erases[0], "w0400000004;");
    EXPECT_EQ(erases[1], "w0400040008;");
    EXPECT_EQ(erases[2], "w040008000C;");
    EXPECT_EQ(erases[127], "w0401FC0001;");
    // 16 blocks × 128 pages = 2048 program commands.
    EXPECT_EQ(rig.Count("w0606;"), 2048);
    EXPECT_EQ(rig.session.bootloader().flash(), Expected(image, 131072));
    // The first field equals the address the update reached, 131072. With every reply arriving at
    // once, the remaining fields stay at 0.
    EXPECT_EQ(rig.protocol.state(), (FlashState{131072, 0, 0, 0, 0}));
    EXPECT_TRUE(rig.host.messages.empty()) << "the steps leave the messages to the operation";
}

// Every page command is logged twice in the description box: a blank line, then the verb and
// the command.
TEST(BootloaderProtocol, EveryAttemptIsLogged) {
    // One page holding one two-byte block, so the update is exactly one erase, one load and one
    // program.
    DeviceRig rig(Device('w', Geometry(1, 2, 1)));
    // A record with the data bytes 43 EF; its checksum is 0x100 minus the low byte of 02+43+EF =
    // 0x134, giving CC.
    const FirmwareImage image = Image(":0200000043EFCC\n");
    ASSERT_EQ(rig.protocol.FlashImage(image, {1, 2, 1}).outcome, FlashOutcome::Done);
    // The load's sum is 05+01+43+EF = 0x138, low byte 38. A blank line precedes each logged
    // command.
    EXPECT_EQ(rig.events.description, (QStringList{" ", QString::fromUtf8("Очистивw0400000004;"),
                                                   " ", QString::fromUtf8("Записавw050143EF38;"),
                                                   " ", QString::fromUtf8("Прошивw0606;")}));
}

class LateLoad : public ::testing::TestWithParam<TimingProfile> {};

// The reply to a load arrives only on the third attempt.
TEST_P(LateLoad, DelayAndFailedAttemptsGrowByTwo) {
    // Answers in the order of the writes below: the erase is answered, the first two loads are
    // not, then the third load and the program are answered.
    ScriptedTransport device;
    device.script({"w8484;"});
    device.script({});
    device.script({});
    device.script({"w8585;"});
    device.script({"w8686;"});
    // GetParam switches the channel between the Fast and Classic profiles, and both must give the
    // same result.
    TransportBootChannel channel(device, GetParam(), QuickTiming());
    RecordingHost host;
    RecordingEvents events;
    BootloaderProtocol protocol(channel, host, BootloaderProgramParameters(), QuickTiming(),
                                &events);
    // The four data bytes 43 EF 01 F0 fill the single four-byte block of geometry {1, 4, 1}.
    const FirmwareImage image = Image(":0400000043EF01F0D9\n");

    const FlashResult result = protocol.FlashImage(image, {1, 4, 1});
    EXPECT_EQ(result.outcome, FlashOutcome::Done);
    // Two failed load attempts leave the third and fifth fields at 2; the address reached is 4.
    EXPECT_EQ(protocol.state(), (FlashState{4, 0, 2, 0, 2}));
    // The labels' middle number rises 0, 1, 2 over the run; the first and last numbers stay at 0.
    EXPECT_EQ(events.calibrations, (QStringList{QString::fromUtf8("Автокалібровка: 0.0.0"),
                                                QString::fromUtf8("Автокалібровка: 0.1.0"),
                                                QString::fromUtf8("Автокалібровка: 0.2.0")}));
    // A load is repeated with exactly the same text; a retry does not change the command.
    EXPECT_EQ(device.writes,
              (std::vector<std::string>{"w0400000004;", "w050143EF01F029;", "w050143EF01F029;",
                                        "w050143EF01F029;", "w0606;"}));
}

INSTANTIATE_TEST_SUITE_P(Timing, LateLoad,
                         ::testing::Values(TimingProfile::Fast, TimingProfile::Classic),
                         [](const auto& p) {
                             // These become the instance names, so each profile reports under its
                             // own suffix.
                             return p.param == TimingProfile::Fast ? "Fast" : "Classic";
                         });

struct BudgetCase {
    const char* name;
    int silentEvery;  // the device's replies to these page commands are lost
    FlashOutcome outcome;
    std::uint32_t address;
    int commandsSent;  // page commands
};

class FailedAttemptBudget : public ::testing::TestWithParam<BudgetCase> {};

// The update fails right after the command in which its 400th failed attempt falls, whether
// that command then succeeded or not.
TEST_P(FailedAttemptBudget, EndsTheUpdateAfterTheCommandOfThe400thFailure) {
    // 1000 pages of one one-byte block each, so every page costs three page commands: erase, load
    // and program.
    const BudgetCase& c = GetParam();
    sim::BootloaderOptions boot = Geometry(1, 1, 1000);
    boot.faults.silentEvery = c.silentEvery;
    DeviceRig rig(Device('w', boot));
    const FirmwareImage image = Image(BuiltInBootloaderFirmware());

    const FlashResult result = rig.protocol.FlashImage(image, {1, 1, 1000});
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.address, c.address);
    // Both cases stop exactly at the 400th failed attempt, whatever the command it fell on.
    EXPECT_EQ(rig.protocol.state().FailedAttempts, 400);
    EXPECT_EQ(rig.session.bootloader().pageCommands(), c.commandsSent);
    EXPECT_EQ(rig.Count("w0101;"), 0) << "a failed update leaves the device in its bootloader";
}

// OneCommandFailsFourHundredTimes: with every reply lost, the erase at address 0 is sent 400
// times. SpreadOverPages: the first command costs one send and commands 2-401 cost two sends each,
// so 1 + 800 = 801 page commands are sent. Command 401 is the load of page 134, so 133 bytes are
// done.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedAttemptBudget,
    ::testing::Values(
        // One erase never answered: its 400 attempts are the budget.
        BudgetCase{"OneCommandFailsFourHundredTimes", 1, FlashOutcome::EraseFailed, 0, 400},
        // Every second reply lost: every command after the first costs one failed attempt, so
        // the 400th falls on command 401, the load of page 134, which then succeeds.
        BudgetCase{"SpreadOverPages", 2, FlashOutcome::LoadFailed, 133, 801}),
    ByName());

// Over TCP a protocol attempt is five requests; one that brings nothing at all spends the whole
// budget, so the update fails as soon as that command is over, answered or not.
TEST(BootloaderProtocol, AnEmptyTcpAnswerFailsTheUpdateAfterItsCommand) {
    // A TCP link: kTcpPageCommandTries empty answers, then one erase reply.
    ScriptedTransport panel(LinkKind::Tcp);
    // These empty answers make up one whole attempt that brings nothing, which alone spends the
    // budget.
    for (int i = 0; i < kTcpPageCommandTries; ++i)
        panel.script({});
    panel.script({"a8484;"});
    TransportBootChannel channel(panel, TimingProfile::Fast, QuickTiming());
    RecordingHost host;
    BootloaderProtocol protocol(channel, host, ConfiguratorParameters(), QuickTiming());

    // Even an empty image starts with the erase of the first page, at address 0.
    const FlashResult result = protocol.FlashImage(Image(""), {16, 64, 64});
    EXPECT_EQ(result.outcome, FlashOutcome::EraseFailed);
    EXPECT_EQ(result.address, 0u);
    EXPECT_EQ(protocol.state().FailedAttempts, 400);
    EXPECT_EQ(protocol.state().EraseDelay, 1);
    // Six writes: five for the silent attempt and one answered by "a8484;", after which the update
    // still ends with EraseFailed.
    EXPECT_EQ(panel.writes, std::vector<std::string>(6, "a0400000004;"));
}

// The stop request is looked at before every page and after every failed attempt.
TEST(BootloaderProtocol, StopFlagEndsTheUpdateAtItsNextCheckWithoutTheClosingCommand) {
    // Geometry 4 × 16 × 8: each page is one erase, four loads and four programs, nine commands in
    // all.
    DeviceRig rig(Device('w', Geometry(4, 16, 8)));
    // Replacing the rig's trace means this lambda must record the texts itself before it sets the
    // stop flag.
    rig.channel.setTrace([&rig](char direction, std::string_view text) {
        if (direction == '>')
            rig.sent.emplace_back(text);
        if (rig.sent.size() == 20)  // within page 3: nine commands a page
            rig.host.stop = true;
    });
    const FlashResult result =
        rig.protocol.FlashImage(Image(BuiltInBootloaderFirmware()), {4, 16, 8});
    EXPECT_EQ(result.outcome, FlashOutcome::Stopped);
    EXPECT_EQ(rig.sent.size(), 27u) << "page 3 is finished, page 4 not begun";
    EXPECT_EQ(rig.Count("w0101;"), 0);
    EXPECT_TRUE(rig.host.messages.empty());
}

TEST(BootloaderProtocol, StopFlagAfterAFailedAttemptEndsTheLoop) {
    sim::BootloaderOptions boot = Geometry(4, 16, 8);
    // The fifth page command gets no answer.
    boot.faults.silentAt = {5};
    DeviceRig rig(Device('w', boot));
    rig.channel.setTrace([&rig](char direction, std::string_view text) {
        if (direction == '>')
            rig.sent.emplace_back(text);
        // The stop flag is set as the fifth text goes out, so the check after that failed attempt
        // ends the run with no retry.
        if (rig.sent.size() == 5)
            rig.host.stop = true;
    });
    EXPECT_EQ(rig.protocol.FlashImage(Image(BuiltInBootloaderFirmware()), {4, 16, 8}).outcome,
              FlashOutcome::Stopped);
    EXPECT_EQ(rig.sent.size(), 5u);
    // Only the one silent attempt is counted; the run stops before a second one.
    EXPECT_EQ(rig.protocol.state().FailedAttempts, 1);
}

// badSumEvery 7 garbles every seventh command. Repeating them must still leave the flash
// byte-for-byte equal to the image, and the garbles must show up as failed attempts.
TEST(BootloaderProtocol, GarbledCommandsAreRepeatedUntilTheFlashIsExact) {
    sim::BootloaderOptions boot = Geometry(8, 32, 16);
    boot.faults.badSumEvery = 7;
    DeviceRig rig(Device('w', boot));
    const FirmwareImage image = Image(BuiltInBootloaderFirmware());
    ASSERT_EQ(rig.protocol.FlashImage(image, {8, 32, 16}).outcome, FlashOutcome::Done);
    EXPECT_EQ(rig.session.bootloader().flash(), Expected(image, 8 * 32 * 16));
    EXPECT_GT(rig.protocol.state().FailedAttempts, 0);
}

// ---- The update as an operation on a link session -------------------------------------------

struct UpdateRig {
    // Members are built in declaration order, so host exists before session takes it. The session
    // starts on default LinkSettings and is then pointed at the loopback. hexText and parameters
    // follow bootloaderOnly, as in DeviceRig.
    explicit UpdateRig(sim::PanelOptions options, LinkKind kind = LinkKind::Serial)
        : device(std::move(options)), loopback(device, kind), session(host, LinkSettings{}) {
        session.UseTransport(&loopback);
        request.hexText =
            std::string(device.options().bootloaderOnly ? BuiltInBootloaderFirmware()
                                                        : BuiltInConfiguratorFirmware());
        request.parameters = device.options().bootloaderOnly ? BootloaderProgramParameters()
                                                             : ConfiguratorParameters();
        request.timing = QuickTiming();
        // Captures the rig, so the rig must outlive the update. Only outgoing texts are kept.
        request.trace = [this](char direction, std::string_view text) {
            if (direction == '>')
                sent.emplace_back(text);
        };
    }
    // Passes events, so sounds, box lines and labels are all recorded.
    FirmwareUpdateResult Run() { return UpdateFirmware(session, request, &events); }
    int Count(std::string_view text) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), text));
    }

    sim::PanelSession device;
    sim::LoopbackTransport loopback;
    RecordingHost host;
    RecordingEvents events;
    LinkSession session;
    FirmwareUpdateRequest request;
    std::vector<std::string> sent;
};

// firmwareVersion is the text the virtual panel gives as its description.
sim::PanelOptions Panel(std::string firmwareVersion) {
    sim::PanelOptions options;
    options.firmwareVersion = std::move(firmwareVersion);
    return options;
}

TEST(UpdateFirmware, WritesTheImageAndBringsThePanelBackToItsFirmware) {
    // The description "250605" is below the configurator image's "250608", so the version check
    // gives Go.
    UpdateRig rig(Panel("250605"));
    const FirmwareUpdateResult r = rig.Run();
    ASSERT_EQ(r.status, OperationStatus::Done);
    EXPECT_EQ(rig.host.questions, QStringList{QString::fromUtf8("Ви впевнені що хочете прошити?")});
    // Seven wake-up texts, the count in the configurator parameters.
    EXPECT_EQ(rig.Count("aaaaa"), 7);
    EXPECT_EQ(rig.Count("a0101;"), 2) << "over the serial port the leave command goes twice";
    EXPECT_EQ(r.description, "250605");
    // 16 × 64 × 64 = 65536 bytes, the size the flash is compared over.
    EXPECT_EQ(r.geometry, (FlashGeometry{16, 64, 64}));
    EXPECT_EQ(rig.device.bootloader().flash(),
              Expected(Image(BuiltInConfiguratorFirmware()), 65536));
    EXPECT_FALSE(rig.device.inBootloader());
    EXPECT_FALSE(rig.session.state().LinkBusy);
    // Only the success message is shown; the single Information message starts with 41 blanks.
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].kind, MessageKind::Information);
    EXPECT_TRUE(rig.host.messages[0].text.startsWith(
        QString(41, ' ') + QString::fromUtf8("Мікропрограма успішно завантажена в ")));
    EXPECT_EQ(rig.events.sounds, (std::vector<BootSound>{{BootSound::Kind::InformationBeep, 0, {}},
                                                         {BootSound::Kind::WarningBeep, 0, {}},
                                                         {BootSound::Kind::WarningBeep, 0, {}}}))
        << "before the flashing; after leave-bootloader; after the update";
    EXPECT_EQ(rig.events.fronts, 1);
    EXPECT_TRUE(rig.events.serverStopped.isEmpty());
}

// Over TCP a frame switches the panel, and no wake-up texts are sent. The leave command goes once,
// and the server is reported stopped with caption "ON" and a label in the language set on the
// exchange.
TEST(UpdateFirmware, OverTcpThePanelIsSwitchedByFrameAndTheServerStopped) {
    UpdateRig rig(Panel("250605"), LinkKind::Tcp);
    rig.session.exchange().setLanguage(Language::English);
    const FirmwareUpdateResult r = rig.Run();
    ASSERT_EQ(r.status, OperationStatus::Done);
    EXPECT_EQ(rig.host.questions, QStringList{QString::fromStdString(TcpConfirmation())});
    EXPECT_EQ(rig.sent.front(), "p003BD5;");
    EXPECT_EQ(rig.Count("aaaaa"), 0);
    EXPECT_EQ(rig.Count("a0101;"), 1);
    EXPECT_EQ(rig.device.bootloader().flash(),
              Expected(Image(BuiltInConfiguratorFirmware()), 65536));
    EXPECT_EQ(rig.events.serverStopped,
              (QStringList{"ON", "Enter the address, port and press ON"}));
}

struct RefusalCase {
    const char* name;
    const char* description;
    const char* message;
    MessageKind kind;
    int leaves;  // leave-bootloader commands the device received
};

class VersionRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal leaves the flash unerased and frees the link. The Warning cases send leave once;
// NotANumber, shown as an Error, sends none.
TEST_P(VersionRefusal, NothingIsWritten) {
    const RefusalCase& c = GetParam();
    UpdateRig rig(Panel(c.description));
    EXPECT_EQ(rig.Run().status, OperationStatus::Failed);
    EXPECT_EQ(rig.host.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(rig.host.messages.at(0).kind, c.kind);
    EXPECT_EQ(rig.device.bootloader().erases(), 0);
    EXPECT_EQ(rig.device.bootloader().leaveCount(), static_cast<std::uint64_t>(c.leaves));
    EXPECT_FALSE(rig.session.state().LinkBusy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionRefusal,
    ::testing::Values(RefusalCase{"SameVersion", "250608", "Дана версія вже записана в прилад!",
                                  MessageKind::Warning, 1},
                      RefusalCase{"Newer", "260101", "В прилад вже записана новіша версія!",
                                  MessageKind::Warning, 1},
                      RefusalCase{"NotSixLong", "15.09.26", "Невідомо що то є!",
                                  MessageKind::Warning, 1},
                      RefusalCase{"NotANumber", "2506x8", "'2506x8' is not a valid integer value",
                                  MessageKind::Error, 0}),
    ByName());

// A device that describes itself with nothing: the box says so, and that is not a version.
TEST(UpdateFirmware, AnEmptyDescriptionIsUnknownAndRefused) {
    // A scripted panel in place of the virtual device. Answers come in order: seven silences for
    // the wake-up texts, the identify reply, then the describe reply arriving in two reads.
    ScriptedTransport panel;
    for (int i = 0; i < 7; ++i)
        panel.script({});  // the wake-up texts
    // The geometry fields 10, 40 and 0040 give 16, 64 and 64.
    panel.script({"a8202000010400040XX;"});
    // Joined, "a83xx;" is six characters long, so cutting from position 4 to the last three leaves
    // nothing.
    panel.script({"a83", "xx;"});
    RecordingHost host;
    RecordingEvents events;
    LinkSession session(host, LinkSettings{});
    session.UseTransport(&panel);
    FirmwareUpdateRequest request;
    request.hexText = std::string(BuiltInConfiguratorFirmware());
    request.timing = QuickTiming();
    EXPECT_EQ(UpdateFirmware(session, request, &events).status, OperationStatus::Failed);
    // The box shows UnknownDeviceText, and that text then fails the six-character check.
    EXPECT_EQ(events.description, QStringList{QString::fromUtf8("Невідомий прилад/версія")});
    EXPECT_EQ(host.texts(), QStringList{QString::fromUtf8("Невідомо що то є!")});
    // Even when the update is refused after the description, the leave command goes twice over the
    // serial port.
    EXPECT_EQ(std::count(panel.writes.begin(), panel.writes.end(), "a0101;"), 2);
}

TEST(UpdateFirmware, ADescriptionOfSeveralLinesStartsEachNewLineWithABlank) {
    // The two-line description reaches the box as "QUORIN\r\n v2". Not being six characters long,
    // it is refused.
    UpdateRig rig(Panel("QUORIN\nv2"));
    EXPECT_EQ(rig.Run().status, OperationStatus::Failed);
    EXPECT_EQ(rig.events.description, QStringList{QStringLiteral("QUORIN\r\n v2")});
    EXPECT_EQ(rig.host.texts(), QStringList{QString::fromUtf8("Невідомо що то є!")});
}

struct IdentifyCase {
    const char* name;
    const char* status;
    const char* version;
    const char* message;
    MessageKind kind;
};

class IdentifyRefusal : public ::testing::TestWithParam<IdentifyCase> {};

// Both refusals come from the first identify reply, because it ends with ";". No retry follows and
// no page command is sent.
TEST_P(IdentifyRefusal, NothingIsErased) {
    const IdentifyCase& c = GetParam();
    sim::PanelOptions options = Panel("250605");
    // status and version are the texts the virtual bootloader puts into its identify reply.
    options.bootloader.status = c.status;
    options.bootloader.version = c.version;
    UpdateRig rig(options);
    EXPECT_EQ(rig.Run().status, OperationStatus::Failed);
    EXPECT_EQ(rig.host.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(rig.host.messages.at(0).kind, c.kind);
    EXPECT_EQ(rig.Count("a0202;"), 1) << "a reply ending with \";\" ends the attempts";
    EXPECT_EQ(rig.device.bootloader().pageCommands(), 0);
    EXPECT_FALSE(rig.session.state().LinkBusy);
}

// Status "02" is NotAccepted and shown as an Error; status "82" with version "03" is
// UnknownVersion and shown as Information.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdentifyRefusal,
    ::testing::Values(IdentifyCase{"Status02", "02", "02",
                                   "Не визначино, для усунення причин:\r\n- прилад повинен бути "
                                   "включеним;\r\n- розвернути роз`єм програмування;\r\n- ввести "
                                   "пароль;\r\n- перевірити вибір немеру СОМ.",
                                   MessageKind::Error},
                      IdentifyCase{"Version03", "82", "03",
                                   "03 - невідома версія завантажувача мікроконтролера",
                                   MessageKind::Information}),
    ByName());

struct GeometryCase {
    const char* name;
    int blocksPerPage;
    int blockSize;
    int pageCount;
    const char* says;
};

class GeometryRefusal : public ::testing::TestWithParam<GeometryCase> {};

// A memory that cannot hold the image, or that the identify reply gives as nothing at all, is
// refused before the first erase: the device goes back to its firmware, untouched.
TEST_P(GeometryRefusal, NothingIsErasedAndTheUpdateFails) {
    const GeometryCase& c = GetParam();
    sim::PanelOptions options = Panel("250605");
    options.bootloader.blocksPerPage = c.blocksPerPage;
    options.bootloader.blockSize = c.blockSize;
    options.bootloader.pageCount = c.pageCount;
    UpdateRig rig(options);
    // The configurator image is over 8192 bytes, so 16 × 64 × 8 = 8192 cannot hold it.
    ASSERT_GT(Image(BuiltInConfiguratorFirmware()).Size(), 8192u);
    const FirmwareUpdateResult r = rig.Run();
    EXPECT_EQ(r.status, OperationStatus::Failed);
    EXPECT_EQ(rig.device.bootloader().pageCommands(), 0);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(rig.host.messages[0].text.contains(QString::fromUtf8(c.says)))
        << rig.host.messages[0].text.toStdString();
    // Every geometry refusal message also says that the flashing was not started.
    EXPECT_TRUE(rig.host.messages[0].text.contains(QString::fromUtf8("Прошивку не розпочато")));
    EXPECT_FALSE(rig.device.inBootloader());
    EXPECT_FALSE(rig.session.state().LinkBusy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryRefusal,
    ::testing::Values(GeometryCase{"ImageLargerThanTheMemory", 16, 64, 8,
                                   "більша за пам`ять приладу (8192 байт)"},
                      GeometryCase{"NoBlocksPerPage", 0, 64, 64, "блоків на сторінці: 0"},
                      GeometryCase{"BlockSizeZero", 16, 0, 64, "розмір блоку: 0"},
                      GeometryCase{"NoPages", 16, 64, 0, "сторінок: 0"}),
    ByName());

// An image fits while its size is at most blocksPerPage × blockSize × pageCount; here that is 16 ×
// 64 × 8 = 8192.
TEST(GeometryCheck, TheImageMayFillTheMemoryToItsLastByte) {
    const FlashGeometry g{16, 64, 8};
    EXPECT_EQ(CheckGeometry(g, 0), GeometryVerdict::Fits);
    EXPECT_EQ(CheckGeometry(g, 8192), GeometryVerdict::Fits);
    EXPECT_EQ(CheckGeometry(g, 8193), GeometryVerdict::ImageTooLarge);
    // The largest value each field can take still fits an image of kImageCapacity bytes.
    EXPECT_EQ(CheckGeometry({255, 255, 0xFFFF}, kImageCapacity), GeometryVerdict::Fits);
}

TEST(UpdateFirmware, AFailedFlashSoundsTheAlarmAndWarns) {
    sim::PanelOptions options = Panel("250605");
    // With every reply lost, the first erase, at address 000000, uses up the whole budget.
    options.bootloader.faults.silentEvery = 1;
    UpdateRig rig(options);
    const FirmwareUpdateResult r = rig.Run();
    EXPECT_EQ(r.status, OperationStatus::Failed);
    EXPECT_EQ(r.flash.outcome, FlashOutcome::EraseFailed);
    EXPECT_EQ(rig.host.texts(),
              (QStringList{QString(30, ' ') + QString::fromUtf8("\r\nПомилка очистки - 000000"),
                           QString::fromStdString(PartialWriteWarning())}));
    EXPECT_EQ(rig.host.messages.at(0).kind, MessageKind::Error);
    // After the two beeps come three falling tones of 200 ms each.
    const std::vector<BootSound> expected = {
        {BootSound::Kind::InformationBeep, 0, {}},  // before the flashing
        {BootSound::Kind::InformationBeep, 0, {}},  // the failure
        {BootSound::Kind::Tone, 1200, 200ms},
        {BootSound::Kind::Tone, 800, 200ms},
        {BootSound::Kind::Tone, 500, 200ms}};
    EXPECT_EQ(rig.events.sounds, expected);
    EXPECT_EQ(rig.events.fronts, 1);
    // No leave command is sent, so the device stays in its bootloader.
    EXPECT_EQ(rig.Count("a0101;"), 0);
    EXPECT_TRUE(rig.device.inBootloader()) << "the device stays in its bootloader";
    EXPECT_FALSE(rig.session.state().LinkBusy);
}

TEST(UpdateFirmware, DeclinedOrClosedPortSendsNothing) {
    {
        UpdateRig rig(Panel("250605"));
        // The operator answers no to the confirmation, and the update ends as Declined.
        rig.host.answer = false;
        EXPECT_EQ(rig.Run().status, OperationStatus::Declined);
        EXPECT_TRUE(rig.sent.empty());
    }
    {
        RecordingHost host;
        // No transport is given to the session.
        LinkSession session(host, LinkSettings{});  // the serial port, not opened
        FirmwareUpdateRequest request;
        request.hexText = std::string(BuiltInConfiguratorFirmware());
        EXPECT_EQ(UpdateFirmware(session, request).status, OperationStatus::PortNotOpen);
        EXPECT_FALSE(session.state().LinkBusy);
        EXPECT_TRUE(host.messages.empty()) << "the caller shows the port-not-open prompt";
    }
}

TEST(UpdateFirmware, AFaultyHexEndsTheUpdateWithTheLoaderMessage) {
    UpdateRig rig(Panel("250605"));
    rig.request.hexText = ":0400000043EF01F0D8\n";
    EXPECT_EQ(rig.Run().status, OperationStatus::BadInput);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_TRUE(rig.host.messages[0].text.startsWith(
        QString::fromUtf8("Помилка контрольної суми у строці мікропрограми: 1!")));
    EXPECT_EQ(rig.device.bootloader().pageCommands(), 0);
}

TEST(UpdateFirmware, TheStandAloneBootloaderProgramsSteps) {
    sim::PanelOptions options;
    // The stand-alone bootloader takes the 'w' parameter set, hence five wake-up texts.
    options.bootloaderOnly = 'w';
    // Since 128 pages give 131072 bytes, each page holds 1024 bytes with the defaults.
    options.bootloader.pageCount = 128;
    UpdateRig rig(options);
    // confirm set to false skips the question altogether.
    rig.request.confirm = false;
    ASSERT_EQ(rig.Run().status, OperationStatus::Done);
    EXPECT_TRUE(rig.host.questions.isEmpty());
    EXPECT_EQ(rig.Count("wwwww"), 5);
    EXPECT_EQ(rig.device.bootloader().flash(),
              Expected(Image(BuiltInBootloaderFirmware()), 131072));
}

TEST(ShowBootloaderVersion, ReadsTheDateBytesInReverse) {
    sim::PanelOptions options;
    // The date bytes 8, 6, 25 come back reversed and zero-padded as "08.06.25", both in the status
    // line and in the message.
    options.bootloaderDate = {8, 6, 25};
    UpdateRig rig(options);
    const BootloaderVersionResult r = ShowBootloaderVersion(rig.session, &rig.events);
    ASSERT_EQ(r.status, OperationStatus::Done);
    EXPECT_EQ(r.version, "08.06.25");
    EXPECT_EQ(rig.events.status, QStringList{"Ver. BootLoader: 08.06.25"});
    EXPECT_EQ(rig.host.texts(), QStringList{QString::fromUtf8("Версія прошивки: 08.06.25")});
    EXPECT_FALSE(rig.session.state().LinkBusy);
}

TEST(ShowBootloaderVersion, ClosedPortAsksForThePort) {
    RecordingHost host;
    LinkSession session(host, LinkSettings{});
    // With no transport the operation asks for the port and still leaves the link free.
    EXPECT_EQ(ShowBootloaderVersion(session).status, OperationStatus::PortNotOpen);
    EXPECT_FALSE(session.state().LinkBusy);
}

}  // namespace
}  // namespace quorin::firmware
