/*
 * Holds the open document together with its saved snapshot, undo history, panel baseline, the
 * blocks a read did not receive, and the hold state, and emits titleChanged whenever anything the
 * caption depends on moves. The mark methods raise marking_ around their history calls so that the
 * history's cleanChanged signal does not emit a second titleChanged, and then emit once
 * themselves. hold locks the history so that undo and redo cannot change the document while an
 * operation runs; release unlocks it.
 */
#include "OpenConfiguration.h"

namespace quorin::app {

OpenConfiguration::OpenConfiguration(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("OpenConfiguration"));
    // Undo and redo change what is saved or not (the marks below announce their own change).
    connect(&history_, &editor::EditHistory::cleanChanged, this, [this] {
        // Skipped while a mark method runs, because that method emits titleChanged itself once the
        // history is settled.
        if (!marking_)
            emit titleChanged();
    });
}

void OpenConfiguration::markUnchanged() {
    marking_ = true;
    // The snapshot is taken before the history is marked clean, so hasUnsavedChanges and the clean
    // state agree when titleChanged fires.
    saved_ = document_;
    history_.markClean();
    marking_ = false;
    emit titleChanged();
}

void OpenConfiguration::setNotRead(std::vector<const config::MemoryBlock*> blocks) {
    notRead_ = std::move(blocks);
    emit titleChanged();
}

bool OpenConfiguration::settingNotRead(config::SettingId id) const {
    for (const config::MemoryBlock* block : notRead_) {
        // Scans the settings of every unread block; with notRead_ empty the answer is false.
        for (config::SettingId carried : block->settings) {
            if (carried == id)
                return true;
        }
    }
    return false;
}

bool OpenConfiguration::entryNotRead(config::ArrayId array, int entry) const {
    for (const config::MemoryBlock* block : notRead_) {
        // Only record and name blocks carry an array entry; other encodings never match, even with
        // equal array and entry values.
        if ((block->encoding == config::BlockEncoding::Record ||
             block->encoding == config::BlockEncoding::Name) &&
            block->array == array && block->entry == entry)
            return true;
    }
    return false;
}

bool OpenConfiguration::nodeNotRead(int node) const {
    for (const config::MemoryBlock* block : notRead_) {
        if (block->treeNode == node)
            return true;
    }
    return false;
}

void OpenConfiguration::markOpened() {
    // Cleared before the caption is refreshed, so the new title no longer shows the document as
    // partly read.
    notRead_.clear();
    marking_ = true;
    saved_ = document_;
    history_.restart();
    marking_ = false;
    emit titleChanged();
}

void OpenConfiguration::markSaved(config::ConfigDocument written) {
    marking_ = true;
    saved_ = std::move(written);
    // The written snapshot is passed instead of the current document, so edits made while the
    // write ran stay unsaved.
    history_.markClean(saved_);
    marking_ = false;
    emit titleChanged();
}

void OpenConfiguration::setTitle(const QString& title) {
    title_ = title;
    emit titleChanged();
}

config::PanelBaseline& OpenConfiguration::updatePanelBaseline() {
    // Creates an empty baseline when none was known, so the caller always gets one to fill in.
    if (!baseline_)
        baseline_ = config::PanelBaseline{};
    return *baseline_;
}

void OpenConfiguration::hold(Operation operation) {
    heldBy_ = operation;
    held_ = true;
    history_.setLocked(true);
    emit holdChanged(true);
}

void OpenConfiguration::release() {
    // Returns without a signal when nothing holds the document, so a second release emits no extra
    // holdChanged(false).
    if (!held_)
        return;
    held_ = false;
    history_.setLocked(false);
    emit holdChanged(false);
}

}  // namespace quorin::app
