#pragma once
// The GPRS connection templates on the GPRS page: the list `sComboBox_ShablGprs` ("Шаблон:") and
// the links "Додати", "Замінити", "Видалити всі". Choosing a template fills the page's connection
// fields; the fields are the page's own controls (bound to the document), found by their names
// when needed, so a template reaches the document exactly as typing would.
//
// Templates live in the program's settings (GprsTemplateStore.h). Each list entry carries its
// template's number, so a template whose name is missing from the settings never makes a later
// entry apply or overwrite another template.

#include <QObject>

#include "app/editor/EditorContext.h"
#include "app/editor/GprsTemplateStore.h"

class QComboBox;
class QPushButton;
class QSettings;
class QWidget;

namespace quorin::app::editor {

class GprsTemplateNameDialog;

class GprsTemplates final : public QObject {
    Q_OBJECT
public:
    GprsTemplates(const EditorContext& context, QObject* parent);

    // The document was replaced (a read, a file): templates are not part of it.
    void documentReplaced() {}
    // Texts that depend on the language beyond the controls' own two texts (the name dialog).
    void retranslate();

    // The settings the window keeps its values in. Until they are handed over, every operation
    // opens the user's settings, which is the store the program gives the window.
    void useSettings(QSettings* settings);

    // The list filled again from the settings; the first entry selected, not applied.
    void fillList();
    // "Додати": asks the name, stores a new template, selects it (not applied).
    void add();
    // "Замінити": after a confirmation, the selected template takes every field of the page.
    void replace();
    // "Видалити всі": after a confirmation, the list is emptied.
    void deleteAll();
    // Choosing an entry: the template's fields into the page.
    void apply();

    QComboBox* list() const { return list_; }
    GprsTemplateNameDialog* nameDialog() const { return dialog_; }

private:
    QWidget* gprsPage() const;
    GprsTemplateValues pageValues() const;
    // The selected entry's template number, or 0 for none.
    int selectedNumber() const;
    void updateButtons();

    EditorContext context_;
    QSettings* settings_ = nullptr;
    QComboBox* list_ = nullptr;
    QPushButton* addLink_ = nullptr;
    QPushButton* replaceLink_ = nullptr;
    QPushButton* deleteLink_ = nullptr;
    GprsTemplateNameDialog* dialog_ = nullptr;
};

}  // namespace quorin::app::editor
