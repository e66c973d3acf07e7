#pragma once
// The editor held read-only while an operation holds the open configuration (`EditorLockNotice`). A
// read replaces the document with what the panel holds, a write sends the document as it was when
// the write began, a memory clear changes what the panel holds: an edit made meanwhile would be
// lost without a word or counted as sent. So while one runs, the pages' controls take no input, and
// a notice above them says why; a screen reader hears it as an alert. The tree still chooses the
// page, so everything stays readable.

#include <QLabel>

#include "app/editor/OpenConfiguration.h"

namespace quorin::app {

class PageStack;

class EditorLock final : public QLabel {
    Q_OBJECT
public:
    // Follows configuration's hold: shown and the pages locked while an operation holds it.
    EditorLock(PageStack& pages, const OpenConfiguration& configuration, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow(bool held);
    void retranslate();

    PageStack& pages_;
    const OpenConfiguration& configuration_;
};

}  // namespace quorin::app
