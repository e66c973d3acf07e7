/*
 * Clears the panel's configuration memory over the link and builds or reads back the
 * installer-password block at address 0x00F0. ClearAllMemory needs an open link and two
 * confirmations. It then sends the zero blocks, the password block and a final "0008" command in
 * that order, stopping at the first failed exchange.
 */
#include "ClearMemory.h"

#include "common/HexText.h"
#include "link/FrameCodec.h"

namespace quorin::config {

namespace {

// The confirmation and result texts of this command exist in Ukrainian only.
const QString kSure = QStringLiteral("Ви впевнені?");
const QString kZeroAll = QStringLiteral("Обнулити всю пам`ять?");
const QString kDone = QStringLiteral("Обнулено успішно.");

}  // namespace

std::string InstallerPasswordBlock(std::string_view password) {
    // The digits go in as characters, one per hex digit. Example: "1234" gives "000B00F030" "04"
    // "1234" then "00"; "123" makes an odd length, so it gets a "0" pad before the closing "00".
    std::string payload = "000B00F030" + HexByte(static_cast<std::uint8_t>(password.size()));
    payload += password;
    if (payload.size() % 2 != 0)
        payload += '0';
    payload += "00";
    return payload;
}

std::optional<std::string> ReadInstallerPassword(LinkSession& link) {
    const std::string data = link.exchange().ReadHexBlock(MemoryReadPayload(0x00F0, 16), 16);
    if (link.state().LinkFailed)
        return std::nullopt;
    const auto count = ParseHexByte(data, 3);
    // The digits follow as typed, one hex digit each, from the third byte on.
    if (!count || *count == 0 || 4u + *count > data.size())
        return std::nullopt;
    const std::string digits = data.substr(4, *count);
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return digits;
}

OperationStatus ClearAllMemory(LinkSession& link, std::string_view installerPassword) {
    CommandExchange& ex = link.exchange();
    if (!ex.LinkReady())
        return OperationStatus::PortNotOpen;
    if (!link.host().ask(kSure) || !link.host().ask(kZeroAll))
        return OperationStatus::Declined;
    ex.BeginOperation(kClearBlocks - 1);
    // Each block is 32 bytes, so 64 hex zeros. Block i starts at 32*i, from 0x0000 up to 0x7FE0,
    // covering 32 KB.
    const std::string zeros(2 * kClearBlockBytes, '0');
    for (int i = 0; i < kClearBlocks; ++i) {
        const auto address = static_cast<std::uint16_t>(kClearBlockBytes * i);
        // The first failed exchange ends the run with the exchange's own failure status; later
        // blocks, the password block and "0008" are then not sent.
        if (!ex.ExchangeStrict("000B" + HexWord(address) + zeros)) {
            return ex.FailureStatus();
        }
    }
    if (!ex.ExchangeStrict(InstallerPasswordBlock(installerPassword)) ||
        !ex.ExchangeStrict("0008")) {
        return ex.FailureStatus();
    }
    ex.SetProgress(0);
    ex.EndOperation();
    link.host().inform(MessageKind::Information, kDone);
    return OperationStatus::Done;
}

}  // namespace quorin::config
