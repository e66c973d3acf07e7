/*
 * Sends the installer login and sorts the panel's answer into a LoginOutcome. LoginToDevice builds
 * the request with LoginPayload and checks that the answer echoes opcode 39. It then compares the
 * result byte with FF, AA and the requested mode. After a refusal it shows a warning and clears
 * LinkBusy. On a wrong password, ReportWrongPassword also reads and shows the comment the panel
 * holds, using ReadText.
 */
#include "Login.h"

#include "common/Cp1251.h"
#include "common/HexText.h"
#include "link/FieldEncoding.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"

namespace quorin {

namespace {

// Panel text is CP1251 bytes, so it is converted to UTF-8 before QString takes it.
QString FromPanelText(const std::string& bytes) {
    return QString::fromStdString(Cp1251ToUtf8(bytes));
}

// A text block: "000A" + LL + AAAA, decoded up to the first 00 byte or limit characters.
std::optional<QString> ReadText(LinkSession& link, std::uint16_t address, int length,
                                std::size_t limit) {
    const std::string hex =
        link.exchange().ReadHexBlock(MemoryReadPayload(address, length), length);
    // A failed read leaves LinkFailed set, and nullopt lets the caller skip the comment.
    if (link.state().LinkFailed)
        return std::nullopt;
    return FromPanelText(DecodeTextBytes(hex, limit));
}

}  // namespace

// Example: Panel mode with a 4-character password gives "0039" + "04" + "04" + the encoded
// password; the length byte wraps above 255.
std::string LoginPayload(LoginMode mode, std::string_view password) {
    return "0039" + HexByte(static_cast<std::uint8_t>(mode)) +
           HexByte(static_cast<std::uint8_t>(password.size())) + EncodeLoginPassword(password);
}

LoginOutcome LoginToDevice(LinkSession& link, LoginMode mode) {
    CommandExchange& exchange = link.exchange();
    LoginOutcome outcome;
    const auto answered = exchange.ExchangeOrdinary(LoginPayload(mode, link.installerPassword()));
    if (!answered)
        return outcome;
    exchange.SetProgress(0);
    const std::string& answer = *answered;
    const auto say = [&](LinkText text) {
        link.host().inform(MessageKind::Warning, LinkMessage(text, Language::Ukrainian));
    };
    // The two characters from offset 6 carry the echoed opcode.
    if (Mid(answer, 6, 2) != "39") {
        say(LinkText::LoginTryAgain);
        // The panel is talking something else; the installer reopens the port to start clean.
        if (link.selectedLink() == LinkKind::Serial)
            link.ClosePort();
        link.state().LinkBusy = false;
        outcome.result = LoginResult::NotALogin;
        return outcome;
    }
    // With Panel mode, "04" here is acceptance, while "03" falls to WrongVersion.
    const std::string_view result = Mid(answer, 26, 2);
    if (result == "FF") {
        say(LinkText::LoginOtherSoftware);
        outcome.result = LoginResult::OtherSoftware;
    } else if (result == "AA") {
        outcome = ReportWrongPassword(link);
    } else if (result != HexByte(static_cast<std::uint8_t>(mode))) {
        say(LinkText::LoginWrongVersion);
        outcome.result = LoginResult::WrongVersion;
    } else {
        // Returning here leaves LinkBusy set for the operation that follows the login.
        link.setDeviceCode(std::string(Mid(answer, 8, 2)));
        outcome.result = LoginResult::Accepted;
        return outcome;
    }
    link.state().LinkBusy = false;
    return outcome;
}

LoginOutcome ReportWrongPassword(LinkSession& link) {
    LoginOutcome outcome;
    outcome.result = LoginResult::WrongPassword;
    link.host().inform(MessageKind::Warning,
                       LinkMessage(LinkText::LoginWrongPassword, Language::Ukrainian));
    // Reads 64 bytes at 0x0880 and keeps at most 63 characters, stopping at the first 00 byte.
    const auto comment = ReadText(link, 0x0880, 64, 63);
    if (!comment)
        return outcome;
    outcome.comment = *comment;
    outcome.commentRead = true;
    link.host().inform(MessageKind::Information,
                       LinkMessage(LinkText::LoginLeftMessage, Language::Ukrainian) + *comment);
    link.state().LinkBusy = false;
    return outcome;
}

QString ImeiFromLabel(const QString& label) {
    // A label of 8 characters or fewer yields empty; otherwise up to 15 characters from offset 6.
    if (label.size() <= 8)
        return {};
    return label.mid(6, 15);
}

}  // namespace quorin
