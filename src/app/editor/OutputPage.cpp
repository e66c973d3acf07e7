#include "OutputPage.h"

#include "app/MainWindow.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;

const RecordKind kKind{
    "sTabSheet_Outputs", tree::kOutputs + 1, 8, std::nullopt, {"Вихід", "Output"}};

}  // namespace

OutputPage::OutputPage(MainWindow& window) : RecordPage(window, kKind) {}

std::vector<config::RecordProblem> OutputPage::fillFields(int) {
    return {};
}

void OutputPage::storeFields(int, QWidget*) {}

}  // namespace quorin::app::editor
