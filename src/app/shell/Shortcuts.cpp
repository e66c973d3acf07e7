/*
 * Maps a key press to a window action. Escape stops on its own, and every other action needs Ctrl
 * and is looked up in a table of Ctrl keys. On Windows the lookup is retried with the native
 * virtual key when Qt's key matches nothing. WindowSizeFor gives the fixed window size for each of
 * the four size actions.
 */
#include "Shortcuts.h"

namespace quorin::app {

namespace {

struct CtrlKey {
    int key;
    ShortcutAction action;
};

constexpr CtrlKey kCtrlKeys[] = {
    {Qt::Key_0, ShortcutAction::ClearMemory},    {Qt::Key_Delete, ShortcutAction::ClearMemory},
    {Qt::Key_O, ShortcutAction::OpenFile},       {Qt::Key_S, ShortcutAction::SaveFile},
    {Qt::Key_U, ShortcutAction::LanguageFile},   {Qt::Key_M, ShortcutAction::ShowScreensaver},
    {Qt::Key_T, ShortcutAction::TestPage},       {Qt::Key_1, ShortcutAction::Size1},
    {Qt::Key_2, ShortcutAction::Size2},          {Qt::Key_3, ShortcutAction::Size3},
    {Qt::Key_4, ShortcutAction::Size4},          {Qt::Key_Tab, ShortcutAction::NextPage},
    {Qt::Key_Backtab, ShortcutAction::NextPage}, {Qt::Key_Z, ShortcutAction::Undo},
    {Qt::Key_Y, ShortcutAction::Redo},
};

std::optional<ShortcutAction> CtrlAction(int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl+Shift+Z is Redo; it is checked before the table, which maps Z to Undo.
    if (key == Qt::Key_Z && (modifiers & Qt::ShiftModifier))
        return ShortcutAction::Redo;
    for (const CtrlKey& entry : kCtrlKeys) {
        // The first match wins. Both 0 and Delete clear memory, and both Tab and Backtab go to the
        // next page.
        if (entry.key == key)
            return entry.action;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ShortcutAction> ShortcutFor(int key, Qt::KeyboardModifiers modifiers,
                                          quint32 nativeVirtualKey) {
    // Escape stops whatever modifiers are held.
    if (key == Qt::Key_Escape)
        return ShortcutAction::Stop;
    if (!(modifiers & Qt::ControlModifier))
        return std::nullopt;
    if (auto action = CtrlAction(key, modifiers))
        return action;
#ifdef Q_OS_WIN
    // Windows' virtual key codes of letters and digits are their upper-case ASCII codes.
    if ((nativeVirtualKey >= 'A' && nativeVirtualKey <= 'Z') ||
        (nativeVirtualKey >= '0' && nativeVirtualKey <= '9')) {
        // Qt's key codes for letters and digits equal their ASCII codes, so the virtual key can be
        // looked up in the same table.
        return CtrlAction(static_cast<int>(nativeVirtualKey), modifiers);
    }
#else
    Q_UNUSED(nativeVirtualKey);
#endif
    return std::nullopt;
}

std::optional<QSize> WindowSizeFor(ShortcutAction action) {
    switch (action) {
        case ShortcutAction::Size1:
            return QSize(734, 212);
        case ShortcutAction::Size2:
            return QSize(734, 448);
        case ShortcutAction::Size3:
            return QSize(734, 654);
        case ShortcutAction::Size4:
            return QSize(982, 654);
        default:
            return std::nullopt;
    }
}

}  // namespace quorin::app
