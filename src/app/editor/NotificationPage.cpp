#include "NotificationPage.h"

#include "app/MainWindow.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;

const RecordKind kKind{"sTabSheet_PHONE",
                       tree::kNotification + 1,
                       8,
                       config::ArrayId::RAM_PHONES_TEXT,
                       {"Оповіщення", "Notification"}};

}  // namespace

NotificationPage::NotificationPage(MainWindow& window) : RecordPage(window, kKind) {}

std::vector<config::RecordProblem> NotificationPage::fillFields(int) {
    return {};
}

void NotificationPage::storeFields(int, QWidget*) {}

}  // namespace quorin::app::editor
