#include "ConfigEditor.h"

#include "app/ConfigTree.h"
#include "app/MainWindow.h"
#include "app/PageStack.h"
#include "app/editor/Bilingual.h"
#include "app/editor/DetectorPage.h"
#include "app/editor/EventCodesPanel.h"
#include "app/editor/ExpanderPage.h"
#include "app/editor/GprsTemplates.h"
#include "app/editor/GroupPage.h"
#include "app/editor/NotificationPage.h"
#include "app/editor/OutputPage.h"
#include "app/editor/OverviewPages.h"
#include "app/editor/SchedulePage.h"
#include "app/editor/UserPage.h"
#include "app/editor/ZonePage.h"

namespace quorin::app::editor {

ConfigEditor::ConfigEditor(MainWindow& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("ConfigEditor"));
    overview_ = new OverviewPages(window);
    templates_ = new GprsTemplates(window);
    eventCodes_ = new EventCodesPanel(window);
    records_ = {
        new ZonePage(window),     new GroupPage(window),        new OutputPage(window),
        new UserPage(window),     new NotificationPage(window), new DetectorPage(window),
        new ExpanderPage(window), new SchedulePage(window),
    };
    connect(window.tree(), &ConfigTree::nodeShown, this, &ConfigEditor::showNode);
}

ConfigEditor::~ConfigEditor() = default;

RecordPage* ConfigEditor::recordPage(int position) const {
    for (RecordPage* page : records_) {
        if (page->covers(position))
            return page;
    }
    return nullptr;
}

RecordPage* ConfigEditor::recordPage(const QString& pageName) const {
    for (RecordPage* page : records_) {
        if (pageName == QLatin1String(page->kind().page))
            return page;
    }
    return nullptr;
}

void ConfigEditor::showNode(int position) {
    shownPosition_ = position;
    if (RecordPage* page = recordPage(position)) {
        page->fill(position - page->kind().firstNode);
        return;
    }
    overview_->beforeShown(position);
    window_.pages()->showNode(position);
}

void ConfigEditor::applyLanguage(Language lang) {
    ApplyTexts(window_.pages(), lang);
    overview_->retranslate();
    templates_->retranslate();
    eventCodes_->retranslate();
    for (RecordPage* page : records_)
        page->retranslate();
}

void ConfigEditor::documentReplaced() {
    eventCodes_->documentReplaced();
    if (shownPosition_ >= 0)
        showNode(shownPosition_);
}

}  // namespace quorin::app::editor
