#include "OpenConfiguration.h"

namespace quorin::app {

OpenConfiguration::OpenConfiguration(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("OpenConfiguration"));
    // Undo and redo change what is saved or not.
    connect(&history_, &editor::EditHistory::cleanChanged, this, &OpenConfiguration::titleChanged);
}

void OpenConfiguration::markUnchanged() {
    saved_ = document_;
    history_.markClean();
    emit titleChanged();
}

void OpenConfiguration::markOpened() {
    saved_ = document_;
    history_.restart();
    emit titleChanged();
}

void OpenConfiguration::markSaved(config::ConfigDocument written) {
    saved_ = std::move(written);
    history_.markClean(saved_);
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
