#include "EventCodesPanel.h"

#include "app/MainWindow.h"

namespace quorin::app::editor {

EventCodesPanel::EventCodesPanel(MainWindow& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("EventCodesPanel"));
}

}  // namespace quorin::app::editor
