#include "Prompter.h"

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "app/dialogs/SelectionDialog.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quorin::app {

namespace {

const QString kBoxTitle = QStringLiteral("QUORIN Studio");

QFileDialog* MakeFileDialog(QWidget* parent, const FileDialogRequest& request) {
    auto* dialog = new QFileDialog(parent, request.title, request.folder, request.filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setDefaultSuffix(request.defaultSuffix);
    return dialog;
}

// Room the window frame takes beside the title: the icon and the buttons of the title bar.
constexpr int kTitleBarRoom = 160;

// A message box sizes itself to its text alone, so a short message ("Збережено") made a box
// narrower than its title, which the title bar then cut. The spacer keeps it as wide as the
// title needs.
void KeepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The answers of a question box in the window's language: "Так" and "Ні", or "Yes" and "No".
QString YesButtonText() {
    return QCoreApplication::translate("quorin::app::DialogPrompter", "Так");
}

QString NoButtonText() {
    return QCoreApplication::translate("quorin::app::DialogPrompter", "Ні");
}

// A question whose answers stay in the window's language. The answers are buttons of their own
// rather than Qt's standard Yes and No, which Qt names itself (in English unless its own
// translations are installed) and names again at every language change.
class QuestionBox final : public QMessageBox {
public:
    QuestionBox(const QString& title, const QString& text, QWidget* parent)
        : QMessageBox(QMessageBox::Question, title, text, QMessageBox::NoButton, parent) {
        yes_ = addButton(YesButtonText(), QMessageBox::YesRole);
        no_ = addButton(NoButtonText(), QMessageBox::NoRole);
        setDefaultButton(yes_);
        setEscapeButton(no_);
    }

    bool answeredYes() const { return clickedButton() == yes_; }

protected:
    void changeEvent(QEvent* event) override {
        QMessageBox::changeEvent(event);
        if (event->type() == QEvent::LanguageChange) {
            yes_->setText(YesButtonText());
            no_->setText(NoButtonText());
        }
    }

private:
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
};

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
    return Beep::Default;
}

void DialogPrompter::message(QWidget* parent, MessageKind kind, const QString& text) {
    SystemBeep(BeepFor(kind));
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == MessageKind::Warning)
        icon = QMessageBox::Warning;
    else if (kind == MessageKind::Error)
        icon = QMessageBox::Critical;
    QMessageBox box(icon, kBoxTitle, text, QMessageBox::Ok, parent);
    KeepTitleWhole(box);
    box.exec();
}

bool DialogPrompter::question(QWidget* parent, const QString& text) {
    SystemBeep(Beep::Question);
    // Qt's own button texts are English unless its translations are installed; the questions
    // are in the window's language, and so are their answers.
    QuestionBox box(kBoxTitle, text, parent);
    KeepTitleWhole(box);
    box.exec();
    return box.answeredYes();
}

SaveChoice DialogPrompter::askToSave(QWidget* parent, const SaveQuestion& question) {
    SystemBeep(Beep::Question);
    QMessageBox box(QMessageBox::Warning, kBoxTitle, question.text, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(question.save, QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(question.discard, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(question.cancel, QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    KeepTitleWhole(box);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    if (box.clickedButton() == discard)
        return SaveChoice::Discard;
    return SaveChoice::Cancel;
}

QString DialogPrompter::openFileName(QWidget* parent, const FileDialogRequest& request) {
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(parent, request));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

QString DialogPrompter::saveFileName(QWidget* parent, const FileDialogRequest& request) {
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(parent, request));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(request.proposedName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

std::optional<config::Selection> DialogPrompter::selectData(SelectionDialog& dialog,
                                                            const QString& caption) {
    dialog.setWindowTitle(caption);
    dialog.exec();
    if (!dialog.started())
        return std::nullopt;
    return dialog.selection();
}

}  // namespace quorin::app
