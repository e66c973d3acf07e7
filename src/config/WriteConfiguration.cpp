#include "WriteConfiguration.h"

#include "common/Cp1251.h"
#include "config/FireStandardCheck.h"
#include "link/LinkMessages.h"
#include "link/Login.h"

namespace quorin::config {

namespace {

void Report(OperationHost& host, const std::vector<WriteFault>& faults, Language lang) {
    if (!faults.empty()) {
        host.inform(MessageKind::Error, QString::fromStdString(FaultMessage(faults.front(), lang)));
    }
}

}  // namespace

std::vector<WriteFault> PrecheckWrite(OperationHost& host, const ConfigDocument& doc,
                                      Language lang) {
    std::vector<WriteFault> faults = ValidateBeforeWrite(doc);
    Report(host, faults, lang);
    return faults;
}

WriteResult WriteConfiguration(LinkSession& link, const ConfigDocument& doc,
                               const Selection& selection, const WriteHead& head) {
    CommandExchange& ex = link.exchange();
    WriteResult result;
    if (!ex.LinkReady()) {
        result.status = OperationStatus::PortNotOpen;
        return result;
    }
    // Every frame is built and checked before the login: a field that cannot be encoded stops
    // the write with nothing sent, instead of leaving a half-written panel.
    const WriteBuild build = BuildWriteFrames(doc, selection, head);
    if (!build.ok()) {
        result.faults = build.faults;
        Report(link.host(), result.faults, link.language());
        result.status = OperationStatus::BadInput;
        return result;
    }

    result.status = ex.BeginOperation(static_cast<int>(build.frames.size()));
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
    for (const std::string& warning : FireStandardWarnings(doc, link.deviceCode())) {
        link.host().inform(MessageKind::Warning, QString::fromStdString(warning));
    }

    for (const WriteFrame& frame : build.frames) {
        if (!ex.WriteExchange(frame.frame)) {
            result.status = ex.FailureStatus();
            return result;
        }
        ++result.framesAcknowledged;
    }

    ex.SetProgress(0);
    ex.EndOperation();
    if (link.selectedLink() == LinkKind::Tcp) {
        // The panel restarts on the closing command and drops the connection anyway.
        link.StopServer(false);
        result.serverStopped = true;
    }
    link.host().inform(MessageKind::Information,
                       LinkMessage(LinkText::WriteSucceeded, link.language()));
    result.status = OperationStatus::Done;
    return result;
}

}  // namespace quorin::config
