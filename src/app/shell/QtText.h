#pragma once
// The two conversions every part of the window needs between the core's std::string texts and
// paths and Qt's: UTF-8 text into a QString, and a file name from a dialog into a path the core
// opens (native wide characters on Windows, the locale's encoding elsewhere).

#include <filesystem>
#include <string_view>

#include <QFile>
#include <QString>

namespace quorin::app {

inline QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::filesystem::path ToPath(const QString& file) {
#ifdef _WIN32
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

}  // namespace quorin::app
