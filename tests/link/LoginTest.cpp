// Login outcomes and the identity blocks against scripted panel answers.

#include <gtest/gtest.h>

#include "../support/RecordingHost.h"
#include "../support/ScriptedTransport.h"
#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/Login.h"

namespace quorin {
namespace {

using test::RecordingHost;
using test::ScriptedTransport;

// Data bytes: device code, two zero bytes, the bootloader date, three zero bytes, the result;
// so the result lands at answer positions 26-27 and the code at 8-9.
std::string LoginAnswer(const std::string& code, const std::string& result) {
    return BuildFrame("000039" + code + "0000" + "050625" + "000000" + result);
}

std::string CommentAnswer(const std::string& text) {
    std::string hex = BytesToHex(text);
    // Pads or cuts the comment field to 128 hex digits, that is 64 bytes, and the zero bytes that
    // fill the rest end the comment.
    hex.resize(128, '0');
    return BuildFrame("00000A" + hex);
}

QString Uk(LinkText t) {
    return LinkMessage(t, Language::Ukrainian);
}

struct LoginFixture : ::testing::Test {
    // Each test starts with device code 00 and an operation already begun, so a refused login can
    // be seen keeping the code.
    LoginFixture() {
        link.UseTransport(&port);
        link.setDeviceCode("00");
        EXPECT_EQ(link.exchange().BeginOperation(1), OperationStatus::Done);
    }
    RecordingHost host;
    ScriptedTransport port;
    // Declared after host and port, so both exist when the session is built from them, and both
    // outlive it when the fixture is destroyed.
    LinkSession link{host, LinkSettings{}};
};

TEST(LoginPayload, EncodesModeLengthAndEachCharacterAfterAZero) {
    // Password 580417 becomes 0039, then the panel mode 04, the length 06, and each digit as 0d:
    // 05 08 00 04 01 07.
    EXPECT_EQ(LoginPayload(LoginMode::Panel, "580417"), "00390406050800040107");
    EXPECT_EQ(LoginPayload(LoginMode::Module, "1234"), "0039030401020304");
    EXPECT_EQ(LoginPayload(LoginMode::Panel, ""), "00390400");
}

TEST_F(LoginFixture, AcceptedLoginKeepsTheDeviceCode) {
    port.script({LoginAnswer("41", "04")});
    EXPECT_EQ(LoginToDevice(link, LoginMode::Panel).result, LoginResult::Accepted);
    EXPECT_EQ(link.deviceCode(), "41");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(port.writes[0], BuildFrame("00390406050800040107"));
}

TEST_F(LoginFixture, Refusals) {
    const struct {
        LoginMode mode;
        const char* result;
        LoginResult expected;
        LinkText message;
    } cases[] = {
        {LoginMode::Panel, "FF", LoginResult::OtherSoftware, LinkText::LoginOtherSoftware},
        {LoginMode::Panel, "05", LoginResult::WrongVersion, LinkText::LoginWrongVersion},
        // A panel answering a module login.
        {LoginMode::Module, "04", LoginResult::WrongVersion, LinkText::LoginWrongVersion},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        // Set before each case, so the check below shows that a refusal clears the busy flag.
        link.state().LinkBusy = true;
        // The answer offers device code 30, which must not replace 00.
        port.script({LoginAnswer("30", c.result)});
        EXPECT_EQ(LoginToDevice(link, c.mode).result, c.expected) << c.result;
        ASSERT_EQ(host.messages.size(), 1u) << c.result;
        EXPECT_EQ(host.messages[0].text, Uk(c.message));
        EXPECT_FALSE(link.state().LinkBusy);
        EXPECT_EQ(link.deviceCode(), "00") << "a refused login keeps the previous code";
    }
    // The exact Ukrainian wording of this warning is pinned here, because the cases above compare
    // only through LinkMessage.
    EXPECT_EQ(Uk(LinkText::LoginOtherSoftware),
              QString::fromUtf8("Увага!\nВ приладі інша версія програмного забезпечення!\nАбо, Ви "
                                "всунули кабель не в той роз`єм!"));
}

TEST_F(LoginFixture, WrongPasswordShowsTheCommentLeftOnThePanel) {
    port.script({LoginAnswer("00", "AA")});
    port.script({CommentAnswer("Call Petro first")});
    const LoginOutcome outcome = LoginToDevice(link, LoginMode::Panel);
    EXPECT_EQ(outcome.result, LoginResult::WrongPassword);
    // The second write is the comment read request, sent after the login answer came back with AA.
    EXPECT_EQ(port.writes[1], "p000A40088005;");
    EXPECT_EQ(outcome.comment, "Call Petro first");
    EXPECT_EQ(host.texts(), QStringList({Uk(LinkText::LoginWrongPassword),
                                         Uk(LinkText::LoginLeftMessage) + "Call Petro first"}));
}

TEST_F(LoginFixture, WrongPasswordWithAnEmptyComment) {
    port.script({LoginAnswer("00", "AA")});
    port.script({CommentAnswer("")});
    LoginToDevice(link, LoginMode::Panel);
    // An empty comment still shows the prefix line, with nothing after its line break.
    EXPECT_EQ(host.texts().last(), QString::fromUtf8("Вам залишили повідомлення:\n"));
}

TEST_F(LoginFixture, CommentStopsAtSixtyThreeCharactersAndDecodesWindows1251) {
    port.script({LoginAnswer("00", "AA")});
    // The 126 hex digits make 63 bytes of 44, and the 64th byte is 31 with no zero after it, so
    // the comment is cut at 63 characters rather than at a terminator.
    port.script({BuildFrame("00000A" + std::string(126, '4') + "31")});  // 63 x "D" + "1", no 00
    EXPECT_EQ(LoginToDevice(link, LoginMode::Panel).comment, QString(63, QChar('D')));
    port.script({LoginAnswer("00", "AA")});
    port.script({CommentAnswer("\xCF\xF0\xE8\xE2\xB3\xF2")});
    EXPECT_EQ(LoginToDevice(link, LoginMode::Panel).comment, QString::fromUtf8("Привіт"));
}

TEST(ImeiLabel, TheImeiFollowsItsPrefix) {
    EXPECT_EQ(ImeiFromLabel("IMEI: 356938035643809"), "356938035643809");
    // A label with nothing after the prefix gives an empty IMEI rather than failing.
    EXPECT_EQ(ImeiFromLabel("IMEI:"), "");
}

}  // namespace
}  // namespace quorin
