#pragma once
// The expander page (`sTabSheet_Extendet`): the name, the type and the eight option bits of
// expander n, which extends the wired channels 8n+1 to 8n+8. The type and the option byte are
// two records of their own, stored separately.
//
// The page also programs an XRF-6 board directly ("Прочитати" / "Записати" in `sPanel21`): the
// installer plugs the adapter into the board, and the board takes the bus address n and the
// options shown here; a read brings the board's options back into this expander's record.
// These module buttons and the option box are offered in the Ukrainian interface only.

#include <array>

#include "app/editor/RecordPage.h"

class QComboBox;
class QGroupBox;

namespace quorin::app::editor {

class ExpanderPage final : public RecordPage {
    Q_OBJECT
public:
    ExpanderPage(const EditorContext& context, QObject* parent);

    void retranslate() override;

protected:
    std::vector<config::RecordProblem> fillFields(int index) override;
    void storeFields(int index, QWidget* changed) override;

private:
    void readModule();
    void writeModule();
    // The board's options into expander `index`'s record, and the page again if it shows it.
    void takeModuleOptions(int index, std::uint8_t options);

    QComboBox* type_ = nullptr;
    std::array<QAbstractButton*, 8> options_{};
    QGroupBox* optionBox_ = nullptr;
    QGroupBox* module_ = nullptr;
};

}  // namespace quorin::app::editor
