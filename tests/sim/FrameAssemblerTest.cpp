/*
 * Feeds FrameAssembler sequences of reads and checks the whole frames it returns, in order. push()
 * keeps a partial frame between calls and skips text outside a 'p'…';' frame. A new 'p' abandons a
 * partial frame. A frame that grows past kMaxFrameLength is dropped. reset() discards whatever is
 * buffered.
 */
#include "sim/FrameAssembler.h"

#include <gtest/gtest.h>

#include "link/FrameCodec.h"

#include "SimTestSupport.h"

namespace quorin::sim {
namespace {

// kRead and kApply differ in length and content, so a case can tell which frame came out.
const std::string kRead = BuildFrame("000A400880");
const std::string kApply = BuildFrame("0008");

struct StreamCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> frames;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameAssemblerStream : public ::testing::TestWithParam<StreamCase> {};

// Gathers frames across all reads, since one push can return several frames or none.
TEST_P(FrameAssemblerStream, YieldsWholeFramesInOrder) {
    FrameAssembler assembler;
    std::vector<std::string> frames;
    for (const auto& read : GetParam().reads) {
        for (auto& frame : assembler.push(read))
            frames.push_back(std::move(frame));
    }
    EXPECT_EQ(frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, FrameAssemblerStream,
    ::testing::Values(StreamCase{"OneFrame", {kRead}, {kRead}},
                      StreamCase{"NoiseBefore", {"\r\n#A;1" + kRead}, {kRead}},
                      StreamCase{"NoiseOnly", {"\r\n#A;1 zz"}, {}},
                      StreamCase{"SplitInThree",
                                 {kRead.substr(0, 1), kRead.substr(1, 6), kRead.substr(7)},
                                 {kRead}},
                      StreamCase{"ByteByByte",
                                 [] {
                                     // Builds one read per character of kRead.
                                     std::vector<std::string> reads;
                                     for (char c : kRead)
                                         reads.emplace_back(1, c);
                                     return reads;
                                 }(),
                                 {kRead}},
                      StreamCase{"TwoFramesInOneRead", {kRead + "\r\n" + kApply}, {kRead, kApply}},
                      StreamCase{"FrameCutShortByANewOne", {"p000A40", kApply}, {kApply}},
                      StreamCase{"PartialFrameKeptForTheNextRead",
                                 {kApply + kRead.substr(0, 4), kRead.substr(4)},
                                 {kApply, kRead}},
                      StreamCase{"EndWithoutStart", {";;" + kApply}, {kApply}}),
    test::ParamName());

// A 'p' followed by kMaxFrameLength + 10 zeros yields nothing. The closing ';' that arrives next
// also yields nothing, and the next whole frame then comes out normally.
TEST(FrameAssembler, RunawayFrameIsDroppedAndTheNextOneServed) {
    FrameAssembler assembler;
    EXPECT_TRUE(
        assembler.push("p" + std::string(FrameAssembler::kMaxFrameLength + 10, '0')).empty());
    EXPECT_TRUE(assembler.push(";").empty()) << "the tail of the runaway frame is noise";
    EXPECT_EQ(assembler.push(kApply), std::vector<std::string>{kApply});
}

// After reset, the rest of kRead contains no 'p', so nothing can be emitted.
TEST(FrameAssembler, ResetForgetsAPartialFrame) {
    FrameAssembler assembler;
    assembler.push(kRead.substr(0, 6));
    assembler.reset();
    EXPECT_TRUE(assembler.push(kRead.substr(6)).empty());
}

}  // namespace
}  // namespace quorin::sim
