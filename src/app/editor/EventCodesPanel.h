#pragma once
// The system event codes on the communicator page: the grid `SG_Events` (one row per system
// event: number, code, name; the code edited in place) and the two preset buttons, Contact ID
// (`sButton_ServCod`) and Lun-9T (`sButton_Lun9TServCod`). The codes are the document's: an edit
// goes into the document at once, and the grid is shown again from the document whenever its
// page is shown or the document is replaced.

#include <optional>
#include <string_view>

#include <QObject>

#include "app/editor/Bilingual.h"
#include "app/editor/EditorContext.h"
#include "app/editor/StepNames.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace quorin::config {
class ConfigDocument;
}

namespace quorin::app::editor {

class EventCodesPanel final : public QObject {
    Q_OBJECT
public:
    EventCodesPanel(const EditorContext& context, QObject* parent);

    // The document was replaced (a read, a file): show what it holds.
    void documentReplaced() { refresh(); }
    // Texts that depend on the language beyond the controls' own two texts.
    void retranslate();

    // The grid shown again from the document.
    void refresh();
    // "Встановити стандартні коди Contact ID" / "... Лунь-9Т".
    void applyContactId();
    void applyLun9T();
    // After a read or an open whose table is empty (rows 1 and 2 "0000"): the standard Contact
    // ID codes are offered in a question that lists them; Yes makes them one step of the history
    // (the unsaved mark, undo, the compare), No keeps the table as the panel or file holds it.
    void offerStandardCodes();

    // The event row (1-87) a write fault names ("SG_Events row 5"), if it names one.
    static std::optional<int> FaultRow(std::string_view field);
    // Puts the focus into the code cell of an event row (1-87).
    void focusRow(int row);

    QTableWidget* grid() const { return grid_; }

private:
    // The headings and the event names in one language.
    void showTexts(Language lang);
    void codeEdited(QTableWidgetItem* item);
    // Applies a preset once the installer has agreed to the code changes it makes.
    void applyPreset(void (*preset)(config::ConfigDocument&), Bi heading, std::string_view done,
                     StepName step);
    void afterPreset(std::string_view done);

    EditorContext context_;
    QTableWidget* grid_ = nullptr;
    QPushButton* contactId_ = nullptr;
    QPushButton* lun9t_ = nullptr;
    bool filling_ = false;
};

}  // namespace quorin::app::editor
