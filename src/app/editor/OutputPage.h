#pragma once
// The output page (`sTabSheet_Outputs`).

#include "app/editor/RecordPage.h"

namespace quorin::app::editor {

class OutputPage final : public RecordPage {
    Q_OBJECT
public:
    explicit OutputPage(MainWindow& window);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
};

}  // namespace quorin::app::editor
