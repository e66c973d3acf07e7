#pragma once
// The language of the current keyboard layout, shown in status panel 5. Layouts are named the way
// Windows names them ("00000407" is the German layout); only the six layouts of the table give a
// language, any other leaves the panel as it was.

#include <optional>

#include <QLocale>
#include <QString>

namespace quorin::app {

// "RU", "EN", "UK", "BG", "RO" or "DE"; nullopt for a layout the table does not know.
std::optional<QString> LayoutLanguage(const QString& layoutId);

// The layout name of a locale: the table's layout of that language where it has one, otherwise
// the locale's own name (which no table row matches).
QString LayoutIdForLocale(const QLocale& locale);

// The current keyboard layout: Windows' layout name there; elsewhere derived from the input
// method's locale.
QString CurrentKeyboardLayoutId();

}  // namespace quorin::app
