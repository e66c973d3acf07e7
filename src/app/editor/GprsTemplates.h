#pragma once
// The GPRS connection templates on the GPRS page.

#include <QObject>

namespace quorin::app {
class MainWindow;
}

namespace quorin::app::editor {

class GprsTemplates final : public QObject {
    Q_OBJECT
public:
    explicit GprsTemplates(MainWindow& window);

    // The document was replaced (a read, a file): show what it holds.
    void documentReplaced() {}
    // Texts that depend on the language beyond the controls' own two texts.
    void retranslate() {}

private:
    MainWindow& window_;
};

}  // namespace quorin::app::editor
