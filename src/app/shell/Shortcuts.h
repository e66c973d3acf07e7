#pragma once
// The main window's keyboard shortcuts. The window sees every key before its controls do, so
// these win over the controls' own uses of the same keys (Ctrl+Tab in a tab widget, Esc in an
// edit).

#include <optional>

#include <QSize>
#include <Qt>

namespace quorin::app {

enum class ShortcutAction {
    ClearMemory,      // Ctrl+0, Ctrl+Delete
    Stop,             // Esc, whatever else is held
    OpenFile,         // Ctrl+O
    SaveFile,         // Ctrl+S
    LanguageFile,     // Ctrl+U: the caption file, then the journal window
    ShowScreensaver,  // Ctrl+M
    TestPage,         // Ctrl+T
    Size1,            // Ctrl+1 ... Ctrl+4
    Size2,
    Size3,
    Size4,
    NextPage,  // Ctrl+Tab
    // The document's undo and redo, before a line edit's own (which would undo its text only).
    Undo,  // Ctrl+Z
    Redo,  // Ctrl+Shift+Z, Ctrl+Y
};

// The action of a key press; nullopt when the key is not a shortcut. nativeVirtualKey is the
// platform's key code: on Windows a letter or digit key is recognised by it under any keyboard
// layout (Ctrl+O with a Cyrillic layout active is still Ctrl+O).
std::optional<ShortcutAction> ShortcutFor(int key, Qt::KeyboardModifiers modifiers,
                                          quint32 nativeVirtualKey = 0);

// Window size of Ctrl+1 ... Ctrl+4 (width x height).
std::optional<QSize> WindowSizeFor(ShortcutAction action);

}  // namespace quorin::app
