#include "OpenConfiguration.h"

namespace quorin::app {

OpenConfiguration::OpenConfiguration(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("OpenConfiguration"));
    // Undo and redo change what is saved or not (the marks below announce their own change).
    connect(&history_, &editor::EditHistory::cleanChanged, this, [this] {
        if (!marking_)
            emit titleChanged();
    });
}

void OpenConfiguration::markUnchanged() {
    marking_ = true;
    saved_ = document_;
    history_.markClean();
    marking_ = false;
    emit titleChanged();
}

void OpenConfiguration::markOpened() {
    marking_ = true;
    saved_ = document_;
    history_.restart();
    marking_ = false;
    emit titleChanged();
}

void OpenConfiguration::markSaved(config::ConfigDocument written) {
    marking_ = true;
    saved_ = std::move(written);
    history_.markClean(saved_);
    marking_ = false;
    emit titleChanged();
}

void OpenConfiguration::setTitle(const QString& title) {
    title_ = title;
    emit titleChanged();
}

config::PanelBaseline& OpenConfiguration::updatePanelBaseline() {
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
    if (!held_)
        return;
    held_ = false;
    history_.setLocked(false);
    emit holdChanged(false);
}

}  // namespace quorin::app
