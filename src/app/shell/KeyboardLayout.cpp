/*
 * Maps keyboard layout names to the two-letter codes shown for them, with a single table read in
 * both directions: by layout name for the code, and by locale language for the layout name.
 */
#include "KeyboardLayout.h"

#include <QGuiApplication>
#include <QInputMethod>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quorin::app {

namespace {

struct Layout {
    const char* id;
    const char* language;
    QLocale::Language locale;
};

// Lookups take the first row that matches, comparing layout names without regard to case.
constexpr Layout kLayouts[] = {
    {"00000419", "RU", QLocale::Russian},   {"00000409", "EN", QLocale::English},
    {"00020422", "UK", QLocale::Ukrainian}, {"00030402", "BG", QLocale::Bulgarian},
    {"00010418", "RO", QLocale::Romanian},  {"00000407", "DE", QLocale::German},
};

}  // namespace

std::optional<QString> LayoutLanguage(const QString& layoutId) {
    for (const Layout& layout : kLayouts) {
        if (layoutId.compare(QLatin1String(layout.id), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(layout.language);
    }
    return std::nullopt;
}

QString LayoutIdForLocale(const QLocale& locale) {
    for (const Layout& layout : kLayouts) {
        if (layout.locale == locale.language())
            return QString::fromLatin1(layout.id);
    }
    // A locale whose language has no row, such as "fr_FR", comes back unchanged, and
    // LayoutLanguage then gives nullopt for it.
    return locale.name();
}

QString CurrentKeyboardLayoutId() {
#ifdef Q_OS_WIN
    wchar_t name[KL_NAMELENGTH] = {};
    // If Windows cannot name the layout, the input method's locale is used instead.
    if (GetKeyboardLayoutNameW(name))
        return QString::fromWCharArray(name);
#endif
    if (QInputMethod* method = QGuiApplication::inputMethod())
        return LayoutIdForLocale(method->locale());
    return {};
}

}  // namespace quorin::app
