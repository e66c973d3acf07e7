#include "WritePayload.h"

#include "config/ConfigFile.h"
#include "config/SecretSettings.h"
#include "config/WritePlan.h"
#include "server/SealedBox.h"

namespace quorin::server {

namespace {

// A configuration taken from the book holds every secret blank; the server gives each one the
// panel's own value before it writes, so a secret left blank is no fault here.
bool LeftToThePanel(const config::WriteFault& fault, const config::ConfigDocument& doc) {
    const std::string field = fault.kind == config::FaultKind::InstallerPasswordTooShort
                                  ? std::string("EeAdr_PassInstalator")
                                  : fault.field;
    const auto text = doc.Text(field);
    return config::IsSecretSetting(field) && text && text->empty();
}

}  // namespace

SealedWrite SealWritePayload(const QByteArray& zor, const QByteArray& serverKey, Language lang) {
    SealedWrite out;
    const config::LoadedConfiguration loaded = config::LoadConfigurationBytes(zor.toStdString());
    const config::WriteHead head{config::LocalDateTimeNow(), "quorin-server"};
    config::WriteBuild build =
        config::BuildWriteFrames(loaded.document, config::Selection::All(), head, nullptr);
    std::erase_if(build.faults, [&loaded](const config::WriteFault& fault) {
        return LeftToThePanel(fault, loaded.document);
    });
    if (!build.ok()) {
        for (const config::WriteFault& fault : build.faults)
            out.faults.push_back(config::FaultMessage(fault, lang));
        return out;
    }
    out.sealed = SealSecret(
        serverKey, std::string_view(zor.constData(), static_cast<std::size_t>(zor.size())));
    if (out.sealed.isEmpty())
        out.faults.emplace_back("the configuration could not be sealed");
    return out;
}

}  // namespace quorin::server
