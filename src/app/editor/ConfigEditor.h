#pragma once
// The configuration editor: the record pages and the overview pages of the page stack, driven
// by the tree. Every change of the tree's selection shows the node's page (and fills a record
// page from its entity's record), whatever key or click moved the selection.

#include <memory>
#include <vector>

#include <QObject>

#include "app/editor/EditorContext.h"
#include "common/Language.h"

namespace quorin::app::editor {

class EventCodesPanel;
class GprsTemplates;
class OverviewPages;
class RecordPage;

class ConfigEditor final : public QObject {
    Q_OBJECT
public:
    ConfigEditor(const EditorContext& context, QObject* parent);
    ~ConfigEditor() override;

    // Show selected node.
    void showNode(int position);
    // The texts of every editor page in lang.
    void applyLanguage(Language lang);
    // The document was replaced (a read, a file): the page shown shows it.
    void documentReplaced();

    // The record page covering a tree position, or nullptr.
    RecordPage* recordPage(int position) const;
    // The record page by its page name ("sTabSheet_Zones"), or nullptr.
    RecordPage* recordPage(const QString& pageName) const;
    OverviewPages& overview() const { return *overview_; }
    GprsTemplates& templates() const { return *templates_; }
    EventCodesPanel& eventCodes() const { return *eventCodes_; }

private:
    EditorContext context_;
    std::vector<RecordPage*> records_;
    OverviewPages* overview_ = nullptr;
    GprsTemplates* templates_ = nullptr;
    EventCodesPanel* eventCodes_ = nullptr;
    int shownPosition_ = -1;
};

}  // namespace quorin::app::editor
