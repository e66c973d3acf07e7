#include "OpenConfiguration.h"

namespace quorin::app {

OpenConfiguration::OpenConfiguration(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("OpenConfiguration"));
}

void OpenConfiguration::markUnchanged() {
    saved_ = document_;
    emit titleChanged();
}

void OpenConfiguration::markSaved(config::ConfigDocument written) {
    saved_ = std::move(written);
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
    emit holdChanged(true);
}

void OpenConfiguration::release() {
    if (!held_)
        return;
    held_ = false;
    emit holdChanged(false);
}

}  // namespace quorin::app
