/*
 * UpdateFirmware runs a whole update on one link session. It confirms, begins an operation, builds
 * a boot channel and BootloaderProtocol, wakes the device and parses the HEX text. It then
 * identifies the bootloader, checks that the memory can hold the image and checks the version
 * before flashing. After flashing it leaves the bootloader and reports. Every return after the
 * operation has begun goes through finish, which ends the operation and copies the protocol state
 * and character counts into the result. ShowBootloaderVersion is one ordinary exchange that asks
 * for the version and reports it.
 */
#include "firmware/FirmwareUpdate.h"

#include <QTime>

#include "common/Cp1251.h"
#include "common/HexText.h"
#include "firmware/BootloaderMessages.h"
#include "firmware/HexImage.h"
#include "link/Opcodes.h"

namespace quorin::firmware {

namespace {

BootloaderEvents& Quiet() {
    static BootloaderEvents none;
    return none;
}

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

void Beep(BootloaderEvents& events, BootSound::Kind kind) {
    events.sound(BootSound{kind, 0, {}});
}

}  // namespace

FirmwareUpdateResult UpdateFirmware(LinkSession& session, const FirmwareUpdateRequest& request,
                                    BootloaderEvents* eventsOrNull) {
    BootloaderEvents& events = eventsOrNull != nullptr ? *eventsOrNull : Quiet();
    CommandExchange& ex = session.exchange();
    OperationHost& host = session.host();
    FirmwareUpdateResult result;
    Transport* transport = ex.transport();
    // remote selects the confirmation text, skips the initial gauge reset and stops the server
    // after success.
    const bool remote = transport != nullptr && transport->kind() == LinkKind::Tcp;

    // A declined confirmation returns before BeginOperation, so there is no operation to end.
    if (request.confirm && !host.ask(Text(remote ? TcpConfirmation() : SerialConfirmation()))) {
        result.status = OperationStatus::Declined;
        return result;
    }
    // If the operation cannot begin, its status is returned as is, without finish.
    result.status = ex.BeginOperation(kGaugeMaximum);
    if (result.status != OperationStatus::Done)
        return result;

    TransportBootChannel channel(*transport, ex.timing().profile, request.timing, &ex.state());
    channel.setTrace(request.trace);
    BootloaderProtocol protocol(channel, host, request.parameters, request.timing, &events);
    const auto finish = [&](OperationStatus status) {
        ex.EndOperation();
        result.status = status;
        result.state = protocol.state();
        result.charactersSent = channel.charactersSent();
        result.charactersReceived = channel.charactersReceived();
        return result;
    };

    if (request.parameters.drainBeforeWakeUp)
        protocol.DrainInput();
    // Only over serial are host progress and gauge reset before waking.
    if (!remote) {
        ex.SetProgress(0);
        protocol.SetGauge(0, kGaugeMaximum);
    }
    protocol.WakeBootloader();
    events.descriptionCleared();

    // The HEX text is parsed after the wake-up, so a parse failure returns BadInput while the
    // device may already be in its bootloader.
    HexLoadResult loaded = LoadHexText(request.hexText);
    if (!loaded.Ok()) {
        host.inform(MessageKind::Error, Text(loaded.Failure().message));
        return finish(OperationStatus::BadInput);
    }
    const FirmwareImage image = std::move(loaded).Image();

    const IdentifyReply identity = protocol.IdentifyBootloader();
    if (identity.status != IdentifyStatus::Identified) {
        protocol.SetGauge(0, kGaugeMaximum);
        events.descriptionCleared();
        // A reply that was not accepted gets the troubleshooting error; any other failure shows
        // the reported version as unknown.
        if (identity.status == IdentifyStatus::NotAccepted) {
            ex.EndOperation();
            host.inform(MessageKind::Error, Text(IdentifyFailedMessage()));
        } else {
            host.inform(MessageKind::Information,
                        Text(UnknownBootloaderVersionMessage(identity.version)));
        }
        return finish(OperationStatus::Failed);
    }
    result.geometry = identity.geometry;
    // Before anything is erased: a memory that cannot hold the image is left as it is, and the
    // device goes back to the firmware it has.
    if (const GeometryVerdict fit = CheckGeometry(identity.geometry, image.Size());
        fit != GeometryVerdict::Fits) {
        // The gauge goes back to 0 and the leave command is sent before the error appears.
        protocol.SetGauge(0, kGaugeMaximum);
        protocol.LeaveBootloader();
        ex.EndOperation();
        host.inform(MessageKind::Error,
                    Text(GeometryRefusalMessage(fit, identity.geometry, image.Size())));
        return finish(OperationStatus::Failed);
    }

    events.descriptionCleared();
    result.description = protocol.ReadDescription();
    // The check looks at the description box, which says so when the device said nothing.
    const std::string boxText = result.description.empty()
                                    ? UnknownDeviceText()
                                    : DescriptionBoxText(result.description, {});
    // The CP1251 box text is converted to UTF-8 for display only when it came from the device; the
    // fallback text is already UTF-8.
    const VersionVerdict verdict = CheckVersion(boxText, request.parameters.imageVersion);
    const std::string shownText = result.description.empty() ? boxText : Cp1251ToUtf8(boxText);
    // Unlike the other refusals, this one sends no leave command.
    if (verdict == VersionVerdict::NotANumber) {
        // Nothing to compare: no update starts, and the device is left as it is.
        ex.EndOperation();
        host.inform(MessageKind::Error, Text(VersionRefusalMessage(verdict, shownText)));
        return finish(OperationStatus::Failed);
    }
    // Same, older-in-image and malformed versions leave the bootloader and show a warning rather
    // than an error.
    if (verdict != VersionVerdict::Go) {
        protocol.LeaveBootloader();
        ex.EndOperation();
        host.inform(MessageKind::Warning, Text(VersionRefusalMessage(verdict, shownText)));
        return finish(OperationStatus::Failed);
    }

    Beep(events, BootSound::Kind::InformationBeep);
    // During flashing the gauge counts pages, as FlashImage advances it once per page, while host
    // progress counts blocks.
    protocol.SetGauge(0, identity.geometry.pageCount);
    ex.SetProgressMaximum(identity.geometry.TotalBlocks());
    result.flash = protocol.FlashImage(image, identity.geometry);
    switch (result.flash.outcome) {
        case FlashOutcome::Done:
            break;
        case FlashOutcome::Stopped:
            // The device stays in its bootloader; the installer asked for it, nothing to say.
            return finish(OperationStatus::Stopped);
        case FlashOutcome::EraseFailed:
        case FlashOutcome::LoadFailed:
        case FlashOutcome::ProgramFailed: {
            protocol.SoundFlashFailure();
            events.portListsEnabled();
            // Maps the failed phase back to its command so the message names erase, load or
            // program.
            const PageCommand phase =
                result.flash.outcome == FlashOutcome::EraseFailed  ? PageCommand::Erase
                : result.flash.outcome == FlashOutcome::LoadFailed ? PageCommand::Load
                                                                   : PageCommand::Program;
            // The error with the address comes first, then the partial-write warning.
            host.inform(MessageKind::Error, Text(FlashFailureMessage(phase, result.flash.address)));
            host.inform(MessageKind::Warning, Text(PartialWriteWarning()));
            return finish(OperationStatus::Failed);
        }
    }

    events.bringToFront();
    protocol.SetGauge(0, identity.geometry.pageCount);
    ex.SetProgress(0);
    protocol.LeaveBootloader();
    Beep(events, BootSound::Kind::WarningBeep);
    events.portListsEnabled();
    ex.EndOperation();
    if (remote) {
        // The panel restarts into its new firmware; the next remote session starts afresh.
        session.StopServer(false);
        events.remoteServerStopped(Text(std::string(kServerButtonOn)),
                                   Text(ServerStoppedLabel(session.language())));
    }
    // The current local time, as hh:mm:ss, goes into the success message.
    const std::string now = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toStdString();
    host.inform(MessageKind::Information, Text(FlashSuccessMessage(now)));
    ex.SetProgress(0);
    return finish(OperationStatus::Done);
}

BootloaderVersionResult ShowBootloaderVersion(LinkSession& session,
                                              BootloaderEvents* eventsOrNull) {
    BootloaderEvents& events = eventsOrNull != nullptr ? *eventsOrNull : Quiet();
    CommandExchange& ex = session.exchange();
    BootloaderVersionResult result;
    Beep(events, BootSound::Kind::InformationBeep);
    result.status = ex.BeginOperation(1);
    if (result.status != OperationStatus::Done)
        return result;
    // The request is "00" followed by the version opcode as two hex digits; an empty answer makes
    // the exchange's own failure status the result.
    const auto answer = ex.ExchangeOrdinary("00" + HexByte(opcode::kBootloaderVersion));
    if (!answer) {
        result.status = ex.FailureStatus();
        return result;
    }
    result.version = BootloaderVersionText(*answer);
    // The version goes to the status bar and also appears as an information message.
    events.statusText(Text(BootloaderVersionStatus(result.version)));
    session.host().inform(MessageKind::Information, Text(BootloaderVersionMessage(result.version)));
    ex.SetProgress(0);
    ex.EndOperation();
    return result;
}

}  // namespace quorin::firmware
