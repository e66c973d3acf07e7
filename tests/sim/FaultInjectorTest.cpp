/*
 * Drives FaultInjector through numbered deliveries of one fixed answer frame and checks which
 * frames each FaultOptions setting disturbs, and how. Classify turns the pieces that deliver()
 * returns for a frame into one Seen verdict, so the parameterized suite can compare a six-frame
 * pattern for each option set. The single tests then check the shape of one fault at a time: noise
 * text, split points, a corrupted checksum, a swapped opcode, unprompted reports, link drops and
 * stalls. Every test builds a fresh injector and feeds frames numbered from 1 in ascending order.
 */
#include "sim/FaultInjector.h"

#include <gtest/gtest.h>

#include <set>

#include "link/FrameCodec.h"

#include "SimTestSupport.h"

namespace quorin::sim {
namespace {

// kRequest is only used to check the opcode an answer echoes; kAnswer is the clean frame each
// delivery starts from, opcode 0A with data 5669.
const std::string kRequest = BuildFrame("000A020880");
const std::string kAnswer = BuildFrame("00000A5669");
// Six frames are enough for every period and start frame used in the suite to hit at least once;
// for example, dropEvery 3 hits frames 3 and 6.
constexpr int kFrames = 6;

// Joins the pieces in order, so a split delivery compares as the single string a reader would have
// buffered.
std::string Join(const std::vector<std::string>& pieces) {
    std::string text;
    for (const auto& piece : pieces)
        text += piece;
    return text;
}

// What the configurator makes of one delivery.
enum class Seen { Intact, Nothing, BadChecksum, WrongOpcode, Twice };

// The order of checks matters. Twice is tested on the raw join, before cleaning. An exact intact
// answer returns before any other check. A failed checksum is reported before the opcode is
// compared, so a corrupted frame never counts as WrongOpcode.
Seen Classify(const std::vector<std::string>& pieces) {
    if (pieces.empty())
        return Seen::Nothing;
    if (Join(pieces) == kAnswer + kAnswer)
        return Seen::Twice;
    const std::string answer = CleanAnswer(Join(pieces));
    if (answer == kAnswer)
        return Seen::Intact;
    if (!AnswerChecksumOk(answer))
        return Seen::BadChecksum;
    if (!AnswerMatches(answer, kRequest))
        return Seen::WrongOpcode;
    // A frame that passes both checks but still differs from kAnswer counts as intact.
    return Seen::Intact;
}

struct FaultCase {
    const char* name;
    FaultOptions options;
    // Holds one verdict per frame, with index 0 for frame 1, so its length must equal kFrames.
    std::vector<Seen> frames;  // what frames 1..kFrames get
};

// Lets gtest show a case by its name in failure output.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

using test::Faults;

// The one-letter aliases keep each expected six-frame row on a single line.
constexpr auto I = Seen::Intact;
constexpr auto N = Seen::Nothing;
constexpr auto C = Seen::BadChecksum;
constexpr auto W = Seen::WrongOpcode;
constexpr auto T = Seen::Twice;

class FaultInjectorFrames : public ::testing::TestWithParam<FaultCase> {};

// Delivers frames 1 to kFrames to the same injector, in order, and compares the whole verdict row
// at once.
TEST_P(FaultInjectorFrames, HitTheRightFrames) {
    FaultInjector injector(GetParam().options);
    std::vector<Seen> seen;
    for (int frame = 1; frame <= kFrames; ++frame) {
        seen.push_back(Classify(injector.deliver(frame, kAnswer)));
    }
    EXPECT_EQ(seen, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultInjectorFrames,
    ::testing::Values(
        FaultCase{"None", {}, {I, I, I, I, I, I}},
        FaultCase{"Noise", Faults([](FaultOptions& o) { o.noise = true; }), {I, I, I, I, I, I}},
        FaultCase{"Split", Faults([](FaultOptions& o) { o.split = true; }), {I, I, I, I, I, I}},
        FaultCase{
            "DropEvery3", Faults([](FaultOptions& o) { o.dropEvery = 3; }), {I, I, N, I, I, N}},
        FaultCase{"CorruptEvery2",
                  Faults([](FaultOptions& o) { o.corruptEvery = 2; }),
                  {I, C, I, C, I, C}},
        FaultCase{"WrongOpcodeEvery4",
                  Faults([](FaultOptions& o) { o.wrongOpcodeEvery = 4; }),
                  {I, I, I, W, I, I}},
        FaultCase{"StopAckingAt3",
                  Faults([](FaultOptions& o) { o.stopAckingAt = 3; }),
                  {I, I, N, N, N, N}},
        FaultCase{
            "DropEveryFrame", Faults([](FaultOptions& o) { o.dropEvery = 1; }), {N, N, N, N, N, N}},
        FaultCase{"CorruptWithNoiseAndSplit",
                  Faults([](FaultOptions& o) {
                      // Noise and split only change how the answer arrives, so the expected row
                      // matches plain corruptEvery 2.
                      o.noise = o.split = true;
                      o.corruptEvery = 2;
                  }),
                  {I, C, I, C, I, C}},
        FaultCase{"DuplicateEvery2",
                  Faults([](FaultOptions& o) { o.duplicateEvery = 2; }),
                  {I, T, I, T, I, T}},
        FaultCase{"HangAt4", Faults([](FaultOptions& o) { o.hangAt = 4; }), {I, I, I, N, N, N}},
        // A dropped answer cannot be corrupted as well.
        FaultCase{"DropWinsOverCorrupt",
                  Faults([](FaultOptions& o) { o.dropEvery = o.corruptEvery = 2; }),
                  {I, N, I, N, I, N}}),
    test::ParamName());

// Although the panel is hung from frame 1, each delivery still carries an unprompted frame with a
// valid checksum. wirelessReport() yields a frame whose two opcode characters at offset 5 read 48.
TEST(FaultInjector, AHungPanelStillSendsItsOwnReports) {
    FaultInjector injector(Faults([](FaultOptions& o) {
        o.hangAt = 1;
        o.unpromptedEvery = 1;
    }));
    for (int frame = 1; frame <= 4; ++frame) {
        const std::string text = Join(injector.deliver(frame, kAnswer));
        EXPECT_TRUE(IsUnpromptedFrame(text)) << text;
        EXPECT_TRUE(AnswerChecksumOk(text)) << text;
    }
    const std::string report = injector.wirelessReport();
    EXPECT_EQ(report.substr(5, 2), "48");
    EXPECT_TRUE(AnswerChecksumOk(report));
}

// Noise is placed before the answer. Every delivery ends in kAnswer, preceded by CRLF and at least
// one other character. Noise characters lie between '!' and '~' and never include 'p', the frame
// start.
TEST(FaultInjector, NoiseIsPrintableWithoutAFrameStartAndEndsInCrLf) {
    FaultInjector injector(Faults([](FaultOptions& o) { o.noise = true; }));
    for (int frame = 1; frame <= 50; ++frame) {
        const std::string text = Join(injector.deliver(frame, kAnswer));
        // The +2 leaves room for the CRLF, so this requires at least one noise character besides
        // it.
        ASSERT_GT(text.size(), kAnswer.size() + 2);
        ASSERT_EQ(text.substr(text.size() - kAnswer.size()), kAnswer);
        const std::string noise = text.substr(0, text.size() - kAnswer.size());
        EXPECT_EQ(noise.substr(noise.size() - 2), "\r\n");
        for (char c : noise.substr(0, noise.size() - 2)) {
            EXPECT_NE(c, 'p');
            EXPECT_TRUE(c > ' ' && c <= '~') << static_cast<int>(c);
        }
    }
}

// Over 50 frames, both two-piece and three-piece deliveries must occur. No piece is empty, and the
// pieces always rejoin to kAnswer.
TEST(FaultInjector, SplitGivesTwoOrThreeNonEmptyPieces) {
    FaultInjector injector(Faults([](FaultOptions& o) { o.split = true; }));
    std::set<std::size_t> counts;
    for (int frame = 1; frame <= 50; ++frame) {
        const auto pieces = injector.deliver(frame, kAnswer);
        counts.insert(pieces.size());
        EXPECT_EQ(Join(pieces), kAnswer);
        for (const auto& piece : pieces)
            EXPECT_FALSE(piece.empty());
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{2, 3}));
}

// Corruption keeps the length and may only change the last three characters: the two checksum
// digits and the closing ';'.
TEST(FaultInjector, CorruptKeepsTheShapeOfTheAnswer) {
    FaultInjector injector(Faults([](FaultOptions& o) { o.corruptEvery = 1; }));
    const std::string text = Join(injector.deliver(1, kAnswer));
    EXPECT_EQ(text.size(), kAnswer.size());
    EXPECT_EQ(text.substr(0, text.size() - 3), kAnswer.substr(0, kAnswer.size() - 3));
}

// 'p' and four characters come before the opcode at offset 5. The injected opcode differs from 0A,
// the data 5669 at offset 7 stays, and the checksum still verifies.
TEST(FaultInjector, WrongOpcodeEchoesAnotherOpcodeWithItsChecksum) {
    FaultInjector injector(Faults([](FaultOptions& o) { o.wrongOpcodeEvery = 1; }));
    const std::string text = Join(injector.deliver(1, kAnswer));
    EXPECT_TRUE(AnswerChecksumOk(text));
    EXPECT_EQ(text.substr(0, 5), "p0000");
    EXPECT_NE(text.substr(5, 2), "0A");
    EXPECT_EQ(text.substr(7, 4), "5669") << "data unchanged";
}

// Also checks that a default-constructed injector does not drop the link at frame 1.
TEST(FaultInjector, DisconnectHitsOnlyItsFrame) {
    FaultInjector injector(Faults([](FaultOptions& o) { o.disconnectAt = 4; }));
    for (int frame = 1; frame <= kFrames; ++frame) {
        EXPECT_EQ(injector.dropsLinkAt(frame), frame == 4) << frame;
    }
    EXPECT_FALSE(FaultInjector().dropsLinkAt(1));
}

// With unpromptedEvery 2 and dropEvery 4, even frames start with an unprompted frame. Once it is
// taken off, kAnswer remains on frames 2 and 6. Frames 4 and 8 hold nothing more: their answer is
// dropped, but the report still goes out. Across frames 2, 4, 6 and 8, both opcodes 47 and 48 must
// appear.
TEST(FaultInjector, UnpromptedFramesGoOutBeforeEveryNthAnswerEvenALostOne) {
    FaultInjector injector(Faults([](FaultOptions& o) {
        o.unpromptedEvery = 2;
        o.dropEvery = 4;
    }));
    std::set<std::string> opcodes;
    for (int frame = 1; frame <= 8; ++frame) {
        std::string text = Join(injector.deliver(frame, kAnswer));
        // TakeFrame removes the first frame from text, so afterwards text holds only what followed
        // it.
        const auto own = TakeFrame(text, 1000);
        ASSERT_TRUE(own.has_value()) << frame;
        if (frame % 2 == 1) {
            EXPECT_EQ(*own, kAnswer) << frame;
            continue;
        }
        EXPECT_TRUE(AnswerChecksumOk(*own) && IsUnpromptedFrame(*own)) << *own;
        opcodes.insert(own->substr(5, 2));
        EXPECT_EQ(text, frame % 4 == 0 ? "" : kAnswer) << frame;
    }
    EXPECT_EQ(opcodes, (std::set<std::string>{"47", "48"}));
}

// stallBefore returns stallMs for the stallAt frame and 0 for every other frame.
TEST(FaultInjector, TheStallHoldsOnlyItsFrame) {
    FaultInjector injector(Faults([](FaultOptions& o) {
        o.stallAt = 3;
        o.stallMs = 4000;
    }));
    for (int frame = 1; frame <= kFrames; ++frame)
        EXPECT_EQ(injector.stallBefore(frame), frame == 3 ? 4000 : 0) << frame;
}

// Two injectors built from equal options must produce identical pieces frame by frame, so noise
// and split points repeat from run to run.
TEST(FaultInjector, SameSeedSameFaults) {
    const auto options = Faults([](FaultOptions& o) { o.noise = o.split = true; });
    FaultInjector a(options);
    FaultInjector b(options);
    for (int frame = 1; frame <= 10; ++frame) {
        EXPECT_EQ(a.deliver(frame, kAnswer), b.deliver(frame, kAnswer));
    }
}

}  // namespace
}  // namespace quorin::sim
