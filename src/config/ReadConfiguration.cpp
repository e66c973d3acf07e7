#include "ReadConfiguration.h"

#include "common/Cp1251.h"
#include "config/FireStandardCheck.h"
#include "config/ReadPlan.h"
#include "link/FrameCodec.h"
#include "link/LinkMessages.h"
#include "link/Login.h"

namespace quorin::config {

ReadMerging MergingFor(TimingProfile profile) {
    return profile == TimingProfile::Fast ? ReadMerging::Neighbours : ReadMerging::None;
}

ReadResult ReadConfiguration(LinkSession& link, ConfigDocument snapshot,
                             const Selection& selection) {
    return ReadConfiguration(link, std::move(snapshot), selection,
                             MergingFor(link.exchange().timing().profile));
}

ReadResult ReadConfiguration(LinkSession& link, ConfigDocument snapshot, const Selection& selection,
                             ReadMerging merging) {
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

    for (const ReadRun& run : PlanReads(plan, merging)) {
        const int blocksBefore = ex.progressValue();
        // Only the exchange's accepted answer is decoded: a failed or stopped read leaves the
        // blocks it did not receive as the snapshot had them, and says which it received.
        const auto answer = ex.ExchangeOrdinary(run.payload);
        if (!answer) {
            result.status = ex.FailureStatus();
            result.partial = true;
            return result;
        }
        const std::string_view data = AnswerData(*answer);
        for (const ReadStep& step : run.steps) {
            const std::string_view stepData = StepData(run, step, data);
            DecodeBlock(result.document, *step.block, stepData);
            // Only the blocks' own bytes: what lies between them is read, not used.
            result.received.PutHex(step.block->address, stepData);
            result.receivedBlocks.push_back(step.block->address);
        }
        result.documentChanged = true;
        // The bar counts blocks whatever the timing, so "212 / 753" means the same block.
        ex.SetProgress(blocksBefore + static_cast<int>(run.steps.size()));
    }

    for (const std::string& warning : FireStandardWarnings(result.document, link.deviceCode())) {
        link.host().inform(MessageKind::Warning, QString::fromStdString(warning));
    }
    ex.SetProgress(0);
    ex.EndOperation();
    link.host().inform(MessageKind::Information,
                       LinkMessage(LinkText::ReadSucceeded, link.language()));
    result.refreshTreeCaptions = true;
    result.status = OperationStatus::Done;
    return result;
}

}  // namespace quorin::config
