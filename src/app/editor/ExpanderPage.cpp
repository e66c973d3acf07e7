#include "ExpanderPage.h"

#include "app/MainWindow.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;

const RecordKind kKind{"sTabSheet_Extendet",
                       tree::kExpanders + 1,
                       7,
                       config::ArrayId::RAM_EXTENDERS_TEXT,
                       {"Розширювач", "Expander"}};

}  // namespace

ExpanderPage::ExpanderPage(MainWindow& window) : RecordPage(window, kKind) {}

std::vector<config::RecordProblem> ExpanderPage::fillFields(int) {
    return {};
}

void ExpanderPage::storeFields(int, QWidget*) {}

}  // namespace quorin::app::editor
