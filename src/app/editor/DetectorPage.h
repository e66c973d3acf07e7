#pragma once
// The wireless detector page (`sTabSheet_Wireless`): the detector's name and its number for the
// monitoring station, then the fields of the wireless system the configuration uses
// (`EeAdr_TypeWireless`). Each system lays the record out its own way, so the page shows only the
// box of that system and fills and stores only its fields. With the Ajax receiver the page also
// offers the receiver's service commands (DetectorCommands).

#include <array>

#include "app/editor/RecordPage.h"
#include "config/records/WirelessRecord.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace quorin::app::editor {

class DetectorPage final : public RecordPage {
    Q_OBJECT
public:
    DetectorPage(const EditorContext& context, QObject* parent);

    // The wireless system of the configuration.
    config::WirelessSystem system() const;

    // The receiver has forgotten every detector: all 64 detector records are cleared.
    void clearAllDetectors();
    // The receiver has forgotten the detector that entity index showed: its Ajax fields return to
    // their empty state (type 0, ID "000000000000", no channels, channel rather than user).
    void resetDeletedDetector(int index);

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;
    void applyVisibility() override;

private:
    void buildXrx(QWidget* page);
    void buildAjax(QWidget* page);
    void buildRl1(QWidget* page);
    void buildSmoke(QWidget* page);
    // Whether the page is the one the editor shows now.
    bool current() const;
    void resetDetectorRecord(int index);

    config::WirelessSystem shownSystem_ = config::WirelessSystem::None;
    QComboBox* number_ = nullptr;
    QLabel* noSystem_ = nullptr;
    // The system boxes, by system 1-4.
    std::array<QGroupBox*, 4> boxes_{};

    QComboBox* xrxType_ = nullptr;
    QCheckBox* xrxTesting_ = nullptr;
    QComboBox* xrxChannel_ = nullptr;
    QLineEdit* xrxId_ = nullptr;

    QComboBox* ajaxType_ = nullptr;
    QCheckBox* ajaxJamming_ = nullptr;
    QComboBox* ajaxChannel_ = nullptr;
    QComboBox* ajaxWiredInput_ = nullptr;
    QLineEdit* ajaxId_ = nullptr;
    QRadioButton* ajaxChannelIsChannel_ = nullptr;
    QRadioButton* ajaxChannelIsUser_ = nullptr;
    QRadioButton* ajaxWiredIsChannel_ = nullptr;
    QRadioButton* ajaxWiredIsUser_ = nullptr;

    QComboBox* rl1Channel_ = nullptr;
    QLineEdit* rl1Id_ = nullptr;

    QComboBox* smokeZone_ = nullptr;
    QLineEdit* smokeId_ = nullptr;
};

}  // namespace quorin::app::editor
