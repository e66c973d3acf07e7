#pragma once
// The group page (`sTabSheet_GROUPES`): name, exit and entry times and options of group n, the
// groups it depends on, and the 64 zone panels that show and change which zones belong to it.
// A group's zones live in the zone records (zone byte 3): a panel click flips one bit of one
// zone record and nothing else.

#include <array>

#include "app/editor/RecordPage.h"

class QCheckBox;
class QGroupBox;

namespace quorin::app::editor {

class ZonePanels;

class GroupPage final : public RecordPage {
    Q_OBJECT
public:
    GroupPage(const EditorContext& context, QObject* parent);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
    void applyVisibility() override;

private:
    // Toggle zone in group: zone k+1 joins or leaves the group shown.
    void toggleZone(int k);
    void paintZones(int index);

    QComboBox* exit_ = nullptr;
    QComboBox* entry_ = nullptr;
    QCheckBox* armAfterWrite_ = nullptr;
    QCheckBox* entryDelayWhenPartial_ = nullptr;
    QCheckBox* imHome_ = nullptr;
    QCheckBox* dependent_ = nullptr;
    QGroupBox* dependencies_ = nullptr;
    QCheckBox* dependencyAnd_ = nullptr;
    std::array<QAbstractButton*, 8> dependsOn_{};
    ZonePanels* zones_ = nullptr;
};

}  // namespace quorin::app::editor
