// The main window's device operations on the configuration: Read, Write, Clear memory, run on
// the link thread while the open configuration is held.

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
#include "common/AccountName.h"
#include "common/Cp1251.h"
#include "config/ClearMemory.h"
#include "config/ReadConfiguration.h"
#include "config/SecretSettings.h"
#include "config/WriteConfiguration.h"

namespace quorin::app {

namespace {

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
// label ("Комунікатор › GPRS › Об'єкт №"), in the language shown.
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
    // A label's own closing colon ("Об'єкт №:") would stand before the message's.
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QLatin1Char(' ')))
        label.chop(1);
    if (!label.isEmpty())
        path << label;
    if (path.isEmpty())
        path << QString::fromStdString(fault.field);
    return path.join(QStringLiteral(" › "));
}

// A write as the window runs it: the document that went, with the panel's own secrets where the
// site book left them blank, and how many were taken from the panel.
struct WindowWrite {
    config::WriteResult result;
    config::ConfigDocument sent;
    std::optional<int> secretsKept;  // none: nothing was withheld
    bool secretsUnread = false;      // the panel's secrets could not be read; nothing was written
};

// A secret the site book left blank is no fault of the document: the panel's own fills it
// before anything is sent, and the write checks the result again.
void DropWithheldSecretFaults(std::vector<config::WriteFault>& faults,
                              const config::ConfigDocument& doc) {
    std::erase_if(faults, [&](const config::WriteFault& f) {
        return config::IsSecretSetting(f.field) && doc.Text(f.field).value_or("").empty();
    });
}

std::string AuthorText() {
    // The session's USER may be unset (a service, a container): the account's own name then.
    const QString user = QString::fromLocal8Bit(AccountName());
    return Utf8ToCp1251Lossy((QSysInfo::machineHostName() + QLatin1Char('/') + user).toStdString());
}

}  // namespace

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
    const config::ConfigDocument snapshot = configuration_->document();
    const std::string password = loginPassword();
    const config::Selection chosen = *selection;
    progressReport_->expect(ProgressOperation::ReadConfiguration);
    configuration_->hold(OpenConfiguration::Operation::Read);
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
            const bool complete = result.status == OperationStatus::Done;
            // A refused login reads nothing but the comment the panel left, which stays an edit
            // of the document as it was.
            const bool read = result.documentChanged && !result.wrongPassword;
            // What arrived is what the panel holds, also from a read that stopped: a write of
            // the changes then sends what was read and edited, never what did not arrive.
            if (read) {
                configuration_->setPanelBaseline(
                    config::BaselineOf(result.received, chosen, !complete));
            }
            if (result.documentChanged)
                applyDocument(std::move(result.document), result.refreshTreeCaptions);
            if (read) {
                configuration_->markOpened();
                if (complete) {
                    // No file holds this document yet: the title says where it came from.
                    configuration_->setTitle(
                        Utf8(config::WindowTitle()) +
                        text(" - [прочитано з приладу]", " - [read from the panel]"));
                } else {
                    markPartialRead(config::BlocksNotReceived(result.received, chosen));
                }
                // A value the program proposes is an edit of its own, asked for and undoable.
                if (complete)
                    editor_->eventCodes().offerStandardCodes();
                refreshTitle();
            } else {
                // The comment the panel left is an edit like the installer's: one step.
                configuration_->history().record({}, -1);
                refreshTitle();
            }
            if (result.wrongPassword)
                focusLoginPassword();
        });
}

void MainWindow::markPartialRead(std::vector<const config::MemoryBlock*> notRead) {
    const int missing = static_cast<int>(notRead.size());
    configuration_->setNotRead(std::move(notRead));
    configuration_->setTitle(Utf8(config::WindowTitle()) +
                             text(" - [прочитано частково]", " - [read in part]"));
    binding_->fill();
    tree_->refreshCaptions(
        configuration_->document(), [this](int node) { return configuration_->nodeNotRead(node); },
        text("(не прочитано)", "(not read)"));
    editor_->documentReplaced();
    showMessage(MessageKind::Warning,
                text("Конфігурацію прочитано частково: %1 блоків не прочитано, вони позначені "
                     "«не прочитано». Прочитайте прилад знову. Запис лише змін надішле тільки "
                     "прочитане і змінене.",
                     "The configuration was read in part: %1 blocks were not read and are "
                     "marked \"not read\". Read the panel again. A write of the changes only "
                     "sends only what was read and edited.")
                    .arg(missing));
}

bool MainWindow::confirmOverwriteNotRead(const config::Selection& chosen) {
    // Blocks a stopped read did not receive hold the document's earlier values, not the
    // panel's: a whole write would put those into the panel, so it goes only when asked for.
    QStringList groups;
    int blocks = 0;
    for (const config::MemoryBlock* block : configuration_->notRead()) {
        if (block->group && !chosen.Ticked(*block->group))
            continue;
        ++blocks;
        const config::DataGroupInfo& info =
            config::GroupInfo(block->group.value_or(config::DataGroup::Other));
        const QString name = Utf8(language_ == Language::English ? info.captionEn : info.captionUk);
        if (!groups.contains(name))
            groups << name;
    }
    if (blocks == 0)
        return true;
    return askQuestion(
        text("Конфігурацію прочитано частково. Повний запис перезапише в приладі %1 не "
             "прочитаних блоків (%2) значеннями, яких прилад не тримав.\nКраще прочитайте прилад "
             "знову або запишіть лише зміни.\nПерезаписати ці блоки?",
             "The configuration was read in part. A whole write would overwrite %1 blocks that "
             "were not read (%2) with values the panel did not hold.\nBetter read the panel "
             "again or write the changes only.\nOverwrite these blocks?")
            .arg(blocks)
            .arg(groups.join(QStringLiteral(", "))));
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
    if (refuseWrite(config::ValidateBeforeWrite(configuration_->document())))
        return;
    SystemBeep(Beep::Information);
    if (!ensureLinkReady())
        return;
    selection_->offerWriteOptions(true, configuration_->panelBaseline().has_value());
    const auto selection = prompter_->selectData(
        *selection_, text(config::kWritingCaptionUk, config::kWritingCaptionEn));
    if (!selection)
        return;
    const config::ConfigDocument snapshot = configuration_->document();
    const std::string password = loginPassword();
    const config::Selection chosen = *selection;
    if (!selection_->onlyChanges() && !confirmOverwriteNotRead(chosen))
        return;
    const config::WriteHead head{config::LocalDateTimeNow(), AuthorText()};
    // Everything the chosen groups would send, checked at once: nothing goes while any fault
    // stands, and the installer learns of them all, each where it is shown.
    const bool withheld = secretsWithheld_;
    std::vector<config::WriteFault> faults =
        config::BuildWriteFrames(snapshot, chosen, head).faults;
    if (withheld)
        DropWithheldSecretFaults(faults, snapshot);
    if (refuseWrite(faults))
        return;
    // The job works on its own copy of the baseline: the window's may change meanwhile.
    const std::optional<config::PanelBaseline> changesFrom =
        selection_->onlyChanges() ? configuration_->panelBaseline() : std::nullopt;
    const bool verify = selection_->verify();
    // Everything sent: nothing of the panel is unknown to the document any more.
    const bool whole = !changesFrom && chosen == config::Selection::All();
    progressReport_->expect(ProgressOperation::WriteConfiguration);
    configuration_->hold(OpenConfiguration::Operation::Write);
    runner_->run(
        [snapshot, chosen, password, head, changesFrom, verify, withheld](LinkSession& session) {
            session.setInstallerPassword(password);
            WindowWrite write{{}, snapshot, std::nullopt, false};
            // A snapshot from the site book holds its secrets blank: the panel's own are read
            // first and kept, so that neither a whole write nor a write of the changes sends
            // blanks over the panel's passwords and codes. One the installer typed goes as typed.
            const config::Selection holding = config::SecretGroups(chosen);
            if (withheld && !holding.NoneTicked()) {
                const config::ReadResult own =
                    config::ReadConfiguration(session, config::ConfigDocument(), holding);
                if (own.status != OperationStatus::Done) {
                    write.result.status = own.status;
                    write.result.wrongPassword = own.wrongPassword;
                    write.secretsUnread = true;
                    return write;
                }
                write.secretsKept = config::KeepPanelSecrets(write.sent, own.document);
            }
            config::WriteOptions options;
            options.changesFrom = changesFrom ? &*changesFrom : nullptr;
            options.verify = verify;
            // Which panel it is, so that what the write leaves is a baseline the next write
            // can check, also when nothing was read before.
            options.readIdentity = true;
            write.result = config::WriteConfiguration(session, write.sent, chosen, head, options);
            return write;
        },
        [this, snapshot, chosen, head, whole](WindowWrite write) {
            config::WriteResult& result = write.result;
            if (result.status == OperationStatus::PortNotOpen) {
                promptOpenPort();
                return;
            }
            if (write.secretsUnread) {
                showMessage(MessageKind::Error,
                            text("Не вдалося прочитати власні паролі та коди приладу; нічого не "
                                 "записано.",
                                 "The panel's own passwords and codes could not be read; nothing "
                                 "was written."));
                if (result.wrongPassword)
                    focusLoginPassword();
                return;
            }
            if (write.secretsKept && result.status == OperationStatus::Done) {
                showMessage(MessageKind::Information,
                            text("Книга об`єктів не зберігає паролів і кодів: %1 з них залишено "
                                 "такими, як їх тримає прилад.",
                                 "The site book keeps no passwords or codes: %1 of them were kept "
                                 "as the panel holds them.")
                                .arg(*write.secretsKept));
            }
            SiteBookRecorder::Of(*this)->recordWrite(write.sent, chosen, head, result);
            followWrite(result, chosen);
            if (result.status == OperationStatus::BadInput && !result.faults.empty()) {
                showNodeByPosition(result.faults.front().treeNode);
                FocusFaultControl(*pages_, editor_->eventCodes(), result.faults.front());
            }
            if (result.leftComment) {
                config::ConfigDocument changed = configuration_->document();
                changed.SetText("EeAdr_ConfComent", *result.leftComment);
                applyDocument(std::move(changed), false);
            }
            // The panel holds what was sent now, unless only part of it went or none: the
            // document as the write took it, with the comment the panel left.
            if (result.status == OperationStatus::Done) {
                if (whole)
                    configuration_->setNotRead({});
                config::ConfigDocument sent = snapshot;
                if (result.leftComment)
                    sent.SetText("EeAdr_ConfComent", *result.leftComment);
                configuration_->markSaved(std::move(sent));
            } else {
                // A comment the panel left on a write that did not finish is an edit.
                configuration_->history().record({}, -1);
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
        config::PanelBaseline& baseline = configuration_->updatePanelBaseline();
        for (const config::PanelImage::Run& run : result.probed.Runs())
            baseline.memory.Put(run.address, run.bytes);
        config::RecordWrite(baseline, result.written, selection);
        return;
    }
    // The read-back found a field the panel did not store: its page is where to look.
    if (!result.mismatches.empty() && result.mismatches.front().treeNode >= 0)
        showNodeByPosition(result.mismatches.front().treeNode);
    if (result.framesAcknowledged > 0 || !result.identityChanged.empty()) {
        // Written part-way, stored other than sent, or changed by somebody else: what the
        // panel holds is no longer known.
        configuration_->forgetPanelBaseline();
    }
}

void MainWindow::recordCommand(const QString& command, OperationStatus status) {
    SiteBookRecorder::Of(*this)->recordActivity(book::Operation::Service, status, command);
}

void MainWindow::clearMemory() {
    if (runner_->busy())
        return;
    if (!ensureLinkReady())
        return;
    // The panel keeps the installer password the editor shows, so it can be logged into again.
    const std::string password =
        configuration_->document().Text("EeAdr_PassInstalator").value_or(std::string());
    progressReport_->expect(ProgressOperation::ClearMemory);
    forgetPanelBaseline();  // the panel's memory is not what was read any more
    configuration_->hold(OpenConfiguration::Operation::ClearMemory);
    runner_->run(
        [password](LinkSession& session) { return config::ClearAllMemory(session, password); },
        [this](OperationStatus status) {
            SiteBookRecorder::Of(*this)->recordActivity(book::Operation::ClearMemory, status);
            if (status == OperationStatus::PortNotOpen)
                promptOpenPort();
        });
}

}  // namespace quorin::app
