#include "UserPage.h"

#include "app/MainWindow.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;

const RecordKind kKind{"sTabSheet_USERS",
                       tree::kUsers + 1,
                       64,
                       config::ArrayId::RAM_USERS_TEXT,
                       {"Користувач", "User"}};

}  // namespace

UserPage::UserPage(MainWindow& window) : RecordPage(window, kKind) {}

std::vector<config::RecordProblem> UserPage::fillFields(int) {
    return {};
}

void UserPage::storeFields(int, QWidget*) {}

}  // namespace quorin::app::editor
