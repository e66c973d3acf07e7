#include "ZonePage.h"

#include "app/MainWindow.h"
#include "config/SettingsCatalogue.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;

const RecordKind kKind{
    "sTabSheet_Zones", tree::kFirstZone, 64, config::ArrayId::RAM_ZONES_TEXT, {"Зона", "Zone"}};

}  // namespace

ZonePage::ZonePage(MainWindow& window) : RecordPage(window, kKind) {}

std::vector<config::RecordProblem> ZonePage::fillFields(int) {
    return {};
}

void ZonePage::storeFields(int, QWidget*) {}

}  // namespace quorin::app::editor
