#pragma once
// The notification recipient page (`sTabSheet_PHONE`).

#include "app/editor/RecordPage.h"

namespace quorin::app::editor {

class NotificationPage final : public RecordPage {
    Q_OBJECT
public:
    explicit NotificationPage(MainWindow& window);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
};

}  // namespace quorin::app::editor
