/*
 * Programs an expander board over the panel link. Both entry points share a prologue that checks
 * the link, asks the user, begins a one-step operation and logs in to the module; then they
 * exchange register commands. The write sends the bus address, then each option register, then the
 * store command. The read fetches registers 0x0001-0x0003, folds them into an option byte, then
 * reads the address register for the closing message. On success each path resets progress and
 * ends the operation itself.
 */
#include "monitor/ExpanderProgramming.h"

#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/Login.h"
#include "monitor/ExpanderModule.h"

namespace quorin {

namespace {

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The common prologue of both buttons: link, confirmation, operation start, module login.
OperationStatus Prologue(LinkSession& link, ModuleText question) {
    CommandExchange& ex = link.exchange();
    if (!ex.LinkReady())
        return OperationStatus::PortNotOpen;
    if (!link.host().ask(Text(ModuleMessage(question))))
        return OperationStatus::Declined;
    // The operation is begun only after the user agreed, so a declined question begins nothing.
    const OperationStatus begun = ex.BeginOperation(1);
    if (begun != OperationStatus::Done)
        return begun;
    const LoginOutcome login = LoginToDevice(link, LoginMode::Module);
    if (login.result == LoginResult::Accepted)
        return OperationStatus::Done;
    // A login that failed at the exchange level reports the exchange's own failure status; any
    // other result that is not Accepted becomes plain Failed.
    return login.result == LoginResult::ExchangeFailed ? ex.FailureStatus()
                                                       : OperationStatus::Failed;
}

// Uses the strict exchange; only whether an answer came matters, and its content is discarded.
bool WriteRegister(CommandExchange& ex, std::uint16_t reg, std::uint8_t value) {
    return ex.ExchangeStrict(ModuleWriteRegisterPayload(reg, value)).has_value();
}

// The register's value from answer characters 8-9. An accepted answer without a data byte
// would give the checksum there; it is refused instead.
std::optional<std::uint8_t> ReadRegister(LinkSession& link, std::uint16_t reg) {
    CommandExchange& ex = link.exchange();
    const auto answer = ex.ExchangeOrdinary(ModuleReadRegisterPayload(reg));
    if (!answer)
        return std::nullopt;
    const std::string_view data = AnswerData(*answer);
    // Only the first two data characters are parsed; an empty data part gives nullopt without
    // parsing.
    const auto value = !data.empty() ? ParseHexByte(data.substr(0, 2)) : std::nullopt;
    // A missing value is reported here, naming the register as a hex word, and the operation is
    // ended and progress reset, so the caller only has to return.
    if (!value) {
        link.host().inform(MessageKind::Error,
                           QStringLiteral("Модуль не надіслав значення регістра ") +
                               QString::fromStdString(HexWord(reg)));
        ex.EndOperation();
        ex.SetProgress(0);
    }
    return value;
}

}  // namespace

OperationStatus WriteExpanderModule(LinkSession& link, int expander, std::uint8_t optionByte) {
    // The range check comes before the prologue, so a bad number neither asks the user nor sends
    // anything.
    if (expander < 1 || expander > kExpanderCount)
        return OperationStatus::BadInput;
    // TCP selects the remote question; a null transport or any other kind selects the serial one.
    const bool remote = link.exchange().transport() != nullptr &&
                        link.exchange().transport()->kind() == LinkKind::Tcp;
    const OperationStatus begun =
        Prologue(link, remote ? ModuleText::WriteQuestionRemote : ModuleText::WriteQuestionSerial);
    if (begun != OperationStatus::Done)
        return begun;
    CommandExchange& ex = link.exchange();
    // The address goes first, then the option registers in the order OptionRegisterWrites gives;
    // the first failed write stops the sequence.
    if (!WriteRegister(ex, kModuleAddressRegister, static_cast<std::uint8_t>(expander)))
        return ex.FailureStatus();
    for (const ModuleRegisterWrite& w : OptionRegisterWrites(optionByte)) {
        if (!WriteRegister(ex, w.reg, w.value))
            return ex.FailureStatus();
    }
    // The store payload is sent only after every register write succeeded.
    if (!ex.ExchangeStrict(kModuleStorePayload))
        return ex.FailureStatus();
    link.host().inform(MessageKind::Information,
                       QString::fromStdString(ModuleWrittenMessage(expander)));
    ex.SetProgress(0);
    ex.EndOperation();
    return OperationStatus::Done;
}

ExpanderModuleRead ReadExpanderModule(LinkSession& link) {
    ExpanderModuleRead result;
    result.status = Prologue(link, ModuleText::ReadQuestion);
    if (result.status != OperationStatus::Done)
        return result;
    CommandExchange& ex = link.exchange();
    // Indexed by reg - 1, so register 0x0001 lands in values[0] and 0x0003 in values[2].
    std::uint8_t values[3] = {};
    for (std::uint16_t reg = 0x0001; reg <= 0x0003; ++reg) {
        const auto value = ReadRegister(link, reg);
        if (!value) {
            // ReadRegister also returns nullopt for an answer without data; that counts as a link
            // failure only when the link state says so, otherwise it is plain Failed.
            result.status = link.state().LinkFailed ? ex.FailureStatus() : OperationStatus::Failed;
            return result;
        }
        values[reg - 1] = *value;
    }
    // Set before the address read, so the option byte survives if that read fails.
    result.optionByte = OptionByteFromRegisters(values[0], values[1], values[2]);
    const auto answer = ex.ExchangeOrdinary(ModuleReadRegisterPayload(kModuleAddressRegister));
    if (!answer) {
        result.status = ex.FailureStatus();
        return result;
    }
    // The address is the second digit of the register's value.
    result.address = std::string(AnswerData(*answer).substr(1, 1));
    link.host().inform(MessageKind::Information,
                       QString::fromStdString(ModuleReadMessage(result.address)));
    ex.SetProgress(0);
    ex.EndOperation();
    return result;
}

}  // namespace quorin
