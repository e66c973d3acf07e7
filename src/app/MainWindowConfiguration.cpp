// The main window's configuration commands: New, Open, Save (files, on the window's thread) and
// Read, Write, Clear memory (device operations, on the link thread).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollArea>
#include <QSysInfo>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include "app/ConfigTree.h"
#include "app/DocumentBinding.h"
#include "app/EditorLock.h"
#include "app/LinkControls.h"
#include "app/MainPage.h"
#include "app/MainWindow.h"
#include "app/OperationRunner.h"
#include "app/PageStack.h"
#include "app/ProgressReport.h"
#include "app/Prompter.h"
#include "app/SelectionDialog.h"
#include "app/SiteBookRecorder.h"
#include "app/WindowHost.h"
#include "app/editor/ConfigEditor.h"
#include "app/editor/EventCodesPanel.h"
#include "common/Cp1251.h"
#include "config/ClearMemory.h"
#include "config/ReadConfiguration.h"
#include "config/WriteConfiguration.h"

#include <QLineEdit>

namespace quorin::app {

namespace {

QString Utf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::filesystem::path ToPath(const QString& file) {
#ifdef _WIN32
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

// The save and open dialogs' filter: "Settings.zor|*.zor|Settings.ini|*.ini".
const QString kFileFilter = QStringLiteral("Settings.zor (*.zor);;Settings.ini (*.ini)");

// The control a write fault is about: the setting it names, or for a zone in use after an unused
// one, that zone's circuit type (which says whether a zone is in use).
QString FaultControlName(const config::WriteFault& fault) {
    if (fault.kind == config::FaultKind::ZonesNotConsecutive)
        return QStringLiteral("sComboBox_TY_SH");
    return QString::fromStdString(fault.field);
}

// After the fault's node was selected (its page shown and filled): the focus goes into the
// offending control, so the installer can correct it at once. A fault that names only a record
// (a damaged record from a file) leaves the focus on the tree node.
void FocusFaultControl(PageStack& pages, editor::EventCodesPanel& events,
                       const config::WriteFault& fault) {
    if (const auto row = editor::EventCodesPanel::FaultRow(fault.field)) {
        events.focusRow(*row);
        return;
    }
    const QString pageName = PageStack::PageName(fault.treeNode);
    QWidget* content = pages.content(pageName);
    if (content == nullptr)
        return;
    auto* control = content->findChild<QWidget*>(FaultControlName(fault));
    if (control == nullptr || !control->isVisibleTo(content) || !control->isEnabled() ||
        control->focusPolicy() == Qt::NoFocus)
        return;
    if (QScrollArea* scroll = pages.page(pageName))
        scroll->ensureWidgetVisible(control);
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

// Where the installer finds a fault's field: the tree's path to its page, then the field's own
// label ("Комунікатор › GPRS › Об'єкт №:"), in the language shown.
QString FaultPlace(const ConfigTree& tree, PageStack& pages, const config::WriteFault& fault,
                   const QString& eventRowPattern) {
    QStringList path;
    for (const QTreeWidgetItem* item = tree.node(fault.treeNode); item != nullptr;
         item = item->parent())
        path.prepend(item->text(0));
    QString label;
    if (QWidget* content = pages.content(PageStack::PageName(fault.treeNode))) {
        if (auto* control = content->findChild<QWidget*>(FaultControlName(fault)))
            label = control->accessibleName();
    }
    if (const auto row = editor::EventCodesPanel::FaultRow(fault.field))
        label = eventRowPattern.arg(*row);
    if (!label.isEmpty())
        path << label;
    if (path.isEmpty())
        path << QString::fromStdString(fault.field);
    return path.join(QStringLiteral(" › "));
}

std::string AuthorText() {
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    return Utf8ToCp1251Lossy((QSysInfo::machineHostName() + QLatin1Char('/') + user).toStdString());
}

}  // namespace

std::string MainWindow::loginPassword() const {
    return Utf8ToCp1251Lossy(mainPage_->loginPassword()->text().toStdString());
}

void MainWindow::applyDocument(config::ConfigDocument document, bool refreshCaptions) {
    document_ = std::move(document);
    binding_->fill();
    if (refreshCaptions)
        tree_->refreshCaptions(document_);
    editor_->documentReplaced();
}

void MainWindow::setDocumentTitle(const QString& title) {
    documentTitle_ = title;
    refreshTitle();
}

void MainWindow::refreshTitle() {
    titleStale_ = false;
    const QString title = hasUnsavedChanges() ? QLatin1Char('*') + documentTitle_ : documentTitle_;
    if (windowTitle() != title)
        setWindowTitle(title);
}

void MainWindow::markDocumentUnchanged() {
    savedDocument_ = document_;
    refreshTitle();
}

bool MainWindow::confirmUnsavedChanges() {
    if (!hasUnsavedChanges())
        return true;
    const SaveQuestion question{text("Конфігурацію змінено. Зберегти зміни?",
                                     "The configuration has been changed. Save the changes?"),
                                text("Зберегти", "Save"), text("Не зберігати", "Discard"),
                                text("Скасувати", "Cancel")};
    switch (prompter_->askToSave(this, question)) {
        case SaveChoice::Save:
            return saveConfiguration();
        case SaveChoice::Discard:
            return true;
        case SaveChoice::Cancel:
            break;
    }
    return false;
}

void MainWindow::resetEditorView() {
    tabs_->setCurrentIndex(static_cast<int>(Page::Configuration));
    tree_->resetView();
}

void MainWindow::showNodeByPosition(int position) {
    if (position < 0)
        return;
    tabs_->setCurrentIndex(static_cast<int>(Page::Configuration));
    tree_->collapseAll();
    tree_->showNodeByPosition(position);
}

// ---- files ----------------------------------------------------------------------------------

void MainWindow::newConfiguration() {
    if (runner_->busy() || !confirmUnsavedChanges())
        return;
    resetEditorView();
    config::StandardConfiguration standard =
        config::LoadStandardConfiguration(document_, standardLocations());
    applyDocument(std::move(standard.loaded.document), true);
    markDocumentUnchanged();
    setDocumentTitle(Utf8(config::WindowTitle(std::string(config::kStandardFileName))));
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
    if (file.isEmpty())
        return;
    openConfigurationFile(file);
}

void MainWindow::openConfigurationFile(const QString& file) {
    if (runner_->busy())
        return;
    // The loader takes a missing file for an empty one (every value at its default); only the
    // dialog makes sure the file exists.
    if (!QFileInfo::exists(file)) {
        showMessage(MessageKind::Error,
                    QStringLiteral("cannot open %1").arg(QDir::toNativeSeparators(file)));
        return;
    }
    resetEditorView();
    std::string error;
    auto loaded = config::LoadConfigurationFile(ToPath(file), document_, &error);
    if (!loaded) {
        showMessage(MessageKind::Error, Utf8(error));
        return;
    }
    applyDocument(std::move(loaded->document), true);
    markDocumentUnchanged();
    setDocumentTitle(Utf8(config::WindowTitle(ToPath(file))));
    showMessage(MessageKind::Information, Utf8(config::OpenedMessage(language_, *loaded)));
    showLoadWarnings(loaded->warnings);
}

bool MainWindow::saveConfiguration() {
    FileDialogRequest request;
    request.title = text(config::kSaveDialogTitleUk, config::kSaveDialogTitleEn);
    request.folder = QDir::currentPath();
    request.proposedName = Utf8(config::ProposedFileName(document_)) + QStringLiteral(".zor");
    request.filter = kFileFilter;
    request.defaultSuffix = Utf8(config::kDefaultExtension);
    const QString file = prompter_->saveFileName(this, request);
    if (file.isEmpty())
        return false;
    const config::FileStamp stamp = config::FileStampOf(config::LocalDateTimeNow());
    std::string error;
    // After a read (or a write) the file keeps the panel's bytes: the base of a later write of
    // the changes only.
    if (!config::SaveConfigurationFile(document_, ToPath(file), stamp.date, stamp.time,
                                       baseline_ ? &*baseline_ : nullptr, &error)) {
        showMessage(MessageKind::Error, Utf8(error));
        return false;
    }
    savedDocument_ = document_;
    setDocumentTitle(Utf8(config::WindowTitle(ToPath(file))));
    showMessage(MessageKind::Information, Utf8(config::SavedMessage(language_)));
    return true;
}

// ---- device operations ----------------------------------------------------------------------

void MainWindow::readConfiguration() {
    if (runner_->busy())
        return;
    emit liveMonitorStopRequested();
    SystemBeep(Beep::Information);
    if (!ensureLinkReady() || !confirmUnsavedChanges())
        return;
    selection_->offerWriteOptions(false, false);
    const auto selection = prompter_->selectData(
        *selection_, text(config::kReadingCaptionUk, config::kReadingCaptionEn));
    if (!selection)
        return;
    resetEditorView();
    const config::ConfigDocument snapshot = document_;
    const std::string password = loginPassword();
    const config::Selection chosen = *selection;
    progressReport_->expect(ProgressOperation::ReadConfiguration);
    editorLock_->hold(EditorLock::Reason::Read);
    runner_->run(
        [snapshot, chosen, password](LinkSession& session) {
            session.setInstallerPassword(password);
            return config::ReadConfiguration(session, snapshot, chosen);
        },
        [this, chosen](config::ReadResult result) {
            if (result.status == OperationStatus::PortNotOpen) {
                promptOpenPort();
                return;
            }
            SiteBookRecorder::Of(*this)->recordRead(result, chosen);
            if (result.status == OperationStatus::Done)
                baseline_ = config::BaselineOf(result.received, chosen);
            // A refused login reads nothing but the comment the panel left, which stays an edit
            // of the document as it was.
            const bool read = result.documentChanged && !result.wrongPassword;
            if (result.documentChanged)
                applyDocument(std::move(result.document), result.refreshTreeCaptions);
            if (read) {
                markDocumentUnchanged();
                setDocumentTitle(Utf8(config::WindowTitle()) + QStringLiteral(" - [*.zor]"));
            } else {
                refreshTitle();
            }
            if (result.wrongPassword)
                focusLoginPassword();
        });
}

void MainWindow::focusLoginPassword() {
    // The field is on the main page; a hidden widget would take the focus without showing it.
    tabs_->setCurrentIndex(static_cast<int>(Page::Main));
    QLineEdit* password = mainPage_->loginPassword();
    if (auto* scroll = qobject_cast<QScrollArea*>(tabs_->widget(static_cast<int>(Page::Main))))
        scroll->ensureWidgetVisible(password);
    password->setFocus(Qt::OtherFocusReason);
    password->selectAll();
}

bool MainWindow::refuseWrite(const std::vector<config::WriteFault>& faults) {
    if (faults.empty())
        return false;
    // The first fault's node is selected and its control takes the focus, then the message.
    showNodeByPosition(faults.front().treeNode);
    FocusFaultControl(*pages_, editor_->eventCodes(), faults.front());
    QStringList lines;
    for (const config::WriteFault& fault : faults) {
        const QString place =
            FaultPlace(*tree_, *pages_, fault, text("код події, рядок %1", "event code, row %1"));
        if (config::FaultNamesNoField(fault)) {
            const QString message = Utf8(config::FaultMessage(fault, language_));
            lines << (faults.size() == 1 ? message : place + QStringLiteral(": ") + message);
        } else {
            lines << Utf8(config::FaultMessage(fault, language_, place.toStdString()));
        }
    }
    if (faults.size() > 1) {
        lines.prepend(text("Запис неможливий, доки не виправлено:",
                           "Nothing can be written until these are corrected:"));
    }
    showMessage(MessageKind::Error, lines.join(QLatin1Char('\n')));
    return true;
}

void MainWindow::writeConfiguration() {
    if (runner_->busy())
        return;
    emit liveMonitorStopRequested();
    tabs_->setCurrentIndex(static_cast<int>(Page::Configuration));
    // Zones in order and the server quotes are checked before anything else: the offending
    // setting's node is selected, then its message shown.
    if (refuseWrite(config::ValidateBeforeWrite(document_)))
        return;
    SystemBeep(Beep::Information);
    if (!ensureLinkReady())
        return;
    selection_->offerWriteOptions(true, baseline_.has_value());
    const auto selection = prompter_->selectData(
        *selection_, text(config::kWritingCaptionUk, config::kWritingCaptionEn));
    if (!selection)
        return;
    const config::ConfigDocument snapshot = document_;
    const std::string password = loginPassword();
    const config::Selection chosen = *selection;
    const config::WriteHead head{config::LocalDateTimeNow(), AuthorText()};
    // Everything the chosen groups would send, checked at once: nothing goes while any fault
    // stands, and the installer learns of them all, each where it is shown.
    if (refuseWrite(config::BuildWriteFrames(snapshot, chosen, head).faults))
        return;
    // The job works on its own copy of the baseline: the window's may change meanwhile.
    const std::optional<config::PanelBaseline> changesFrom =
        selection_->onlyChanges() ? baseline_ : std::nullopt;
    const bool verify = selection_->verify();
    progressReport_->expect(ProgressOperation::WriteConfiguration);
    editorLock_->hold(EditorLock::Reason::Write);
    runner_->run(
        [snapshot, chosen, password, head, changesFrom, verify](LinkSession& session) {
            session.setInstallerPassword(password);
            config::WriteOptions options;
            options.changesFrom = changesFrom ? &*changesFrom : nullptr;
            options.verify = verify;
            // Which panel it is, so that what the write leaves is a baseline the next write
            // can check, also when nothing was read before.
            options.readIdentity = true;
            return config::WriteConfiguration(session, snapshot, chosen, head, options);
        },
        [this, snapshot, chosen, head](config::WriteResult result) {
            if (result.status == OperationStatus::PortNotOpen) {
                promptOpenPort();
                return;
            }
            SiteBookRecorder::Of(*this)->recordWrite(snapshot, chosen, head, result);
            followWrite(result, chosen);
            if (result.status == OperationStatus::BadInput && !result.faults.empty()) {
                showNodeByPosition(result.faults.front().treeNode);
                FocusFaultControl(*pages_, editor_->eventCodes(), result.faults.front());
            }
            if (result.leftComment) {
                config::ConfigDocument changed = document_;
                changed.SetText("EeAdr_ConfComent", *result.leftComment);
                applyDocument(std::move(changed), false);
            }
            // The panel holds what was sent now, unless only part of it went or none: the
            // document as the write took it, with the comment the panel left.
            if (result.status == OperationStatus::Done) {
                config::ConfigDocument sent = snapshot;
                if (result.leftComment)
                    sent.SetText("EeAdr_ConfComent", *result.leftComment);
                savedDocument_ = std::move(sent);
            }
            refreshTitle();
            if (result.wrongPassword)
                focusLoginPassword();
            if (result.serverStopped) {
                linkControls()->showServerRunning(false);
                linkControls()->setServerState(LinkControls::ServerState::EnterAddress);
            }
        });
}

void MainWindow::followWrite(const config::WriteResult& result,
                             const config::Selection& selection) {
    if (result.status == OperationStatus::Done) {
        // The panel holds what was sent: the next write may send what changes after it.
        if (!baseline_)
            baseline_ = config::PanelBaseline{};
        for (const config::PanelImage::Run& run : result.probed.Runs())
            baseline_->memory.Put(run.address, run.bytes);
        config::RecordWrite(*baseline_, result.written, selection);
        return;
    }
    // The read-back found a field the panel did not store: its page is where to look.
    if (!result.mismatches.empty() && result.mismatches.front().treeNode >= 0)
        showNodeByPosition(result.mismatches.front().treeNode);
    if (result.framesAcknowledged > 0 || !result.identityChanged.empty()) {
        // Written part-way, stored other than sent, or changed by somebody else: what the
        // panel holds is no longer known.
        baseline_.reset();
    }
}

void MainWindow::clearMemory() {
    if (runner_->busy())
        return;
    if (!ensureLinkReady())
        return;
    // The panel keeps the installer password the editor shows, so it can be logged into again.
    const std::string password = document_.Text("EeAdr_PassInstalator").value_or(std::string());
    progressReport_->expect(ProgressOperation::ClearMemory);
    forgetPanelBaseline();  // the panel's memory is not what was read any more
    editorLock_->hold(EditorLock::Reason::ClearMemory);
    runner_->run(
        [password](LinkSession& session) { return config::ClearAllMemory(session, password); },
        [this](OperationStatus status) {
            SiteBookRecorder::Of(*this)->recordActivity(book::Operation::ClearMemory, status);
            if (status == OperationStatus::PortNotOpen)
                promptOpenPort();
        });
}

}  // namespace quorin::app
