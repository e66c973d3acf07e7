#include "DetectorPage.h"

#include "app/MainWindow.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;

const RecordKind kKind{"sTabSheet_Wireless",
                       tree::kWireless + 1,
                       64,
                       config::ArrayId::RAM_SENSORS_TEXT,
                       {"Сповіщувач", "Detector"}};

}  // namespace

DetectorPage::DetectorPage(MainWindow& window) : RecordPage(window, kKind) {}

std::vector<config::RecordProblem> DetectorPage::fillFields(int) {
    return {};
}

void DetectorPage::storeFields(int, QWidget*) {}

}  // namespace quorin::app::editor
