#pragma once
// The program's settings between runs, under the value names the configurator has always used
// ("cbPort.ItemIndex", "rLINGVA", ...). They live in the user's own settings (the registry under
// HKEY_CURRENT_USER on Windows, a configuration file elsewhere): writing under
// HKEY_LOCAL_MACHINE needs administrator rights, and settings written there were silently lost.
// Values an earlier installation left under HKEY_LOCAL_MACHINE are read once, while the user's
// own settings hold none. The login password is not kept here but in the credential store
// (SecretStore); a clear-text password left by an earlier installation is handed over once.

#include <memory>
#include <optional>

#include <QByteArray>
#include <QSettings>
#include <QString>

#include "common/Language.h"

namespace quorin::app {

inline constexpr int kHighlightColourCount = 4;
inline constexpr int kBaudRate115200Index = 12;

struct AppSettingsValues {
    int portIndex = 0;  // "cbPort.ItemIndex"
    QString portText;   // "cbPort.Text": a port name typed in that the list did not offer
    int baudIndex = kBaudRate115200Index;  // "cbBaudRate.ItemIndex" (written, never read)
    QString serverAddress = QStringLiteral("0.0.0.0");  // "AdvMaskEdit_IP_ADR.Text"
    QString serverPort = QStringLiteral("7755");        // "AdvEdit_PortServer.Text"
    int skinIndex = 0;                                  // "sComboBox_Skin.ItemIndex"
    bool extendedSkin = false;                          // "sCheckBox_ExtSkin.Checked"
    int highlightColour = 4;  // "sColorButton1.Checked" ... "sColorButton4.Checked": 1-4
    QString languageCode = QStringLiteral("UA");  // "rLINGVA"
    bool operator==(const AppSettingsValues&) const = default;
};

// "UA" / "EN" as stored; anything but "EN" is Ukrainian.
Language LanguageFromCode(const QString& code);
QString LanguageCode(Language lang);

// The settings of this user (QSettings::NativeFormat, user scope).
std::unique_ptr<QSettings> OpenUserSettings();
// The values an earlier installation kept under HKEY_LOCAL_MACHINE; nullptr where there are none
// (and on every platform but Windows).
std::unique_ptr<QSettings> OpenMachineSettings();

class AppSettings {
public:
    // Reads the values of the settings table; a value that is missing keeps its default. When
    // user holds no value at all, machine (when given) is read instead.
    static AppSettingsValues Load(QSettings& user, QSettings* machine = nullptr);
    // Writes every value of the table and flushes.
    static void Save(QSettings& user, const AppSettingsValues& values);

    // The main window's size, place and maximised state (QWidget::saveGeometry); empty when
    // none was kept. Saving only sets the value: Save flushes it.
    static QByteArray LoadWindowGeometry(const QSettings& user);
    static void SaveWindowGeometry(QSettings& user, const QByteArray& geometry);

    // A login password stored in clear text ("EditPassComm.Text") by an earlier installation:
    // taken out of the user's settings (the caller moves it into the credential store). The
    // machine's copy, which only an administrator can remove, is read but left alone.
    static std::optional<QString> TakeClearTextPassword(QSettings& user, QSettings* machine);

    static constexpr const char* kPortIndex = "cbPort.ItemIndex";
    static constexpr const char* kPortText = "cbPort.Text";
    static constexpr const char* kBaudIndex = "cbBaudRate.ItemIndex";
    static constexpr const char* kServerAddress = "AdvMaskEdit_IP_ADR.Text";
    static constexpr const char* kServerPort = "AdvEdit_PortServer.Text";
    static constexpr const char* kLoginPassword = "EditPassComm.Text";
    static constexpr const char* kSkinIndex = "sComboBox_Skin.ItemIndex";
    static constexpr const char* kExtendedSkin = "sCheckBox_ExtSkin.Checked";
    static constexpr const char* kLanguage = "rLINGVA";
    static constexpr const char* kWindowGeometry = "MainForm.Geometry";
    // "sColorButton<n>.Checked", n = 1 ... 4.
    static QString HighlightKey(int n);
};

}  // namespace quorin::app
