#pragma once
// The user page (`sTabSheet_USERS`).

#include "app/editor/RecordPage.h"

namespace quorin::app::editor {

class UserPage final : public RecordPage {
    Q_OBJECT
public:
    explicit UserPage(MainWindow& window);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
};

}  // namespace quorin::app::editor
