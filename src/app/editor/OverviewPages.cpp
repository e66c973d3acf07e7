#include "OverviewPages.h"

#include "app/MainWindow.h"

namespace quorin::app::editor {

OverviewPages::OverviewPages(MainWindow& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("OverviewPages"));
}

void OverviewPages::beforeShown(int) {}

void OverviewPages::retranslate() {}

}  // namespace quorin::app::editor
