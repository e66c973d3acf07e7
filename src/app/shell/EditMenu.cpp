/*
 * Puts the undo and redo actions into a menu the caller owns, connects them to the edit history,
 * and relabels them whenever the history reports a change or the language is switched. update() is
 * the one place that sets the menu title, both texts and both enabled states, so the constructor
 * and setLanguage each end by calling it.
 */
#include "EditMenu.h"

#include <QAction>
#include <QMenu>

#include "app/editor/EditHistory.h"

namespace quorin::app {

namespace {

// Each action has four texts, and the Step forms take the step's name at %1.
struct ActionTexts {
    const char* uk;      // alone
    const char* ukStep;  // with the step's name
    const char* en;
    const char* enStep;
};

constexpr ActionTexts kUndoTexts{"Скасувати", "Скасувати: %1", "Undo", "Undo %1"};
constexpr ActionTexts kRedoTexts{"Повторити", "Повторити: %1", "Redo", "Redo %1"};

QString ActionText(const ActionTexts& texts, const editor::StepName& step, Language lang) {
    const bool english = lang == Language::English;
    // A step without a name gives the bare text, for example "Undo" rather than "Undo " with
    // nothing after it.
    if (step.isEmpty())
        return QString::fromUtf8(english ? texts.en : texts.uk);
    // A name is shown as it stands: an ampersand in it is no mnemonic.
    QString name = step.text(lang);
    // Doubling turns "A&B" into "A&&B", which the menu shows as A&B instead of underlining B as a
    // shortcut letter.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QString::fromUtf8(english ? texts.enStep : texts.ukStep).arg(name);
}

}  // namespace

EditMenu::EditMenu(QMenu& menu, editor::EditHistory& history)
    : QObject(&menu), menu_(menu), history_(history) {
    menu_.setObjectName(QStringLiteral("EditMenu"));
    undo_ = menu_.addAction(QString());
    undo_->setObjectName(QStringLiteral("EditUndo"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = menu_.addAction(QString());
    redo_->setObjectName(QStringLiteral("EditRedo"));
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo_, &QAction::triggered, &history_, &editor::EditHistory::undo);
    connect(redo_, &QAction::triggered, &history_, &editor::EditHistory::redo);
    // Every change of the history reruns update, so the enabled states follow canUndo and canRedo
    // and the names follow the next step.
    connect(&history_, &editor::EditHistory::changed, this, &EditMenu::update);
    update();
}

void EditMenu::setLanguage(Language lang) {
    language_ = lang;
    update();
}

void EditMenu::update() {
    menu_.setTitle(language_ == Language::English ? QStringLiteral("Edit")
                                                  : QStringLiteral("Правка"));
    undo_->setText(ActionText(kUndoTexts, history_.undoName(), language_));
    redo_->setText(ActionText(kRedoTexts, history_.redoName(), language_));
    undo_->setEnabled(history_.canUndo());
    redo_->setEnabled(history_.canRedo());
}

}  // namespace quorin::app
