#pragma once
// The schedule page (`sTabSheet_Sheduls`): on or off, the air-raid alert exception, the days of
// the week, the time and the event code of schedule n. Schedules have no name.

#include <array>

#include "app/editor/RecordPage.h"

class QCheckBox;
class QLineEdit;

namespace quorin::app::editor {

class SchedulePage final : public RecordPage {
    Q_OBJECT
public:
    explicit SchedulePage(MainWindow& window);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;

private:
    QCheckBox* enabled_ = nullptr;
    QCheckBox* airRaid_ = nullptr;
    std::array<QAbstractButton*, 7> days_{};
    QLineEdit* hour_ = nullptr;
    QLineEdit* minute_ = nullptr;
    QLineEdit* event_ = nullptr;
};

}  // namespace quorin::app::editor
