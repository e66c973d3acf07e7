/*
 * Builds a page's controls onto nested layouts: AddBox and AddRow make the containers, and the Add
 * functions put fields, check boxes, buttons and notes into them. Each container is either a grid
 * (label in column 0, field in column 1, wide items across both) or a horizontal row that ends in
 * a stretch. Place and NextRow decide where the next widget goes by looking at the parent's
 * current layout, so widgets appear in the order the calls are made. A group box gets its grid
 * before it is placed, so any row can be added to it straight away.
 */
#include "Form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quorin::app::editor {

namespace {

// Adds w to parent's layout: before a trailing stretch of a box layout, or as the next row of a
// grid.
void Place(QWidget* parent, QWidget* w) {
    // The layout decides the spot. In a row made by AddRow (a stretch only, count 1), the first
    // widget goes in at 0; the next finds the stretch at 1 and also goes in before it, so the
    // stretch stays last.
    QLayout* layout = parent->layout();
    if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        int at = box->count();
        if (at > 0 && box->itemAt(at - 1)->spacerItem() != nullptr)
            --at;
        box->insertWidget(at, w);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->addWidget(w, NextRow(parent), 0, 1, 2);
    } else if (layout != nullptr) {
        layout->addWidget(w);
    } else {
        (new QVBoxLayout(parent))->addWidget(w);
    }
}

// Reuses the widget's grid or makes one. Column 1 takes all spare width, so fields widen and
// labels keep their own width.
QGridLayout* Grid(QWidget* box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        return grid;
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    return grid;
}

template <class W>
W* Named(QWidget* box, const char* name) {
    auto* w = new W(box);
    w->setObjectName(QLatin1String(name));
    return w;
}

template <class W>
W* Field(QWidget* box, const char* name, Bi label, const char* labelName) {
    auto* w = Named<W>(box, name);
    // Only the Ukrainian text is tested: an empty one puts the field alone across both columns,
    // with no label.
    if (label.uk.empty()) {
        AddWide(box, w);
        NameAfterBox(w);
    } else {
        AddLabelled(box, w, labelName, label);
    }
    return w;
}

template <class W>
W* Spanning(QWidget* box, const char* name, Bi caption) {
    auto* w = Named<W>(box, name);
    SetTexts(w, caption);
    // In a box layout (a row) the widget goes in before the trailing stretch; otherwise it takes a
    // grid row of its own across both columns.
    if (qobject_cast<QBoxLayout*>(box->layout()) != nullptr)
        Place(box, w);
    else
        AddWide(box, w);
    return w;
}

}  // namespace

int NextRow(QWidget* box) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (grid == nullptr)
        return 0;
    // rowCount() never shrinks and counts an empty grid as one row.
    return grid->count() == 0 ? 0 : grid->rowCount();
}

QGroupBox* AddBox(QWidget* parent, const char* name, Bi caption) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    SetTexts(box, caption);
    // The grid is made before the box is placed, so the rows added later land in it.
    Grid(box);
    Place(parent, box);
    return box;
}

QWidget* AddRow(QWidget* parent, const char* name) {
    auto* row = new QWidget(parent);
    if (name != nullptr)
        row->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // This stretch lets Place put every later widget before it, which packs the row to the left.
    layout->addStretch();
    Place(parent, row);
    return row;
}

QLabel* AddLabelled(QWidget* box, QWidget* field, const char* labelName, Bi label) {
    auto* l = new QLabel(box);
    if (labelName != nullptr)
        l->setObjectName(QLatin1String(labelName));
    SetTexts(l, label);
    l->setBuddy(field);
    // The row is read once and used for both widgets. Reading it again after the label is added
    // would put the field on the next row.
    const int row = NextRow(box);
    Grid(box)->addWidget(l, row, 0);
    Grid(box)->addWidget(field, row, 1);
    return l;
}

void AddWide(QWidget* box, QWidget* w) {
    Grid(box)->addWidget(w, NextRow(box), 0, 1, 2);
}

void PackTop(QWidget* box) {
    // Stretching the first empty row takes up the box's spare height below its content.
    Grid(box)->setRowStretch(NextRow(box), 1);
}

QComboBox* AddList(QWidget* box, const char* name, Bi label, const char* labelName) {
    // Lists take the width of their column, whatever the language of their items.
    return Field<QComboBox>(box, name, label, labelName);
}

QLineEdit* AddEdit(QWidget* box, const char* name, Bi label, int maxLength, const char* labelName) {
    auto* edit = Field<QLineEdit>(box, name, label, labelName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QCheckBox* AddCheck(QWidget* box, const char* name, Bi caption) {
    return Spanning<QCheckBox>(box, name, caption);
}

QRadioButton* AddRadio(QWidget* box, const char* name, Bi caption) {
    return Spanning<QRadioButton>(box, name, caption);
}

QPushButton* AddButton(QWidget* box, const char* name, Bi caption) {
    return Spanning<QPushButton>(box, name, caption);
}

QLabel* AddNote(QWidget* box, const char* name, Bi text) {
    auto* note = Spanning<QLabel>(box, name, text);
    note->setWordWrap(true);
    return note;
}

}  // namespace quorin::app::editor
