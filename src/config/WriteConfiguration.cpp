#include "WriteConfiguration.h"

#include <QStringList>

#include <algorithm>

#include "common/Cp1251.h"
#include "common/HexText.h"
#include "config/FireStandardCheck.h"
#include "config/ReadPlan.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/Login.h"
#include "link/Opcodes.h"

namespace quorin::config {

namespace {

// Every fault at once, one a line: the installer mends them all before the next attempt.
void Report(OperationHost& host, const std::vector<WriteFault>& faults, Language lang) {
    if (faults.empty())
        return;
    QStringList lines;
    for (const WriteFault& fault : faults)
        lines << QString::fromStdString(FaultMessage(fault, lang));
    host.inform(MessageKind::Error, lines.join(QLatin1Char('\n')));
}

// The panel's last-write stamp as the probe found it; nullopt when it holds none.
std::optional<DateTime> FoundStamp(const PanelImage& probed) {
    for (const MemoryBlock* block : ProbeBlocks()) {
        if (block->encoding != BlockEncoding::DateStamp)
            continue;
        const auto bytes = probed.Bytes(block->address, 6);
        return bytes ? DecodeDateTime(BytesToHex(*bytes)) : std::nullopt;
    }
    return std::nullopt;
}

QString Pick(Language lang, const char* uk, const char* en) {
    return QString::fromUtf8(lang == Language::English ? en : uk);
}

// What the identity fields are called in a message.
QString IdentityFieldName(const std::string& setting, Language lang) {
    if (setting == "sLabel1_C_DT")
        return Pick(lang, "дата останнього запису", "date of the last write");
    if (setting == "sLabel_C_NAME")
        return Pick(lang, "автор останнього запису", "author of the last write");
    if (setting == "EeAdr_WiFi_MAC")
        return QStringLiteral("MAC");
    if (setting == "sLabel_IMEI")
        return QStringLiteral("IMEI");
    return QString::fromStdString(setting);
}

QString IdentityChangedMessage(const std::vector<std::string>& fields, Language lang) {
    QStringList names;
    for (const std::string& field : fields)
        names << IdentityFieldName(field, lang);
    return Pick(lang,
                "Панель змінилася після останнього читання (%1): прочитайте панель знову (або "
                "запишіть конфігурацію повністю). Нічого не записано.",
                "The panel has changed since it was last read (%1): read the panel again (or "
                "write the whole configuration). Nothing was written.")
        .arg(names.join(QStringLiteral(", ")));
}

QString IdentityNotReadMessage(const std::vector<std::string>& fields, Language lang) {
    QStringList names;
    for (const std::string& field : fields)
        names << IdentityFieldName(field, lang);
    return Pick(lang,
                "Читання зупинилося до того, як прилад назвав себе (%1 не прочитано): прочитайте "
                "прилад знову (або запишіть конфігурацію повністю). Нічого не записано.",
                "The read stopped before the panel identified itself (%1 not read): read the "
                "panel again (or write the whole configuration). Nothing was written.")
        .arg(names.join(QStringLiteral(", ")));
}

QString MismatchesMessage(const std::vector<VerifyMismatch>& mismatches, Language lang) {
    constexpr std::size_t kListed = 10;
    QString text = Pick(
        lang, "Панель зберегла не те, що записано:", "The panel did not store what was written:");
    for (std::size_t i = 0; i < mismatches.size() && i < kListed; ++i)
        text +=
            QLatin1Char('\n') + QString::fromStdString(VerifyMismatchMessage(mismatches[i], lang));
    if (mismatches.size() > kListed) {
        text += QLatin1Char('\n') +
                Pick(lang, "… і ще %1", "… and %1 more").arg(mismatches.size() - kListed);
    }
    // The panel takes over what it stored on the closing command: the installer must know it
    // is no longer in programming mode, and with what.
    text += QLatin1Char('\n') +
            Pick(lang,
                 "Команду завершення запису надіслано: панель вийшла з режиму програмування і "
                 "працює з тим, що зберегла. Запишіть конфігурацію знову.",
                 "The closing command was sent: the panel has left programming mode and works "
                 "with what it stored. Write the configuration again.");
    return text;
}

// A read back asks for at most this many bytes, as the configuration read does.
constexpr auto kReadBackChunk = static_cast<std::size_t>(opcode::kMaxMemoryRead);

// The bytes a frame wrote, as hex text; empty for the opening and closing commands.
std::string_view Sent(const WriteFrame& frame) {
    return frame.block != nullptr ? WriteFrameData(frame) : std::string_view{};
}

// Every byte a frame wrote is read back, also where the configuration read takes fewer (the
// network name is written up to 56 bytes and read as 32).
int ReadBackCount(const WriteFrame& frame) {
    const std::size_t bytes = Sent(frame).size() / 2;
    return static_cast<int>((bytes + kReadBackChunk - 1) / kReadBackChunk);
}

// The first byte of `stored` (a read back of the frame's bytes from `offset` on) that is not
// what was sent, named by the block it belongs to.
std::optional<VerifyMismatch> Compare(const WriteFrame& frame, std::size_t offset,
                                      std::string_view stored) {
    const std::string_view sent = Sent(frame).substr(2 * offset, 2 * kReadBackChunk);
    for (std::size_t i = 0; i < sent.size(); i += 2) {
        const std::string_view sentByte = sent.substr(i, 2);
        const std::string_view storedByte = i < stored.size() ? stored.substr(i, 2) : "";
        // Compared as byte values: a panel may answer in either letter case.
        const std::optional<std::uint8_t> sentValue = ParseHexByte(sentByte);
        if (!sentValue || sentValue != ParseHexByte(storedByte)) {
            const std::size_t at = offset + i / 2;
            FramePiece piece{frame.block, 0, 0};
            for (const FramePiece& p : FramePieces(frame)) {
                if (at >= p.offset)
                    piece = p;
            }
            return VerifyMismatch{piece.block->label, piece.block->treeNode,
                                  static_cast<int>(at - piece.offset) + 1, std::string(sentByte),
                                  std::string(storedByte)};
        }
    }
    return std::nullopt;
}

bool IsClosing(const WriteFrame& frame) {
    return frame.block == nullptr && frame.payload == kClosingCommand;
}

}  // namespace

std::string VerifyMismatchMessage(const VerifyMismatch& mismatch, Language lang) {
    const QString stored = mismatch.stored.empty() ? Pick(lang, "нічого", "nothing")
                                                   : QString::fromStdString(mismatch.stored);
    return Pick(lang, "%1, байт %2: записано %3, прочитано %4",
                "%1, byte %2: sent %3, read back %4")
        .arg(QString::fromStdString(mismatch.field))
        .arg(mismatch.byte)
        .arg(QString::fromStdString(mismatch.sent), stored)
        .toStdString();
}

std::vector<WriteFault> PrecheckWrite(OperationHost& host, const ConfigDocument& doc,
                                      Language lang) {
    std::vector<WriteFault> faults = ValidateBeforeWrite(doc);
    Report(host, faults, lang);
    return faults;
}

WriteResult WriteConfiguration(LinkSession& link, const ConfigDocument& doc,
                               const Selection& selection, const WriteHead& head,
                               const WriteOptions& options) {
    CommandExchange& ex = link.exchange();
    WriteResult result;
    if (!ex.LinkReady()) {
        result.status = OperationStatus::PortNotOpen;
        return result;
    }
    // Every frame is built and checked before the login: a field that cannot be encoded stops
    // the write with nothing sent, instead of leaving a half-written panel.
    const WriteMerging merging = options.merging.value_or(WriteMergingFor(ex.timing().profile));
    WriteBuild build = BuildWriteFrames(doc, selection, head, options.changesFrom, merging);
    if (!build.ok()) {
        result.faults = build.faults;
        Report(link.host(), result.faults, link.language());
        result.status = OperationStatus::BadInput;
        return result;
    }
    result.blocksUnchanged = build.unchanged;

    const std::vector<const MemoryBlock*> probe =
        options.changesFrom != nullptr || options.readIdentity ? ProbeBlocks()
                                                               : std::vector<const MemoryBlock*>{};
    // Every block, the probe's reads and the read-backs.
    int blocks = 0;
    for (const WriteFrame& frame : build.frames)
        blocks += std::max<int>(1, static_cast<int>(frame.merged.size()));
    int readBacks = 0;
    if (options.verify) {
        for (const WriteFrame& frame : build.frames)
            readBacks += ReadBackCount(frame);
    }
    result.status = ex.BeginOperation(blocks + static_cast<int>(probe.size()) + readBacks);
    if (result.status != OperationStatus::Done)
        return result;
    const LoginOutcome login = LoginToDevice(link, LoginMode::Panel);
    if (login.result != LoginResult::Accepted) {
        result.status = login.result == LoginResult::ExchangeFailed ? ex.FailureStatus()
                                                                    : OperationStatus::Failed;
        result.wrongPassword = login.result == LoginResult::WrongPassword;
        if (login.commentRead)
            result.leftComment = Utf8ToCp1251Lossy(login.comment.toStdString());
        return result;
    }

    // The baseline says what the panel holds only if nobody has written it since, and only if
    // it is the same panel: both show in its identity blocks.
    for (const MemoryBlock* block : probe) {
        const auto answer = ex.ExchangeOrdinary(ReadPayload(*block));
        if (!answer) {
            result.status = ex.FailureStatus();
            return result;
        }
        result.probed.PutHex(block->address, AnswerData(*answer));
    }
    if (options.changesFrom != nullptr) {
        result.identityChanged = IdentityChanged(*options.changesFrom, result.probed);
        if (!result.identityChanged.empty()) {
            ex.SetProgress(0);
            ex.EndOperation();
            // A read stopped before the identity arrived knows no panel to compare with: that is
            // no change of the panel, and the message does not say it is.
            const std::vector<std::string> unknown = IdentityUnknown(*options.changesFrom);
            link.host().inform(MessageKind::Error,
                               unknown.empty()
                                   ? IdentityChangedMessage(result.identityChanged, link.language())
                                   : IdentityNotReadMessage(unknown, link.language()));
            result.status = OperationStatus::Failed;
            return result;
        }
    }

    // A write that looked at the panel first never leaves a stamp a base taken before it holds.
    if (!probe.empty()) {
        WriteHead leaving = head;
        leaving.stamp = StampToLeave(FoundStamp(result.probed), head.stamp);
        if (EncodeDateTime(leaving.stamp) != EncodeDateTime(head.stamp))
            build = BuildWriteFrames(doc, selection, leaving, options.changesFrom, merging);
    }

    for (const std::string& warning : FireStandardWarnings(doc, link.deviceCode())) {
        link.host().inform(MessageKind::Warning, QString::fromStdString(warning));
    }

    for (const WriteFrame& frame : build.frames) {
        // The panel restarts on the closing command: what it stored is read back before. The
        // closing command goes whatever the read back found, so the panel leaves programming
        // mode.
        if (IsClosing(frame) && options.verify) {
            for (const WriteFrame& sent : build.frames) {
                const std::size_t bytes = Sent(sent).size() / 2;
                bool differs = false;
                for (std::size_t offset = 0; offset < bytes; offset += kReadBackChunk) {
                    const std::size_t count = std::min(kReadBackChunk, bytes - offset);
                    const auto address = static_cast<std::uint16_t>(sent.block->address + offset);
                    const auto answer =
                        ex.ExchangeOrdinary(MemoryReadPayload(address, static_cast<int>(count)));
                    if (!answer) {
                        result.status = ex.FailureStatus();
                        return result;
                    }
                    auto mismatch =
                        differs ? std::nullopt : Compare(sent, offset, AnswerData(*answer));
                    if (mismatch) {
                        result.mismatches.push_back(std::move(*mismatch));
                        differs = true;
                    }
                }
                if (bytes > 0)
                    result.blocksVerified += static_cast<int>(FramePieces(sent).size());
            }
        }
        if (!ex.ExchangeStrict(frame.payload)) {
            result.status = ex.FailureStatus();
            return result;
        }
        ++result.framesAcknowledged;
        const int carried = std::max<int>(1, static_cast<int>(frame.merged.size()));
        result.blocksAcknowledged += carried;
        ex.SetProgress(ex.progressValue() + carried - 1);
    }

    ex.SetProgress(0);
    ex.EndOperation();
    if (link.selectedLink() == LinkKind::Tcp) {
        // The panel restarts on the closing command and drops the connection anyway.
        link.StopServer(false);
        result.serverStopped = true;
    }
    if (!result.mismatches.empty()) {
        // Acknowledged is not stored: the write has failed, whatever the panel said.
        link.host().inform(MessageKind::Error,
                           MismatchesMessage(result.mismatches, link.language()));
        result.status = OperationStatus::Failed;
        return result;
    }
    link.host().inform(MessageKind::Information,
                       LinkMessage(LinkText::WriteSucceeded, link.language()));
    result.written = std::move(build.frames);
    result.status = OperationStatus::Done;
    return result;
}

}  // namespace quorin::config
