#pragma once
#include <functional>
// The configuration tree (`sTreeView1`): a fixed set of 263 nodes, each known by its absolute
// position (depth-first from 0). Container nodes carry translated captions; the nodes of zones,
// groups, users, notification recipients, detectors and expanders show the entity's name, or
// its number while it has none.

#include <vector>

#include <QTreeWidget>

namespace quorin::config {
class ConfigDocument;
}

namespace quorin::app {

class ConfigTree final : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kNodeCount = 263;

    explicit ConfigTree(QWidget* parent = nullptr);

    QTreeWidgetItem* node(int position) const;
    // -1 for an item that is not a node of this tree.
    int position(const QTreeWidgetItem* item) const;
    int selectedPosition() const;
    // The node's level: 0 at the top, 1 below it, 2 for the notification recipients.
    int level(int position) const;

    // Selects the node, focuses the tree and shows the node's page; then beeps (a write fault
    // points at its setting this way).
    void showNodeByPosition(int position);
    // Node 0 selected, the tree collapsed and focused, the first page shown: the neutral state a
    // read or a file load starts from.
    void resetView();
    // RefreshTreeCaptions: every entity node takes its entity's name (up to its first NUL).
    // Nodes a stopped read did not receive show notReadText instead of a name.
    void refreshCaptions(const config::ConfigDocument& doc,
                         const std::function<bool(int)>& notRead = {},
                         const QString& notReadText = {});
    // An entity node's caption: its name, or its number when the name is empty or blank.
    void setEntityCaption(int position, const QString& name);

signals:
    // Show selected node: the page stack shows the page of this node.
    void nodeShown(int position);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void retranslate();

    std::vector<QTreeWidgetItem*> nodes_;
};

}  // namespace quorin::app
