#pragma once
// The schedule page (`sTabSheet_Sheduls`): on or off, the air-raid alert exception, the days of
// the week, the time and the event code of schedule n. Schedules have no name.

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "app/editor/RecordPage.h"

class QCheckBox;
class QLineEdit;

namespace quorin::app::editor {

class SchedulePage final : public RecordPage {
    Q_OBJECT
public:
    SchedulePage(const EditorContext& context, QObject* parent);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;

private:
    // What a time edit showed at the fill: an hour or minute the edit cannot hold as two digits
    // (over 99) is shown whole and kept until the edit's text changes.
    struct ShownTime {
        std::uint8_t value = 0;
        QString text;
    };
    static ShownTime ShowTime(QLineEdit* edit, std::uint8_t value);
    static std::optional<std::uint8_t> TimeOf(const QLineEdit* edit, const ShownTime& shown);

    QCheckBox* enabled_ = nullptr;
    QCheckBox* airRaid_ = nullptr;
    std::array<QAbstractButton*, 7> days_{};
    QLineEdit* hour_ = nullptr;
    QLineEdit* minute_ = nullptr;
    QLineEdit* event_ = nullptr;
    ShownTime shownHour_;
    ShownTime shownMinute_;
};

}  // namespace quorin::app::editor
