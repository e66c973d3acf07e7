/*
 * Checks a configuration by building its write frames for every selection, then seals its bytes to
 * the server key the queue holds. Faults caused only by blank secrets are dropped first. Any other
 * fault, a missing key or a failed seal is returned as the failure, with no payload.
 */
#include "WriteJobPayload.h"

#include "book/JobQueue.h"
#include "config/ConfigFile.h"
#include "config/SecretSettings.h"
#include "config/WritePlan.h"
#include "server/SealedBox.h"

namespace quorin::server {

namespace {

// The too-short installer password fault is tied to its field here. A fault is forgiven only when
// its field is a secret and is present but empty.
bool LeftToThePanel(const config::WriteFault& fault, const config::ConfigDocument& doc) {
    const std::string field = fault.kind == config::FaultKind::InstallerPasswordTooShort
                                  ? std::string("EeAdr_PassInstalator")
                                  : fault.field;
    const auto text = doc.Text(field);
    return config::IsSecretSetting(field) && text && text->empty();
}

}  // namespace

SealedWrite SealWriteJob(book::JobQueue& queue, const QByteArray& zor) {
    SealedWrite out;
    const config::LoadedConfiguration loaded = config::LoadConfigurationBytes(zor.toStdString());
    const config::WriteHead head{config::LocalDateTimeNow(), "quorin-server"};
    config::WriteBuild build =
        config::BuildWriteFrames(loaded.document, config::Selection::All(), head, nullptr);
    // Faults caused by blank secrets are removed before the build is judged.
    std::erase_if(build.faults, [&loaded](const config::WriteFault& fault) {
        return LeftToThePanel(fault, loaded.document);
    });
    if (!build.ok()) {
        out.failure = SealFailure::Faults;
        out.faults = std::move(build.faults);
        return out;
    }
    const auto key = queue.ServerKey();
    if (!key) {
        // No key and no error means no server has made one yet.
        out.failure =
            queue.lastError().isEmpty() ? SealFailure::NoServerKey : SealFailure::BookFailed;
        out.detail = queue.lastError();
        return out;
    }
    // The original bytes are sealed, with any blank secrets still blank.
    out.payload =
        SealSecret(*key, std::string_view(zor.constData(), static_cast<std::size_t>(zor.size())));
    if (out.payload.isEmpty())
        out.failure = SealFailure::NotSealed;
    return out;
}

}  // namespace quorin::server
