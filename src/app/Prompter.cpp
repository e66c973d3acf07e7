/*
 * Shows the application's modal prompts with Qt dialogs, each preceded by a system beep that
 * matches its kind. BeepFor maps a message kind to a Beep, and SystemBeep plays it with
 * MessageBeep on Windows or QApplication::beep elsewhere. Open and save prompts share a file
 * dialog built from the request's title, folder, filter and default suffix, then set their own
 * accept and file modes. The data selection runs a dialog supplied by the caller and reads its
 * result back.
 */
#include "Prompter.h"

#include <memory>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/SelectionDialog.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quorin::app {

namespace {

const QString kBoxTitle = QStringLiteral("QUORIN Studio");

QFileDialog* MakeFileDialog(QWidget* parent, const FileDialogRequest& request) {
    auto* dialog = new QFileDialog(parent, request.title, request.folder, request.filter);
    // Keeps deletion with the caller's unique_ptr alone, so closing the dialog does not also queue
    // it for deletion.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setDefaultSuffix(request.defaultSuffix);
    return dialog;
}

}  // namespace

void SystemBeep(Beep beep) {
#ifdef Q_OS_WIN
    UINT type = MB_OK;
    switch (beep) {
        case Beep::Default:
            type = MB_OK;
            break;
        case Beep::Information:
            type = MB_ICONASTERISK;
            break;
        case Beep::Question:
            type = MB_ICONQUESTION;
            break;
        case Beep::Warning:
            type = MB_ICONEXCLAMATION;
            break;
        case Beep::Error:
            type = MB_ICONHAND;
            break;
    }
    MessageBeep(type);
#else
    Q_UNUSED(beep);
    QApplication::beep();
#endif
}

Beep BeepFor(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return Beep::Information;
        case MessageKind::Warning:
            return Beep::Warning;
        case MessageKind::Error:
            return Beep::Error;
    }
    // Reached only when kind holds a value outside the three listed cases.
    return Beep::Default;
}

void DialogPrompter::message(QWidget* parent, MessageKind kind, const QString& text) {
    SystemBeep(BeepFor(kind));
    // Information is also the icon for any kind other than Warning or Error.
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == MessageKind::Warning)
        icon = QMessageBox::Warning;
    else if (kind == MessageKind::Error)
        icon = QMessageBox::Critical;
    QMessageBox box(icon, kBoxTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

bool DialogPrompter::question(QWidget* parent, const QString& text) {
    SystemBeep(Beep::Question);
    QMessageBox box(QMessageBox::Question, kBoxTitle, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes, including closing the box, reads as No.
    return box.exec() == QMessageBox::Yes;
}

QString DialogPrompter::openFileName(QWidget* parent, const FileDialogRequest& request) {
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(parent, request));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // A cancel or an empty selection gives an empty QString.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

QString DialogPrompter::saveFileName(QWidget* parent, const FileDialogRequest& request) {
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(parent, request));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Prefills the name field with the request's proposed name.
    dialog->selectFile(request.proposedName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

std::optional<config::Selection> DialogPrompter::selectData(SelectionDialog& dialog,
                                                            const QString& caption) {
    dialog.setWindowTitle(caption);
    dialog.exec();
    // The result of exec is not used; only started() decides whether a selection is returned.
    if (!dialog.started())
        return std::nullopt;
    return dialog.selection();
}

}  // namespace quorin::app
