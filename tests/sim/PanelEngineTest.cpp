/*
 * Checks PanelEngine, the simulated panel. answer() takes one complete frame and returns the
 * answer frame or nothing. receive() takes raw stream text, cuts whole frames out of it and pairs
 * each request with its answer. The requests cover login (39), memory read (0A) and write (0B),
 * and fixed acknowledgements (1C, 3C, 08). A request that is malformed, out of range, for another
 * device address or has a bad checksum gets no answer and leaves memory, the write count and the
 * restart flag unchanged. Apply (08) sets restartRequested() until resetLink() clears it.
 */
#include "sim/PanelEngine.h"

#include <gtest/gtest.h>

#include "common/HexText.h"
#include "link/FieldEncoding.h"
#include "link/FrameCodec.h"

#include "SimTestSupport.h"

namespace quorin::sim {
namespace {

// The login payload is 0039, the two-character mode, the password length as one hex byte and the
// encoded password. The length is the raw character count: 580417 gives 06.
std::string LoginFrame(std::string_view mode, std::string_view password) {
    return BuildFrame("0039" + std::string(mode) +
                      HexByte(static_cast<std::uint8_t>(password.size())) +
                      EncodeLoginPassword(password));
}

struct LoginCase {
    const char* name;
    PanelOptions options;
    const char* mode;      // requested by the configurator
    const char* password;  // sent
    const char* deviceCode;
    // The expected result field: the device's own class (04 for a panel, 03 for a module) on
    // success, AA for a wrong password, or the forced value.
    const char* result;
};

void PrintTo(const LoginCase& c, std::ostream* os) {
    *os << c.name;
}

// Starts from default options and applies one change, so each case states only how it differs from
// the default panel.
PanelOptions With(void (*change)(PanelOptions&)) {
    PanelOptions options;
    change(options);
    return options;
}

class PanelEngineLogin : public ::testing::TestWithParam<LoginCase> {};

// A login answer is 30 characters carrying 10 data bytes: device code (1), zeros (2), bootloader
// date as day, month, year (3), zeros (3) and result (1). With 'p', four leading characters,
// opcode, checksum and ';' this gives 1 + 4 + 2 + 20 + 2 + 1 = 30.
TEST_P(PanelEngineLogin, AnswersWithDeviceCodeDateAndResult) {
    const auto& c = GetParam();
    PanelEngine engine(c.options);
    const std::string request = LoginFrame(c.mode, c.password);
    const auto answer = engine.answer(request);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(AnswerMatchesStrict(*answer, request)) << *answer;
    EXPECT_EQ(answer->size(), 30u) << "10 data bytes";
    EXPECT_EQ(Mid(*answer, 6, 2), "39");
    EXPECT_EQ(Mid(*answer, 8, 2), c.deviceCode);
    EXPECT_EQ(Mid(*answer, 10, 4), "0000");
    EXPECT_EQ(Mid(*answer, 14, 6), "050625") << "bootloader date day, month, year";
    EXPECT_EQ(Mid(*answer, 20, 6), "000000");
    EXPECT_EQ(Mid(*answer, 26, 2), c.result);
}

// The default password 580417 must match exactly. A prefix, a longer string or an empty one fails
// with AA. An empty password passes only when the configured password is empty. loginResult
// replaces the outcome, even for a wrong password.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PanelEngineLogin,
    ::testing::Values(
        LoginCase{"RightPassword", {}, "04", "580417", "00", "04"},
        LoginCase{"WrongPassword", {}, "04", "580418", "00", "AA"},
        LoginCase{"PrefixOfPassword", {}, "04", "5804", "00", "AA"},
        LoginCase{"LongerThanPassword", {}, "04", "5804170", "00", "AA"},
        LoginCase{"EmptyPasswordAgainstDefault", {}, "04", "", "00", "AA"},
        LoginCase{"EmptyPasswordConfigured", With([](PanelOptions& o) { o.password.clear(); }),
                  "04", "", "00", "04"},
        LoginCase{"ForcedFF", With([](PanelOptions& o) { o.loginResult = 0xFF; }), "04", "580417",
                  "00", "FF"},
        LoginCase{"ForcedResultOverridesWrongPassword",
                  With([](PanelOptions& o) { o.loginResult = 0x04; }), "04", "000000", "00", "04"},
        LoginCase{"ModuleRightPassword", With([](PanelOptions& o) { o.module = true; }), "03",
                  "580417", "00", "03"},
        LoginCase{"ModuleWrongPassword", With([](PanelOptions& o) { o.module = true; }), "03", "1",
                  "00", "AA"},
        // The panel answers with its own class, whatever was asked for.
        LoginCase{"PanelAskedForModule", {}, "03", "580417", "00", "04"},
        LoginCase{"DeviceCode", With([](PanelOptions& o) { o.deviceCode = 0x41; }), "04", "580417",
                  "41", "04"}),
    test::ParamName());

// Each date field is written as two decimal digits, so {31, 12, 9} shows as 311209.
TEST(PanelEngine, LoginReportsTheConfiguredBootloaderDate) {
    PanelOptions options;
    options.bootloaderDate = {31, 12, 9};
    PanelEngine engine(options);
    const auto answer = engine.answer(LoginFrame("04", "580417"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(Mid(*answer, 14, 6), "311209");
}

// The write payload is the address 1234 followed by the data DEADBEEF01, acknowledged as 00000B
// with no data. Reading 05 bytes at 1234 returns the same data, and the last byte lands at 0x1234
// + 4 = 0x1238.
TEST(PanelEngine, WrittenBytesReadBack) {
    PanelEngine engine;
    const auto ack = engine.answer(BuildFrame("000B1234DEADBEEF01"));
    EXPECT_EQ(ack, BuildFrame("00000B"));
    EXPECT_EQ(engine.writeCount(), 1u);
    EXPECT_EQ(engine.answer(BuildFrame("000A051234")), BuildFrame("00000ADEADBEEF01"));
    EXPECT_EQ(engine.memory().at(0x1238), 0x01);
}

// A count of 0x40 means 64 data bytes, answered in 138 characters. The request's own checksum
// digits are 05.
TEST(PanelEngine, ReadOfSixtyFourBytesIsAFullAnswer) {
    PanelEngine engine;
    const std::string request = BuildFrame("000A400880");
    ASSERT_EQ(request, "p000A40088005;");
    const auto answer = engine.answer(request);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->size(), 138u);
    EXPECT_TRUE(AnswerMatchesStrict(*answer, request));
    EXPECT_EQ(DecodeTextBytes(Mid(*answer, 8, 128), 63), "Virtual panel: no real alarm here");
}

// Blocks of the demo image, read the way the configurator's header read does.
struct IdentityCase {
    const char* name;
    const char* payload;
    const char* text;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelEngineIdentity : public ::testing::TestWithParam<IdentityCase> {};

// AnswerDataByteCount gives how many data bytes came back, and the text is decoded from twice that
// many hex characters.
TEST_P(PanelEngineIdentity, DefaultImageCarriesIt) {
    PanelEngine engine;
    const auto answer = engine.answer(BuildFrame(GetParam().payload));
    ASSERT_TRUE(answer.has_value());
    const int count = AnswerDataByteCount(*answer);
    EXPECT_EQ(DecodeTextBytes(Mid(*answer, 8, 2L * count), static_cast<std::size_t>(count)),
              GetParam().text);
}

// Each payload is a read of a count, then an address. For example, Author reads 0x20 = 32 bytes at
// 0x2010, and Mac reads 0x0C = 12 bytes at 0x01F0.
INSTANTIATE_TEST_SUITE_P(
    Blocks, PanelEngineIdentity,
    ::testing::Values(IdentityCase{"Author", "000A202010", "DEMO-PC/installer"},
                      IdentityCase{"Comment", "000A400880", "Virtual panel: no real alarm here"},
                      IdentityCase{"Location", "000A402450", "Kyiv, test bench"},
                      IdentityCase{"Imei", "000A102070", "356938035643809"},
                      IdentityCase{"Mac", "000A0C01F0", "A1B2C3D4E5F6"},
                      IdentityCase{"Sim", "000A102090", "+380501234567"}),
    test::ParamName());

// Reads 6 bytes at 0x2000 and checks only that they decode to a plausible date, not to a fixed
// value.
TEST(PanelEngine, DefaultImageDateOfLastWriteIsADateTime) {
    PanelEngine engine;
    const auto answer = engine.answer(BuildFrame("000A062000"));
    ASSERT_TRUE(answer.has_value());
    const auto when = DecodeDateTime(Mid(*answer, 8, 12));
    ASSERT_TRUE(when.has_value());
    EXPECT_GE(when->month, 1);
    EXPECT_LE(when->month, 12);
    EXPECT_GE(when->day, 1);
    EXPECT_LE(when->day, 31);
}

struct FixedAnswerCase {
    const char* name;
    const char* payload;
    const char* answerPayload;
    bool restarts;
};

void PrintTo(const FixedAnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelEngineFixedAnswer : public ::testing::TestWithParam<FixedAnswerCase> {};

// Each fixed opcode is answered by 0000 plus the same opcode, and only Apply leaves
// restartRequested() set.
TEST_P(PanelEngineFixedAnswer, IsAcknowledged) {
    const auto& c = GetParam();
    PanelEngine engine;
    EXPECT_EQ(engine.answer(BuildFrame(c.payload)), BuildFrame(c.answerPayload));
    EXPECT_EQ(engine.restartRequested(), c.restarts);
}

INSTANTIATE_TEST_SUITE_P(Opcodes, PanelEngineFixedAnswer,
                         ::testing::Values(FixedAnswerCase{"WriteOpen", "001C1306000000", "00001C",
                                                           false},
                                           FixedAnswerCase{"EndRemote", "003C", "00003C", false},
                                           FixedAnswerCase{"Apply", "0008", "000008", true}),
                         test::ParamName());

// Apply sets the restart flag, and resetLink() must clear it.
TEST(PanelEngine, ResetLinkClearsTheRestart) {
    PanelEngine engine;
    engine.answer(BuildFrame("0008"));
    engine.resetLink();
    EXPECT_FALSE(engine.restartRequested());
}

// Requests the panel ignores: it sends nothing and changes nothing.
struct SilentCase {
    const char* name;
    std::string frame;
};

void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelEngineSilent : public ::testing::TestWithParam<SilentCase> {};

// The memory is copied first, so any change made by a refused request shows up in the comparison.
TEST_P(PanelEngineSilent, NoAnswerAndMemoryUntouched) {
    PanelEngine engine;
    const PanelMemory before = engine.memory();
    EXPECT_EQ(engine.answer(GetParam().frame), std::nullopt);
    EXPECT_EQ(engine.writeCount(), 0u);
    EXPECT_TRUE(engine.memory() == before);
    EXPECT_FALSE(engine.restartRequested());
}

// Flips the low checksum digit, the character just before ';'. A '0' becomes '1' and anything else
// becomes '0', so the frame always changes.
std::string WithWrongChecksum(std::string frame) {
    frame[frame.size() - 2] = frame[frame.size() - 2] == '0' ? '1' : '0';
    return frame;
}

// A read count must be 1 to 0x40, so 0x41 = 65 is refused. The range must end within 0x8000, so
// 0x40 bytes at 0x7FC1 fail because they would end at 0x8001. Writes need whole bytes and must
// also fit, so two bytes at 0x7FFF fail. Also ignored: a login whose declared length exceeds the
// bytes sent, a first byte other than 00, unknown opcodes, the bare p00; and a frame without ';'.
INSTANTIATE_TEST_SUITE_P(
    Refusals, PanelEngineSilent,
    ::testing::Values(
        SilentCase{"ReadWithWrongChecksum", WithWrongChecksum(BuildFrame("000A400880"))},
        SilentCase{"WriteWithWrongChecksum", WithWrongChecksum(BuildFrame("000B08804142"))},
        SilentCase{"ApplyWithWrongChecksum", WithWrongChecksum(BuildFrame("0008"))},
        SilentCase{"ReadOfZeroBytes", BuildFrame("000A000880")},
        SilentCase{"ReadOfMoreThan64Bytes", BuildFrame("000A410880")},
        SilentCase{"ReadPastTheEnd", BuildFrame("000A407FC1")},
        SilentCase{"ReadOutsideTheMemory", BuildFrame("000A018000")},
        SilentCase{"ReadWithMissingAddress", BuildFrame("000A4008")},
        SilentCase{"ReadWithNonHexAddress", BuildFrame("000A4008G0")},
        SilentCase{"WritePastTheEnd", BuildFrame("000B7FFF4142")},
        SilentCase{"WriteWithoutData", BuildFrame("000B0880")},
        SilentCase{"WriteWithHalfAByte", BuildFrame("000B0880414")},
        SilentCase{"LoginShorterThanItsLength", BuildFrame("00390406050800")},
        SilentCase{"LoginWithoutLength", BuildFrame("003904")},
        SilentCase{"OtherDeviceAddress", BuildFrame("010A400880")},
        SilentCase{"UnknownOpcode", BuildFrame("0077")}, SilentCase{"OpcodeFF", BuildFrame("00FF")},
        SilentCase{"TooShort", "p00;"}, SilentCase{"NoClosingSemicolon", "p000A40088005"}),
    test::ParamName());

// Range edges that must still be served.
TEST(PanelEngine, LastBytesOfTheMemoryAreReachable) {
    // One byte written at 0x7FFF, the last address, is the 64th byte of a 64-byte read at 0x7FC0
    // (0x7FC0 + 63 = 0x7FFF). It can also be read on its own.
    PanelEngine engine;
    EXPECT_EQ(engine.answer(BuildFrame("000B7FFF5A")), BuildFrame("00000B"));
    const auto last = engine.answer(BuildFrame("000A407FC0"));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(AnswerByte(*last, 64), "5A");
    EXPECT_EQ(engine.answer(BuildFrame("000A017FFF")), BuildFrame("00000A5A"));
}

// The request uses lower-case hex, while the answer comes back in upper case.
TEST(PanelEngine, LowerCaseHexIsUnderstood) {
    PanelEngine engine;
    EXPECT_EQ(engine.answer(BuildFrame("000b1000ab")), BuildFrame("00000B"));
    EXPECT_EQ(engine.memory().at(0x1000), 0xAB);
}

// The byte stream side: answers come out one per whole frame, whatever the reads looked like.
TEST(PanelEngine, AnswersFramesAcrossNoiseAndSplitReads) {
    // The noise-only read yields nothing, and the first five characters of the frame are held
    // until the rest arrives. Text between frames is skipped, and the trailing p000 stays buffered
    // without an answer. Reading 1 byte at 0x0880 returns 56.
    PanelEngine engine;
    const std::string read = BuildFrame("000A010880");
    const std::string apply = BuildFrame("0008");
    EXPECT_TRUE(engine.receive("\r\n~#").empty());
    EXPECT_TRUE(engine.receive(read.substr(0, 5)).empty());
    const auto replies = engine.receive(read.substr(5) + "\r\nxx" + apply + "p000");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].request, read);
    EXPECT_EQ(replies[0].answer, BuildFrame("00000A56"));
    EXPECT_EQ(replies[1].request, apply);
    EXPECT_EQ(replies[1].answer, BuildFrame("000008"));
}

// A frame with a bad checksum still produces a reply entry without an answer, and the next frame
// in the same text is answered.
TEST(PanelEngine, BadFrameInTheStreamDoesNotStopTheNextOne) {
    PanelEngine engine;
    const auto replies =
        engine.receive(WithWrongChecksum(BuildFrame("000A010880")) + BuildFrame("003C"));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].answer, std::nullopt);
    EXPECT_EQ(replies[1].answer, BuildFrame("00003C"));
}

}  // namespace
}  // namespace quorin::sim
