#pragma once
// Building a page's controls: captioned group boxes that hold rows of "label beside its field",
// check boxes and notes, laid out top to bottom in tab order. Every control is named by its
// component name and carries its texts in both languages (Bilingual.h); a field's label is its
// buddy, so the field is announced by the label's text.
//
//   QGroupBox* box = AddBox(page, "sGroupBox7", {"Зона", "Zone"});
//   QComboBox* type = AddList(box, "sComboBox_TY_SH", {"Тип шлейфу", "Loop type"});
//   QCheckBox* on = AddCheck(box, "Ss_bit_On", {"Увімкнено", "Enabled"});

#include <QString>

#include "app/editor/Bilingual.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace quorin::app::editor {

// A group box added to parent's layout (before a page's closing stretch). Its content is a grid:
// label in the first column, field in the second; check boxes and notes span both.
QGroupBox* AddBox(QWidget* parent, const char* name, Bi caption);

// A plain widget with a horizontal layout, added like a box: boxes added to it stand side by side.
QWidget* AddRow(QWidget* parent, const char* name = nullptr);

// Rows of a box (or of any widget whose layout is the grid AddBox makes). An empty label text
// leaves the field alone in its row, named after the box's caption; labelName names the label.
QComboBox* AddList(QWidget* box, const char* name, Bi label, const char* labelName = nullptr);
QLineEdit* AddEdit(QWidget* box, const char* name, Bi label, int maxLength = 0,
                   const char* labelName = nullptr);
// Check boxes, radio buttons, buttons and notes span a box's two columns; in a row (AddRow) they
// stand beside the ones before.
QCheckBox* AddCheck(QWidget* box, const char* name, Bi caption);
QRadioButton* AddRadio(QWidget* box, const char* name, Bi caption);
QPushButton* AddButton(QWidget* box, const char* name, Bi caption);
QLabel* AddNote(QWidget* box, const char* name, Bi text);
// A field with its label in a row of the grid; the label becomes the field's buddy.
QLabel* AddLabelled(QWidget* box, QWidget* field, const char* labelName, Bi label);
// A widget built elsewhere, alone in the next row of a box's grid, across both columns.
void AddWide(QWidget* box, QWidget* w);

// The next free row of a box's grid.
int NextRow(QWidget* box);

// Boxes side by side take the height of the tallest; this keeps a box's rows packed at its top.
void PackTop(QWidget* box);

}  // namespace quorin::app::editor
