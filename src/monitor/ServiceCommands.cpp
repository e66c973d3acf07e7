#include "monitor/ServiceCommands.h"

#include <QDateTime>

#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "monitor/MonitorTexts.h"

namespace quorin {

namespace {

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

enum class Exchange { Read, Write };

struct Command {
    QString question;  // empty: none
    std::string payload;
    Exchange exchange = Exchange::Write;
    QString success;
    // The zone resistance command ends the operation before its message, as the others do
    // after it; the window sees no difference, the order is kept.
    bool endBeforeMessage = false;
    // The command changes configuration memory that a configuration write sends (detector
    // records, raw bytes): the panel's last-write date is set to now after it, so that a file
    // read before does not pass for what the panel holds (a write of the changes only checks
    // that date against the file's).
    bool marksPanel = false;
};

// The date stamp of the panel's last configuration write and its size.
constexpr std::uint16_t kStampAddress = 0x2000;
constexpr std::size_t kStampBytes = 6;

DateTime StampOf(const QDateTime& when) {
    return DateTime{when.date().year(), when.date().month(),  when.date().day(),
                    when.time().hour(), when.time().minute(), when.time().second()};
}

// Sets the panel's last-write date to now, or past the date the panel shows when that is this
// second or a moment ahead (a write a moment ago): the date must change for the mark to be seen.
bool MarkPanel(CommandExchange& ex) {
    const auto answer =
        ex.ExchangeOrdinary(MemoryReadPayload(kStampAddress, static_cast<int>(kStampBytes)));
    if (!answer)
        return false;
    const std::string_view data = AnswerData(*answer);
    const std::optional<DateTime> found =
        data.size() == 2 * kStampBytes ? DecodeDateTime(data) : std::nullopt;
    const std::string stamp =
        EncodeDateTime(StampToLeave(found, StampOf(QDateTime::currentDateTime())));
    return ex.ExchangeStrict("000B" + HexWord(kStampAddress) + stamp).has_value();
}

// A raw write into the stamp itself is the installer's own mark and stays as typed.
bool TouchesStamp(std::string_view address, std::string_view data) {
    const auto start = ParseHexNumber(address);
    if (!start)
        return true;
    const std::size_t end = *start + data.size() / 2;
    return *start < kStampAddress + kStampBytes && end > kStampAddress;
}

// Steps 3 to 5 of the common pattern, after the link check and the confirmation.
OperationStatus Send(LinkSession& link, const Command& command,
                     std::optional<std::string>* answer = nullptr) {
    CommandExchange& ex = link.exchange();
    const OperationStatus begun = ex.BeginOperation(command.marksPanel ? 3 : 1);
    if (begun != OperationStatus::Done)
        return begun;
    const auto answered = command.exchange == Exchange::Read ? ex.ExchangeOrdinary(command.payload)
                                                             : ex.ExchangeStrict(command.payload);
    if (!answered)
        return ex.FailureStatus();
    if (answer != nullptr)
        *answer = answered;
    if (command.marksPanel && !MarkPanel(ex))
        return ex.FailureStatus();
    ex.SetProgress(0);
    if (command.endBeforeMessage)
        ex.EndOperation();
    link.host().inform(MessageKind::Information, command.success);
    ex.EndOperation();
    return OperationStatus::Done;
}

OperationStatus Run(LinkSession& link, const Command& command,
                    std::optional<std::string>* answer = nullptr) {
    if (!link.exchange().LinkReady())
        return OperationStatus::PortNotOpen;
    if (!command.question.isEmpty() && !link.host().ask(command.question))
        return OperationStatus::Declined;
    return Send(link, command, answer);
}

QString Message(LinkSession& link, MonitorText text) {
    return Text(MonitorMessage(text, link.language()));
}

}  // namespace

OperationStatus SetClock(LinkSession& link, const DateTime& now) {
    const auto payload = ClockPayload(now);
    if (!payload)
        return OperationStatus::BadInput;
    return Run(link, {Message(link, MonitorText::ClockQuestion), *payload, Exchange::Write,
                      Message(link, MonitorText::ClockDone)});
}

OperationStatus StoreZoneResistance(LinkSession& link, int zonePosition, int valuePosition) {
    const auto payload = ZoneResistancePayload(zonePosition, valuePosition);
    if (!payload)
        return OperationStatus::BadInput;
    return Run(link, {Message(link, MonitorText::ZoneResistanceQuestion), *payload, Exchange::Read,
                      Message(link, MonitorText::ZoneResistanceDone), true});
}

DeleteAllDetectorsResult DeleteAllDetectors(LinkSession& link) {
    DeleteAllDetectorsResult result;
    result.status = Run(link, {Message(link, MonitorText::DeleteAllDetectorsQuestion),
                               std::string(kDeleteAllDetectorsPayload), Exchange::Write,
                               Message(link, MonitorText::DeleteAllDetectorsDone), false, true});
    result.wirelessRecordsCleared = result.status == OperationStatus::Done;
    return result;
}

OperationStatus DeleteDetector(LinkSession& link, std::string_view id) {
    if (!link.exchange().LinkReady())
        return OperationStatus::PortNotOpen;
    if (!link.host().ask(QString::fromStdString(DeleteDetectorQuestion(id))))
        return OperationStatus::Declined;
    if (DetectorIdRefused(id)) {
        link.host().inform(MessageKind::Warning,
                           QString::fromStdString(DetectorIdRefusedMessage(id)));
        return OperationStatus::BadInput;
    }
    return Send(link, {{},
                       DeleteDetectorPayload(id),
                       Exchange::Write,
                       Message(link, MonitorText::DeleteDetectorDone),
                       false,
                       true});
}

OperationStatus AddDetector(LinkSession& link) {
    return Run(link,
               {Message(link, MonitorText::AddDetectorQuestion), std::string(kAddDetectorPayload),
                Exchange::Write, Message(link, MonitorText::AddDetectorDone), false, true});
}

OperationStatus WriteDetectorParameters(LinkSession& link, const DetectorParameters& parameters) {
    const auto payload = DetectorParametersPayload(parameters);
    if (!payload)
        return OperationStatus::BadInput;
    return Run(link, {Message(link, MonitorText::DetectorParametersQuestion), *payload,
                      Exchange::Write, Message(link, MonitorText::DetectorParametersDone)});
}

ServiceReadResult ServiceRead(LinkSession& link, std::string_view count, std::string_view address) {
    ServiceReadResult result;
    std::optional<std::string> answer;
    result.status = Run(link,
                        {{},
                         ServiceReadPayload(count, address),
                         Exchange::Read,
                         Message(link, MonitorText::MemoryReadDone)},
                        &answer);
    if (result.status == OperationStatus::Done && answer)
        result.data = ServiceReadData(*answer);
    return result;
}

OperationStatus ServiceWrite(LinkSession& link, std::string_view address, std::string_view data) {
    return Run(link, {{},
                      ServiceWritePayload(address, data),
                      Exchange::Write,
                      Message(link, MonitorText::MemoryWriteDone),
                      false,
                      !TouchesStamp(address, data)});
}

}  // namespace quorin
