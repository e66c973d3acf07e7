#pragma once
// The overview pages of single settings, built from the settings catalogue, with their
// visibility rules.

#include <QObject>

namespace quorin::app {
class MainWindow;
}

namespace quorin::app::editor {

class OverviewPages final : public QObject {
    Q_OBJECT
public:
    explicit OverviewPages(MainWindow& window);

    // Before the page of a container node is shown (the wireless system change, the AND panels,
    // the connection visibility).
    void beforeShown(int position);
    // Texts that depend on the language beyond the controls' own two texts.
    void retranslate();

private:
    MainWindow& window_;
};

}  // namespace quorin::app::editor
