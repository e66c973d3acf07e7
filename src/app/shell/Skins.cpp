#include "app/shell/Skins.h"

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>

namespace quorin::app {

namespace {

constexpr const char* kSheetSuffix = ".qss";
constexpr const char* kSheetBaseStyle = "Fusion";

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

QPalette SkinPalette(const QString& sheet, const QPalette& base) {
    QPalette palette = base;
    static const QRegularExpression kLine(
        QStringLiteral("^[\\s/*]*palette\\s+(\\w+)\\s+(#[0-9A-Fa-f]{6})[\\s*/]*$"),
        QRegularExpression::MultilineOption);
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (auto it = kLine.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool known = false;
        const int role = roles.keyToValue(m.captured(1).toLatin1().constData(), &known);
        if (!known || role < 0 || role >= QPalette::NColorRoles)
            continue;
        const QColor colour(m.captured(2));
        palette.setColor(QPalette::All, static_cast<QPalette::ColorRole>(role), colour);
        // Disabled texts stay a shade off the background they sit on.
        if (role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText)
            palette.setColor(QPalette::Disabled, static_cast<QPalette::ColorRole>(role),
                             colour.darker(170));
    }
    return palette;
}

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
    if (app == nullptr || name.isEmpty())
        return false;
    if (IsQtStyle(name)) {
        // The style's palette before anything is restyled, so that what reacts to the change
        // (a state colour made readable on a dark skin) already sees the new background.
        const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        if (style)
            QApplication::setPalette(style->standardPalette());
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
    // The palette first: texts the sheet does not colour (links, a label's state colour) are
    // then drawn against the sheet's own background.
    QApplication::setPalette(SkinPalette(text, QApplication::style()->standardPalette()));
    app->setStyleSheet(text);
    return true;
}

}  // namespace quorin::app
