#pragma once
// The expander page (`sTabSheet_Extendet`).

#include "app/editor/RecordPage.h"

namespace quorin::app::editor {

class ExpanderPage final : public RecordPage {
    Q_OBJECT
public:
    explicit ExpanderPage(MainWindow& window);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
};

}  // namespace quorin::app::editor
