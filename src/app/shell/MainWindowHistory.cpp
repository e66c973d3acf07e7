// The window's side of the undo history: the settings' steps, and what an undo or redo shows.

#include <QTabWidget>
#include <QTreeWidgetItem>

#include "app/editor/ConfigEditor.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/EditHistory.h"
#include "app/editor/OpenConfiguration.h"
#include "app/shell/MainWindow.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app {

void MainWindow::recordSettingEdit(const QString& setting) {
    const std::string name = setting.toStdString();
    const auto id = config::FindSetting(name);
    if (!id) {
        configuration_->history().record({}, -1);
        return;
    }
    // The setting is the merge key: its keystrokes fold into one step until the field is left.
    configuration_->history().record(editor::SettingStep(*id), config::Setting(*id).treeNode,
                                     QStringLiteral("setting ") + setting);
}

void MainWindow::showRestored(int node) {
    binding_->fill();
    tree_->refreshCaptions(configuration_->document());
    editor_->documentReplaced();
    if (QTreeWidgetItem* item = node >= 0 ? tree_->node(node) : nullptr) {
        tabs_->setCurrentIndex(static_cast<int>(Page::Configuration));
        tree_->scrollToItem(item);
        tree_->setCurrentItem(item);
    }
    refreshTitle();
}

}  // namespace quorin::app
