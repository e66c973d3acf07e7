// The serial transport over a real pseudo-terminal pair, and the port-name rule of list entries.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include <QTemporaryFile>
#include <thread>

#include "../support/RecordingHost.h"
#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/LinkSession.h"
#include "link/SerialPortList.h"

namespace quorin {
namespace {

using test::RecordingHost;

TEST(SerialPortList, PortNameIsTheEntryTextBeforeTheDescription) {
    const struct {
        const char* entry;
        const char* name;
    } cases[] = {
        {"COM7", "COM7"},
        {"COM15 (USB-SERIAL CH340)", "COM15"},
        {"COM100 (Virtual)", "COM100"},
        {"/dev/ttyUSB0 (CP2102 USB to UART)", "/dev/ttyUSB0"},
        {"/dev/pts/5", "/dev/pts/5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortNameFromEntry(c.entry), c.name) << c.entry;
}

// A pseudo-terminal whose master side plays a panel that answers every memory read.
class PtyPanel {
public:
    PtyPanel() {
        char name[256] = {};
        EXPECT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        path_ = name;
        thread_ = std::thread([this] { run(); });
    }
    ~PtyPanel() {
        stop_ = true;
        thread_.join();
        ::close(master_);
        ::close(slave_);
    }
    QString path() const { return QString::fromStdString(path_); }
    std::atomic<int> silentFor{0};  // requests to leave unanswered

private:
    void run() {
        std::string pending;
        char buf[512];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0)
                continue;
            pending.append(buf, static_cast<std::size_t>(n));
            std::size_t end;
            while ((end = pending.find(';')) != std::string::npos) {
                const std::string request = pending.substr(0, end + 1);
                pending.erase(0, end + 1);
                if (silentFor > 0) {
                    --silentFor;
                    continue;
                }
                // "ABC" and then zeros, as many bytes as the read asks for.
                const auto count = static_cast<std::size_t>(ParseHexByte(request, 6).value_or(3));
                std::string data = "414243";
                data.resize(2 * count, '0');
                const std::string answer = "\r\n" + BuildFrame("00000A" + data);
                (void)!::write(master_, answer.data(), answer.size());
            }
        }
    }
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The port component says PermissionError both for a port another program holds and for a
// device node this user may not open; only the second names the dialout group.
TEST(SerialOpenError, APortTheUserMayNotOpenSaysHowToGetPermission) {
    const QString device = QStringLiteral("/dev/ttyUSB0");
    EXPECT_EQ(SerialOpenErrorText(QSerialPort::PermissionError, device, true),
              QStringLiteral("no permission to open /dev/ttyUSB0: add your user to the dialout "
                             "group and log in again"));
    EXPECT_EQ(SerialOpenErrorText(QSerialPort::PermissionError, device, false),
              QString::fromUtf8("Порт зайнятий іншою програмою"));
    // A refusal says nothing more for other failures.
    EXPECT_EQ(SerialOpenErrorText(QSerialPort::DeviceNotFoundError, device, true),
              QString::fromUtf8("Спроба відкрити неіснуючий СОМ-порт"));
    EXPECT_EQ(SerialDevicePath(QStringLiteral("ttyUSB0")), device);
    EXPECT_EQ(SerialDevicePath(QStringLiteral("/dev/serial/by-id/usb-x")),
              QStringLiteral("/dev/serial/by-id/usb-x"));
}

TEST(SerialOpenError, AccessIsDeniedOnlyWhereTheSystemSaysSo) {
    PtyPanel panel;
    EXPECT_FALSE(SerialAccessDenied(panel.path()));
    EXPECT_FALSE(SerialAccessDenied(QStringLiteral("/dev/quorin-no-such-port")));
    if (::geteuid() != 0) {
        // Run as an ordinary user the denial is real; root may open anything.
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner));
        EXPECT_TRUE(SerialAccessDenied(file.fileName()));
    }
}

TEST(SerialTransport, ExchangesOverAPseudoTerminalInBothTimingProfiles) {
    PtyPanel panel;
    for (TimingProfile profile : {TimingProfile::Fast, TimingProfile::Classic}) {
        RecordingHost host;
        LinkSettings settings;
        settings.timing.profile = profile;
        LinkSession link(host, settings);
        QString error;
        ASSERT_TRUE(link.OpenPort(panel.path(), &error)) << error.toStdString();
        ASSERT_EQ(link.exchange().BeginOperation(2), OperationStatus::Done);
        panel.silentFor = 1;  // the first attempt goes unanswered
        EXPECT_EQ(link.exchange().ExchangeOrdinary("000A030880"), BuildFrame("00000A414243"));
        EXPECT_EQ(link.exchange().ReadHexBlock("000A030880", 3), "414243");
        EXPECT_TRUE(host.messages.empty());
        link.ClosePort();
    }
}

TEST(SerialTransport, OpenErrorsUseTheSystemsTexts) {
    RecordingHost host;
    LinkSession link(host, LinkSettings{});
    QString error;
    EXPECT_FALSE(link.OpenPort("/dev/quorin-no-such-port", &error));
    EXPECT_EQ(error, QString::fromUtf8("Спроба відкрити неіснуючий СОМ-порт"));
    EXPECT_EQ(link.exchange().BeginOperation(1), OperationStatus::PortNotOpen);

    PtyPanel panel;
    ASSERT_TRUE(link.OpenPort(panel.path(), &error));
    LinkSession other(host, LinkSettings{});
    EXPECT_FALSE(other.OpenPort(panel.path(), &error));
    EXPECT_EQ(error, QString::fromUtf8("Порт зайнятий іншою програмою"));
}

// A refused login closes the port on the link thread (LinkSession::ClosePort); whoever shows
// the port hears it, as it hears every open.
TEST(SerialTransport, TheStateHandlerHearsEveryOpenAndEveryCloseWhoeverMadeIt) {
    PtyPanel panel;
    RecordingHost host;
    LinkSession link(host, LinkSettings{});
    std::vector<std::pair<bool, QString>> seen;
    link.serial().setStateHandler(
        [&](bool open, const QString& name) { seen.emplace_back(open, name); });
    ASSERT_TRUE(link.OpenPort(panel.path(), nullptr));
    link.ClosePort();
    const std::vector<std::pair<bool, QString>> expected{{true, panel.path()},
                                                         {false, panel.path()}};
    EXPECT_EQ(seen, expected);
    link.ClosePort();  // closed already: nothing more to hear
    EXPECT_EQ(seen.size(), 2U);
    EXPECT_FALSE(link.OpenPort(QStringLiteral("/dev/quorin-no-such-port"), nullptr));
    EXPECT_EQ(seen.size(), 2U);
}

// The live monitor reopens a vanished port without beginning an operation: the old failure must
// not make the exchange give up before it has tried the new port.
TEST(SerialTransport, AReopenedPortIsTriedAgainWithoutANewOperation) {
    PtyPanel panel;
    RecordingHost host;
    LinkSession link(host, LinkSettings{});
    ASSERT_TRUE(link.OpenPort(panel.path(), nullptr));
    ASSERT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    link.serial().close();  // the adapter went away
    EXPECT_FALSE(link.exchange().ExchangeOrdinary("000A030880"));
    ASSERT_EQ(host.messages.size(), 1U);

    ASSERT_TRUE(link.OpenPort(panel.path(), nullptr));
    EXPECT_TRUE(link.exchange().ExchangeOrdinary("000A030880"));
    EXPECT_EQ(host.messages.size(), 1U);
}

}  // namespace
}  // namespace quorin
