#pragma once
// The window's Edit menu ("Правка" / "Edit"): undo and redo of the editor's history, each naming
// the step it would take ("Скасувати: Перейменувати зону 3" / "Undo Rename zone 3"). Ctrl+Z
// undoes; Ctrl+Shift+Z and Ctrl+Y redo. Both are disabled while there is nothing to take or an
// operation holds the document.

#include <QObject>

#include "common/Language.h"

class QAction;
class QMenu;

namespace quorin::app {

namespace editor {
class EditHistory;
}

class EditMenu final : public QObject {
    Q_OBJECT
public:
    // Fills menu (placed by the caller in its menu bar) with the two actions.
    EditMenu(QMenu& menu, editor::EditHistory& history);

    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }

    void setLanguage(Language lang);

private:
    void update();

    QMenu& menu_;
    editor::EditHistory& history_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    Language language_ = Language::Ukrainian;
};

}  // namespace quorin::app
