#pragma once
// "Назва шаблону" (`TForm_AddGprs`): the name of a new GPRS template. Created once with the page
// and kept; every showing starts with an empty name field that has the focus. "OK" or Enter
// accepts, the title bar's close button (or Esc) stores nothing.

#include <optional>

#include <QDialog>

#include "common/Language.h"

class QLineEdit;
class QPushButton;

namespace quorin::app::editor {

class GprsTemplateNameDialog final : public QDialog {
    Q_OBJECT
public:
    explicit GprsTemplateNameDialog(QWidget* parent);

    // Shows the dialog modally; the typed name, or nullopt when it was closed without "OK".
    std::optional<QString> askName();

    void retranslate(Language lang);

    QLineEdit* nameEdit() const { return name_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* name_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace quorin::app::editor
