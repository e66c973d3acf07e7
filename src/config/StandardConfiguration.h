#pragma once
// The standard configuration "1_Start.zor" that New and the start-up load open. It is looked for
// next to the program, then in the installed data folders; when no folder holds it, the copy
// compiled into the program is used, so that New and the start-up always have a configuration
// to load. The result says which one was used.

#include <optional>
#include <string_view>

#include <QList>
#include <QString>
#include <QStringList>

#include "config/ConfigFile.h"

namespace quorin::config {

enum class StandardSource {
    ProgramFolder,  // next to the program
    DataFolder,     // an installed data folder
    BuiltIn,        // the copy compiled into the program
};

struct StandardLocation {
    QString folder;
    StandardSource source;
};

struct StandardConfiguration {
    StandardSource source = StandardSource::BuiltIn;
    QString path;  // the file loaded; empty for the built-in copy
    LoadedConfiguration loaded;
    // Files that were found but could not be read (UTF-8 explanations); the search went on.
    QStringList unreadable;
};

// The start-up message when no folder holds the file (the program then loads its built-in copy).
// Ukrainian only, as the program has always shown it.
QString StandardFileMissingMessage();

// The folders searched, in order: the program's folder (QCoreApplication::applicationDirPath()),
// the application's data folders (QStandardPaths::AppDataLocation), the installed data folder.
QList<StandardLocation> StandardConfigurationLocations();

struct StandardFile {
    QString path;
    StandardSource source;
};

// The first kStandardFileName that a location holds; nullopt when none holds one.
std::optional<StandardFile> FindStandardConfigurationFile(const QList<StandardLocation>& locations);

// The bytes of resources/1_Start.zor as the program was built with them.
std::string_view BuiltInStandardConfiguration();

// Loads the first file found (over base: what files do not keep stays as base has it), or the
// built-in copy.
StandardConfiguration LoadStandardConfiguration(
    const QList<StandardLocation>& locations = StandardConfigurationLocations());
StandardConfiguration LoadStandardConfiguration(const ConfigDocument& base,
                                                const QList<StandardLocation>& locations);

// "1_Start.zor (/path/to/1_Start.zor)" or the built-in copy, for reports.
QString DescribeSource(const StandardConfiguration& standard);

}  // namespace quorin::config
