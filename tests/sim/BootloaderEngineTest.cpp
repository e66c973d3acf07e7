// The virtual bootloader: its replies, its flash, its faults, and how the panel enters and
// leaves it.

#include "sim/BootloaderEngine.h"

#include <gtest/gtest.h>

#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "sim/PanelSession.h"

#include "SimTestSupport.h"

namespace quorin::sim {
namespace {

// Commands as the client builds them: letter, operands, their byte sum, ";".
std::string Command(char prefix, const std::string& operands) {
    // The identify command "w0202;" is the letter w, the operand 02 and its sum 02.
    return std::string(1, prefix) + operands + HexByteSum(operands) + ";";
}

// The replies to bytes, in order; "-" for a command the device stays silent on.
std::vector<std::string> Replies(BootloaderEngine& engine, std::string_view bytes) {
    // Every byte given must be consumed. The receive call returns how many bytes it took.
    std::vector<BootloaderEngine::Reply> replies;
    EXPECT_EQ(engine.receive(bytes, replies), bytes.size());
    std::vector<std::string> texts;
    for (const auto& r : replies)
        texts.push_back(r.text.value_or("-"));
    return texts;
}

// Three pages of two 4-byte blocks make 24 bytes of flash. A page starts every 8 bytes, and the
// command letter is 'w'.
BootloaderOptions Small() {
    BootloaderOptions o;
    o.prefix = 'w';
    o.blocksPerPage = 2;
    o.blockSize = 4;
    o.pageCount = 3;
    return o;
}

// A command that succeeds is answered with its own byte with the high bit set (04 → 84), and a
// refused one with E and its low digit (E4). The cases run in order on one engine: erasing at 8
// and at 0 makes two erases, and one program is done between them.
TEST(BootloaderEngine, AnswersEveryCommandOfTheProtocol) {
    BootloaderOptions o = Small();
    o.description = "260101";
    BootloaderEngine engine(o);
    struct Case {
        std::string command;
        std::string reply;
    };
    const Case cases[] = {
        {"w0202;", "w8202000002040003" + HexByteSum("8202000002040003") + ";"},
        {"w0303;", "w83260101" + HexByteSum("83" + BytesToHex("260101")) + ";"},
        {Command('w', "04000008"), "w8484;"},
        {Command('w', "050211223344"), "w8585;"},
        {"w0606;", "w8686;"},
        {Command('w', "04000000"), "w8484;"},
        // Refused: an address inside a page, past the memory, a wrong sum, block 0, block 3 of
        // two, a block of the wrong size.
        {Command('w', "04000002"), "wE4;"},
        {Command('w', "04000018"), "wE4;"},
        {"w0400000005;", "wE4;"},
        {Command('w', "050011223344"), "wE5;"},
        {Command('w', "050311223344"), "wE5;"},
        {Command('w', "0501112233"), "wE5;"},
        {"w0101;", "w8181;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replies(engine, c.command), std::vector<std::string>{c.reply}) << c.command;
    // Leave ("w0101;") comes last in the table, so the engine counts exactly one leave.
    EXPECT_EQ(engine.leaveCount(), 1u);
    EXPECT_EQ(engine.erases(), 2);
    EXPECT_EQ(engine.programs(), 1);
}

TEST(BootloaderEngine, NoiseAndOtherLettersGetNoReply) {
    BootloaderEngine engine(Small());
    EXPECT_TRUE(Replies(engine, "p000A010880C3;").empty());
    // Neither the frame nor the other letter is answered. The unknown command 09 yields the one
    // silent "-" entry, and the trailing "w0202" has no ";" so it is never complete.
    EXPECT_EQ(Replies(engine, "a0202;w0909;w0202"), std::vector<std::string>{"-"});
    // The wake-up letters before a command are each a fresh start.
    EXPECT_EQ(Replies(engine, "wwwwww0303;").size(), 1u);
}

// Erasing at 8 sets bytes 8–15 to FF. Loading block 2 and programming writes bytes 12–15. Erasing
// at 0x10 clears bytes 16–23, and block 4 is refused because a page holds only two.
TEST(BootloaderEngine, FlashHoldsWhatWasProgrammedWhereItWasErased) {
    BootloaderEngine engine(Small());
    const std::vector<std::uint8_t> old = engine.flash();
    ASSERT_EQ(old.size(), 24u);
    // Page 2 erased, block 2 loaded and programmed; block 1 of page 3 programmed unerased.
    Replies(engine, Command('w', "04000008") + Command('w', "0502A1B2C3D4") + "w0606;");
    Replies(engine, Command('w', "04000010"));
    Replies(engine, Command('w', "0504FFFFFFFF"));  // refused: no block 4
    std::vector<std::uint8_t> expected = old;
    for (std::size_t a = 8; a < 24; ++a)
        expected[a] = 0xFF;
    const std::uint8_t block[] = {0xA1, 0xB2, 0xC3, 0xD4};
    std::copy(std::begin(block), std::end(block), expected.begin() + 12);
    EXPECT_EQ(engine.flash(), expected);

    // Programming can only clear bits: a block written twice without an erase between holds
    // what both have in common.
    BootloaderEngine twice(Small());
    Replies(twice, Command('w', "04000000"));
    Replies(twice, Command('w', "0501F0F0FF00") + "w0606;");
    Replies(twice, Command('w', "05010FF0FF00") + "w0606;");
    EXPECT_EQ(std::vector<std::uint8_t>(twice.flash().begin(), twice.flash().begin() + 4),
              (std::vector<std::uint8_t>{0x00, 0xF0, 0xFF, 0x00}));
}

TEST(BootloaderEngine, ProgramNeedsAnErasedPageAndALoadedBlock) {
    BootloaderEngine engine(Small());
    // Program is refused with no page erased. After the erase it is still refused, because no
    // block has been loaded.
    EXPECT_EQ(Replies(engine, "w0606;"), std::vector<std::string>{"wE6;"});
    Replies(engine, Command('w', "04000000"));
    EXPECT_EQ(Replies(engine, "w0606;"), std::vector<std::string>{"wE6;"});
}

// Only page commands are counted for faults, so the five erases are numbered 1–5 and identify is
// not. A silent erase is still carried out, which keeps the count at 5. A bad-sum fault answers E4
// and skips the erase, leaving 4.
TEST(BootloaderEngine, FaultsCountPageCommandsOnly) {
    struct Case {
        const char* name;
        void (*set)(BootloaderFaults&);
        std::vector<std::string> replies;  // to identify, then five erases
        int erases;                        // carried out
        int lateReply;                     // index of the reply that comes late, -1 none
    };
    const std::string erase = Command('w', "04000000");
    const Case cases[] = {
        {"SilentEverySecond",
         [](BootloaderFaults& f) { f.silentEvery = 2; },
         {"x", "w8484;", "-", "w8484;", "-", "w8484;"},
         5,
         -1},
        {"SilentAtThree",
         [](BootloaderFaults& f) { f.silentAt = {3}; },
         {"x", "w8484;", "w8484;", "-", "w8484;", "w8484;"},
         5,
         -1},
        {"BadSumEveryFourth",
         [](BootloaderFaults& f) { f.badSumEvery = 4; },
         {"x", "w8484;", "w8484;", "w8484;", "wE4;", "w8484;"},
         4,
         -1},
        {"LateEveryFifth",
         [](BootloaderFaults& f) { f.lateEvery = 5; },
         {"x", "w8484;", "w8484;", "w8484;", "w8484;", "w8484;"},
         5,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootloaderOptions o = Small();
        c.set(o.faults);
        BootloaderEngine engine(o);
        std::vector<BootloaderEngine::Reply> replies;
        // All six commands arrive in a single receive call. The "x" entry for identify is never
        // compared; its reply is only checked to exist.
        engine.receive("w0202;" + erase + erase + erase + erase + erase, replies);
        ASSERT_EQ(replies.size(), 6u);
        for (std::size_t i = 1; i < replies.size(); ++i) {
            EXPECT_EQ(replies[i].text.value_or("-"), c.replies[i]) << i;
            EXPECT_EQ(replies[i].delay.count() > 0, static_cast<int>(i) == c.lateReply) << i;
        }
        EXPECT_TRUE(replies[0].text.has_value()) << "identify is not a page command";
        EXPECT_EQ(engine.erases(), c.erases);
    }
}

TEST(BootloaderEngine, ReceiveStopsAfterLeaveSoTheFirmwareGetsTheRest) {
    BootloaderEngine engine(Small());
    std::vector<BootloaderEngine::Reply> replies;
    const std::string bytes = "w0101;p000A010880C3;";
    // Only the 6 bytes of "w0101;" are consumed. The frame after them is left for the firmware
    // side.
    EXPECT_EQ(engine.receive(bytes, replies), 6u);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].text, "w8181;");
}

// ---- The panel around it ----------------------------------------------------------------------

bool AnswersFrames(PanelSession& session) {
    // A non-empty answer to a frame means the firmware side, not the bootloader, is handling
    // input.
    return !session.receive(BuildFrame("000A010880")).empty();
}

// Five 'a's in a row enter the bootloader even when split across receive calls. Text after them is
// handled as a bootloader command, and the 3B frame itself gets one reply. The 'a' run then acts
// as the command letter, so "a0101;" leaves.
TEST(PanelBootloader, TheWakeUpTextOrFrame3BEntersAndLeaveReturns) {
    struct Case {
        const char* name;
        std::vector<std::string> enter;  // received in these pieces
        std::size_t enterReplies;
    };
    const Case cases[] = {
        {"WakeUpText", {"aaaaa"}, 0},
        {"WakeUpTextInPieces", {"aa", "a", "aa"}, 0},
        {"WakeUpTextThenIdentify", {"aaaaaa0202;"}, 1},
        {"Frame3B", {"p003BD5;"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelSession session;
        ASSERT_FALSE(session.inBootloader());
        std::size_t replies = 0;
        for (const std::string& piece : c.enter)
            replies += session.receive(piece).size();
        EXPECT_TRUE(session.inBootloader());
        EXPECT_EQ(replies, c.enterReplies);
        EXPECT_FALSE(AnswersFrames(session)) << "the bootloader does not speak frames";
        EXPECT_EQ(session.receive("a0101;"), std::vector<std::string>{"a8181;"});
        EXPECT_FALSE(session.inBootloader());
        EXPECT_TRUE(AnswersFrames(session));
    }
}

// The 'x' breaks the run of 'a's. After it only four follow, so five in a row never occur.
TEST(PanelBootloader, FourLettersOrLettersSplitByOtherTextDoNotWakeIt) {
    PanelSession session;
    session.receive("aaaa");
    session.receive("xa");
    session.receive("aaa");
    EXPECT_FALSE(session.inBootloader());
    EXPECT_TRUE(AnswersFrames(session));
}

// With bootloaderOnly set, the session starts in the bootloader. Leave is answered but does not
// exit, and describe reports firmwareVersion.
TEST(PanelBootloader, AStandAloneDeviceSpeaksOnlyTheBootloaderAndNeverLeavesIt) {
    PanelOptions options;
    options.bootloaderOnly = 'w';
    options.firmwareVersion = "260101";
    PanelSession session(options);
    EXPECT_TRUE(session.inBootloader());
    EXPECT_FALSE(AnswersFrames(session));
    EXPECT_EQ(session.receive("w0101;"), std::vector<std::string>{"w8181;"});
    EXPECT_TRUE(session.inBootloader());
    const auto describe = session.receive("w0303;");
    ASSERT_EQ(describe.size(), 1u);
    EXPECT_EQ(describe[0].substr(0, 9), "w83260101");
}

// The reply carries the three configured values in reverse order, 25 06 08, after the echoed
// opcode.
TEST(PanelBootloader, Opcode3DAnswersTheBootloaderDate) {
    PanelOptions options;
    options.bootloaderDate = {8, 6, 25};
    PanelSession session(options);
    EXPECT_EQ(session.receive(BuildFrame("003D")),
              std::vector<std::string>{BuildFrame("00003D250608")});
}

// With lateEvery 1, every page command is late by lateBy. receiveTimed exposes that delay with
// each answer.
TEST(PanelBootloader, LateRepliesCarryTheirDelay) {
    PanelOptions options;
    options.bootloaderOnly = 'w';
    options.bootloader.faults.lateEvery = 1;
    options.bootloader.faults.lateBy = std::chrono::milliseconds(40);
    PanelSession session(options);
    const auto answers = session.receiveTimed(Command('w', "04000000"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].delay, std::chrono::milliseconds(40));
}

}  // namespace
}  // namespace quorin::sim
