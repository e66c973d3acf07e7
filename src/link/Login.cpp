#include "Login.h"

#include "common/Cp1251.h"
#include "common/HexText.h"
#include "link/FieldEncoding.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"

namespace quorin {

namespace {

QString FromPanelText(const std::string& bytes) {
    return QString::fromStdString(Cp1251ToUtf8(bytes));
}

// A text block: "000A" + LL + AAAA, decoded up to the first 00 byte or limit characters.
std::optional<QString> ReadText(LinkSession& link, std::uint16_t address, int length,
                                std::size_t limit) {
    const std::string payload =
        "000A" + HexByte(static_cast<std::uint8_t>(length)) + HexWord(address);
    const std::string hex = link.exchange().ReadHexBlock(payload, length);
    if (link.state().LinkFailed)
        return std::nullopt;
    return FromPanelText(DecodeTextBytes(hex, limit));
}

}  // namespace

std::string LoginPayload(LoginMode mode, std::string_view password) {
    return "0039" + HexByte(static_cast<std::uint8_t>(mode)) +
           HexByte(static_cast<std::uint8_t>(password.size())) + EncodeLoginPassword(password);
}

LoginOutcome LoginToDevice(LinkSession& link, LoginMode mode) {
    CommandExchange& exchange = link.exchange();
    LoginOutcome outcome;
    if (!exchange.ReadExchange(LoginPayload(mode, link.installerPassword())))
        return outcome;
    exchange.SetProgress(0);
    const std::string& answer = link.state().AnswerText;
    const auto say = [&](LinkText text) {
        link.host().inform(MessageKind::Warning, LinkMessage(text, Language::Ukrainian));
    };
    if (Mid(answer, 6, 2) != "39") {
        say(LinkText::LoginTryAgain);
        // The panel is talking something else; the installer reopens the port to start clean.
        if (link.selectedLink() == LinkKind::Serial)
            link.ClosePort();
        link.state().LinkBusy = false;
        outcome.result = LoginResult::NotALogin;
        return outcome;
    }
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

std::optional<DeviceIdentity> ReadIdentity(LinkSession& link) {
    DeviceIdentity id;
    const std::string stamp = link.exchange().ReadHexBlock("000A062000", 6);
    if (link.state().LinkFailed)
        return std::nullopt;
    const auto pair = [&](int k) {
        return QString::fromStdString(std::string(Mid(stamp, 2 * k - 1, 2)));
    };
    id.dateTime = QStringLiteral("Дата/Час: %1.%2.%3 %4:%5:%6")
                      .arg(pair(1), pair(2), pair(3), pair(4), pair(5), pair(6));

    struct TextBlock {
        std::uint16_t address;
        int length;
        std::size_t limit;
        QString prefix;
        QString DeviceIdentity::*field;
    };
    const TextBlock blocks[] = {
        {0x2010, 32, 32, {}, &DeviceIdentity::author},
        {0x0880, 64, 63, {}, &DeviceIdentity::comment},
        {0x2450, 64, 63, QStringLiteral("LOC: "), &DeviceIdentity::location},
        {0x2070, 16, 15, QStringLiteral("IMEI: "), &DeviceIdentity::imei},
        {0x01F0, 12, 12, {}, &DeviceIdentity::mac},
        {0x2090, 16, 15, QStringLiteral("SIM: "), &DeviceIdentity::sim},
    };
    for (const TextBlock& b : blocks) {
        const auto text = ReadText(link, b.address, b.length, b.limit);
        if (!text)
            return std::nullopt;
        id.*b.field = b.prefix + *text;
    }
    QStringList pairs;
    for (qsizetype i = 0; i < id.mac.size(); i += 2)
        pairs << id.mac.mid(i, 2);
    id.mac = QStringLiteral("MAC: ") + pairs.join(QLatin1Char(':'));
    return id;
}

QString ImeiFromLabel(const QString& label) {
    if (label.size() <= 8)
        return {};
    return label.mid(6, 15);
}

}  // namespace quorin
