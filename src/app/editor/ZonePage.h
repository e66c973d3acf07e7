#pragma once
// The zone page (`sTabSheet_Zones`): name, circuit type, channel and algorithm of zone n, the
// groups it belongs to, its Contact ID alarm and restore codes and, for the guard tour
// algorithms, the guard tour times. The ADC value the panel measured in the normal state is kept
// in `LblChAdc`, hidden until the service key Ctrl+T of the main window shows it.

#include <array>
#include <cstdint>

#include "app/editor/RecordPage.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace quorin::app::editor {

class ZonePage final : public RecordPage {
    Q_OBJECT
public:
    ZonePage(const EditorContext& context, QObject* parent);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
    void applyVisibility() override;

private:
    QComboBox* type_ = nullptr;
    QComboBox* channel_ = nullptr;
    QComboBox* algorithm_ = nullptr;
    QLabel* adc_ = nullptr;
    QGroupBox* tour_ = nullptr;
    QComboBox* tourMinutes_ = nullptr;
    QComboBox* tourSeconds_ = nullptr;
    std::array<QAbstractButton*, 8> groups_{};
    QLineEdit* alarm_ = nullptr;
    QLineEdit* restore_ = nullptr;
    // The record's algorithm code. Kept apart from the list, because a code the list does not
    // offer leaves the list as it was: the store writes this code until the installer picks
    // an algorithm, instead of whatever the list still shows from the zone before.
    std::uint8_t algorithmCode_ = 0;
};

}  // namespace quorin::app::editor
