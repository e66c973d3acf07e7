// The main window's file commands: New, Open, Save, on the window's thread, and the caption that
// marks unsaved changes.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollArea>
#include <QSysInfo>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include "app/dialogs/SelectionDialog.h"

#include "app/editor/ConfigEditor.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/EditorLock.h"
#include "app/editor/EventCodesPanel.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/PageStack.h"
#include "app/pages/MainPage.h"
#include "app/shell/LinkControls.h"
#include "app/shell/MainWindow.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/ProgressReport.h"
#include "app/shell/Prompter.h"
#include "app/shell/QtText.h"
#include "app/shell/SiteBookRecorder.h"
#include "app/shell/WindowHost.h"
#include "common/Cp1251.h"
#include "config/ClearMemory.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"

namespace quorin::app {

namespace {

// The save and open dialogs' filter: "Settings.zor|*.zor|Settings.ini|*.ini".
const QString kFileFilter = QStringLiteral("Settings.zor (*.zor);;Settings.ini (*.ini)");
// The login password field of the main page, kept in the document as well.
constexpr const char* kLoginPasswordSetting = "EditPassComm";

}  // namespace

// The document is replaced before the binding fills the widgets, so every field shows the new
// values. The tree captions are refreshed only when asked, and the editor is told last, once the
// document and widgets agree.
void MainWindow::applyDocument(config::ConfigDocument document, bool refreshCaptions) {
    configuration_->document() = std::move(document);
    binding_->fill();
    if (refreshCaptions)
        tree_->refreshCaptions(configuration_->document());
    editor_->documentReplaced();
}

// Clearing the flag here means the housekeeping tick stops calling this until a key, click or
// wheel marks the title stale again. With unsaved changes, a title such as "Settings.zor" becomes
// "*Settings.zor".
void MainWindow::refreshTitle() {
    titleStale_ = false;
    const QString& plain = configuration_->title();
    const QString title = hasUnsavedChanges() ? QLatin1Char('*') + plain : plain;
    // Set only on a real difference, since the tick can call this several times a second.
    if (windowTitle() != title)
        setWindowTitle(title);
}

// Returns true when the caller may go on: nothing unsaved, a successful save, or Discard. A
// cancelled question, or a save that was cancelled or failed, returns false and the caller's
// command stops.
bool MainWindow::confirmUnsavedChanges() {
    if (!hasUnsavedChanges())
        return true;
    const SaveQuestion question{text("Конфігурацію змінено. Зберегти зміни?",
                                     "The configuration has been changed. Save the changes?"),
                                text("Зберегти", "Save"), text("Не зберігати", "Discard"),
                                text("Скасувати", "Cancel")};
    switch (prompter_->askToSave(this, question)) {
        case SaveChoice::Save:
            // saveConfiguration returns false when its dialog is cancelled or the write fails, so
            // the edits are not lost to the command that asked.
            return saveConfiguration();
        case SaveChoice::Discard:
            return true;
        case SaveChoice::Cancel:
            break;
    }
    // Cancel ends here, as does any choice the switch does not list.
    return false;
}

void MainWindow::resetEditorView() {
    tabs_->setCurrentIndex(static_cast<int>(Page::Configuration));
    tree_->resetView();
}

// A negative position means there is no node to show, and the current tab is left as it is.
void MainWindow::showNodeByPosition(int position) {
    if (position < 0)
        return;
    tabs_->setCurrentIndex(static_cast<int>(Page::Configuration));
    // The whole tree is collapsed before showNodeByPosition runs.
    tree_->collapseAll();
    tree_->showNodeByPosition(position);
}

// ---- files ----------------------------------------------------------------------------------

void MainWindow::newConfiguration() {
    // A document is never replaced while an operation runs on the link; the unsaved question comes
    // only after that check.
    if (runner_->busy() || !confirmUnsavedChanges())
        return;
    resetEditorView();
    config::StandardConfiguration standard =
        config::LoadStandardConfiguration(configuration_->document(), standardLocations());
    // true: the captions follow the new document's values.
    applyDocument(std::move(standard.loaded.document), true);
    configuration_->markOpened();
    // Only a site-book snapshot sets this flag, so a new document always clears it.
    secretsWithheld_ = false;
    configuration_->setTitle(Utf8(config::WindowTitle(std::string(config::kStandardFileName))));
    showMessage(MessageKind::Information, Utf8(config::NewMessage(language_)));
    showLoadWarnings(standard.loaded.warnings);
}

void MainWindow::openConfiguration() {
    if (runner_->busy() || !confirmUnsavedChanges())
        return;
    FileDialogRequest request;
    request.title = text(config::kOpenDialogTitleUk, config::kOpenDialogTitleEn);
    request.folder = QCoreApplication::applicationDirPath();
    request.filter = kFileFilter;
    request.defaultSuffix = Utf8(config::kDefaultExtension);
    const QString file = prompter_->openFileName(this, request);
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    loadConfigurationFile(file);
}

void MainWindow::openConfigurationFile(const QString& file) {
    // From the site book, the command line: edits are never replaced unasked.
    if (runner_->busy() || !confirmUnsavedChanges())
        return;
    loadConfigurationFile(file);
}

void MainWindow::openBookSnapshot(const QString& file) {
    if (runner_->busy() || !confirmUnsavedChanges())
        return;
    // true marks the file as a book snapshot: see the password step and secretsWithheld_ below.
    loadConfigurationFile(file, true);
}

void MainWindow::loadConfigurationFile(const QString& file, bool fromBook) {
    // Checked here as well, since this method does not rely on its callers' checks.
    if (runner_->busy())
        return;
    // The loader takes a missing file for an empty one (every value at its default); only the
    // dialog makes sure the file exists.
    if (!QFileInfo::exists(file)) {
        showMessage(MessageKind::Error,
                    QStringLiteral("cannot open %1").arg(QDir::toNativeSeparators(file)));
        return;
    }
    // The view is reset before the load, so it stays reset even when the load then fails.
    resetEditorView();
    std::string error;
    // An empty result leaves its reason in error, which is shown as it is.
    auto loaded = config::LoadConfigurationFile(ToPath(file), configuration_->document(), &error);
    if (!loaded) {
        showMessage(MessageKind::Error, Utf8(error));
        return;
    }
    // value_or("") treats a missing setting the same as a blank one.
    if (fromBook && loaded->document.Text(kLoginPasswordSetting).value_or("").empty()) {
        // The login password lives in the document too, and the book keeps it blank: the one
        // the installer is logging in with stays.
        loaded->document.SetText(
            kLoginPasswordSetting,
            configuration_->document().Text(kLoginPasswordSetting).value_or(std::string()));
    }
    applyDocument(std::move(loaded->document), true);
    configuration_->markOpened();
    // Only a book snapshot sets this; any other opened file clears it.
    secretsWithheld_ = fromBook;
    configuration_->setTitle(Utf8(config::WindowTitle(ToPath(file))));
    showMessage(MessageKind::Information, Utf8(config::OpenedMessage(language_, *loaded)));
    showLoadWarnings(loaded->warnings);
    editor_->eventCodes().offerStandardCodes();
    // Called now, so the title and its '*' take the new file's name at once rather than waiting
    // for the next stale mark.
    refreshTitle();
}

// Always asks for a name, even when the document came from a file. Returns true only once the file
// is written.
bool MainWindow::saveConfiguration() {
    FileDialogRequest request;
    request.title = text(config::kSaveDialogTitleUk, config::kSaveDialogTitleEn);
    // Saves start from the current folder, while Open starts from the program's own folder.
    request.folder = QDir::currentPath();
    // For example, a proposed name "Office" is offered as "Office.zor".
    request.proposedName =
        Utf8(config::ProposedFileName(configuration_->document())) + QStringLiteral(".zor");
    request.filter = kFileFilter;
    request.defaultSuffix = Utf8(config::kDefaultExtension);
    const QString file = prompter_->saveFileName(this, request);
    if (file.isEmpty())
        return false;
    // Taken once, so the stamp's date and time come from the same moment.
    const config::FileStamp stamp = config::FileStampOf(config::LocalDateTimeNow());
    std::string error;
    // After a read (or a write) the file keeps the panel's bytes: the base of a later write of
    // the changes only.
    const auto& baseline = configuration_->panelBaseline();
    // With no baseline, null is passed.
    if (!config::SaveConfigurationFile(configuration_->document(), ToPath(file), stamp.date,
                                       stamp.time, baseline ? &*baseline : nullptr, &error)) {
        showMessage(MessageKind::Error, Utf8(error));
        return false;
    }
    // Marked unchanged only after a successful write, so a failed write keeps the '*' in the
    // title.
    configuration_->markUnchanged();
    configuration_->setTitle(Utf8(config::WindowTitle(ToPath(file))));
    showMessage(MessageKind::Information, Utf8(config::SavedMessage(language_)));
    return true;
}

}  // namespace quorin::app
