/*
 * Pins the link's text framing with worked examples. A payload becomes "p", the payload, a
 * two-digit uppercase hex checksum and ";". Received text is cut down to one frame. Answers are
 * matched to their request by opcode and checksum, and the strict check also compares the first
 * four characters. The field encoders and decoders that fill payloads are checked against fixed
 * values of the same kind.
 */
#include <gtest/gtest.h>

#include "link/FieldEncoding.h"
#include "link/FrameCodec.h"

namespace quorin {
namespace {

// The checksum is the sum of the payload's character codes, kept to one byte: for "003B", 48 + 48
// + 51 + 66 = 213, which is D5.
TEST(FrameCodec, BuildsTheProtocolsWorkedFrames) {
    const struct {
        const char* payload;
        const char* frame;
    } cases[] = {
        {"0008", "p0008C8;"},         {"000A400880", "p000A40088005;"},
        {"00004800", "p000048008C;"}, {"003B", "p003BD5;"},
        {"003C", "p003CD6;"},         {"000E04", "p000E0439;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildFrame(c.payload), c.frame) << c.payload;
}

TEST(FrameCodec, ChecksumIgnoresFrameMarksAndIsEmptyForEmptyText) {
    EXPECT_EQ(FrameChecksum("003B"), "D5");
    EXPECT_EQ(FrameChecksum("p003B;"), "D5");
    EXPECT_EQ(FrameChecksum(""), "");
}

TEST(FrameCodec, CleanUp) {
    const struct {
        const char* received;
        const char* cleaned;
    } cases[] = {
        {"\r\nxyp00000A41C2;p0000", "p00000A41C2;"},  // noise before, another frame's start after
        {"p0000", "p0000"},                           // five characters, no ";": unchanged
        {"abcdefg", ""},                              // no "p" at all
        {"ab", "ab"},                                 // shorter than five: unchanged
        {"zzzzp0000", "p0000"},                       // no ";": cut in front only
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanAnswer(c.received), c.cleaned) << c.received;
}

TEST(FrameCodec, AcceptanceTests) {
    // Requests carry their opcode after two zeros and answers carry it after four, so the answer
    // to this 0A request begins 00000A.
    const std::string request = BuildFrame("000A400880");
    const std::string good = BuildFrame("00000A41");
    // Only the first four characters differ, so the ordinary check still accepts this answer and
    // the strict one does not.
    const std::string otherHead = BuildFrame("00010A41");
    const std::string otherOpcode = BuildFrame("00000B41");
    std::string badSum = good;
    // Flips the first checksum digit between 0 and 1, so the frame keeps its shape but the sum no
    // longer matches, whatever the digit was.
    badSum[badSum.size() - 2] = badSum[badSum.size() - 2] == '0' ? '1' : '0';

    const struct {
        std::string answer;
        bool ordinary;
        bool strict;
    } cases[] = {
        {good, true, true},
        {otherHead, true, false},
        {otherOpcode, false, false},
        {badSum, false, false},
        {"p0000", false, false},
        {"", false, false},
        {CleanAnswer("p0000"), false, false},
        // Cut short before its ";": the last characters happen to sum right, yet it is no frame.
        {CleanAnswer(std::string("p\n\nl\x8a"
                                 "0Ap")),
         false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnswerMatches(c.answer, request), c.ordinary) << c.answer;
        EXPECT_EQ(AnswerMatchesStrict(c.answer, request), c.strict) << c.answer;
    }
}

TEST(FrameCodec, AnswerBytesCountFromPositionEight) {
    const std::string answer = BuildFrame("00000A414200");
    // Bytes are numbered from 1 and take two hex characters each, starting at position 8 when "p"
    // is position 1, so byte 1 is 41 and byte 3 is the closing 00.
    EXPECT_EQ(AnswerByte(answer, 1), "41");
    EXPECT_EQ(AnswerByte(answer, 3), "00");
    EXPECT_EQ(AnswerDataByteCount(answer), 3);
    EXPECT_EQ(AnswerDataByteCount("p;"), 0);
}

TEST(FieldEncoding, Table) {
    EXPECT_EQ(EncodeText("AB"), "414200");
    EXPECT_EQ(EncodeDigitString("1130"), "1130");
    EXPECT_EQ(EncodeDigitString("123"), "1230");
    EXPECT_FALSE(EncodeDigitString("12a"));
    EXPECT_EQ(EncodeLoginPassword("5804"), "05080004");
    EXPECT_EQ(EncodeLoginPassword(""), "");
    EXPECT_EQ(EncodeDateTime({2025, 6, 9, 7, 5, 59}), "090625070559");
    const auto dt = DecodeDateTime("090625070559");
    ASSERT_TRUE(dt);
    EXPECT_EQ(dt->year, 2025);
    EXPECT_EQ(dt->second, 59);
    EXPECT_FALSE(DecodeDateTime("0906250705A9"));
    EXPECT_EQ(DecodeTextBytes("41420043", 10), "AB");
    EXPECT_EQ(DecodeTextBytes("4142430F44", 10, 0x0F), "ABC");
    EXPECT_EQ(DecodeTextBytes("414243", 2), "AB");
    // Decoding stops at the first pair that is not hex and keeps the characters read before it.
    EXPECT_EQ(DecodeTextBytes("41Z2", 10), "A");
}

}  // namespace
}  // namespace quorin
