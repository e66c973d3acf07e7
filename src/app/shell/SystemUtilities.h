#pragma once
// The operating-system utilities of the "Windows" menu. On Windows each entry "opens" its
// target by name, as the shell does; elsewhere an entry runs the first of its equivalent programs
// found on the search path and is hidden when there is none. The two folders open with the
// desktop's file manager everywhere.

#include <functional>
#include <span>
#include <string_view>

#include <QString>

namespace quorin::app {

enum class Utility {
    ProgramFolder,
    Calculator,
    TextEditor,
    DeviceManager,
    TaskManager,
    Downloads,
    ControlPanel,
    ScreenKeyboard,
};

struct UtilityEntry {
    Utility utility;
    std::string_view windowsTarget;              // what Windows' shell "opens"; empty for a folder
    std::span<const std::string_view> programs;  // equivalents elsewhere, most likely first
};

// One row per utility, in the order of Utility.
std::span<const UtilityEntry> UtilityTable();
const UtilityEntry& UtilityOf(Utility utility);

// Finds a program on the search path: its full path, or empty (QStandardPaths::findExecutable).
using ProgramLookup = std::function<QString(const QString& program)>;
ProgramLookup SearchPathLookup();

// The program that stands for the utility outside Windows: the first candidate the lookup finds;
// empty when none is found. Folders need no program: empty as well.
QString UtilityProgram(const UtilityEntry& entry, const ProgramLookup& lookup);

// Whether the menu offers the utility on this system.
bool UtilityAvailable(const UtilityEntry& entry, const ProgramLookup& lookup);

// Opens the utility; the result is ignored, as the menu shows no message for a missing one.
void OpenUtility(Utility utility, const ProgramLookup& lookup);

}  // namespace quorin::app
