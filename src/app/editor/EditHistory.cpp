/*
 * Keeps an undo history of the whole configuration document as shared snapshots. record compares
 * the live document with the last recorded snapshot and, when they differ, pushes a Step holding
 * the before and after snapshots. Undo and redo copy a snapshot back through restore, which sets
 * restoring_ so the changes it causes do not record new steps, and emits restored with the tree
 * node to show. Steps with the same non-empty merge key fold into one until seal is called.
 * beginCompound and endCompound hold recording back until the outermost end, which records once.
 * The clean state is compared against the cleanState_ snapshot.
 */
#include "EditHistory.h"

#include <utility>

namespace quorin::app::editor {

namespace {

// Steps that may fold into one another share one id; mergeWith compares their keys.
constexpr int kMergeableId = 0x5175;

}  // namespace

class EditHistory::Step final : public QUndoCommand {
public:
    Step(EditHistory& history, Snapshot before, Snapshot after, StepName name, int node,
         QString mergeKey, bool sealed)
        : history_(history),
          before_(std::move(before)),
          after_(std::move(after)),
          name_(std::move(name)),
          node_(node),
          mergeKey_(std::move(mergeKey)),
          sealed_(sealed) {
        setText(name_.text(history_.language_));
    }

    // An id of -1 makes QUndoStack never try to merge. Steps with a key share one id, so the stack
    // asks mergeWith.
    int id() const override { return mergeKey_.isEmpty() ? -1 : kMergeableId; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const Step*>(other);
        // A sealed new step, or one with a different key, starts a step of its own.
        if (next->sealed_ || next->mergeKey_ != mergeKey_)
            return false;
        // The merged step keeps its own before_ and takes the newer after_, so a single undo
        // reverts the whole run of edits.
        after_ = next->after_;
        // Typed and then typed back: the step does nothing and leaves the stack.
        setObsolete(*after_ == *before_);
        return true;
    }

    void undo() override { history_.restore(before_, node_); }

    void redo() override {
        // Pushed after the change was made: the document is already in this state.
        if (pushed_) {
            pushed_ = false;
            return;
        }
        history_.restore(after_, node_);
    }

    const StepName& name() const { return name_; }
    void retranslate(Language lang) { setText(name_.text(lang)); }

private:
    EditHistory& history_;
    Snapshot before_;
    Snapshot after_;
    StepName name_;
    int node_;
    QString mergeKey_;
    bool sealed_;
    bool pushed_ = true;
};

EditHistory::EditHistory(config::ConfigDocument& document, QObject* parent)
    : QObject(parent), document_(document) {
    stack_.setUndoLimit(kUndoLimit);
    // recorded_ must hold a snapshot before the first record can compare with it.
    restart();
    connect(&stack_, &QUndoStack::indexChanged, this, &EditHistory::changed);
}

EditHistory::~EditHistory() = default;

bool EditHistory::record(StepName name, int node, const QString& mergeKey) {
    // No step is recorded while a snapshot is being restored, inside a compound, or when nothing
    // differs from the last recorded state, for example when a value is set to what it already
    // was.
    if (restoring_ || compound_ > 0 || *recorded_ == document_)
        return false;
    auto after = std::make_shared<const config::ConfigDocument>(document_);
    // With no name given, the name is derived from the difference between the two snapshots; a
    // negative node is derived the same way.
    if (name.isEmpty())
        name = DescribeStep(*recorded_, *after);
    if (node < 0)
        node = StepNode(*recorded_, *after);
    // recorded_ moves on to the new state, and the old snapshot becomes the step's before.
    Snapshot before = std::exchange(recorded_, after);
    stack_.push(new Step(*this, std::move(before), std::move(after), std::move(name), node,
                         mergeKey, std::exchange(sealed_, false)));
    updateClean();
    emit changed();
    return true;
}

void EditHistory::seal() {
    sealed_ = true;
}

void EditHistory::beginCompound() {
    ++compound_;
}

bool EditHistory::endCompound(StepName name, int node) {
    // endCompound without a matching beginCompound leaves the count at 0 and records at once.
    if (compound_ > 0)
        --compound_;
    if (compound_ > 0)
        return false;
    // Sealing keeps the compound's step from folding into the previous step.
    seal();
    return record(std::move(name), node);
}

void EditHistory::restart() {
    stack_.clear();
    recorded_ = std::make_shared<const config::ConfigDocument>(document_);
    cleanState_ = recorded_;
    sealed_ = false;
    stack_.setClean();
    updateClean();
    emit changed();
}

void EditHistory::markClean() {
    // The snapshot is replaced only if the document has moved on, so cleanState_ can share
    // recorded_ and updateClean takes the pointer shortcut.
    if (*recorded_ != document_)
        recorded_ = std::make_shared<const config::ConfigDocument>(document_);
    cleanState_ = recorded_;
    stack_.setClean();
    seal();
    updateClean();
}

void EditHistory::markClean(const config::ConfigDocument& holds) {
    if (holds == document_) {
        markClean();
        return;
    }
    cleanState_ = std::make_shared<const config::ConfigDocument>(holds);
    // No step holds what the file or panel holds now.
    stack_.resetClean();
    seal();
    updateClean();
}

void EditHistory::undo() {
    if (!canUndo())
        return;
    stack_.undo();
    // Sealing after an undo or redo makes the next edit start a new step instead of merging into a
    // neighbour.
    seal();
}

void EditHistory::redo() {
    if (!canRedo())
        return;
    stack_.redo();
    seal();
}

bool EditHistory::canUndo() const {
    return !locked_ && stack_.canUndo();
}

bool EditHistory::canRedo() const {
    return !locked_ && stack_.canRedo();
}

StepName EditHistory::undoName() const {
    const int index = stack_.index();
    // At index 0 nothing can be undone; otherwise the step at index - 1 is the one undo would
    // revert.
    if (index <= 0)
        return {};
    return static_cast<const Step*>(stack_.command(index - 1))->name();
}

StepName EditHistory::redoName() const {
    const int index = stack_.index();
    if (index >= stack_.count())
        return {};
    return static_cast<const Step*>(stack_.command(index))->name();
}

void EditHistory::setLocked(bool locked) {
    if (locked_ == locked)
        return;
    locked_ = locked;
    emit changed();
}

void EditHistory::setLanguage(Language lang) {
    language_ = lang;
    for (int i = 0; i < stack_.count(); ++i) {
        // The stack hands its steps out read-only; they are ours, and only their text changes.
        const_cast<Step*>(static_cast<const Step*>(stack_.command(i)))->retranslate(lang);
    }
    emit changed();
}

void EditHistory::restore(const Snapshot& state, int node) {
    restoring_ = true;
    // The document gets a copy of the snapshot, and recorded_ shares it, so the next record
    // compares against this state.
    document_ = *state;
    recorded_ = state;
    updateClean();
    // Emitted while restoring_ is still true, so stores that widget refills make in the slots
    // record no steps.
    emit restored(node);
    restoring_ = false;
}

void EditHistory::updateClean() {
    // Pointer equality is checked first; the full comparison runs only when the snapshots differ
    // as objects.
    const bool clean = recorded_ == cleanState_ || *recorded_ == *cleanState_;
    if (clean == clean_)
        return;
    clean_ = clean;
    emit cleanChanged(clean_);
}

}  // namespace quorin::app::editor
