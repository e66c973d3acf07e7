#pragma once
// In-place editing of an event code cell: four hexadecimal digits, shown in upper case as they
// are typed. A code that is not complete when the editor closes is not taken: the cell keeps the
// code it had, so the table never holds a code the panel cannot be sent.

#include <QStyledItemDelegate>
#include <QValidator>

namespace quorin::app::editor {

class EventCodeValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class EventCodeDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

}  // namespace quorin::app::editor
