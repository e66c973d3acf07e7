/*
 * Gives the code column an in-place line edit limited to four hexadecimal digits. The validator
 * upper-cases and grades what is typed, and setModelData passes the text to the model only when
 * the validator calls it Acceptable.
 */
#include "EventCodeDelegate.h"

#include <QLineEdit>

#include "common/HexText.h"

namespace quorin::app::editor {

namespace {
constexpr int kCodeDigits = 4;
}  // namespace

QValidator::State EventCodeValidator::validate(QString& input, int&) const {
    // Upper-cased before checking, so "1a2b" is graded as "1A2B" (Acceptable). "1A" is
    // Intermediate, and "1G" or five digits are Invalid.
    input = input.toUpper();
    if (input.size() > kCodeDigits || !IsHexText(input.toLatin1().toStdString()))
        return Invalid;
    return input.size() == kCodeDigits ? Acceptable : Intermediate;
}

QWidget* EventCodeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("SG_Events_Editor"));
    edit->setFrame(false);
    edit->setMaxLength(kCodeDigits);
    edit->setValidator(new EventCodeValidator(edit));
    // Announced by its column's heading.
    edit->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return edit;
}

void EventCodeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // An incomplete code returns without touching the model, so the cell keeps its previous text
    // and the table sees no change.
    if (edit == nullptr || !edit->hasAcceptableInput())
        return;
    model->setData(index, edit->text().toUpper(), Qt::EditRole);
}

}  // namespace quorin::app::editor
