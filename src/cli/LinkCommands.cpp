// login, mem read, mem write: the commands that talk to the panel through the link.

#include <QRegularExpression>

#include "cli/Commands.h"
#include "cli/ExitCode.h"
#include "common/HexText.h"
#include "config/DeviceIdentity.h"
#include "link/FrameCodec.h"
#include "link/Login.h"
#include "link/Opcodes.h"
#include "monitor/ServiceCommands.h"

namespace quorin::cli {

namespace {

// A block must end at or before this address. For example, 7FF0 with a count of 0x10 ends exactly
// at 0x8000 and passes, while a count of 0x11 is refused.
constexpr int kMemorySize = 0x8000;

// Requires the exact length and hex digits only, so "12G4" and "123" both fail a four-digit check.
bool IsHexOfLength(const QString& text, int length) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    return text.size() == length && hex.match(text).hasMatch();
}

}  // namespace

// Connects, then on the link thread logs in as a panel and reads the identity block. The device
// code and identity lines are printed only when the operation finishes Done.
int RunLogin(CliContext& ctx) {
    if (const int connected = ConnectLink(ctx); connected != kExitDone)
        return connected;
    struct Result {
        OperationStatus status = OperationStatus::Failed;
        std::string deviceCode;
        std::optional<config::DeviceIdentity> identity;
    };
    const Result r = ctx.link->call([](LinkSession& s) {
        CommandExchange& ex = s.exchange();
        Result result;
        // The login and the seven header blocks.
        result.status = ex.BeginOperation(8);
        if (result.status != OperationStatus::Done)
            return result;
        const LoginOutcome login = LoginToDevice(s, LoginMode::Panel);
        if (login.result != LoginResult::Accepted) {
            // A failed exchange gives the exchange's own failure status. Any other result that is
            // not Accepted gives Failed.
            result.status = login.result == LoginResult::ExchangeFailed ? ex.FailureStatus()
                                                                        : OperationStatus::Failed;
            return result;
        }
        result.identity = config::ReadIdentity(s);
        if (!result.identity) {
            result.status = ex.FailureStatus();
            return result;
        }
        // Progress is reset and the operation ended only on the success path. The early returns
        // leave that to the exchange's failure handling.
        ex.SetProgress(0);
        ex.EndOperation();
        result.deviceCode = s.deviceCode();
        return result;
    });
    // Only the Done path sets identity, so it is dereferenced only after FinishOperation returns
    // kExitDone.
    const int code = FinishOperation(ctx, r.status);
    if (code != kExitDone)
        return code;
    const config::DeviceIdentity& id = *r.identity;
    CliContext::Print(QStringLiteral("Device code: ") + QString::fromStdString(r.deviceCode));
    CliContext::Print(id.dateTime);
    CliContext::Print(QStringLiteral("Author: ") + id.author);
    CliContext::Print(QStringLiteral("Comment: ") + id.comment);
    for (const QString* line : {&id.location, &id.imei, &id.mac, &id.sim})
        CliContext::Print(*line);
    return kExitDone;
}

int RunMem(CliContext& ctx) {
    const QStringList& a = ctx.options.arguments;
    const QString verb = a.value(0);
    if (verb == QLatin1String("read")) {
        // ADDR must be exactly 4 hex digits and COUNT exactly 2. For example, "mem read 0100 10"
        // reads 16 bytes starting at 0x100.
        if (a.size() != 3 || !IsHexOfLength(a[1], 4) || !IsHexOfLength(a[2], 2)) {
            ctx.Say(QStringLiteral(
                "usage: mem read ADDR COUNT (ADDR 4 hex digits, COUNT 2 hex digits)"));
            return kExitBadInput;
        }
        const int address = a[1].toInt(nullptr, 16);
        const int count = a[2].toInt(nullptr, 16);
        // COUNT is capped by opcode::kMaxMemoryRead, and the block must not pass kMemorySize.
        if (count < 1 || count > opcode::kMaxMemoryRead || address + count > kMemorySize) {
            ctx.Say(QStringLiteral("COUNT must be 01-40 and the block must end within 8000"));
            return kExitBadInput;
        }
        // The request is built from the checked values before the link is opened.
        const std::string payload = MemoryReadPayload(static_cast<std::uint16_t>(address), count);
        if (const int connected = ConnectLink(ctx); connected != kExitDone)
            return connected;
        struct Result {
            OperationStatus status;
            std::string hex;
        };
        const Result r = ctx.link->call([&](LinkSession& s) {
            CommandExchange& ex = s.exchange();
            Result result{ex.BeginOperation(1), {}};
            if (result.status != OperationStatus::Done)
                return result;
            result.hex = ex.ReadHexBlock(payload, count);
            // The link state is checked after the read, because ReadHexBlock's text is used only
            // when the link held.
            if (s.state().LinkFailed) {
                result.status = ex.FailureStatus();
                return result;
            }
            ex.SetProgress(0);
            ex.EndOperation();
            return result;
        });
        const int code = FinishOperation(ctx, r.status);
        if (code == kExitDone)
            CliContext::Print(QString::fromStdString(r.hex));
        return code;
    }
    if (verb == QLatin1String("write")) {
        // HEXDATA must be an even number of hex digits, at least two. For example, "0A0B" is 2
        // bytes.
        static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
        if (a.size() != 3 || !IsHexOfLength(a[1], 4) || !hex.match(a[2]).hasMatch()) {
            ctx.Say(
                QStringLiteral("usage: mem write ADDR HEXDATA (ADDR 4 hex digits, HEXDATA pairs)"));
            return kExitBadInput;
        }
        const int start = a[1].toInt(nullptr, 16);
        const auto bytes = static_cast<int>(a[2].size() / 2);
        // Writes share the read limit and the same end-of-memory bound.
        if (bytes > opcode::kMaxMemoryRead || start + bytes > kMemorySize) {
            ctx.Say(
                QStringLiteral("HEXDATA holds at most 40 (hex) bytes and must end within 8000"));
            return kExitBadInput;
        }
        // Upper-cased before sending, so "0a0b" goes out as "0A0B".
        const std::string address = a[1].toUpper().toStdString();
        const std::string data = a[2].toUpper().toStdString();
        if (const int connected = ConnectLink(ctx); connected != kExitDone)
            return connected;
        // As the service page's write: the panel's last-write date follows, so that a file read
        // before is not taken for what the panel holds.
        const OperationStatus status =
            ctx.link->call([&](LinkSession& s) { return ServiceWrite(s, address, data); });
        return FinishOperation(ctx, status);
    }
    // Reached for any verb other than read or write, including none.
    ctx.Say(QStringLiteral("usage: mem read ADDR COUNT | mem write ADDR HEXDATA"));
    return kExitBadInput;
}

}  // namespace quorin::cli
