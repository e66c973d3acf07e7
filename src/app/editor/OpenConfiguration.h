#pragma once
// The configuration open in the window, with everything that belongs to it and not to a widget:
// the document, the document as last opened, saved, read or written (the unsaved mark), the
// file's title, what the connected panel holds (the base of a write of the changes only), and
// whether a device operation holds the document. Pages, the editor and the window's commands all
// work on this one object; none of them owns a copy.

#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "app/editor/EditHistory.h"
#include "config/ConfigDocument.h"
#include "config/MemoryBlocks.h"
#include "config/PanelBaseline.h"

namespace quorin::app {

class OpenConfiguration final : public QObject {
    Q_OBJECT
public:
    // The device operations that take the document over while they run.
    enum class Operation { Read, Write, ClearMemory };

    explicit OpenConfiguration(QObject* parent = nullptr);

    config::ConfigDocument& document() { return document_; }
    const config::ConfigDocument& document() const { return document_; }

    // ---- the unsaved mark ----
    // The document differs from what was last opened, saved, read or written.
    bool hasUnsavedChanges() const { return document_ != saved_; }
    // The document as it stands is what was last opened, saved, read or written.
    void markUnchanged();
    // A write sent this snapshot: only what it sent counts as saved, not edits made meanwhile.
    void markSaved(config::ConfigDocument written);

    // The caption of the file (or of the panel read), without the unsaved mark.
    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    // ---- what the connected panel holds ----
    // As last read or written in this run: a write may then send the changes only.
    const std::optional<config::PanelBaseline>& panelBaseline() const { return baseline_; }
    void setPanelBaseline(config::PanelBaseline baseline) { baseline_ = std::move(baseline); }
    // The baseline to bring up to date after a write; an empty one when none was known.
    config::PanelBaseline& updatePanelBaseline();
    // An operation other than our configuration write may change the panel's memory: what is
    // known of it is known no longer, and the next write sends everything.
    void forgetPanelBaseline() { baseline_.reset(); }

    // ---- a read that did not end ----
    // The blocks a stopped or failed read did not receive: the document holds no value of the
    // panel's for them, and the window shows them as not read. Emptied by every open, read and
    // new document (markOpened) and by a whole write.
    const std::vector<const config::MemoryBlock*>& notRead() const { return notRead_; }
    void setNotRead(std::vector<const config::MemoryBlock*> blocks);
    bool partial() const { return !notRead_.empty(); }
    bool settingNotRead(config::SettingId id) const;
    bool entryNotRead(config::ArrayId array, int entry) const;
    // Whether a field shown on the tree node (a zone, a user, ...) was not read.
    bool nodeNotRead(int node) const;

    // ---- an operation holding the document ----
    // While held, nothing may change the document but the operation's own result.
    void hold(Operation operation);
    void release();
    bool held() const { return held_; }
    // The operation that holds it (meaningful while held()).
    Operation heldBy() const { return heldBy_; }

    // ---- the edit history ----
    // Every edit of the document is a step of its undo history; undo and redo replace the
    // document. Clean where the document equals what was last opened, saved, read or written.
    editor::EditHistory& history() { return history_; }
    const editor::EditHistory& history() const { return history_; }
    // The document as it stands was opened or read: unchanged, and its history begins again.
    void markOpened();

signals:
    // The document was held by an operation, or released.
    void holdChanged(bool held);
    // The title or the document's saved state changed: the window's caption follows.
    void titleChanged();

private:
    config::ConfigDocument document_;
    config::ConfigDocument saved_;
    editor::EditHistory history_{document_};
    QString title_;
    std::optional<config::PanelBaseline> baseline_;
    std::vector<const config::MemoryBlock*> notRead_;
    Operation heldBy_ = Operation::Read;
    bool held_ = false;
    bool marking_ = false;
};

}  // namespace quorin::app
