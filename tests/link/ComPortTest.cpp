// The Win32 serial port against real ports. Under Wine (com_port_pair_test.sh) the pair is two
// pseudo-terminals joined by socat and mapped to COM ports; on Windows, a null-modem pair (two
// adapters cabled together, or a virtual pair) named in QUORIN_TEST_COM_PAIR="COMa,COMb".
// QUORIN_TEST_COM_HANGUP names a port whose far end goes away once it has received a byte.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "link/ComPort.h"
#include "link/ComPortList.h"

namespace quorin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBaudRate = 115200;
constexpr auto kDeliveryBound = 5s;  ///< for bytes to cross the pair

const std::string kNoSuchPort = "Спроба відкрити неіснуючий СОМ-порт";

bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Reads from port until out holds count bytes or the bound passes.
std::string ReadCount(ComPort& port, std::size_t count) {
    std::string out;
    const auto deadline = Clock::now() + kDeliveryBound;
    while (out.size() < count && Clock::now() < deadline) {
        if (port.readSome(out, 100ms) == ComPort::ReadOutcome::Failed)
            break;
    }
    return out;
}

// Waits, bounded, until port has count bytes waiting in its driver.
bool AwaitQueued(ComPort& port, std::size_t count) {
    const auto deadline = Clock::now() + kDeliveryBound;
    while (port.queuedInput() < count) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(ComPort, AMissingPortSaysSo) {
    for (const char* name : {"COM250", "\\\\.\\COM251", "NOSUCHPORT"}) {
        ComPort port;
        EXPECT_FALSE(port.open(name, kBaudRate)) << name;
        EXPECT_EQ(port.errorText(), kNoSuchPort) << name;
        EXPECT_NE(port.systemError().find("CreateFileW"), std::string::npos) << port.systemError();
        EXPECT_FALSE(port.isOpen());
    }
}

TEST(ComPort, AClosedPortRefusesEveryTransfer) {
    ComPort port;
    EXPECT_FALSE(port.write("p0008;"));
    EXPECT_EQ(port.errorText(), "Помилка запису в порт");
    std::string out;
    EXPECT_EQ(port.readSome(out, 10ms), ComPort::ReadOutcome::Failed);
    EXPECT_EQ(port.errorText(), "Помилка читання з порта");
    EXPECT_FALSE(port.discardInput());
    EXPECT_EQ(port.queuedInput(), 0U);
    port.close();  // closing a closed port is nothing
}

TEST(ComPort, TheSystemsErrorTextsNameTheCode) {
    EXPECT_NE(WindowsErrorText(ERROR_FILE_NOT_FOUND).find("(2)"), std::string::npos);
    EXPECT_NE(WindowsErrorText(0xDEAD).find("(57005)"), std::string::npos);
}

// Two ports joined to each other, both open at the panel's rate.
class ComPortPair : public ::testing::Test {
protected:
    void SetUp() override {
        const char* pair = std::getenv("QUORIN_TEST_COM_PAIR");
        if (!pair)
            GTEST_SKIP() << "no QUORIN_TEST_COM_PAIR (com_port_pair_test.sh sets it under Wine)";
        const std::string names(pair);
        const std::size_t comma = names.find(',');
        ASSERT_NE(comma, std::string::npos) << names;
        nameA = names.substr(0, comma);
        nameB = names.substr(comma + 1);
        ASSERT_TRUE(a.open(nameA, kBaudRate)) << a.errorText() << " / " << a.systemError();
        ASSERT_TRUE(b.open(nameB, kBaudRate)) << b.errorText() << " / " << b.systemError();
    }

    std::string nameA, nameB;
    ComPort a, b;
};

TEST_F(ComPortPair, BytesGoBothWaysUnchanged) {
    // Every byte value: no CR/LF translation, no XON/XOFF taken as flow control, no parity bit.
    std::string allBytes;
    for (int value = 0; value < 256; ++value)
        allBytes.push_back(static_cast<char>(value));
    const std::string frame = "\r\np00000A414243000000AB;";
    const struct {
        ComPort* from;
        ComPort* to;
        std::string bytes;
    } cases[] = {
        {&a, &b, allBytes},
        {&b, &a, allBytes},
        {&b, &a, frame},
        {&a, &b, std::string(1500, 'x') + frame},  // more than one read
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.from->write(c.bytes)) << c.from->errorText();
        EXPECT_EQ(ReadCount(*c.to, c.bytes.size()), c.bytes);
    }
}

TEST_F(ComPortPair, DiscardDropsWhatHadArrivedAndNothingAfter) {
    ASSERT_TRUE(b.write("stale answer"));
    ASSERT_TRUE(AwaitQueued(a, 12)) << "the bytes never reached the driver";
    ASSERT_TRUE(a.discardInput()) << a.errorText();
    EXPECT_EQ(a.queuedInput(), 0U);
    ASSERT_TRUE(b.write("fresh"));
    EXPECT_EQ(ReadCount(a, 5), "fresh");
}

TEST_F(ComPortPair, AReadWithNothingArrivingEndsAtItsBound) {
    std::string out;
    const auto start = Clock::now();
    EXPECT_EQ(a.readSome(out, 200ms), ComPort::ReadOutcome::Silence);
    const auto waited = Clock::now() - start;
    EXPECT_TRUE(out.empty());
    // It waited (a read that returns at once would spin the exchange), and not far past the bound
    // (the margin is for a loaded machine).
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 200ms + 2s);
    EXPECT_EQ(a.readSome(out, 0ms), ComPort::ReadOutcome::Silence);
    EXPECT_TRUE(a.isOpen());
}

// A long bound is a limit, not a wait: bytes already there, or arriving during the wait, end it.
TEST_F(ComPortPair, AReadEndsWhenBytesAreThereNotAtItsBound) {
    constexpr auto kLongBound = 8s;
    ASSERT_TRUE(b.write("queued"));
    ASSERT_TRUE(AwaitQueued(a, 6));
    std::string out;
    auto start = Clock::now();
    EXPECT_EQ(a.readSome(out, kLongBound), ComPort::ReadOutcome::Bytes);
    EXPECT_EQ(out, "queued");
    EXPECT_LT(Clock::now() - start, kLongBound / 2);

    out.clear();
    std::thread late([this] {
        std::this_thread::sleep_for(100ms);
        b.write("late");
    });
    start = Clock::now();
    EXPECT_EQ(a.readSome(out, kLongBound), ComPort::ReadOutcome::Bytes);
    EXPECT_LT(Clock::now() - start, kLongBound / 2);
    late.join();
    out += ReadCount(a, 4 - out.size());
    EXPECT_EQ(out, "late");
}

TEST_F(ComPortPair, AnOpenPortIsNotOpenedTwice) {
    EXPECT_FALSE(a.open(nameA, kBaudRate));
    EXPECT_EQ(a.errorText(), "Неможна змінювати властивості, доки порт відкритий");
    EXPECT_TRUE(a.isOpen());
    if (UnderWine())
        GTEST_SKIP() << "Wine lets a second handle open a COM port another one holds";
    ComPort other;
    EXPECT_FALSE(other.open(nameA, kBaudRate));
    EXPECT_EQ(other.errorText(), "Порт зайнятий іншою програмою");
}

TEST_F(ComPortPair, AClosedPortCanBeOpenedAgainWithNothingOld) {
    ASSERT_TRUE(b.write("before the close"));
    ASSERT_TRUE(AwaitQueued(a, 16));
    a.close();
    EXPECT_FALSE(a.isOpen());
    ASSERT_TRUE(a.open(nameA, kBaudRate)) << a.errorText();
    std::string out;
    EXPECT_EQ(a.readSome(out, 50ms), ComPort::ReadOutcome::Silence) << out;
}

// Under Wine the pair is COM10 and COM9: the list must not put COM10 first as its text would.
TEST_F(ComPortPair, TheListHoldsBothPortsInTheirNumbersOrder) {
    std::vector<std::string> names;
    for (const ComPortInfo& port : ListComPorts())
        names.push_back(port.name);
    const auto positionA = std::find(names.begin(), names.end(), nameA);
    const auto positionB = std::find(names.begin(), names.end(), nameB);
    ASSERT_NE(positionA, names.end()) << testing::PrintToString(names);
    ASSERT_NE(positionB, names.end()) << testing::PrintToString(names);
    const auto number = [](const std::string& name) { return std::stoul(name.substr(3)); };
    EXPECT_EQ(positionA < positionB, number(nameA) < number(nameB))
        << testing::PrintToString(names);
}

// An adapter pulled out: the read that meets it fails, rather than reporting silence for ever,
// and so does every write after it.
TEST(ComPort, APortWhoseFarEndWentAwayFailsTheNextRead) {
    const char* name = std::getenv("QUORIN_TEST_COM_HANGUP");
    if (!name)
        GTEST_SKIP() << "no QUORIN_TEST_COM_HANGUP (com_port_pair_test.sh sets it under Wine)";
    ComPort port;
    ASSERT_TRUE(port.open(name, kBaudRate)) << port.errorText() << " / " << port.systemError();
    ASSERT_TRUE(port.write("x"));  // the far end takes it and hangs up
    ComPort::ReadOutcome outcome = ComPort::ReadOutcome::Silence;
    std::string out;
    const auto deadline = Clock::now() + kDeliveryBound;
    while (outcome != ComPort::ReadOutcome::Failed && Clock::now() < deadline)
        outcome = port.readSome(out, 100ms);
    ASSERT_EQ(outcome, ComPort::ReadOutcome::Failed);
    EXPECT_FALSE(port.errorText().empty());
    EXPECT_FALSE(port.systemError().empty());
    std::printf("the read after the hang-up: %s (%s)\n", port.errorText().c_str(),
                port.systemError().c_str());
    EXPECT_FALSE(port.write("x"));
    EXPECT_EQ(port.errorText(), "Помилка запису в порт");
}

}  // namespace
}  // namespace quorin
