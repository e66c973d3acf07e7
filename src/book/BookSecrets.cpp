/*
 * Builds the secret-free forms the book stores: .zor bytes with the secrets blank, and a memory
 * image or a write's frames with the secrets forgotten or masked. All of it is done by calling the
 * config library and copying its std::string results into QByteArray.
 */
#include "BookSecrets.h"

#include "config/ConfigFile.h"
#include "config/PanelImage.h"
#include "config/SecretSettings.h"

namespace quorin::book {

namespace {

QByteArray Bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// The document is taken by value, so blanking never touches the caller's copy; the file stamp
// comes from when.
QByteArray ZorWithoutSecrets(config::ConfigDocument doc, const QDateTime& when) {
    config::BlankSecrets(doc);
    const QDate d = when.date();
    const QTime t = when.time();
    const config::FileStamp stamp = config::FileStampOf(
        DateTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
    return Bytes(config::ConfigurationBytes(doc, stamp.date, stamp.time));
}

// Bytes with no secret come back unchanged, which lets ScrubSecrets skip the write; otherwise the
// loaded file's own date and time are kept.
QByteArray ScrubZor(const QByteArray& zor) {
    config::LoadedConfiguration loaded =
        config::LoadConfigurationBytes(std::string_view(zor.constData(), zor.size()));
    if (!config::HoldsSecrets(loaded.document))
        return zor;
    config::BlankSecrets(loaded.document);
    return Bytes(config::ConfigurationBytes(loaded.document, loaded.fileDate, loaded.fileTime));
}

QByteArray RawWithoutSecrets(const QByteArray& raw) {
    if (raw.isNull())
        return raw;
    const std::string_view bytes(raw.constData(), static_cast<std::size_t>(raw.size()));
    if (auto image = config::PanelImage::Deserialize(bytes)) {
        config::ForgetSecrets(*image);
        return Bytes(image->Serialize());
    }
    return Bytes(config::BlankSecretsInFrames(bytes));
}

}  // namespace quorin::book
