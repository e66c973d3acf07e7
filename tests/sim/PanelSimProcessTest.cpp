// quorin-panel-sim as a program: over a real pseudo-terminal opened with plain POSIX calls,
// and as a TCP client of a server in this process.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>

#include "common/HexText.h"
#include "link/FieldEncoding.h"
#include "link/FrameCodec.h"
#include "sim/PanelMemory.h"

#include "SimTestSupport.h"

namespace quorin::sim {
namespace {

using std::chrono::milliseconds;

// Generous bounds: the program runs under the sanitizers on a loaded machine. A broken
// simulator fails a test after one of these instead of hanging it.
constexpr milliseconds kStartTimeout{20000};
// Bounds one exchange: the wait for a complete answer, and the wait in hungUp.
constexpr milliseconds kAnswerTimeout{5000};
constexpr milliseconds kExitTimeout{10000};
constexpr milliseconds kConnectTimeout{20000};  // includes the simulator's 1 s reconnect delay

// QProcess, QTcpServer and QTcpSocket need a QCoreApplication, so one is built before any test and
// destroyed after all of them.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    // QCoreApplication keeps using argc and argv for its whole life, so they are members that
    // outlive app_.
    int argc_ = 1;
    char name_[20] = "panel-sim-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

// Registering at static initialisation puts the environment in place before RUN_ALL_TESTS. gtest
// owns and deletes it.
[[maybe_unused]] const auto* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Runs the simulator binary whose path the build passes in as QUORIN_PANEL_SIM, and reads its
// stdout line by line.
class SimProcess {
public:
    explicit SimProcess(const QStringList& arguments) {
        process_.setProgram(QStringLiteral(QUORIN_PANEL_SIM));
        process_.setArguments(arguments);
        process_.start();
    }
    // A test that fails early still leaves no simulator running: a process that is still alive is
    // killed and reaped.
    ~SimProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(static_cast<int>(kExitTimeout.count()));
        }
    }

    // The next line on stdout, or nullopt when none came within timeout.
    std::optional<QString> nextLine(milliseconds timeout) {
        // One timer spans every wait, so timeout bounds the whole call and not each
        // waitForReadyRead.
        QElapsedTimer timer;
        timer.start();
        while (!process_.canReadLine()) {
            const auto left = timeout.count() - timer.elapsed();
            if (left <= 0 || !process_.waitForReadyRead(static_cast<int>(left)))
                return std::nullopt;
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    // Exit code after SIGTERM, or nullopt when it did not end normally in time.
    std::optional<int> terminate() {
        // On Unix, terminate sends SIGTERM, and the tests expect exit code 0 after it.
        process_.terminate();
        return finished();
    }

    std::optional<int> finished() {
        // A crash or death by signal is not a NormalExit and gives nullopt, like a time-out, so
        // only a real exit code is compared.
        if (!process_.waitForFinished(static_cast<int>(kExitTimeout.count())) ||
            process_.exitStatus() != QProcess::NormalExit) {
            return std::nullopt;
        }
        return process_.exitCode();
    }

    // Takes whatever the process has written to stderr so far. Tests print it to explain a
    // failure.
    QString errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

private:
    QProcess process_;
};

// An answer counts as complete once a whole frame is there after CleanAnswer, so the noise
// option's extra bytes do not hide it.
bool HoldsAnswer(const std::string& received) {
    return HoldsCompleteFrame(CleanAnswer(received));
}

// The configurator's side of the pseudo-terminal, with nothing but POSIX calls.
class SerialLine {
public:
    explicit SerialLine(const QString& path) {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
        // O_CLOEXEC keeps simulators started later from inheriting the descriptor.
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        // cfmakeraw turns off echo, line buffering and character translation, so frames pass byte
        // for byte. If tcgetattr fails, the settings are left as they are.
        termios raw{};
        if (::tcgetattr(fd_, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(fd_, TCSANOW, &raw);
        }
    }
    ~SerialLine() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Copying would close one descriptor twice.
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        // Setting -1 stops the destructor from closing the descriptor a second time.
        fd_ = -1;
    }

    // Sends a frame and returns what arrived until a whole answer was there (or the time-out).
    std::string exchange(const std::string& frame) {
        // A short or failed write returns an empty string, which no test takes for an answer.
        if (::write(fd_, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
            return {};
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
        // Reads in chunks until the bytes so far hold a complete answer. A time-out, poll error or
        // end of file returns what has arrived, possibly nothing.
        while (!HoldsAnswer(received)) {
            const auto left = std::chrono::duration_cast<milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            pollfd pfd{fd_, POLLIN, 0};
            if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[512];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            received.append(buffer, static_cast<std::size_t>(n));
        }
        return received;
    }

    // Whether the other end went away (read fails or hang-up) within the time-out.
    bool hungUp() {
        // A silent line for the whole time-out gives false. A hang-up or error flag, or a read
        // that ends or fails, gives true.
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(kAnswerTimeout.count())) <= 0)
            return false;
        if (pfd.revents & (POLLHUP | POLLERR))
            return true;
        char buffer[64];
        return ::read(fd_, buffer, sizeof buffer) <= 0;
    }

private:
    int fd_ = -1;
};

// lstat does not follow the link, so a dangling tty link still counts as existing.
bool Exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Example: LoginFrame("1234", "03") is BuildFrame of "0039", the mode "03", the length byte "04",
// then the encoded password.
std::string LoginFrame(std::string_view password, std::string_view mode = "04") {
    return BuildFrame("0039" + std::string(mode) +
                      HexByte(static_cast<std::uint8_t>(password.size())) +
                      EncodeLoginPassword(password));
}

std::string CommentOf(const std::string& answer) {
    // Takes 128 characters from offset 8 of the answer and decodes them as text of at most 63
    // characters.
    return DecodeTextBytes(Mid(answer, 8, 128), 63);
}

// Each test gets a fresh temporary folder for the tty link, the memory image and the transcript,
// removed with the fixture.
class PanelSimPty : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Starts the simulator on <dir>/tty and checks its readiness line.
    std::unique_ptr<SimProcess> start(QStringList extra = {}) {
        // The simulator announces itself with "PTY <link> /dev/pts/N", and the link must point at
        // that device. Only a missing line returns null. Other mismatches are reported, and the
        // process is still returned.
        auto sim = std::make_unique<SimProcess>(QStringList{"--pty", path("tty")} + extra);
        const auto line = sim->nextLine(kStartTimeout);
        EXPECT_TRUE(line.has_value()) << sim->errors().toStdString();
        if (!line)
            return nullptr;
        const QStringList words = line->split(QLatin1Char(' '));
        EXPECT_EQ(words.size(), 3) << line->toStdString();
        EXPECT_EQ(words.value(0), "PTY");
        EXPECT_EQ(words.value(1), path("tty"));
        EXPECT_TRUE(words.value(2).startsWith("/dev/pts/")) << line->toStdString();
        EXPECT_EQ(QFile::symLinkTarget(path("tty")), words.value(2));
        return sim;
    }

    QTemporaryDir dir_;
};

TEST_F(PanelSimPty, ServesReadsAndWritesAndKeepsTheMemoryFile) {
    auto sim = start({"--memory", path("mem.bin"), "--transcript", path("log.jsonl")});
    ASSERT_TRUE(sim);
    // The file already has its full size before any frame arrives.
    EXPECT_EQ(QFileInfo(path("mem.bin")).size(), static_cast<qint64>(PanelMemory::kSize))
        << "a missing memory file starts as the demo image";
    SerialLine line(path("tty"));
    ASSERT_TRUE(line.isOpen());

    // A 64-byte read of the comment area, sent as literal text rather than through BuildFrame.
    const std::string read = "p000A40088005;";
    const std::string answer = line.exchange(read);
    ASSERT_EQ(answer.size(), 138u) << answer;
    EXPECT_TRUE(AnswerMatchesStrict(answer, read));
    EXPECT_EQ(CommentOf(answer), "Virtual panel: no real alarm here");

    // Writes A5 5A at 0x1000.
    EXPECT_EQ(line.exchange(BuildFrame("000B1000A55A")), BuildFrame("00000B"));
    {
        // A configurator that closes the port and opens it again finds the panel still there.
        SerialLine again(path("tty"));
        ASSERT_TRUE(again.isOpen());
        line.close();
        EXPECT_EQ(again.exchange(BuildFrame("000A021000")), BuildFrame("00000AA55A"));
    }

    // The write at 0x1000 is in the file before the simulator is stopped.
    QFile memory(path("mem.bin"));
    ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
    const QByteArray image = memory.readAll();
    ASSERT_EQ(image.size(), static_cast<qsizetype>(PanelMemory::kSize));
    EXPECT_EQ(image.mid(0x1000, 2), QByteArray("\xA5\x5A"));

    QFile transcript(path("log.jsonl"));
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = transcript.readAll().trimmed().split('\n');
    // Three exchanges make six lines, each request logged as "rx" and followed by its answer as
    // "tx".
    ASSERT_EQ(lines.size(), 6);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(first.value("dir").toString(), "rx");
    EXPECT_EQ(first.value("frame").toString().toStdString(), read);
    EXPECT_EQ(second.value("dir").toString(), "tx");
    EXPECT_EQ(second.value("frame").toString().toStdString(), answer);

    // SIGTERM ends the simulator normally with code 0.
    EXPECT_EQ(sim->terminate(), 0) << sim->errors().toStdString();
    EXPECT_FALSE(Exists(path("tty"))) << "the link is removed at exit";
}

TEST_F(PanelSimPty, LoadsAnExistingMemoryFileAndReplacesAStaleLink) {
    PanelMemory memory;
    // The write includes the terminating null.
    memory.write(0x0880, std::string("Call Olena", 11));
    std::string error;
    ASSERT_TRUE(memory.save(path("mem.bin").toStdString(), error)) << error;
    // A stale link to a missing device sits where the simulator wants its own. start then checks
    // that it now points at the real terminal.
    ASSERT_TRUE(QFile::link("/dev/pts/no-such-terminal", path("tty")));

    auto sim = start({"--memory", path("mem.bin")});
    ASSERT_TRUE(sim);
    SerialLine line(path("tty"));
    ASSERT_TRUE(line.isOpen());
    // The comment comes from the saved file, not from the demo image.
    EXPECT_EQ(CommentOf(line.exchange(BuildFrame("000A400880"))), "Call Olena");
}

TEST_F(PanelSimPty, DisconnectFaultHangsUpAndEnds) {
    auto sim = start({"--disconnect-at", "2"});
    ASSERT_TRUE(sim);
    SerialLine line(path("tty"));
    ASSERT_TRUE(line.isOpen());
    // disconnect-at 2: frame 1 is answered and frame 2 is not, then the simulator hangs up and
    // exits with 0, removing its link.
    EXPECT_TRUE(HoldsAnswer(line.exchange(BuildFrame("0008"))));
    EXPECT_FALSE(HoldsAnswer(line.exchange(BuildFrame("0008"))));
    EXPECT_TRUE(line.hungUp());
    EXPECT_EQ(sim->finished(), 0);
    EXPECT_FALSE(Exists(path("tty")));
}

TEST_F(PanelSimPty, DroppedAnswerLeavesOnlyTheNextOne) {
    // drop-every 2: the answers to frames 2, 4 and so on never leave the simulator.
    auto sim = start({"--drop-every", "2"});
    ASSERT_TRUE(sim);
    SerialLine line(path("tty"));
    ASSERT_TRUE(line.isOpen());
    // Frame 1 reads 0x0880 and gets the 0x56 in the demo image.
    EXPECT_EQ(line.exchange(BuildFrame("000A010880")), BuildFrame("00000A56"));
    // Frames 2 and 3 in one write: the first answer to arrive must be frame 3's.
    EXPECT_EQ(CleanAnswer(line.exchange(BuildFrame("000A010880") + BuildFrame("000A010881"))),
              BuildFrame("00000A69"));
}

// Options that shape the panel's answers, checked on the answer to one request.
struct OptionCase {
    // name is printed for the case, and arguments are appended to the --pty option.
    const char* name;
    QStringList arguments;
    std::string request;
    // Gets everything that arrived, noise included, along with the request, so a check can clean
    // the answer itself or test the raw bytes.
    bool (*check)(const std::string& received, const std::string& request);
};

// gtest uses this to show a failing case by its name instead of a byte dump.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

// Keeps the temporary folder and start from PanelSimPty and adds the case parameter.
class PanelSimOptions : public PanelSimPty, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(PanelSimOptions, ReachThePanel) {
    auto sim = start(GetParam().arguments);
    ASSERT_TRUE(sim);
    SerialLine line(path("tty"));
    ASSERT_TRUE(line.isOpen());
    const std::string received = line.exchange(GetParam().request);
    EXPECT_TRUE(GetParam().check(received, GetParam().request)) << received;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelSimOptions,
    ::testing::Values(
        OptionCase{"ModuleWithItsPasswordAndDeviceCode",
                   {"--module", "--password", "1234", "--device-code", "41"},
                   LoginFrame("1234", "03"),
                   [](const std::string& r, const std::string&) {
                       // The answer carries the device code at offset 8 and the login result at
                       // offset 26. A module logged in with mode 03 answers 03.
                       return Mid(r, 8, 2) == "41" && Mid(r, 26, 2) == "03";
                   }},
        OptionCase{"WrongPassword",
                   {"--password", "1234"},
                   LoginFrame("580417"),
                   [](const std::string& r, const std::string&) { return Mid(r, 26, 2) == "AA"; }},
        OptionCase{"ForcedLoginResult",
                   {"--login-result", "ff"},
                   LoginFrame("580417"),
                   [](const std::string& r, const std::string&) { return Mid(r, 26, 2) == "FF"; }},
        OptionCase{"OptionsKeptForLater",
                   {"--journal", "100", "--firmware-version", "250605"},
                   LoginFrame("580417"),
                   [](const std::string& r, const std::string&) { return Mid(r, 26, 2) == "04"; }},
        OptionCase{"CorruptEveryFrame",
                   {"--corrupt-every", "1"},
                   BuildFrame("000A010880"),
                   [](const std::string& r, const std::string&) {
                       // The answer still arrives whole, but its checksum is wrong.
                       return HoldsAnswer(r) && !AnswerChecksumOk(CleanAnswer(r));
                   }},
        OptionCase{"WrongOpcodeEveryFrame",
                   {"--wrong-opcode-every", "1"},
                   BuildFrame("000A010880"),
                   [](const std::string& r, const std::string& q) {
                       // The checksum is right, but the answer does not match the request, which
                       // is how a wrong opcode shows.
                       return AnswerChecksumOk(CleanAnswer(r)) && !AnswerMatches(CleanAnswer(r), q);
                   }},
        OptionCase{"NoiseSplitWireTimeAndLatency",
                   {"--noise", "--split", "--baud", "115200", "--latency-ms", "5"},
                   BuildFrame("000A400880"),
                   [](const std::string& r, const std::string& q) {
                       // Frames begin with 'p', so a first byte that is not 'p' proves noise came
                       // before the answer. Cleaned, the answer must still match strictly.
                       return r.front() != 'p' && AnswerMatchesStrict(CleanAnswer(r), q);
                   }}),
    test::ParamName());

struct CommandLineCase {
    const char* name;
    QStringList arguments;  // "{dir}" stands for a scratch folder
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelSimCommandLine : public ::testing::TestWithParam<CommandLineCase> {
protected:
    QTemporaryDir dir_;
};

// Every bad command line ends with code 2 and a message, before any link exists.
TEST_P(PanelSimCommandLine, BadOnesExitWithCode2) {
    // The 100-byte image is there for the MemoryFileTooShort case, whose required size is
    // PanelMemory::kSize.
    QFile shortImage(dir_.filePath("short.bin"));
    ASSERT_TRUE(shortImage.open(QIODevice::WriteOnly));
    shortImage.write(QByteArray(100, '\0'));
    shortImage.close();

    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings("{dir}", dir_.path());
    SimProcess sim(arguments);
    // The simulator must end on its own with code 2 within kExitTimeout. A time-out or crash also
    // fails here.
    EXPECT_EQ(sim.finished(), 2) << arguments.join(' ').toStdString();
    EXPECT_FALSE(sim.errors().isEmpty());
    // Checked even for cases that name a --pty link: a rejected command line never creates it.
    EXPECT_FALSE(Exists(dir_.filePath("tty")));
}

// Cases after the link option need a valid one, so they fail for their own reason only.
QStringList Pty(const QStringList& more) {
    // Example: Pty({"--baud", "fast"}) gives "--pty {dir}/tty --baud fast", and "{dir}" is
    // replaced later by the test's folder.
    return QStringList{"--pty", "{dir}/tty"} + more;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelSimCommandLine,
    ::testing::Values(
        CommandLineCase{"NoLink", {}}, CommandLineCase{"UnknownOption", {"--bogus"}},
        CommandLineCase{"PtyWithoutPath", {"--pty"}},
        CommandLineCase{"StrayArgument", Pty({"extra"})},
        CommandLineCase{"TwoLinks", Pty({"--connect", "127.0.0.1:7755"})},
        CommandLineCase{"ConnectWithoutPort", {"--connect", "127.0.0.1"}},
        CommandLineCase{"ConnectToPort0", {"--connect", "127.0.0.1:0"}},
        CommandLineCase{"ConnectWithoutHost", {"--connect", ":7755"}},
        CommandLineCase{"ConnectPortTooLarge", {"--connect", "127.0.0.1:70000"}},
        CommandLineCase{"ReconnectOnPty", Pty({"--reconnect"})},
        CommandLineCase{"PasswordNotDigits", Pty({"--password", "12a4"})},
        CommandLineCase{"PasswordTooLong", Pty({"--password", "123456789"})},
        CommandLineCase{"DeviceCodeOneDigit", Pty({"--device-code", "4"})},
        CommandLineCase{"ForgottenAddressNotFourHexDigits", Pty({"--forget-writes-to", "88"})},
        CommandLineCase{"LoginResultNotHex", Pty({"--login-result", "GG"})},
        CommandLineCase{"JournalNegative", Pty({"--journal", "-1"})},
        CommandLineCase{"FirmwareVersionMonth13", Pty({"--firmware-version", "251305"})},
        CommandLineCase{"BootloaderTwoLetters", Pty({"--bootloader-only", "ww"})},
        CommandLineCase{"BaudNotANumber", Pty({"--baud", "fast"})},
        CommandLineCase{"LatencyNegative", Pty({"--latency-ms", "-5"})},
        CommandLineCase{"ShortLatencyNegative", Pty({"--latency", "-5"})},
        CommandLineCase{"DropEveryNotANumber", Pty({"--drop-every", "x"})},
        CommandLineCase{"DisconnectAtNegative", Pty({"--disconnect-at", "-1"})},
        CommandLineCase{"MemoryFileTooShort", Pty({"--memory", "{dir}/short.bin"})},
        CommandLineCase{"TranscriptInMissingFolder", Pty({"--transcript", "{dir}/no/such/t"})}),
    test::ParamName());

TEST(PanelSimHelp, DocumentsEveryOption) {
    SimProcess sim({"--help"});
    // The process is waited for first. Its stdout stays buffered and is read afterwards, and the
    // loop ends at the first line that does not come within kAnswerTimeout.
    const auto code = sim.finished();
    ASSERT_EQ(code, 0);
    QString text;
    while (auto line = sim.nextLine(kAnswerTimeout))
        text += *line + '\n';
    for (const char* option : {"--pty",
                               "--connect",
                               "--reconnect",
                               "--memory",
                               "--password",
                               "--device-code",
                               "--login-result",
                               "--journal",
                               "--firmware-version",
                               "--bootloader-only",
                               "--module",
                               "--baud",
                               "--latency-ms",
                               "--noise",
                               "--split",
                               "--drop-every",
                               "--corrupt-every",
                               "--wrong-opcode-every",
                               "--stop-acking-at",
                               "--disconnect-at",
                               "--duplicate-every",
                               "--hang-at",
                               "--chatter-ms",
                               "--transcript"}) {
        EXPECT_TRUE(text.contains(QLatin1String(option))) << option;
    }
}

// The server's side of the remote link.
std::string Exchange(QTcpSocket& socket, const std::string& frame) {
    // Works like SerialLine::exchange, with the test's server socket as the configurator end.
    socket.write(frame.data(), static_cast<qint64>(frame.size()));
    socket.waitForBytesWritten(static_cast<int>(kAnswerTimeout.count()));
    std::string received;
    QElapsedTimer timer;
    timer.start();
    while (!HoldsAnswer(received)) {
        const auto left = kAnswerTimeout.count() - timer.elapsed();
        if (left <= 0)
            break;
        // Data already buffered is read without waiting, since waitForReadyRead only waits for new
        // data and could otherwise time out with the answer sitting in the buffer.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(left)))
            break;
        received += socket.readAll().toStdString();
    }
    return received;
}

TEST(PanelSimTcp, AnswersAndComesBackAfterTheApplyDropsTheConnection) {
    QTcpServer server;
    // Port 0 lets the system pick a free port, which the simulator is then told to call.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    SimProcess sim({"--connect", address, "--reconnect"});

    ASSERT_TRUE(server.waitForNewConnection(static_cast<int>(kConnectTimeout.count())))
        << sim.errors().toStdString();
    std::unique_ptr<QTcpSocket> first(server.nextPendingConnection());
    // The simulator reports "CONNECTED <host:port>" on stdout once its call is accepted.
    EXPECT_EQ(sim.nextLine(kStartTimeout), "CONNECTED " + address);

    const std::string login = LoginFrame("580417");
    const std::string answer = Exchange(*first, login);
    EXPECT_TRUE(AnswerMatchesStrict(answer, login)) << answer;
    EXPECT_EQ(Mid(answer, 26, 2), "04");
    // "0008" asks the panel to restart. It acknowledges, then drops the connection.
    EXPECT_EQ(Exchange(*first, BuildFrame("0008")), BuildFrame("000008"));
    EXPECT_TRUE(first->state() == QAbstractSocket::UnconnectedState ||
                first->waitForDisconnected(static_cast<int>(kAnswerTimeout.count())))
        << "a restarting panel drops the connection";

    // With --reconnect it calls again after its reconnect delay, which kConnectTimeout allows for,
    // and the memory still holds the demo comment.
    ASSERT_TRUE(server.waitForNewConnection(static_cast<int>(kConnectTimeout.count())));
    std::unique_ptr<QTcpSocket> second(server.nextPendingConnection());
    EXPECT_EQ(sim.nextLine(kStartTimeout), "CONNECTED " + address);
    EXPECT_EQ(CommentOf(Exchange(*second, BuildFrame("000A400880"))),
              "Virtual panel: no real alarm here");

    EXPECT_EQ(sim.terminate(), 0) << sim.errors().toStdString();
}

// A panel calling in with fault options, and the server's socket it reached.
class PanelSimTcpFaults : public ::testing::Test {
protected:
    // Starts the simulator and returns the accepted connection (null when none came).
    std::unique_ptr<QTcpSocket> callIn(const QStringList& extra) {
        // Returns null when the server cannot listen or no call arrives in time. sim_ then still
        // holds any process started, so its errors can be printed and it is killed with the
        // fixture.
        if (!server_.listen(QHostAddress::LocalHost, 0))
            return nullptr;
        sim_ = std::make_unique<SimProcess>(
            QStringList{"--connect", QStringLiteral("127.0.0.1:%1").arg(server_.serverPort())} +
            extra);
        if (!server_.waitForNewConnection(static_cast<int>(kConnectTimeout.count())))
            return nullptr;
        return std::unique_ptr<QTcpSocket>(server_.nextPendingConnection());
    }

    QTcpServer server_;
    std::unique_ptr<SimProcess> sim_;
};

// The reads a plain socket needed to take one whole answer.
struct Received {
    std::string text;
    int reads = 0;
};

// Counts one read per waitForReadyRead that brought data. Each wait has its own time-out and there
// is no overall deadline, so the loop ends at a complete answer or at a silence of kAnswerTimeout.
Received ReadAnswer(QTcpSocket& socket, const std::string& frame) {
    socket.write(frame.data(), static_cast<qint64>(frame.size()));
    socket.waitForBytesWritten(static_cast<int>(kAnswerTimeout.count()));
    Received received;
    while (!HoldsAnswer(received.text) &&
           socket.waitForReadyRead(static_cast<int>(kAnswerTimeout.count()))) {
        received.text += socket.readAll().toStdString();
        ++received.reads;
    }
    return received;
}

// Each piece of a split answer leaves as a segment of its own (and the modem's Nagle algorithm
// holds a later one until the first is acknowledged), so the server needs several reads. A
// loaded machine may merge two pieces now and then: one answer in several reads is the proof.
TEST_F(PanelSimTcpFaults, SplitAnswersArriveInPiecesAndWhole) {
    auto socket = callIn({"--split"});
    ASSERT_TRUE(socket) << (sim_ ? sim_->errors().toStdString() : std::string());
    const std::string read = BuildFrame("000A400880");
    int mostReads = 0;
    // Ten answers are read, and one of them arriving in several reads is enough for the test.
    for (int i = 0; i < 10; ++i) {
        const Received answer = ReadAnswer(*socket, read);
        ASSERT_TRUE(AnswerMatchesStrict(answer.text, read)) << answer.text;
        mostReads = std::max(mostReads, answer.reads);
    }
    EXPECT_GT(mostReads, 1) << "no answer was split over TCP";
}

TEST_F(PanelSimTcpFaults, UnsplitAnswersArriveInOneRead) {
    auto socket = callIn({});
    ASSERT_TRUE(socket) << (sim_ ? sim_->errors().toStdString() : std::string());
    const std::string read = BuildFrame("000A400880");
    for (int i = 0; i < 3; ++i) {
        const Received answer = ReadAnswer(*socket, read);
        EXPECT_TRUE(AnswerMatchesStrict(answer.text, read)) << answer.text;
        // Without --split the whole answer comes in one read each time.
        EXPECT_EQ(answer.reads, 1);
    }
}

TEST_F(PanelSimTcpFaults, LostAnswerLeavesOnlyTheNextOne) {
    // Works like the pseudo-terminal drop test: frame 2's answer is lost and frame 3's arrives.
    auto socket = callIn({"--drop-every", "2"});
    ASSERT_TRUE(socket) << (sim_ ? sim_->errors().toStdString() : std::string());
    EXPECT_EQ(Exchange(*socket, BuildFrame("000A010880")), BuildFrame("00000A56"));
    // Frames 2 and 3 in one write: the first answer to arrive must be frame 3's.
    EXPECT_EQ(CleanAnswer(Exchange(*socket, BuildFrame("000A010880") + BuildFrame("000A010881"))),
              BuildFrame("00000A69"));
}

// A lower bound only: however loaded the machine, the answer cannot come before the delay.
TEST_F(PanelSimTcpFaults, LatencyHoldsEveryAnswerBack) {
    constexpr int kLatencyMs = 150;
    // The short option name is used here, and the same delay applies to each of the two answers.
    auto socket = callIn({"--latency", QString::number(kLatencyMs)});
    ASSERT_TRUE(socket) << (sim_ ? sim_->errors().toStdString() : std::string());
    const std::string login = LoginFrame("580417");
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer timer;
        timer.start();
        const std::string answer = Exchange(*socket, login);
        // The timer starts before the request is written, so the elapsed time must cover the full
        // delay.
        EXPECT_GE(timer.elapsed(), kLatencyMs);
        EXPECT_TRUE(AnswerMatchesStrict(answer, login)) << answer;
    }
}

TEST(PanelSimTcp, EndsWhenTheServerClosesWithoutReconnect) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    SimProcess sim({"--connect", QStringLiteral("127.0.0.1:%1").arg(server.serverPort())});
    ASSERT_TRUE(server.waitForNewConnection(static_cast<int>(kConnectTimeout.count())));
    std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
    // Without --reconnect, the server closing the call ends the simulator with code 0.
    socket->disconnectFromHost();
    EXPECT_EQ(sim.finished(), 0) << sim.errors().toStdString();
}

TEST(PanelSimTcp, RefusedConnectionWithoutReconnectExitsWith1) {
    quint16 port = 0;
    {
        // The probe reserves a port and frees it at the end of this block, so the call is refused,
        // and without --reconnect the simulator exits with 1 and a message.
        QTcpServer probe;  // a port that was free a moment ago and has no listener now
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    SimProcess sim({"--connect", QStringLiteral("127.0.0.1:%1").arg(port)});
    EXPECT_EQ(sim.finished(), 1);
    EXPECT_FALSE(sim.errors().isEmpty());
}

}  // namespace
}  // namespace quorin::sim
