// quorin flash, bootloader-version and hex-info against the virtual panel as a separate process:
// the flash the device ends up with must be exactly the image of the HEX, over a pseudo-terminal
// and over the remote programming server.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <signal.h>

#include "../support/CliProcess.h"
#include "../support/SimProcess.h"
#include "firmware/BuiltInFirmware.h"
#include "firmware/HexImage.h"

namespace {

using quorin::test::CliRun;
using quorin::test::SimProcess;
using namespace quorin::firmware;

// Each run of the tool may write a whole image over a pseudo-terminal or a socket, so runs and
// process waits here allow two minutes.
constexpr int kRunTimeoutMs = 120000;
// The simulator saves its flash when the leave command arrives, just before the tool ends.
constexpr int kFlashFileTimeoutMs = 10000;
// Polling every 20 ms, the 10 s limit allows about 500 looks at the file.
constexpr int kFlashFilePollMs = 20;

// Ends in a slash so fixture file names are appended directly.
const QString kFixtures = QStringLiteral(QUORIN_FIXTURES_DIR "/hex/");

// Runs the tool with the test's own environment and the long limit, and gives back its exit code
// and both streams.
CliRun Quorin(const QStringList& args) {
    return quorin::test::RunProgram(QStringLiteral(QUORIN_CLI_PATH), args,
                                    QProcessEnvironment::systemEnvironment(), kRunTimeoutMs);
}

// The flash as the device saved it, once it has all of it.
QByteArray FlashFile(const QString& path, qsizetype size) {
    QElapsedTimer timer;
    timer.start();
    // The file is reopened on each pass because the simulator writes it on its own schedule. Only
    // a file of exactly the expected size is read, so a missing or half-written file keeps the
    // loop going. On timeout the empty array makes the caller's comparison fail instead of waiting
    // forever.
    while (timer.elapsed() < kFlashFileTimeoutMs) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.size() == size)
            return file.readAll();
        QThread::msleep(kFlashFilePollMs);
    }
    return {};
}

// What the device's flash must hold: the image of the HEX, erased (0xFF) where it says nothing.
QByteArray Expected(std::string_view hex, qsizetype size) {
    // If the HEX does not load, the failure is recorded and the loaded.Ok() guard skips the copy,
    // leaving every byte 0xFF. Only the first size bytes of the image are compared.
    const HexLoadResult loaded = LoadHexText(hex);
    EXPECT_TRUE(loaded.Ok());
    QByteArray bytes(size, '\xFF');
    for (qsizetype a = 0; a < size && loaded.Ok(); ++a)
        bytes[a] = static_cast<char>(loaded.Image().ByteAt(static_cast<std::uint64_t>(a)));
    return bytes;
}

// If the file will not open, the failure is recorded and an empty string is returned.
std::string ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// Each test gets its own temporary directory, holding the simulator's terminal link and the flash
// file it saves through --flash-out, so runs never see one another's files. Start must come before
// port(), which reads the terminal path from the running simulator.
struct FlashFixture : ::testing::Test {
    bool Start(const QStringList& extra) {
        return panel.startPty(QStringLiteral(QUORIN_SIM_PATH), dir.filePath(QStringLiteral("tty")),
                              QStringList{QStringLiteral("--flash-out"), flashPath()} + extra);
    }
    QString flashPath() const { return dir.filePath(QStringLiteral("flash.bin")); }
    // Tests put these words before or after the command, covering both places a link option may
    // stand.
    QStringList port() const { return {QStringLiteral("--port"), panel.path()}; }

    QTemporaryDir dir;
    SimProcess panel;
};

// The stand-alone device bootloader ("w"), the link options after the command's own.
TEST_F(FlashFixture, StandAloneDeviceGetsExactlyTheImageOfTheHex) {
    // With --bootloader-only the simulator is a device with only its bootloader, answering to
    // prefix w.
    ASSERT_TRUE(Start({"--bootloader-only", "w"}));
    const QString hex = kFixtures + QStringLiteral("gaps.hex");
    const CliRun r = Quorin(QStringList{"flash", "--prefix", "w", "--hex", hex} + port());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 128 pages x 16 blocks x 64 bytes is 131072 bytes, the size the flash file must reach below.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Written: 128 pages x 16 blocks x 64 bytes")));
    // The late-reply test expects this line to be absent, so 0.0.0 here marks a run whose delays
    // never had to grow.
    EXPECT_TRUE(r.out.contains(QString::fromUtf8("Автокалібровка: 0.0.0")));
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Мікропрограма успішно завантажена в ")));
    const QByteArray flash = FlashFile(flashPath(), 131072);
    ASSERT_EQ(flash.size(), 131072);
    EXPECT_TRUE(flash == Expected(ReadAll(hex), 131072));
}

// The panel ("a"): the wake-up text takes it from its firmware into its bootloader, and the
// leave command brings it back.
TEST_F(FlashFixture, PanelGetsTheBuiltInImageAndRunsItsFirmwareAgain) {
    // With no simulator options the simulator is the panel running its firmware. Without --hex the
    // built-in image is sent, and --yes before the command answers the confirmation in advance.
    ASSERT_TRUE(Start({}));
    const CliRun r = Quorin(port() + QStringList{"--yes", "flash"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The panel's flash is 65536 bytes, half that of the stand-alone device.
    const QByteArray flash = FlashFile(flashPath(), 65536);
    EXPECT_TRUE(flash == Expected(BuiltInConfiguratorFirmware(), 65536));
    // A login that succeeds afterwards shows the panel is back in its firmware.
    const CliRun login = Quorin(port() + QStringList{"login"});
    EXPECT_EQ(login.exitCode, 0) << login.err.toStdString();
}

TEST_F(FlashFixture, LateRepliesMakeTheDelaysGrowAndTheImageStaysExact) {
    // Two pages make a 2048-byte flash (2 x 16 x 64). The late-reply options make the simulator
    // answer slowly at intervals, so the tool must lengthen its delays and retry while still
    // writing every byte.
    ASSERT_TRUE(Start({"--bootloader-only", "w", "--boot-page-count", "2", "--boot-late-every",
                       "10", "--boot-late-ms", "400"}));
    const QString hex = kFixtures + QStringLiteral("small.hex");
    const CliRun r = Quorin(port() + QStringList{"flash", "--prefix", "w", "--hex", hex});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Neither the calibration line nor the failed-attempt count may read zero after late replies.
    EXPECT_FALSE(r.out.contains(QString::fromUtf8("Автокалібровка: 0.0.0"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Failed attempts: 0")));
    EXPECT_TRUE(FlashFile(flashPath(), 2048) == Expected(ReadAll(hex), 2048));
}

// The name becomes the test's suffix through the lambda at the instantiation, and panel holds the
// options passed to the simulator.
struct Refusal {
    const char* name;
    QStringList panel;  // simulator options
    const char* message;
};

class FlashRefusal : public FlashFixture, public ::testing::WithParamInterface<Refusal> {};

// Every refusal must end with exit code 1, carry its message on stderr, and print no Written
// summary.
TEST_P(FlashRefusal, EndsWithExitCode1AndItsMessage) {
    ASSERT_TRUE(Start(GetParam().panel));
    const CliRun r = Quorin(port() + QStringList{"--yes", "flash"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Written")));
}

// The first two cases differ only in the firmware version the simulator reports, refused once as
// already written and once as newer. The others set a bootloader status or version the tool
// rejects.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlashRefusal,
    ::testing::Values(
        Refusal{
            "SameVersion", {"--firmware-version", "250608"}, "Дана версія вже записана в прилад!"},
        Refusal{"NewerVersion",
                {"--firmware-version", "260101"},
                "В прилад вже записана новіша версія!"},
        Refusal{"IdentifyStatus02", {"--boot-status", "02"}, "Не визначино, для усунення причин:"},
        Refusal{"UnknownBootloaderVersion",
                {"--boot-version", "03"},
                "03 - невідома версія завантажувача мікроконтролера"}),
    [](const auto& p) { return std::string(p.param.name); });

// The same shape as Refusal, but the options are added to a stand-alone device.
struct GeometryRefusalCase {
    const char* name;
    QStringList panel;  // simulator options of a stand-alone device
    const char* message;
};

class FlashGeometryRefusal : public FlashFixture,
                             public ::testing::WithParamInterface<GeometryRefusalCase> {};

// A 70 KB image for an 8 KB device, or a device that gives its memory as nothing: refused
// before the first erase, exit code 1.
TEST_P(FlashGeometryRefusal, NothingIsErasedAndTheExitCodeIs1) {
    // big70k.hex holds 71680 bytes (70 x 1024), while eight pages give 8192 bytes, so the image
    // cannot fit. Zero pages are refused as a device with no memory.
    ASSERT_TRUE(Start(QStringList{"--bootloader-only", "w"} + GetParam().panel));
    const QString hex = kFixtures + QStringLiteral("big70k.hex");
    // With -v the tool logs what it sends on stderr, which lets the check below see whether an
    // erase went out.
    const CliRun r = Quorin(QStringList{"-v", "flash", "--prefix", "w", "--hex", hex} + port());
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().message))) << r.err.toStdString();
    // "> w04" is the logged erase request, so its absence shows the refusal came before any erase.
    EXPECT_FALSE(r.err.contains(QStringLiteral("> w04"))) << "an erase was sent";
    EXPECT_FALSE(r.out.contains(QStringLiteral("Written")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlashGeometryRefusal,
    ::testing::Values(GeometryRefusalCase{"EightKilobytes",
                                          {"--boot-page-count", "8"},
                                          "Мікропрограма (71680 байт) більша за пам`ять приладу "
                                          "(8192 байт)."},
                      GeometryRefusalCase{"NoPages", {"--boot-page-count", "0"}, "сторінок: 0"}),
    [](const auto& p) { return std::string(p.param.name); });

// Once the first erase has been sent, Ctrl+C says the update cannot be interrupted and the
// device gets the whole image.
TEST_F(FlashFixture, CtrlCAfterTheFirstEraseDoesNotInterruptTheUpdate) {
    // The same device and image as the first test, but the tool is driven directly so a signal can
    // reach it mid-run.
    ASSERT_TRUE(Start({"--bootloader-only", "w"}));
    const QString hex = kFixtures + QStringLiteral("gaps.hex");
    QProcess cli;
    cli.start(QStringLiteral(QUORIN_CLI_PATH),
              QStringList{"-v", "flash", "--prefix", "w", "--hex", hex} + port());
    ASSERT_TRUE(cli.waitForStarted());
    cli.setReadChannel(QProcess::StandardError);
    QByteArray err;
    // Reads stderr until the logged erase appears. A read that times out also ends the loop, and
    // the assertion after it catches that case.
    while (!err.contains("> w04") && cli.waitForReadyRead(kRunTimeoutMs))
        err += cli.readAllStandardError();
    ASSERT_TRUE(err.contains("> w04")) << err.toStdString();
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    // After SIGINT the tool must still finish normally with exit code 0 and say the update cannot
    // be interrupted, and the flash must hold the whole image.
    ASSERT_TRUE(cli.waitForFinished(kRunTimeoutMs));
    err += cli.readAllStandardError();
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("cannot be interrupted")) << err.toStdString();
    EXPECT_TRUE(FlashFile(flashPath(), 131072) == Expected(ReadAll(hex), 131072));
}

// Without --yes and with no terminal to answer on, the tool prints its question and exits with 4.
// The absent flash file shows the simulator saved nothing.
TEST_F(FlashFixture, WithoutATerminalToConfirmNothingIsSent) {
    ASSERT_TRUE(Start({}));
    const CliRun r = Quorin(port() + QStringList{"flash"});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Ви впевнені що хочете прошити?")));
    EXPECT_FALSE(QFile::exists(flashPath()));
}

// Against the panel, the bootloader version goes to stdout, trimmed here, and the firmware version
// goes to stderr.
TEST_F(FlashFixture, BootloaderVersionOfThePanel) {
    ASSERT_TRUE(Start({}));
    const CliRun r = Quorin(port() + QStringList{"bootloader-version"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("Ver. BootLoader: 05.06.25"));
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Версія прошивки: 05.06.25")));
}

TEST(FlashTcp, ThePanelIsSwitchedByFrameAndGetsTheBuiltInImage) {
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    QTemporaryDir dir;
    const QString flashPath = dir.filePath(QStringLiteral("flash.bin"));
    const QString endpoint = QStringLiteral("127.0.0.1:%1").arg(port);
    QProcess cli;
    // The tool starts first and waits up to 30 s for the simulator to connect to its endpoint.
    cli.start(QStringLiteral(QUORIN_CLI_PATH),
              {"--tcp", endpoint, "--connect-timeout", "30", "--yes", "flash"});
    ASSERT_TRUE(cli.waitForStarted());
    SimProcess panel;
    // Start returns once the simulator prints CONNECTED. With --reconnect the simulator connects
    // again after the panel is switched.
    ASSERT_TRUE(panel.start(QStringLiteral(QUORIN_SIM_PATH),
                            {"--connect", endpoint, "--reconnect", "--flash-out", flashPath},
                            QStringLiteral("CONNECTED")));
    ASSERT_TRUE(cli.waitForFinished(kRunTimeoutMs));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(FlashFile(flashPath, 65536) == Expected(BuiltInConfiguratorFirmware(), 65536));
}

// Each case is bad input the tool must reject with exit code 2 before opening a link. The cases
// are an unknown prefix, an odd baud rate, a missing or corrupt HEX, an unknown timing, stray
// words, a stand-alone prefix over TCP, and hex-info with no file.
TEST(FlashUsage, BadInputExitsWithTwoBeforeAnyLink) {
    const QString bad = kFixtures + QStringLiteral("bad-checksum.hex");
    const QStringList cases[] = {
        {"--port", "/dev/null", "flash", "--prefix", "x"},
        {"--port", "/dev/null", "flash", "--baud", "12345"},
        {"--port", "/dev/null", "flash", "--hex", "/no/such/file.hex"},
        {"--port", "/dev/null", "flash", "--hex", bad},
        {"--port", "/dev/null", "flash", "stray"},
        {"--tcp", "127.0.0.1:1", "flash", "--prefix", "w"},
        {"flash", "--timing", "slow", "--port", "/dev/null"},
        {"--port", "/dev/null", "bootloader-version", "extra"},
        {"hex-info"},
        {"hex-info", bad},
    };
    for (const QStringList& args : cases) {
        const CliRun r = Quorin(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(Quorin({"hex-info", bad})
                    .err.contains(
                        QString::fromUtf8("Помилка контрольної суми у строці мікропрограми: 5!")));
}

// The 17 records are 14 data, 1 end of file and 2 extended linear address. The span 000000-010017
// counts both ends, so 0x10018 gives 65560 bytes.
TEST(HexInfo, RecordsSpanAndChecksum) {
    const CliRun r = Quorin({"hex-info", kFixtures + QStringLiteral("gaps.hex")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral(
        "Records: 17 (data 14, end of file 1, extended segment address 0, extended linear "
        "address 2, other 0)")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Span: 000000-010017 (65560 bytes)")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Image CRC-32: C6EF64E2")));
}

}  // namespace
