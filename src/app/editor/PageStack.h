#pragma once
// The editor's page control (`sPageControl`): one page per kind of tree node, without tabs; the
// tree alone chooses the page. Overview pages carry their heading (`sLabel_FrstZn`, ...); record
// pages carry their section's heading and the entity's number label (`sLabel1_ZonNomer`, ...).
// Each page's content sits in a scroll box; the editor adds its controls to content(name).

#include <QHash>
#include <QStackedWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quorin::app {

class PageStack final : public QStackedWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget* parent = nullptr);

    // The page that shows a node ("sTabSheet_Zones" for a zone); empty outside the tree.
    static QString PageName(int position);

    // The page (a scroll box named like the page) and the widget that holds its controls.
    QScrollArea* page(const QString& name) const;
    QWidget* content(const QString& name) const;
    QString currentPageName() const;

    // Show selected node: makes the node's page current and writes the entity's number.
    void showNode(int position);

    // Whether the pages' controls take input; the scroll boxes, headings and numbers stay alive.
    void setContentsEnabled(bool enabled);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Page {
        QScrollArea* scroll = nullptr;
        QWidget* content = nullptr;
        QLabel* heading = nullptr;
        QLabel* number = nullptr;  // record pages
        const char* headingText = nullptr;
    };

    void addPage(const char* name, const char* headingName, const char* headingText,
                 const char* numberName = nullptr);
    void retranslate();

    QHash<QString, Page> pages_;
};

}  // namespace quorin::app
