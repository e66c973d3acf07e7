/*
 * Asks before printing the configuration sheet whether to keep only settings that differ from the
 * standard configuration and whether to include codes and passwords, then whether to preview or
 * save a PDF. The two output buttons both accept the dialog and record which one was pressed in
 * output_. choose() reads output_ after exec() returns, and the caller then reads the two check
 * boxes.
 */
#include "SheetOptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorin::app {

SheetOptionsDialog::SheetOptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SheetOptions"));
    auto* layout = new QVBoxLayout(this);
    nonDefault_ = new QCheckBox(this);
    nonDefault_->setObjectName(QStringLiteral("SheetNonDefault"));
    codes_ = new QCheckBox(this);
    codes_->setObjectName(QStringLiteral("SheetIncludeCodes"));
    codesWarning_ = new QLabel(this);
    codesWarning_->setObjectName(QStringLiteral("SheetCodesWarning"));
    codesWarning_->setWordWrap(true);
    // Hidden at first because the codes box starts unticked; the toggled connection below keeps
    // the warning's visibility equal to the box's state.
    codesWarning_->setVisible(false);
    layout->addWidget(nonDefault_);
    layout->addWidget(codes_);
    layout->addWidget(codesWarning_);
    auto* buttons = new QDialogButtonBox(this);
    preview_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    preview_->setObjectName(QStringLiteral("SheetPreview"));
    pdf_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    pdf_->setObjectName(QStringLiteral("SheetPdf"));
    cancel_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("SheetCancel"));
    layout->addWidget(buttons);
    connect(codes_, &QCheckBox::toggled, codesWarning_, &QLabel::setVisible);
    connect(preview_, &QPushButton::clicked, this, [this] {
        output_ = Output::Preview;
        accept();
    });
    connect(pdf_, &QPushButton::clicked, this, [this] {
        output_ = Output::Pdf;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    retranslate();
}

SheetOptionsDialog::Output SheetOptionsDialog::choose() {
    // Reset before each run so that a cancelled run cannot return the choice made in an earlier
    // one; a rejected exec also maps to None.
    output_ = Output::None;
    return exec() == QDialog::Accepted ? output_ : Output::None;
}

bool SheetOptionsDialog::nonDefaultOnly() const {
    return nonDefault_->isChecked();
}

bool SheetOptionsDialog::includeCodes() const {
    return codes_->isChecked();
}

void SheetOptionsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void SheetOptionsDialog::retranslate() {
    setWindowTitle(tr("Друк конфігурації"));
    nonDefault_->setText(tr("Лише те, що відрізняється від стандартної конфігурації"));
    codes_->setText(tr("Включити коди і паролі"));
    codesWarning_->setText(
        tr("Аркуш з кодами і паролями відкриває об`єкт: зберігайте його так "
           "само надійно, як ключі."));
    preview_->setText(tr("Перегляд і друк…"));
    pdf_->setText(tr("Зберегти PDF…"));
    cancel_->setText(tr("Скасувати"));
    // Each control's accessible name is taken from the text just set, so the names follow every
    // language change.
    for (QWidget* w : std::initializer_list<QWidget*>{nonDefault_, codes_, preview_, pdf_, cancel_})
        w->setAccessibleName(w->property("text").toString());
    codesWarning_->setAccessibleName(codesWarning_->text());
}

}  // namespace quorin::app
