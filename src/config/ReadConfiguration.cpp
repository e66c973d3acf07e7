#include "ReadConfiguration.h"

#include "common/Cp1251.h"
#include "config/EventCodes.h"
#include "config/FireStandardCheck.h"
#include "config/ReadPlan.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/Login.h"

namespace quorin::config {

ReadResult ReadConfiguration(LinkSession& link, ConfigDocument snapshot,
                             const Selection& selection) {
    CommandExchange& ex = link.exchange();
    ReadResult result;
    result.document = std::move(snapshot);
    const std::vector<ReadStep> plan = BuildReadPlan(selection);
    result.status = ex.BeginOperation(static_cast<int>(plan.size()));
    if (result.status != OperationStatus::Done)
        return result;

    const LoginOutcome login = LoginToDevice(link, LoginMode::Panel);
    if (login.result != LoginResult::Accepted) {
        result.status = login.result == LoginResult::ExchangeFailed ? ex.FailureStatus()
                                                                    : OperationStatus::Failed;
        result.wrongPassword = login.result == LoginResult::WrongPassword;
        if (login.commentRead) {
            // The comment left for the installer replaces the editor's.
            result.document.SetText("EeAdr_ConfComent",
                                    Utf8ToCp1251Lossy(login.comment.toStdString()));
            result.documentChanged = true;
        }
        return result;
    }

    for (const ReadStep& step : plan) {
        ex.ReadExchange(step.payload);
        // An answer taken just before a stop request still lands; a refused one never does.
        const LinkState& st = link.state();
        if (AnswerMatches(st.AnswerText, st.RequestText)) {
            ApplyReadAnswer(result.document, step, st.AnswerText);
            result.received.PutHex(step.block->address, AnswerData(st.AnswerText));
            result.documentChanged = true;
        }
        if (link.state().LinkFailed) {
            result.status = ex.FailureStatus();
            return result;
        }
    }

    for (const std::string& warning : FireStandardWarnings(result.document, link.deviceCode())) {
        link.host().inform(MessageKind::Warning, QString::fromStdString(warning));
    }
    ApplyStandardCodesWhenEmpty(result.document);
    ex.SetProgress(0);
    ex.EndOperation();
    link.host().inform(MessageKind::Information,
                       LinkMessage(LinkText::ReadSucceeded, link.language()));
    result.refreshTreeCaptions = true;
    result.status = OperationStatus::Done;
    return result;
}

}  // namespace quorin::config
