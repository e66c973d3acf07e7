/*
 * Routes tree selections to the editor pages and passes language and document changes on to them.
 * The constructor builds every page as a child of this object and then listens to the tree's
 * nodeShown. showNode fills the record page that covers a position; otherwise it prepares the
 * overview and lets the page stack show the node. The last shown position is kept so that the same
 * node can be shown again after the document is replaced.
 */
#include "ConfigEditor.h"

#include <QLineEdit>

#include "app/editor/Bilingual.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/DetectorPage.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/EventCodesPanel.h"
#include "app/editor/ExpanderPage.h"
#include "app/editor/GprsTemplates.h"
#include "app/editor/GroupPage.h"
#include "app/editor/NotificationPage.h"
#include "app/editor/OutputPage.h"
#include "app/editor/OverviewPages.h"
#include "app/editor/PageStack.h"
#include "app/editor/SchedulePage.h"
#include "app/editor/UserPage.h"
#include "app/editor/ZonePage.h"

namespace quorin::app::editor {

ConfigEditor::ConfigEditor(const EditorContext& context, QObject* parent)
    : QObject(parent), context_(context) {
    setObjectName(QStringLiteral("ConfigEditor"));
    overview_ = new OverviewPages(context, this);
    templates_ = new GprsTemplates(context, this);
    eventCodes_ = new EventCodesPanel(context, this);
    records_ = {
        new ZonePage(context, this),         new GroupPage(context, this),
        new OutputPage(context, this),       new UserPage(context, this),
        new NotificationPage(context, this), new DetectorPage(context, this),
        new ExpanderPage(context, this),     new SchedulePage(context, this),
    };
    connect(&context.tree, &ConfigTree::nodeShown, this, &ConfigEditor::showNode);
}

ConfigEditor::~ConfigEditor() = default;

// The first record page in records_ that covers the position wins, so the order of construction
// decides any overlap.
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
        // A record page gets the entity index counted from its own first node, and this path
        // returns before the overview or the page stack is touched.
        page->fill(position - page->kind().firstNode);
        return;
    }
    overview_->beforeShown(position);
    context_.pages.showNode(position);
}

void ConfigEditor::applyLanguage(Language lang) {
    // The binding takes the language before the texts are applied and before the panels
    // retranslate.
    context_.binding.setLanguage(lang);
    ApplyTexts(&context_.pages, lang);
    // A panel without an installer password reads as an empty field: it says so.
    if (auto* password =
            context_.pages.findChild<QLineEdit*>(QStringLiteral("EeAdr_PassInstalator")))
        password->setPlaceholderText(Utf8(Pick(lang, "(не задано)", "(not set)")));
    overview_->retranslate();
    templates_->retranslate();
    eventCodes_->retranslate();
    for (RecordPage* page : records_)
        page->retranslate();
}

void ConfigEditor::documentReplaced() {
    eventCodes_->documentReplaced();
    // A value of -1 means no node has been shown yet; otherwise the same node is shown again so
    // that its page reads the new document.
    if (shownPosition_ >= 0)
        showNode(shownPosition_);
}

}  // namespace quorin::app::editor
