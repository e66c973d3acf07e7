#pragma once
// The output page (`sTabSheet_Outputs`): type, options, active time and switch-on delay of output
// n, the Contact ID events that switch a type-41 output on and off, and the event codes the panel
// reports when the output switches (kept for all eight outputs in `RAM_OUT_EV_ON` and
// `RAM_OUT_EV_OFF`). Outputs have no name: the page shows the output's caption instead.

#include <array>

#include "app/editor/RecordPage.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace quorin::app::editor {

class OutputPage final : public RecordPage {
    Q_OBJECT
public:
    OutputPage(const EditorContext& context, QObject* parent);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
    void applyVisibility() override;

private:
    QComboBox* type_ = nullptr;
    std::array<QCheckBox*, 4> options_{};  // bits 0-3 of byte 1
    QComboBox* activeTime_ = nullptr;
    QComboBox* onDelay_ = nullptr;
    std::array<QLineEdit*, 2> events_{};  // `EeAdr_Out_On`, `EeAdr_Out_Off`
    QGroupBox* cid_ = nullptr;
    // sEdit_CID_ACT_EV, _GR, _ZN, sEdit_CID_DEA_EV, _GR, _ZN, in the record's order.
    std::array<QLineEdit*, 6> cidCodes_{};
};

}  // namespace quorin::app::editor
