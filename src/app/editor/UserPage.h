#pragma once
// The user page (`sTabSheet_USERS`): name, type, action, number for the monitoring station and
// the type's own data (password, key code, zone, telephone, schedule) of user n, the groups or
// outputs the action works on or the channel it creates, and the options. The boxes shown follow
// the type and the action (UserPageRules.h), the same after a fill and after every change.

#include <array>

#include "app/editor/RecordPage.h"
#include "app/editor/UserPageRules.h"

class QCheckBox;
class QGroupBox;

namespace quorin::app::editor {

class UserPage final : public RecordPage {
    Q_OBJECT
public:
    UserPage(const EditorContext& context, QObject* parent);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
    void applyVisibility() override;

private:
    void showTargetsCaption(std::uint8_t action);

    std::array<QGroupBox*, kUserBoxCount> boxes_{};  // by UserBox
    QComboBox* type_ = nullptr;
    QComboBox* number_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* keyCode_ = nullptr;
    QComboBox* zone_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QComboBox* schedule_ = nullptr;
    QComboBox* action_ = nullptr;
    std::array<QAbstractButton*, 8> targets_{};  // byte 3 as a mask: groups or outputs 1-8
    QComboBox* channel_ = nullptr;               // byte 3 as the channel of action 8
    std::array<QCheckBox*, 3> options_{};        // bits 0-2 of byte 1
};

}  // namespace quorin::app::editor
