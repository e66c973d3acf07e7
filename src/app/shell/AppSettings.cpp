#include "AppSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quorin::app {

namespace {

const QString kApplicationKey = QStringLiteral("quorin-configurator");

int IntValue(const QSettings& s, const char* key, int def) {
    bool ok = false;
    const int v = s.value(QLatin1String(key)).toInt(&ok);
    return ok ? v : def;
}

// Booleans come back as "true"/"false" from a settings file and as numbers from the registry of
// the earlier installation.
bool BoolValue(const QSettings& s, const QString& key, bool def) {
    const QVariant v = s.value(key);
    if (!v.isValid())
        return def;
    const QString text = v.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n != 0 : def;
}

}  // namespace

Language LanguageFromCode(const QString& code) {
    return code == QLatin1String("EN") ? Language::English : Language::Ukrainian;
}

QString LanguageCode(Language lang) {
    return lang == Language::English ? QStringLiteral("EN") : QStringLiteral("UA");
}

QString AppSettings::HighlightKey(int n) {
    return QStringLiteral("sColorButton%1.Checked").arg(n);
}

QByteArray AppSettings::LoadWindowGeometry(const QSettings& user) {
    return user.value(QLatin1String(kWindowGeometry)).toByteArray();
}

void AppSettings::SaveWindowGeometry(QSettings& user, const QByteArray& geometry) {
    user.setValue(QLatin1String(kWindowGeometry), geometry);
}

std::unique_ptr<QSettings> OpenUserSettings() {
#ifdef Q_OS_WIN
    // The key the configurator has always used, moved to the user's own hive.
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\") + kApplicationKey, QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("QUORIN"), kApplicationKey);
#endif
}

std::unique_ptr<QSettings> OpenMachineSettings() {
#ifdef Q_OS_WIN
    // "\SOFTWARE\" + the program file's name without its extension. The earlier program was a
    // 32-bit one, so its key sits in the 32-bit view of the registry.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    auto machine = std::make_unique<QSettings>(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\") + name, QSettings::Registry32Format);
    if (machine->allKeys().isEmpty())
        return nullptr;
    return machine;
#else
    return nullptr;
#endif
}

AppSettingsValues AppSettings::Load(QSettings& user, QSettings* machine) {
    QSettings& s = (user.allKeys().isEmpty() && machine != nullptr) ? *machine : user;
    AppSettingsValues v;
    v.portIndex = IntValue(s, kPortIndex, v.portIndex);
    v.portText = s.value(QLatin1String(kPortText)).toString();
    if (s.contains(QLatin1String(kServerAddress)))
        v.serverAddress = s.value(QLatin1String(kServerAddress)).toString();
    if (s.contains(QLatin1String(kServerPort)))
        v.serverPort = s.value(QLatin1String(kServerPort)).toString();
    v.skinIndex = IntValue(s, kSkinIndex, v.skinIndex);
    v.extendedSkin = BoolValue(s, QLatin1String(kExtendedSkin), v.extendedSkin);
    // Applied in order like radio buttons: the last one set wins; none set chooses colour 4.
    int chosen = 0;
    for (int n = 1; n <= kHighlightColourCount; ++n) {
        if (BoolValue(s, HighlightKey(n), false))
            chosen = n;
    }
    v.highlightColour = chosen != 0 ? chosen : kHighlightColourCount;
    if (s.contains(QLatin1String(kLanguage)))
        v.languageCode = s.value(QLatin1String(kLanguage)).toString();
    return v;
}

void AppSettings::Save(QSettings& user, const AppSettingsValues& v) {
    user.setValue(QLatin1String(kPortIndex), v.portIndex);
    if (v.portText.isEmpty())
        user.remove(QLatin1String(kPortText));
    else
        user.setValue(QLatin1String(kPortText), v.portText);
    user.setValue(QLatin1String(kBaudIndex), v.baudIndex);
    user.setValue(QLatin1String(kServerAddress), v.serverAddress);
    user.setValue(QLatin1String(kServerPort), v.serverPort);
    user.setValue(QLatin1String(kSkinIndex), v.skinIndex);
    user.setValue(QLatin1String(kExtendedSkin), v.extendedSkin);
    for (int n = 1; n <= kHighlightColourCount; ++n)
        user.setValue(HighlightKey(n), v.highlightColour == n);
    user.setValue(QLatin1String(kLanguage), v.languageCode);
    user.sync();
}

std::optional<QString> AppSettings::TakeClearTextPassword(QSettings& user, QSettings* machine) {
    const QString key = QLatin1String(kLoginPassword);
    if (user.contains(key)) {
        const QString password = user.value(key).toString();
        user.remove(key);
        user.sync();
        return password;
    }
    // Like the other values, the machine's copy counts only while the user has no settings yet.
    if (machine != nullptr && user.allKeys().isEmpty() && machine->contains(key))
        return machine->value(key).toString();
    return std::nullopt;
}

}  // namespace quorin::app
