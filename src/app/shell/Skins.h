#pragma once
// The skins of the skin list: Qt's own styles, then the style sheets ("<name>.qss") of the skin
// folders, each under its file's base name. A style sheet skin draws over the Fusion style.

#include <QPalette>
#include <QString>
#include <QStringList>

namespace quorin::app {

// Where style sheet skins are looked for: "Skins" next to the program, then the installed data.
QStringList SkinFolders();

// Qt's styles followed by the style sheets of the folders (sorted, a name listed once).
QStringList SkinNames(const QStringList& folders);

// The style sheet file of a skin name; empty when the name is no style sheet of the folders.
QString SkinSheetFile(const QString& name, const QStringList& folders);

// The palette a style sheet skin declares in its comments, one colour role a line
// ("palette Link #7fb8ea"), over base; unknown roles and malformed lines are skipped.
QPalette SkinPalette(const QString& sheet, const QPalette& base);

// Applies the skin to the whole application at once; an unknown name changes nothing and
// returns false.
bool ApplySkin(const QString& name, const QStringList& folders);

}  // namespace quorin::app
