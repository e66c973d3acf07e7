#pragma once
// The editor held read-only while an operation owns the document (`EditorLockNotice`). A read
// replaces the document with what the panel holds, a write sends the document as it was when the
// write began, a memory clear changes what the panel holds: an edit made meanwhile would be lost
// without a word or counted as sent. So while one runs, the pages' controls take no input, and a
// notice above them says why; a screen reader hears it as an alert. The tree still chooses the
// page, so everything stays readable.

#include <QLabel>

namespace quorin::app {

class PageStack;

class EditorLock final : public QLabel {
    Q_OBJECT
public:
    enum class Reason { Read, Write, ClearMemory };

    EditorLock(PageStack& pages, QWidget* parent = nullptr);

    void hold(Reason reason);
    void release();
    bool held() const { return held_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    PageStack& pages_;
    Reason reason_ = Reason::Read;
    bool held_ = false;
};

}  // namespace quorin::app
