#pragma once
// The wireless detector page (`sTabSheet_Wireless`).

#include "app/editor/RecordPage.h"

namespace quorin::app::editor {

class DetectorPage final : public RecordPage {
    Q_OBJECT
public:
    explicit DetectorPage(MainWindow& window);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
};

}  // namespace quorin::app::editor
