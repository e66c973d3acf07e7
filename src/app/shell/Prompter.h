#pragma once
// Everything the window asks of the installer in a modal box: messages with their beep, Yes/No
// questions, file names and the read/write selection. The window never opens a QMessageBox or a
// QFileDialog itself; the tests put a script in place of the dialogs, so no modal loop ever waits
// for a click.

#include <optional>

#include <QString>

#include "config/Selection.h"
#include "link/OperationHost.h"

class QWidget;

namespace quorin::app {

class SelectionDialog;

struct FileDialogRequest {
    QString title;
    QString folder;
    QString proposedName;  // the save dialog's proposal, without its folder
    QString filter;        // Qt form: "Settings.zor (*.zor);;Settings.ini (*.ini)"
    QString defaultSuffix;
};

// The question before unsaved edits would be lost, with its three answers in the window's
// language.
struct SaveQuestion {
    QString text;
    QString save;
    QString discard;
    QString cancel;
};
enum class SaveChoice { Save, Discard, Cancel };

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void message(QWidget* parent, MessageKind kind, const QString& text) = 0;
    virtual bool question(QWidget* parent, const QString& text) = 0;
    // Save, Discard or Cancel. A prompter without a box of three answers asks Yes/No, and No
    // discards.
    virtual SaveChoice askToSave(QWidget* parent, const SaveQuestion& question) {
        return this->question(parent, question.text) ? SaveChoice::Save : SaveChoice::Discard;
    }
    // The chosen file; empty when the installer cancelled.
    virtual QString openFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString saveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    // Shows the selection dialog with its caption ("Читання", "Запис"); nullopt when the
    // installer answered "Ні".
    virtual std::optional<config::Selection> selectData(SelectionDialog& dialog,
                                                        const QString& caption) = 0;
};

// The system's sound for a kind of message (information, warning, error; question for Yes/No).
enum class Beep { Default, Information, Question, Warning, Error };
void SystemBeep(Beep beep);
Beep BeepFor(MessageKind kind);

// The real dialogs.
class DialogPrompter final : public Prompter {
public:
    void message(QWidget* parent, MessageKind kind, const QString& text) override;
    bool question(QWidget* parent, const QString& text) override;
    SaveChoice askToSave(QWidget* parent, const SaveQuestion& question) override;
    QString openFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<config::Selection> selectData(SelectionDialog& dialog,
                                                const QString& caption) override;
};

}  // namespace quorin::app
