/*
 * These tests drive PanelSession only through receive and receiveAnswers, feeding the raw bytes a
 * configurator would send and checking the answers that come back. The Faults helper builds the
 * fault options for each session. Frame numbers count every frame the session has taken, across
 * resetLink, and the drop and disconnect options key off that count. memory, writeCount,
 * framesReceived and the disconnect and restart flags show what the panel did, whatever reached
 * the line.
 */
#include "sim/PanelSession.h"

#include <gtest/gtest.h>

#include "link/FrameCodec.h"

#include "SimTestSupport.h"

namespace quorin::sim {
namespace {

// Reads one byte at 0x0880. The demo image answers 0x56, which the first test checks as 'V'.
const std::string kRead = BuildFrame("000A010880");
const std::string kReadAnswer = BuildFrame("00000A56");
// Writes 0x41 to the same address, so a later kRead shows whether the write was carried out.
const std::string kWrite = BuildFrame("000B088041");
const std::string kWriteAck = BuildFrame("00000B");

using test::Faults;

// With disconnectAt 2, frame 1 is answered. Frame 2 brings the link down before it is carried out,
// and the read behind it in the same chunk is not even counted.
TEST(PanelSession, DisconnectLosesTheFrameAndEverythingAfterIt) {
    PanelSession session({}, Faults([](FaultOptions& o) { o.disconnectAt = 2; }));
    EXPECT_EQ(session.receive(kRead), std::vector<std::string>{kReadAnswer});
    EXPECT_TRUE(session.receive(kWrite + kRead).empty());
    EXPECT_TRUE(session.disconnectRequested());
    EXPECT_EQ(session.memory().at(0x0880), 'V') << "the write never reached the panel";
    EXPECT_TRUE(session.receive(kRead).empty()) << "the link is down";
    EXPECT_EQ(session.framesReceived(), 2);
}

// The count keeps running after resetLink, so disconnectAt 1 does not fire again, and dropEvery 3
// hits frame 3, not the third frame after the reconnect.
TEST(PanelSession, AfterReconnectFramesKeepCountingAndTheDropDoesNotRepeat) {
    PanelSession session({}, Faults([](FaultOptions& o) {
                             o.disconnectAt = 1;
                             o.dropEvery = 3;
                         }));
    EXPECT_TRUE(session.receive(kRead).empty());
    session.resetLink();
    EXPECT_FALSE(session.disconnectRequested());
    EXPECT_EQ(session.receive(kRead).size(), 1u);  // frame 2
    EXPECT_TRUE(session.receive(kRead).empty());   // frame 3: dropped
    EXPECT_EQ(session.receive(kRead).size(), 1u);  // frame 4
}

// The first 6 bytes stay buffered until resetLink discards them. The rest alone is no frame, so
// nothing is counted.
TEST(PanelSession, ResetLinkForgetsAPartialFrame) {
    PanelSession session;
    EXPECT_TRUE(session.receive(kRead.substr(0, 6)).empty());
    session.resetLink();
    EXPECT_TRUE(session.receive(kRead.substr(6)).empty());
    EXPECT_EQ(session.framesReceived(), 0);
}

// A lost answer is lost on the line: the panel has carried the command out.
TEST(PanelSession, DroppedWriteIsStillCarriedOut) {
    // dropEvery 1 drops every answer, yet memory and writeCount show the write took effect.
    PanelSession session({}, Faults([](FaultOptions& o) { o.dropEvery = 1; }));
    EXPECT_TRUE(session.receive(kWrite).empty());
    EXPECT_EQ(session.memory().at(0x0880), 0x41);
    EXPECT_EQ(session.writeCount(), 1u);
}

TEST(PanelSession, FramesOfOneReadAreCountedOneByOne) {
    PanelSession session({}, Faults([](FaultOptions& o) { o.dropEvery = 2; }));
    // Frame 2, the write, loses its answer but is carried out: frame 3 reads what it wrote.
    EXPECT_EQ(session.receive(kRead + kWrite + kRead),
              (std::vector<std::string>{kReadAnswer, BuildFrame("00000A41")}));
    EXPECT_EQ(session.framesReceived(), 3);
}

// With split on, receiveAnswers keeps each answer as its own list of pieces, and each one comes in
// at least two.
TEST(PanelSession, AnswersKeepTheirPiecesApart) {
    PanelSession session({}, Faults([](FaultOptions& o) { o.split = true; }));
    const auto answers = session.receiveAnswers(kRead + kWrite);
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& pieces : answers)
        EXPECT_GE(pieces.size(), 2u);
}

// Only two requests go in and three entries come out, so the unanswered "0077" gets a Received
// entry and no Sent one.
TEST(PanelSession, TranscriptSeesFramesAsTheyWentOverTheLine) {
    PanelSession session({}, Faults([](FaultOptions& o) { o.noise = o.split = true; }));
    std::vector<std::pair<FrameDirection, std::string>> seen;
    session.setTranscriptHook([&seen](FrameDirection direction, std::string_view frame) {
        seen.emplace_back(direction, std::string(frame));
    });
    std::string sent;
    for (const auto& piece : session.receive("\r\n" + kRead + BuildFrame("0077")))
        sent += piece;

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(FrameDirection::Received, kRead));
    EXPECT_EQ(seen[1], std::make_pair(FrameDirection::Sent, sent)) << "noise included, one line";
    EXPECT_EQ(seen[2], std::make_pair(FrameDirection::Received, BuildFrame("0077")));
}

// Frame "0008" asks for a restart, and the flag stays set until resetLink.
TEST(PanelSession, RestartIsReportedUntilTheNextConnection) {
    PanelSession session;
    session.receive(BuildFrame("0008"));
    EXPECT_TRUE(session.restartRequested());
    session.resetLink();
    EXPECT_FALSE(session.restartRequested());
}

}  // namespace
}  // namespace quorin::sim
