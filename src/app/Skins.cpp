/*
 * Lists and applies the application's look. A skin name is either a Qt style known to
 * QStyleFactory or the base name of a ".qss" sheet in one of the skin folders. SkinNames offers
 * the Qt styles first, then the sheet names that no style already uses, compared without case.
 * SkinSheetFile resolves a sheet name to the first folder that holds it. ApplySkin installs either
 * kind on the running QApplication, and a sheet is always layered over the Fusion base style.
 */
#include "app/Skins.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyleFactory>

namespace quorin::app {

namespace {

constexpr const char* kSheetSuffix = ".qss";
constexpr const char* kSheetBaseStyle = "Fusion";

// Collects the sheet base names of every folder and keeps each name once, sorted without regard to
// case: "Dark.qss" in two folders gives a single "Dark". completeBaseName keeps inner dots, so
// "a.b.qss" gives "a.b".
QStringList SheetNames(const QStringList& folders) {
    QStringList names;
    for (const QString& folder : folders) {
        const QStringList files = QDir(folder).entryList(
            {QStringLiteral("*") + QLatin1String(kSheetSuffix)}, QDir::Files, QDir::Name);
        for (const QString& file : files)
            names << QFileInfo(file).completeBaseName();
    }
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool IsQtStyle(const QString& name) {
    return QStyleFactory::keys().contains(name, Qt::CaseInsensitive);
}

}  // namespace

QStringList SkinFolders() {
    QStringList folders{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Skins"))};
#ifdef QUORIN_INSTALL_DATADIR
    folders << QDir(QStringLiteral(QUORIN_INSTALL_DATADIR)).filePath(QStringLiteral("Skins"));
#endif
    folders.removeDuplicates();
    return folders;
}

QStringList SkinNames(const QStringList& folders) {
    QStringList names = QStyleFactory::keys();
    for (const QString& sheet : SheetNames(folders)) {
        if (!names.contains(sheet, Qt::CaseInsensitive))
            names << sheet;
    }
    return names;
}

QString SkinSheetFile(const QString& name, const QStringList& folders) {
    // A name that matches a Qt style never maps to a sheet, so a sheet named like a style is
    // hidden by that style.
    if (name.isEmpty() || IsQtStyle(name))
        return QString();
    for (const QString& folder : folders) {
        const QString file = QDir(folder).filePath(name + QLatin1String(kSheetSuffix));
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

bool ApplySkin(const QString& name, const QStringList& folders) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without a QApplication there are no widgets to style, and an empty name selects nothing.
    if (app == nullptr || name.isEmpty())
        return false;
    if (IsQtStyle(name)) {
        app->setStyleSheet(QString());
        QApplication::setStyle(name);
        return true;
    }
    QFile sheet(SkinSheetFile(name, folders));
    if (sheet.fileName().isEmpty() || !sheet.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString text = QString::fromUtf8(sheet.readAll());
    // The sheet goes away first, so that the style set is the base style itself.
    app->setStyleSheet(QString());
    QApplication::setStyle(QLatin1String(kSheetBaseStyle));
    app->setStyleSheet(text);
    return true;
}

}  // namespace quorin::app
