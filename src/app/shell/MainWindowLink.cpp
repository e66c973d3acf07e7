// The main window's link commands (the port, the TCP link, the server) and what it shows of a
// running operation (progress, lamps, stop).

#include "MainWindow.h"

#include "app/shell/QtText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/dialogs/ContactIdTable.h"
#include "app/dialogs/SelectionDialog.h"
#include "app/dialogs/SiteBookWindow.h"
#include "app/editor/ChangedOptionMarking.h"
#include "app/editor/ConfigEditor.h"
#include "app/editor/ConfigTree.h"
#include "app/editor/DocumentBinding.h"
#include "app/editor/EditorContext.h"
#include "app/editor/EditorLock.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/PageStack.h"
#include "app/pages/FirmwarePage.h"
#include "app/pages/JournalPage.h"
#include "app/pages/MainPage.h"
#include "app/pages/MonitorPage.h"
#include "app/pages/ServiceControls.h"
#include "app/shell/AppSettings.h"
#include "app/shell/ClickableLabel.h"
#include "app/shell/DemoPanel.h"
#include "app/shell/KeyboardLayout.h"
#include "app/shell/LinkControls.h"
#include "app/shell/Magnifier.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/PaperMenu.h"
#include "app/shell/PasswordReveal.h"
#include "app/shell/ProgressReport.h"
#include "app/shell/Prompter.h"
#include "app/shell/SecretStore.h"
#include "app/shell/Shortcuts.h"
#include "app/shell/Skins.h"
#include "app/shell/Splash.h"
#include "app/shell/StatusBar.h"
#include "app/shell/SystemUtilities.h"
#include "app/shell/WindowHost.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "config/SettingsCatalogue.h"
#include "link/HostAddresses.h"
#include "link/LinkMessages.h"
#include "link/LinkThread.h"
#include "link/Login.h"
#include "link/SerialPortList.h"

namespace quorin::app {

namespace {

const QColor kTxColour(0, 128, 0);

const QColor kRxColour(255, 0, 0);

// On, the lamp gets its colour as a background with white text; for kTxColour, name() gives
// "#008000". Off, the style sheet is emptied and the label returns to its default look.
void SetLamp(QLabel* lamp, bool on, const QColor& colour) {
    lamp->setStyleSheet(
        on ? QStringLiteral("background-color: %1; color: white;").arg(colour.name()) : QString());
}

QString PasswordForRunOnlyNotice(Language lang) {
    return Utf8(Pick(lang, "пароль збережено до закриття програми: сховища облікових даних немає",
                     "password kept until the program closes: no credential store"));
}

}  // namespace

// ---- link -----------------------------------------------------------------------------------

bool MainWindow::linkReady() const {
    // A TCP link counts as ready without any open port; the serial link needs its port open.
    return linkControls()->tcpSelected() || linkControls()->portOpen();
}

// False means the caller must not start its exchange: the installer is shown how to open the port
// instead.
bool MainWindow::ensureLinkReady() {
    if (linkReady())
        return true;
    promptOpenPort();
    return false;
}

void MainWindow::promptOpenPort() {
    LinkControls* link = linkControls();
    link->emphasiseOpenButton(true);
    showMessage(MessageKind::Information, LinkMessage(LinkText::OpenPort, language_));
    link->flashPromptOpenPort();
}

// Opens the selected port when none is open, and closes the open one otherwise. The open runs on
// the runner's thread, and its result comes back to the window through invokeMethod.
void MainWindow::togglePort() {
    LinkControls* link = linkControls();
    if (!link->portOpen()) {
        const QString entry = link->selectedEntry();
        // An empty entry means no port is selected.
        if (entry.isEmpty()) {
            showMessage(MessageKind::Error, QStringLiteral("Спроба відкрити неіснуючий СОМ-порт"));
            return;
        }
        // The wait cursor is cleared only by the callback queued back to the window, whether the
        // open succeeds or not.
        link->setWaitCursor(true);
        // When the demo panel exists and its entry is chosen, the demo opens in place of a real
        // port.
        if (demo_ && DemoPanel::IsDemoEntry(entry)) {
            DemoPanel* demo = demo_.get();
            runner_->post([this, demo](LinkSession& session) {
                demo->open(session);
                QMetaObject::invokeMethod(this, [this] {
                    // Set only once the demo has opened, so a later close or refresh sends
                    // demo->close instead of ClosePort.
                    demoOpen_ = true;
                    linkControls()->setWaitCursor(false);
                    linkControls()->showPortOpen(QLatin1String(kDemoPortEntry));
                    // Resets the bar to zero while keeping its maximum.
                    showProgress(0, progress_->maximum());
                });
            });
            return;
        }
        const QString name = PortNameFromEntry(entry);
        runner_->post([this, name](LinkSession& session) {
            QString error;
            const bool opened = session.OpenPort(name, &error);
            // name, opened and error are captured by value, since the posted call has returned by
            // the time this runs on the window's thread.
            QMetaObject::invokeMethod(this, [this, name, opened, error] {
                linkControls()->setWaitCursor(false);
                if (opened) {
                    linkControls()->showPortOpen(name);
                    showProgress(0, progress_->maximum());
                } else {
                    showMessage(MessageKind::Error, error);
                }
            });
        });
        return;
    }

    // Closing the port during an update past its erase is refused, with a warning.
    if (host_->stopForbidden()) {
        refuseStop();
        return;
    }
    // A running operation is asked to stop before the close is posted.
    if (runner_->busy())
        host_->requestStop();
    emit liveMonitorStopRequested();
    showProgress(0, progress_->maximum());
    // The demo pointer is taken before demoOpen_ is cleared, and it decides which close runs on
    // the session.
    DemoPanel* demo = demoOpen_ ? demo_.get() : nullptr;
    demoOpen_ = false;
    link->setWaitCursor(true);
    runner_->post([this, demo](LinkSession& session) {
        if (demo != nullptr)
            demo->close(session);
        else
            session.ClosePort();
        QMetaObject::invokeMethod(this, [this] { linkControls()->setWaitCursor(false); });
    });
    // The port is shown as closed at once, without waiting for the posted close to end.
    link->showPortClosed();
}

// Mirrors a port state reported from outside the window's commands. It is ignored while the demo
// is open, or when the controls already show that state.
void MainWindow::followSerialPort(bool open, const QString& name) {
    LinkControls* link = linkControls();
    if (demoOpen_ || link->portOpen() == open)
        return;
    if (open) {
        link->showPortOpen(name);
    } else {
        // A running live monitor goes on: it reopens the port when the adapter comes back.
        link->showPortClosed();
        showProgress(0, progress_->maximum());
    }
}

void MainWindow::refreshPorts() {
    LinkControls* link = linkControls();
    // Refreshing closes the port, which an update past its first erase may not lose.
    if (host_->stopForbidden()) {
        refuseStop();
        return;
    }
    // An open port is closed first, by the demo or by the session, as in togglePort.
    if (link->portOpen()) {
        DemoPanel* demo = demoOpen_ ? demo_.get() : nullptr;
        demoOpen_ = false;
        runner_->post([demo](LinkSession& session) {
            if (demo != nullptr)
                demo->close(session);
            else
                session.ClosePort();
        });
    }
    link->showPortClosed();
    QStringList entries = options_.portEntries();
    // When demo is set, the demo entry always heads the list.
    if (options_.demo)
        entries.prepend(QLatin1String(kDemoPortEntry));
    link->setPortEntries(entries);
    // An open list is shown again, so it holds the new entries.
    if (link->portList()->isVisible())
        link->portList()->showPopup();
}

void MainWindow::selectSerialLink() {
    LinkControls* link = linkControls();
    link->showSerialLink();
    link->showServerRunning(false);
    // The serial link has no server, so the server controls return to Off.
    link->setServerState(LinkControls::ServerState::Off);
    runner_->post([](LinkSession& session) { session.SelectSerialLink(); });
}

void MainWindow::selectTcpLink() {
    LinkControls* link = linkControls();
    if (link->portOpen())
        return;  // "TCP" is disabled while the port is open
    link->showTcpLink();
    link->setServerState(LinkControls::ServerState::EnterAddress);
    runner_->post([](LinkSession& session) { session.SelectTcpLink(); });
    // This note is always shown in Ukrainian, whatever language_ is.
    showMessage(MessageKind::Information, LinkMessage(LinkText::TcpNote, Language::Ukrainian));
}

// Starting shows the server as running only after the session reports success; stopping updates
// the controls at once and then posts the stop.
void MainWindow::toggleServer() {
    LinkControls* link = linkControls();
    if (!link->serverRunning()) {
        const QString address = link->serverAddress();
        const QString port = link->serverPort();
        runner_->post([this, address, port](LinkSession& session) {
            QString error;
            const bool started = session.StartServer(address, port, &error);
            QMetaObject::invokeMethod(this, [this, started, error] {
                if (started) {
                    linkControls()->showServerRunning(true);
                    linkControls()->setServerState(LinkControls::ServerState::Waiting);
                } else {
                    showMessage(MessageKind::Error, error);
                }
            });
        });
        return;
    }
    link->showServerRunning(false);
    link->setServerState(LinkControls::ServerState::EnterAddress);
    runner_->post([](LinkSession& session) { session.StopServer(true); });
}

void MainWindow::showLocalAddresses() {
    // The host lookup may wait for a name server: it runs on the link thread.
    runner_->post([this](LinkSession&) {
        const QStringList addresses = LocalAddresses();
        QMetaObject::invokeMethod(this, [this, addresses] {
            // Each address becomes its own message.
            for (const QString& address : addresses)
                showMessage(MessageKind::Information,
                            LinkMessage(LinkText::DefinedIp, language_) + address);
        });
    });
}

void MainWindow::copyImei() {
    // An empty result means there is no IMEI to copy, and nothing is said.
    const QString imei = ImeiFromLabel(mainPage_->imeiLabel()->text());
    if (imei.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(imei);
    showMessage(MessageKind::Information,
                LinkMessage(LinkText::ImeiCopied, Language::Ukrainian) + imei);
}

void MainWindow::requestStop() {
    // Esc with nothing running stops nothing, and says nothing.
    if (!runner_->busy())
        return;
    // requestStop returns false when the stop is forbidden; the installer is then told why.
    if (!host_->requestStop()) {
        refuseStop();
        return;
    }
    showMessage(MessageKind::Information, LinkMessage(LinkText::StoppedByUser, language_));
}

void MainWindow::refuseStop() {
    showMessage(MessageKind::Warning,
                text("Оновлення прошивки не можна перервати: стирання вже почалося. Дочекайтеся "
                     "його завершення.",
                     "The firmware update cannot be interrupted: erasing has begun. Wait until "
                     "it ends."));
}

// Closes only when a close was asked for, no messages are being shown, and the runner is idle.
// close() goes through closeEvent again, which accepts once closePending_ is set and the runner is
// not busy.
void MainWindow::closeWhenIdle() {
    if (closePending_ && !showingMessages_ && !runner_->busy())
        close();
}

// The bar's maximum is kept at least 1, and its value is clamped into range: showProgress(150,
// 100) shows 100, and a maximum of 0 becomes 1. The report gets the raw values.
void MainWindow::showProgress(int value, int maximum) {
    progress_->setMaximum(std::max(maximum, 1));
    progress_->setValue(std::clamp(value, 0, progress_->maximum()));
    progressReport_->progress(value, maximum);
}

// The housekeeping tick turns both lamps off each round, so a lamp stays lit only while reports
// keep coming. For example, a tcpWait of 3 shows "Wait: 3", and 0 clears the label.
void MainWindow::showLamps(LinkLamps lamps) {
    SetLamp(txLamp_, lamps.tx, kTxColour);
    SetLamp(rxLamp_, lamps.rx, kRxColour);
    linkControls()->tcpWaitLabel()->setText(
        lamps.tcpWait > 0 ? QStringLiteral("Wait: %1").arg(lamps.tcpWait) : QString());
    progressReport_->lamps(lamps);
}

// Shown at most once per run: only after the password has been edited, and only when available()
// compares equal to false.
void MainWindow::noticePasswordForRunOnly() {
    if (!passwordEdited_ || passwordNoticeShown_ || options_.secrets->available() != false)
        return;
    passwordNoticeShown_ = true;
    status_->showNotice(PasswordForRunOnlyNotice(language_));
}

}  // namespace quorin::app
