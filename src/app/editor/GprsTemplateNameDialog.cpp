/*
 * A modal dialog that asks for the name of a new GPRS template. It uses one grid: row 0 holds the
 * label and the field through AddLabelled, and the OK button sits under the field. askName runs
 * exec and returns the text only on accept; showEvent clears the field and focuses it on every
 * showing.
 */
#include "GprsTemplateNameDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/editor/Bilingual.h"
#include "app/editor/Form.h"

namespace quorin::app::editor {

namespace {
constexpr Bi kCaption{"Назва шаблону", "Template name"};
}  // namespace

GprsTemplateNameDialog::GprsTemplateNameDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TForm_AddGprs"));
    setModal(true);
    // The grid is set on the dialog first, so AddLabelled's Grid(this) finds it and puts the name
    // row at row 0.
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("AdvEdit_ShablonGprs"));
    name_->setMinimumWidth(220);
    AddLabelled(this, name_, "sLabel_ShablonGprsName", {"Назва:", "Name:"});
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("sButton_ShablonGprsOk"));
    SetTexts(ok_, {"OK", "OK"});
    // Enter in the name field presses "OK".
    ok_->setDefault(true);
    // NextRow gives 1 here, below the name row; column 1 puts OK under the field.
    grid->addWidget(ok_, NextRow(this), 1, Qt::AlignRight);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog starts in Ukrainian; the page calls retranslate again when the language changes.
    retranslate(Language::Ukrainian);
}

void GprsTemplateNameDialog::showEvent(QShowEvent* event) {
    // Clearing on every showing keeps the name typed last time out of the next template.
    name_->clear();
    name_->setFocus();
    QDialog::showEvent(event);
}

std::optional<QString> GprsTemplateNameDialog::askName() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return name_->text();
}

void GprsTemplateNameDialog::retranslate(Language lang) {
    ApplyTexts(this, lang);
    // The title comes from kCaption and not from ApplyTexts, picked by the language passed in.
    setWindowTitle(Utf8(lang == Language::English ? kCaption.en : kCaption.uk));
}

}  // namespace quorin::app::editor
