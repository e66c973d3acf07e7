/*
 * Maps each Utility to a row of kTable and opens it. Folders go to the desktop's URL handler. On
 * Windows the row's target is handed to "start"; on other systems the first of the row's programs
 * that the lookup finds is run. Every caller passes the lookup in, so availability and launching
 * can be checked without the real search path.
 */
#include "app/shell/SystemUtilities.h"

#include <array>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace quorin::app {

namespace {

using namespace std::string_view_literals;

// An empty candidate list, for rows that no program stands for outside Windows; UtilityProgram
// then finds nothing for them.
constexpr std::array kNoPrograms = std::array<std::string_view, 0>{};
constexpr std::array kCalculators = {"gnome-calculator"sv, "kcalc"sv,         "galculator"sv,
                                     "mate-calc"sv,        "qalculate-gtk"sv, "xcalc"sv};
constexpr std::array kTextEditors = {
    "gedit"sv, "gnome-text-editor"sv, "kate"sv, "kwrite"sv, "mousepad"sv, "xed"sv, "pluma"sv};
constexpr std::array kTaskManagers = {"gnome-system-monitor"sv, "plasma-systemmonitor"sv,
                                      "ksysguard"sv, "xfce4-taskmanager"sv,
                                      "mate-system-monitor"sv};
constexpr std::array kControlPanels = {"gnome-control-center"sv, "systemsettings"sv,
                                       "xfce4-settings-manager"sv, "mate-control-center"sv};
constexpr std::array kScreenKeyboards = {"onboard"sv, "florence"sv};

// Linux has no device manager a user opens like Windows'; that entry stays hidden there.
const std::array<UtilityEntry, 8> kTable = {{
    {Utility::ProgramFolder, {}, kNoPrograms},
    {Utility::Calculator, "calc"sv, kCalculators},
    {Utility::TextEditor, "notepad"sv, kTextEditors},
    {Utility::DeviceManager, "devmgmt.msc"sv, kNoPrograms},
    {Utility::TaskManager, "taskmgr.exe"sv, kTaskManagers},
    {Utility::Downloads, "shell:downloads"sv, kNoPrograms},
    {Utility::ControlPanel, "control"sv, kControlPanels},
    {Utility::ScreenKeyboard, "osk"sv, kScreenKeyboards},
}};

// The size is passed explicitly, so the view need not be null-terminated.
QString Latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

bool IsFolder(Utility utility) {
    return utility == Utility::ProgramFolder || utility == Utility::Downloads;
}

QString FolderOf(Utility utility) {
    return utility == Utility::ProgramFolder
               ? QCoreApplication::applicationDirPath()
               : QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

}  // namespace

std::span<const UtilityEntry> UtilityTable() {
    return kTable;
}

const UtilityEntry& UtilityOf(Utility utility) {
    // Indexes by the enum's value, so kTable must keep the enum's order; at() throws
    // std::out_of_range for a value past the eight rows.
    return kTable.at(static_cast<std::size_t>(utility));
}

ProgramLookup SearchPathLookup() {
    return [](const QString& program) { return QStandardPaths::findExecutable(program); };
}

QString UtilityProgram(const UtilityEntry& entry, const ProgramLookup& lookup) {
    for (std::string_view program : entry.programs) {
        const QString found = lookup(Latin1(program));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool UtilityAvailable(const UtilityEntry& entry, const ProgramLookup& lookup) {
#ifdef Q_OS_WIN
    Q_UNUSED(entry);
    Q_UNUSED(lookup);
    // On Windows every entry is offered, since the shell resolves the target by name.
    return true;
#else
    // Elsewhere a folder always shows, and any other row only when a candidate is found; a row
    // with no candidates, such as DeviceManager, is never offered.
    return IsFolder(entry.utility) || !UtilityProgram(entry, lookup).isEmpty();
#endif
}

void OpenUtility(Utility utility, const ProgramLookup& lookup) {
    const UtilityEntry& entry = UtilityOf(utility);
    if (IsFolder(utility)) {
        // ProgramFolder opens the executable's directory, Downloads the user's writable download
        // folder.
        QDesktopServices::openUrl(QUrl::fromLocalFile(FolderOf(utility)));
        return;
    }
#ifdef Q_OS_WIN
    Q_UNUSED(lookup);
    // The empty argument fills start's window-title slot, so the target is not taken as the title.
    QProcess::startDetached(
        QStringLiteral("cmd.exe"),
        {QStringLiteral("/c"), QStringLiteral("start"), QString(), Latin1(entry.windowsTarget)});
#else
    const QString program = UtilityProgram(entry, lookup);
    // When no candidate is found, nothing is launched.
    if (!program.isEmpty())
        QProcess::startDetached(program, {});
#endif
}

}  // namespace quorin::app
