#pragma once
// The undo history of the configuration document. Every change the installer makes in the window
// is recorded as one step once it has reached the document; undo and redo put back the whole
// document as it stood before or after the step, so a step can never be undone half-way or out
// of step with what the pages show.
//
// A step holds two snapshots of the document, shared with its neighbours (the state after one
// step is the state before the next), so each step costs about one document. Typing into one
// field is one step: a step whose merge key (the field and its entity) equals the step before it
// is folded into that one, until the field is left (seal), the document is saved, or a step is
// undone. A fold that returns the field to where it was leaves no step at all.
//
// Clean means the document equals what the file or the panel was last known to hold (the state
// markClean was given); undoing back to that state is clean again.

#include <memory>

#include <QObject>
#include <QUndoStack>

#include "app/editor/StepNames.h"
#include "common/Language.h"
#include "config/ConfigDocument.h"

namespace quorin::app::editor {

class EditHistory final : public QObject {
    Q_OBJECT
public:
    // Steps kept; the oldest go first. A step costs about one document (bench: edit_step_bench).
    static constexpr int kUndoLimit = 100;

    explicit EditHistory(config::ConfigDocument& document, QObject* parent = nullptr);
    ~EditHistory() override;

    // The installer changed the document: what changed since the last recorded state becomes one
    // step named name (named from the difference when name is empty), which shows node when it
    // is undone or redone (-1: the node of the first difference). False when nothing changed.
    bool record(StepName name, int node, const QString& mergeKey = {});
    // The next record starts a step of its own, even with the same merge key.
    void seal();
    // What changes until endCompound is one step, whatever the changes record meanwhile (a
    // template laid over a page's fields, each stored as typing would store it). Nests.
    void beginCompound();
    bool endCompound(StepName name, int node);
    // New, Open, Read: history begins again with the document as it stands, clean.
    void restart();
    // The document as it stands is what the file or the panel holds (a save, a whole write).
    void markClean();
    // The file or panel holds `holds` (a write of some sections only: the sections written are
    // the document's, the others what was clean before).
    void markClean(const config::ConfigDocument& holds);
    bool isClean() const { return clean_; }

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    // The names of the step undo and redo would take, in both languages; empty when none.
    StepName undoName() const;
    StepName redoName() const;

    // While an operation holds the document, nothing is undone or redone.
    void setLocked(bool locked);
    bool locked() const { return locked_; }

    // The language of the stack's texts (the names a QUndoView or the stack's actions show).
    void setLanguage(Language lang);

    int count() const { return stack_.count(); }
    int index() const { return stack_.index(); }
    const QUndoStack& stack() const { return stack_; }

signals:
    // Undo or redo replaced the document; node is the page of the change.
    void restored(int node);
    void cleanChanged(bool clean);
    // What undo and redo would do (or whether they may) changed.
    void changed();

private:
    class Step;
    using Snapshot = std::shared_ptr<const config::ConfigDocument>;

    void restore(const Snapshot& state, int node);
    void updateClean();

    config::ConfigDocument& document_;
    QUndoStack stack_;
    Snapshot recorded_;  // the document as the current step left it
    Snapshot cleanState_;
    Language language_ = Language::Ukrainian;
    bool clean_ = true;
    bool sealed_ = false;
    bool restoring_ = false;
    int compound_ = 0;
    bool locked_ = false;
};

}  // namespace quorin::app::editor
