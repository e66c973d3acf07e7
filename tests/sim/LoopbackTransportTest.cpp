/*
 * Exercises LoopbackTransport over an in-process PanelSession. write() hands a request to the
 * session, and readSome() appends any queued answer bytes to the caller's string, returning false
 * when none are queued. discardInput(), reconnect() and isReady() cover the state of the link.
 * Session fault options shape what is read: a split answer arrives over several reads, and a
 * disconnect fault ends the link until reconnect(). Over LinkKind::Tcp, an Apply request closes
 * the link once its answer has been read. The transport is built either from a session object or
 * from a unique_ptr to one.
 */
#include "sim/LoopbackTransport.h"

#include <gtest/gtest.h>

#include "link/FrameCodec.h"

#include "SimTestSupport.h"

namespace quorin::sim {
namespace {

using std::chrono::milliseconds;

const std::string kRead = BuildFrame("000A400880");
const std::string kApply = BuildFrame("0008");

using test::Faults;

// Reads until nothing more is queued; returns how many reads delivered something.
int ReadAll(Transport& transport, std::string& out) {
    // With a zero timeout, the loop stops at the first read that finds nothing queued.
    int reads = 0;
    while (transport.readSome(out, milliseconds(0)))
        ++reads;
    return reads;
}

// Split yields two or three pieces, so one or two reads remain after the first. The full answer to
// a 64-byte read is 138 characters: 'p', four leading characters, two opcode characters, 128 data
// characters, two checksum digits and ';'.
TEST(LoopbackTransport, SplitAnswerArrivesInPieces) {
    PanelSession session({}, Faults([](FaultOptions& o) { o.split = true; }));
    LoopbackTransport transport(session);
    ASSERT_TRUE(transport.write(kRead));

    std::string received;
    ASSERT_TRUE(transport.readSome(received, milliseconds(100)));
    EXPECT_FALSE(HoldsCompleteFrame(CleanAnswer(received))) << "only the first piece";
    const int more = ReadAll(transport, received);
    EXPECT_GE(more, 1);
    EXPECT_LE(more, 2);
    EXPECT_TRUE(AnswerMatchesStrict(received, kRead));
    EXPECT_EQ(received.size(), 138u);
}

// Without fault options the kind defaults to Serial and the link is ready from the start. Nothing
// can be read before a request, and a single read then delivers the whole answer.
TEST(LoopbackTransport, WholeAnswerWithoutFaults) {
    LoopbackTransport transport(std::make_unique<PanelSession>());
    EXPECT_TRUE(transport.isReady());
    EXPECT_EQ(transport.kind(), LinkKind::Serial);
    std::string received;
    EXPECT_FALSE(transport.readSome(received, milliseconds(100))) << "nothing asked yet";
    ASSERT_TRUE(transport.write(kRead));
    EXPECT_EQ(ReadAll(transport, received), 1);
    EXPECT_TRUE(AnswerMatchesStrict(received, kRead));
}

// The Apply answer is the payload 0000 followed by the opcode 08.
TEST(LoopbackTransport, ReadAppendsToWhatTheCallerHas) {
    LoopbackTransport transport(std::make_unique<PanelSession>());
    ASSERT_TRUE(transport.write(kApply));
    std::string received = "xy";
    ASSERT_TRUE(transport.readSome(received, milliseconds(0)));
    EXPECT_EQ(received, "xy" + BuildFrame("000008"));
}

// Dropping input right after a split answer leaves none of its pieces to read.
TEST(LoopbackTransport, DiscardInputDropsQueuedAnswers) {
    PanelSession session({}, Faults([](FaultOptions& o) { o.split = true; }));
    LoopbackTransport transport(session);
    ASSERT_TRUE(transport.write(kRead));
    transport.discardInput();
    std::string received;
    EXPECT_FALSE(transport.readSome(received, milliseconds(0)));
    EXPECT_TRUE(received.empty());
}

// With disconnectAt 2, the second write still succeeds, but the link is down afterwards. Further
// writes fail with an error text. After reconnect(), only the answer to the new request is read;
// the answer queued for the first request does not come through.
TEST(LoopbackTransport, DisconnectFaultEndsTheLink) {
    PanelSession session({}, Faults([](FaultOptions& o) { o.disconnectAt = 2; }));
    LoopbackTransport transport(session);
    ASSERT_TRUE(transport.write(kRead));
    ASSERT_TRUE(transport.write(kRead));
    EXPECT_FALSE(transport.isReady());
    EXPECT_FALSE(transport.write(kRead));
    EXPECT_FALSE(transport.errorText().isEmpty());

    transport.reconnect();
    EXPECT_TRUE(transport.isReady());
    ASSERT_TRUE(transport.write(kApply));
    std::string received;
    ReadAll(transport, received);
    EXPECT_EQ(received, BuildFrame("0000"
                                   "08"));
}

// readyAfterAnswer is both the expected isReady() after reading the Apply answer and the expected
// result of the next write.
struct ApplyCase {
    const char* name;
    LinkKind kind;
    bool readyAfterAnswer;
};

void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.name;
}

class LoopbackTransportApply : public ::testing::TestWithParam<ApplyCase> {};

// Over TCP a restarting panel closes the connection, but only after its answer is out.
TEST_P(LoopbackTransportApply, AnswerArrivesThenTcpCloses) {
    // Apply (0008) makes the panel restart, yet the link stays ready until its answer has been
    // read.
    LoopbackTransport transport(std::make_unique<PanelSession>(), GetParam().kind);
    ASSERT_TRUE(transport.write(kApply));
    EXPECT_TRUE(transport.isReady()) << "the answer is still to be read";
    std::string received;
    ASSERT_TRUE(transport.readSome(received, milliseconds(0)));
    EXPECT_TRUE(AnswerMatchesStrict(received, kApply));
    EXPECT_EQ(transport.isReady(), GetParam().readyAfterAnswer);
    EXPECT_EQ(transport.write(kRead), GetParam().readyAfterAnswer);
}

INSTANTIATE_TEST_SUITE_P(Links, LoopbackTransportApply,
                         ::testing::Values(ApplyCase{"Serial", LinkKind::Serial, true},
                                           ApplyCase{"Tcp", LinkKind::Tcp, false}),
                         test::ParamName());

// Over TCP, discarding the unread Apply answer is enough to close the link. reconnect() brings it
// back, and a later read answer leaves it ready.
TEST(LoopbackTransport, TcpPanelComesBackAfterRestart) {
    LoopbackTransport transport(std::make_unique<PanelSession>(), LinkKind::Tcp);
    ASSERT_TRUE(transport.write(kApply));
    transport.discardInput();
    EXPECT_FALSE(transport.isReady());
    transport.reconnect();
    ASSERT_TRUE(transport.write(kRead));
    std::string received;
    ReadAll(transport, received);
    EXPECT_TRUE(AnswerMatchesStrict(received, kRead));
    EXPECT_TRUE(transport.isReady());
}

}  // namespace
}  // namespace quorin::sim
