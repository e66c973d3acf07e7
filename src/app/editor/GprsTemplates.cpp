#include "GprsTemplates.h"

#include "app/MainWindow.h"

namespace quorin::app::editor {

GprsTemplates::GprsTemplates(MainWindow& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("GprsTemplates"));
}

}  // namespace quorin::app::editor
