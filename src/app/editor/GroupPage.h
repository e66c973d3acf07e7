#pragma once
// The group page (`sTabSheet_GROUPES`).

#include "app/editor/RecordPage.h"

namespace quorin::app::editor {

class GroupPage final : public RecordPage {
    Q_OBJECT
public:
    explicit GroupPage(MainWindow& window);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
};

}  // namespace quorin::app::editor
