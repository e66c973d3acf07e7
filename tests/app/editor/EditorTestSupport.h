#pragma once
// What the editor's page tests share: the real window (not in demo mode), and ways to reach a
// node's page, its controls and the records of the window's document.

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>

#include "AppTestSupport.h"
#include "app/editor/ConfigEditor.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/PageStack.h"
#include "config/ConfigDocument.h"

namespace quorin::app::test {

class EditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start(false);
        prompter.clear();
    }

    ConfigTree* tree() const { return window->tree(); }
    config::ConfigDocument& doc() const { return window->document(); }

    // Selects a node the way a click does (the editor fills on every selection change).
    void select(int position) {
        tree()->scrollToItem(tree()->node(position));  // expands its branch, as a click needs
        tree()->setCurrentItem(tree()->node(position));
    }
    QString shownPage() const { return window->pages()->currentPageName(); }
    QString caption(int position) const { return tree()->node(position)->text(0); }

    std::string entry(config::ArrayId array, int index) const { return doc().Entry(array, index); }
};

}  // namespace quorin::app::test
