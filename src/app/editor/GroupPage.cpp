#include "GroupPage.h"

#include "app/MainWindow.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;

const RecordKind kKind{"sTabSheet_GROUPES",
                       tree::kGroups + 1,
                       8,
                       config::ArrayId::RAM_GROUPES_TEXT,
                       {"Група", "Group"}};

}  // namespace

GroupPage::GroupPage(MainWindow& window) : RecordPage(window, kKind) {}

std::vector<config::RecordProblem> GroupPage::fillFields(int) {
    return {};
}

void GroupPage::storeFields(int, QWidget*) {}

}  // namespace quorin::app::editor
