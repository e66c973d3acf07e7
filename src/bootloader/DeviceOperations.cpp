/*
 * Carries out the window's device commands over a LinkSession: identify, write firmware, reset,
 * and change the rate. Identify, write and reset first reopen the serial port with the chosen name
 * and rate, then build a Link that binds the protocol to that port. Each reports through the
 * host's inform and returns a DeviceOutcome. Writing runs its checks before anything is erased:
 * the bootloader must answer, the memory must hold the image, the version must pass, and no stop
 * may be pending. Only then does it flash, send the device out of the bootloader and close the
 * port. The time of day is returned for the status line.
 */
#include "bootloader/DeviceOperations.h"

#include <QTime>

#include "bootloader/BootloaderTexts.h"
#include "common/Cp1251.h"
#include "firmware/BootloaderMessages.h"
#include "firmware/BootloaderParameters.h"
#include "firmware/BootloaderProtocol.h"

namespace quorin::bootloader {

using namespace quorin::firmware;

namespace {

// Protocol texts come as UTF-8 std::string; the host and the events take QString.
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A sound of the given kind only; its other fields stay zero and empty.
void Beep(BootloaderEvents& events, BootSound::Kind kind) {
    events.sound(BootSound{kind, 0, {}});
}

// Close the port, set its name and rate from the lists, open it. A port that will not open
// reports the port component's own error, as every other failure of the port does.
bool ReopenPort(LinkSession& session, const PortChoice& port) {
    // Closing first means a port already open under another name or rate is not reused as it is.
    SerialTransport& serial = session.serial();
    serial.close();
    if (serial.open(port.portName, port.baudRate))
        return true;
    session.host().inform(MessageKind::Error, serial.errorText());
    return false;
}

// The protocol over the session's serial port, with the program's parameters ("w").
struct Link {
    Link(LinkSession& session, const BootTiming& timing, BootloaderEvents& events)
        : channel(session.serial(), session.exchange().timing().profile, timing),
          protocol(channel, session.host(), BootloaderProgramParameters(), timing, &events) {}

    // The channel must stay declared before the protocol. Members are built in declaration order,
    // and the protocol's constructor is given the channel.
    TransportBootChannel channel;
    BootloaderProtocol protocol;
};

}  // namespace

DeviceResult IdentifyDevice(LinkSession& session, const PortChoice& port, const BootTiming& timing,
                            BootloaderEvents& events) {
    OperationHost& host = session.host();
    // The question beep: the nearest sound the events know is the information beep.
    Beep(events, BootSound::Kind::InformationBeep);
    if (!ReopenPort(session, port))
        return {DeviceOutcome::PortNotOpen, {}};
    Link link(session, timing, events);
    // Before the exchange starts, the calibration readout goes back to zeros and the gauge
    // empties.
    events.calibration(Text(CalibrationText(0, 0, 0)));
    link.protocol.SetGauge(0, kGaugeMaximum);

    link.protocol.WakeBootloader();
    const IdentifyReply identity = link.protocol.IdentifyBootloader();
    // No bootloader answered: the port is closed, and this program's list of causes is shown.
    if (identity.status == IdentifyStatus::NotAccepted) {
        link.protocol.SetGauge(0, kGaugeMaximum);
        events.descriptionCleared();
        session.serial().close();
        host.inform(MessageKind::Error, IdentifyFailedAdvice());
        return {DeviceOutcome::NotIdentified, {}};
    }
    // A bootloader of an unknown version is reported with its version number, and no description
    // is read.
    if (identity.status == IdentifyStatus::UnknownVersion) {
        link.protocol.SetGauge(0, kGaugeMaximum);
        events.descriptionCleared();
        host.inform(MessageKind::Information,
                    Text(UnknownBootloaderVersionMessage(identity.version)));
        return {DeviceOutcome::UnknownVersion, {}};
    }

    events.descriptionCleared();
    const std::string description = link.protocol.ReadDescription();
    QString shown;
    // A device that sends no description gets this program's own text in the box and in the
    // message.
    if (description.empty()) {
        // This program names a silent device in its own words.
        shown = UnknownDeviceDescription();
        events.descriptionCleared();
        events.descriptionAppended(shown);
    } else {
        shown = Text(DescriptionBoxText(Cp1251ToUtf8(description), {}));
    }
    host.inform(MessageKind::Information, IdentifiedMessage(shown));
    // The port is left open; WriteFirmware and ResetDevice reopen it in any case.
    return {DeviceOutcome::Identified, {}};
}

DeviceResult WriteFirmware(LinkSession& session, const PortChoice& port, const FirmwareImage& image,
                           const BootTiming& timing, BootloaderEvents& events,
                           const std::function<void()>& flashingStarts) {
    OperationHost& host = session.host();
    if (!ReopenPort(session, port))
        return {DeviceOutcome::PortNotOpen, {}};
    Link link(session, timing, events);
    BootloaderProtocol& protocol = link.protocol;
    events.calibration(Text(CalibrationText(0, 0, 0)));
    protocol.SetGauge(0, kGaugeMaximum);
    protocol.DrainInput();

    protocol.WakeBootloader();
    const IdentifyReply identity = protocol.IdentifyBootloader();
    // Any status but Identified stops before the device's memory is touched. NotAccepted closes
    // the port and shows the protocol's failure message, while an unknown version is only
    // reported.
    if (identity.status != IdentifyStatus::Identified) {
        protocol.SetGauge(0, kGaugeMaximum);
        events.descriptionCleared();
        if (identity.status == IdentifyStatus::NotAccepted) {
            session.serial().close();
            host.inform(MessageKind::Error, Text(IdentifyFailedMessage()));
            return {DeviceOutcome::NotIdentified, {}};
        }
        host.inform(MessageKind::Information,
                    Text(UnknownBootloaderVersionMessage(identity.version)));
        return {DeviceOutcome::UnknownVersion, {}};
    }

    // Before anything is erased: a memory that cannot hold the image is left as it is, and the
    // device goes back to the firmware it has.
    if (const GeometryVerdict fit = CheckGeometry(identity.geometry, image.Size());
        fit != GeometryVerdict::Fits) {
        // The gauge is reset and the device sent out of the bootloader, so it keeps its present
        // firmware; then the port is closed.
        protocol.SetGauge(0, kGaugeMaximum);
        protocol.LeaveBootloader();
        session.serial().close();
        host.inform(MessageKind::Error,
                    Text(GeometryRefusalMessage(fit, identity.geometry, image.Size())));
        return {DeviceOutcome::Refused, {}};
    }

    events.descriptionCleared();
    const std::string description = protocol.ReadDescription();
    // The check looks at the description box, which says so when the device said nothing.
    const std::string boxText =
        description.empty() ? UnknownDeviceText() : DescriptionBoxText(description, {});
    // The version check reads the box text, or the unknown-device text when the description was
    // empty, against the image version in the program's parameters.
    const VersionVerdict verdict = CheckVersion(boxText, protocol.parameters().imageVersion);
    // The description's bytes are converted from CP1251 for display, while the unknown-device text
    // is used as it is.
    const std::string shownText = description.empty() ? boxText : Cp1251ToUtf8(boxText);
    if (verdict == VersionVerdict::NotANumber) {
        host.inform(MessageKind::Error, Text(VersionRefusalMessage(verdict, shownText)));
        return {DeviceOutcome::NotANumber, {}};
    }
    // Any verdict other than Go or NotANumber sends the device back to its firmware, closes the
    // port and gives a warning.
    if (verdict != VersionVerdict::Go) {
        protocol.LeaveBootloader();
        session.serial().close();
        host.inform(MessageKind::Warning, Text(VersionRefusalMessage(verdict, shownText)));
        return {DeviceOutcome::Refused, {}};
    }
    // A stop asked for before the first erase would be forgotten by the flashing, which starts
    // with a clear stop flag; the window has already said "stopped", so nothing is written.
    if (host.stopRequested())
        return {DeviceOutcome::Stopped, {}};

    Beep(events, BootSound::Kind::InformationBeep);
    const FlashGeometry& geometry = identity.geometry;
    // From here the gauge counts pages and the block bar counts blocks within a page; for example,
    // 64 pages of 8 blocks make 0 of 64 and 0 of 8.
    protocol.SetGauge(0, geometry.pageCount);
    events.blockProgress(0, geometry.blocksPerPage);
    // Optional. It is called only after every check has passed, just before the first erase, so
    // the caller learns the point past which memory changes.
    if (flashingStarts)
        flashingStarts();
    const FlashResult flash = protocol.FlashImage(image, geometry);
    switch (flash.outcome) {
        case FlashOutcome::Done:
            break;
        // A stop during flashing returns at once with Stopped and adds no message here.
        case FlashOutcome::Stopped:
            return {DeviceOutcome::Stopped, {}};
        case FlashOutcome::EraseFailed:
        case FlashOutcome::LoadFailed:
        case FlashOutcome::ProgramFailed: {
            protocol.SoundFlashFailure();
            // Picks the phase named in the message: EraseFailed gives Erase, LoadFailed gives
            // Load, and ProgramFailed gives Program.
            const PageCommand phase =
                flash.outcome == FlashOutcome::EraseFailed  ? PageCommand::Erase
                : flash.outcome == FlashOutcome::LoadFailed ? PageCommand::Load
                                                            : PageCommand::Program;
            host.inform(MessageKind::Error, Text(FlashFailureMessage(phase, flash.address)));
            // After the error naming the phase and address, a second message warns that the image
            // was written only in part.
            host.inform(MessageKind::Warning, Text(PartialWriteWarning()));
            return {DeviceOutcome::FlashFailed, {}};
        }
    }

    protocol.LeaveBootloader();
    session.serial().close();
    // The time is taken once, so the success message and the returned result show the same
    // hh:mm:ss.
    const QString now = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    host.inform(MessageKind::Information, Text(FlashSuccessMessage(now.toStdString())));
    // After the success message, the gauge and block bar get the same settings as when flashing
    // began.
    protocol.SetGauge(0, geometry.pageCount);
    events.blockProgress(0, geometry.blocksPerPage);
    return {DeviceOutcome::Written, now};
}

DeviceResult ResetDevice(LinkSession& session, const PortChoice& port, const BootTiming& timing,
                         BootloaderEvents& events) {
    if (!ReopenPort(session, port))
        return {DeviceOutcome::PortNotOpen, {}};
    // A reset needs no identification: the port is reopened, and the device is sent straight out
    // of the bootloader.
    Link link(session, timing, events);
    link.protocol.LeaveBootloader();
    session.serial().close();
    session.host().inform(MessageKind::Information, DeviceResetMessage());
    return {DeviceOutcome::Reset, {}};
}

void ApplyBaudRate(LinkSession& session, qint32 baudRate) {
    SerialTransport& serial = session.serial();
    // A new rate is applied only to a port that is ready: it is reopened under its own name at
    // that rate, and a failure is reported by ReopenPort.
    if (!serial.isReady())
        return;
    ReopenPort(session, PortChoice{serial.portName(), baudRate});
}

}  // namespace quorin::bootloader
