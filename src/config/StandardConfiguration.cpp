/*
 * Finds and loads the standard configuration file. StandardConfigurationLocations builds an
 * ordered list of folders without duplicates. FindStandardConfigurationFile and
 * LoadStandardConfiguration walk that list in order and stop at the first folder that holds the
 * file. Loading reads the file over a base document, and any copy that fails to load is skipped
 * after its error is kept. When no copy loads, the bytes compiled into the program are used, so a
 * caller always gets a configuration.
 */
#include "StandardConfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorin::config::builtin {
// StandardConfigurationData.cpp, generated at build time from resources/1_Start.zor.
extern const char kStandardConfiguration[];
extern const std::size_t kStandardConfigurationSize;
}  // namespace quorin::config::builtin

namespace quorin::config {

namespace {

// The path goes through UTF-8 into a u8string so that non-ASCII folder names reach std::filesystem
// intact, whatever the system's narrow encoding is.
std::filesystem::path ToPath(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Only joins the folder and the standard file name; it does not check that the file exists.
QString FileIn(const QString& folder) {
    return QDir(folder).filePath(QString::fromUtf8(
        kStandardFileName.data(), static_cast<qsizetype>(kStandardFileName.size())));
}

}  // namespace

QString StandardFileMissingMessage() {
    return QString::fromUtf8(
        "Увага! Не знайдено початковий файл [1_Start], який повинен знаходитися в папці з .ехе "
        "файлом!");
}

QList<StandardLocation> StandardConfigurationLocations() {
    QList<StandardLocation> locations;
    // Empty folders are ignored, and a folder already listed after cleanPath is kept with its
    // first source. For example, if the program folder is also an AppDataLocation entry, it stays
    // ProgramFolder. The comparison is an exact string match.
    const auto add = [&](const QString& folder, StandardSource source) {
        if (folder.isEmpty())
            return;
        const QString clean = QDir::cleanPath(folder);
        for (const StandardLocation& known : locations) {
            if (known.folder == clean)
                return;
        }
        locations.push_back({clean, source});
    };
    // applicationDirPath needs a running application object, so without one the program folder is
    // left out of the search.
    if (QCoreApplication::instance())
        add(QCoreApplication::applicationDirPath(), StandardSource::ProgramFolder);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
        add(folder, StandardSource::DataFolder);
#ifdef QUORIN_INSTALL_DATADIR
    add(QStringLiteral(QUORIN_INSTALL_DATADIR), StandardSource::DataFolder);
#endif
    return locations;
}

// Only checks that a regular file is there and does not read it, so it can name a file that
// LoadStandardConfiguration later skips as unreadable.
std::optional<StandardFile> FindStandardConfigurationFile(
    const QList<StandardLocation>& locations) {
    for (const StandardLocation& location : locations) {
        const QString path = FileIn(location.folder);
        if (QFileInfo(path).isFile())
            return StandardFile{path, location.source};
    }
    return std::nullopt;
}

std::string_view BuiltInStandardConfiguration() {
    return {builtin::kStandardConfiguration, builtin::kStandardConfigurationSize};
}

StandardConfiguration LoadStandardConfiguration(const QList<StandardLocation>& locations) {
    return LoadStandardConfiguration(ConfigDocument(), locations);
}

StandardConfiguration LoadStandardConfiguration(const ConfigDocument& base,
                                                const QList<StandardLocation>& locations) {
    // Starts as BuiltIn with an empty path, which is what the fallback below relies on.
    StandardConfiguration standard;
    for (const StandardLocation& location : locations) {
        const QString path = FileIn(location.folder);
        if (!QFileInfo(path).isFile())
            continue;
        std::string error;
        auto loaded = LoadConfigurationFile(ToPath(path), base, &error);
        if (!loaded) {
            // A copy that cannot be read is as good as none: the next one serves.
            standard.unreadable.push_back(QString::fromStdString(error));
            continue;
        }
        standard.source = location.source;
        standard.path = path;
        standard.loaded = std::move(*loaded);
        return standard;
    }
    // Reached when no folder gave a loadable file; unreadable still lists every copy that failed,
    // and source and path keep their built-in defaults.
    standard.loaded = LoadConfigurationBytes(BuiltInStandardConfiguration(), base);
    return standard;
}

QString DescribeSource(const StandardConfiguration& standard) {
    // Each enumerator is handled, so control reaches the built-in text below only for BuiltIn, or
    // for a value outside the enum.
    switch (standard.source) {
        case StandardSource::ProgramFolder:
        case StandardSource::DataFolder:
            return QDir::toNativeSeparators(standard.path);
        case StandardSource::BuiltIn:
            break;
    }
    return QStringLiteral("%1 (built-in copy)")
        .arg(QString::fromUtf8(kStandardFileName.data(),
                               static_cast<qsizetype>(kStandardFileName.size())));
}

}  // namespace quorin::config
