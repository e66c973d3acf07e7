#pragma once
// The zone page (`sTabSheet_Zones`).

#include "app/editor/RecordPage.h"

namespace quorin::app::editor {

class ZonePage final : public RecordPage {
    Q_OBJECT
public:
    explicit ZonePage(MainWindow& window);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
};

}  // namespace quorin::app::editor
