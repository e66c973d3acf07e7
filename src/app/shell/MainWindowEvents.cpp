// The main window's housekeeping timer, its keys and its window events (close, resize).

#include "MainWindow.h"

#include <algorithm>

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

// The housekeeping's work, every so many milliseconds (multiples of the timer's period).
constexpr int kTitleMs = 200;
constexpr int kKeyboardMs = 200;
constexpr int kRoundMs = 1000;  // the lamps go out, the clock moves on

constexpr int kLogoMinimumWidth = 900;

const QColor kTxColour(0, 128, 0);

const QColor kRxColour(255, 0, 0);

void SetLamp(QLabel* lamp, bool on, const QColor& colour) {
    lamp->setStyleSheet(
        on ? QStringLiteral("background-color: %1; color: white;").arg(colour.name()) : QString());
}

// One notch of the mouse wheel moves a focused scroll box by this many pixels.
constexpr int kWheelStep = 15;

// The scroll boxes that take the focus by a click and scroll by the wheel while focused: the
// editor's pages and the main and monitor pages.
QScrollArea* WheelScrollBox(MainWindow& window, QWidget* w) {
    auto* area = qobject_cast<QScrollArea*>(w);
    if (area == nullptr)
        return nullptr;
    const QTabWidget* tabs = window.pageControl();
    const bool scrolls = area->parentWidget() == window.pages() ||
                         area == tabs->widget(static_cast<int>(MainWindow::Page::Main)) ||
                         area == tabs->widget(static_cast<int>(MainWindow::Page::Monitor));
    return scrolls ? area : nullptr;
}

}  // namespace

// ---- housekeeping, keys, window events ------------------------------------------------------

void MainWindow::housekeepingTick() {
    // Ticks of the timer's period that make up each piece of work's.
    const int period = std::max(housekeeping_.interval(), 1);
    auto ticksOf = [period](int ms) { return std::max(ms / period, 1); };
    ticks_ = ticks_ % ticksOf(kRoundMs) + 1;
    // The editor's pages store into the document without telling the window; the title follows
    // within a fifth of a second of the installer's input. A change no page recorded as a step
    // becomes one here, so that none escapes the history.
    if (titleStale_ && ticks_ % ticksOf(kTitleMs) == 0) {
        configuration_->history().record({}, -1);
        refreshTitle();
    }
    if (ticks_ % ticksOf(kKeyboardMs) == 0) {
        if (const auto lang = LayoutLanguage(options_.keyboardLayout()))
            status_->keyboardPanel()->setText(*lang);
    }
    if (ticks_ == ticksOf(kRoundMs)) {
        SetLamp(txLamp_, false, kTxColour);
        SetLamp(rxLamp_, false, kRxColour);
        status_->showClock(QDateTime::currentDateTime());
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonRelease || type == QEvent::Wheel)
        titleStale_ = true;
    if (type == QEvent::Wheel) {
        QWidget* focus = QApplication::focusWidget();
        QScrollArea* box =
            focus != nullptr && focus->window() == this ? WheelScrollBox(*this, focus) : nullptr;
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (box != nullptr && delta != 0) {
            QScrollBar* bar = box->verticalScrollBar();
            bar->setValue(bar->value() + (delta > 0 ? -kWheelStep : kWheelStep));
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress) {
        // A click on a scroll box (not on one of its controls) gives it the focus.
        auto* clicked = qobject_cast<QWidget*>(watched);
        if (clicked != nullptr && clicked->window() == this &&
            (clicked->focusPolicy() & Qt::ClickFocus) == 0) {
            for (QWidget* w = clicked; w != nullptr; w = w->parentWidget()) {
                if (QScrollArea* box = WheelScrollBox(*this, w)) {
                    box->setFocus(Qt::MouseFocusReason);
                    break;
                }
            }
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return false;
    if (QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const auto action = ShortcutFor(key->key(), key->modifiers(), key->nativeVirtualKey());
    if (!action)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claimed here, so that no menu shortcut or control takes it before the key press.
        event->accept();
        return true;
    }
    runShortcut(static_cast<int>(*action));
    return true;
}

void MainWindow::runShortcut(int value) {
    const auto action = static_cast<ShortcutAction>(value);
    if (const auto size = WindowSizeFor(action)) {
        resize(*size);
        return;
    }
    switch (action) {
        case ShortcutAction::ClearMemory:
            clearMemory();
            break;
        case ShortcutAction::Undo:
            configuration_->history().undo();
            break;
        case ShortcutAction::Redo:
            configuration_->history().redo();
            break;
        case ShortcutAction::Stop:
            requestStop();
            break;
        case ShortcutAction::OpenFile:
            openConfiguration();
            break;
        case ShortcutAction::SaveFile:
            saveConfiguration();
            break;
        case ShortcutAction::LanguageFile:
            applyLanguageFile();
            break;
        case ShortcutAction::ShowScreensaver:
            // The pictures live on the page of "Інше": go there, wherever the key was pressed.
            if (auto* w = findChild<QWidget*>(QStringLiteral("GroupBoxScreensaver"))) {
                tabs_->setCurrentIndex(static_cast<int>(Page::Configuration));
                tree_->setCurrentItem(tree_->node(config::tree::kOther));
                w->show();
                if (QScrollArea* page = pages_->page(PageStack::PageName(config::tree::kOther)))
                    page->ensureWidgetVisible(w);
            }
            break;
        case ShortcutAction::TestPage:
            if (auto* w = findChild<QWidget*>(QStringLiteral("LblChAdc")))
                w->show();
            tabs_->setCurrentIndex(static_cast<int>(Page::Test));
            break;
        case ShortcutAction::NextPage:
            // The next page the installer can see: the hidden test page is reached by Ctrl+T
            // only, and a tab bar with no tab highlighted would leave them lost.
            for (int step = 1; step <= kPageCount; ++step) {
                const int next = (tabs_->currentIndex() + step) % kPageCount;
                if (tabs_->isTabVisible(next)) {
                    tabs_->setCurrentIndex(next);
                    break;
                }
            }
            break;
        default:
            break;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The settings are written first, even when the installer then stays.
    saveSettings();
    if (closePending_) {
        // Asked already; the window goes once the operation that could not be stopped has ended.
        if (runner_->busy()) {
            event->ignore();
            return;
        }
        event->accept();
        return;
    }
    if (host_->stopForbidden()) {
        // A panel left half-erased has no firmware: the window stays until the update has ended.
        if (askQuestion(text("Оновлення прошивки не можна перервати. Закрити програму після його "
                             "завершення?",
                             "The firmware update cannot be interrupted. Close the program when "
                             "it has ended?")))
            closePending_ = true;
        event->ignore();
        closeWhenIdle();
        return;
    }
    if (runner_->busy()) {
        // Leaving in the middle of an exchange would leave the panel as far as it had got: the
        // installer decides, knowing what a stop leaves behind, and the window goes only once
        // the operation has ended.
        // The stop goes at once, before anything else is asked: while the installer answered
        // the save question the write would run on to its end.
        if (!askQuestion(stopToExitQuestion())) {
            event->ignore();
            return;
        }
        requestStop();
        if (hasUnsavedChanges() && !confirmUnsavedChanges()) {
            event->ignore();
            return;
        }
        closePending_ = true;
        event->ignore();
        closeWhenIdle();
        return;
    }
    // Unsaved edits bring their own question in place of the exit question.
    if (hasUnsavedChanges() ? !confirmUnsavedChanges()
                            : !askQuestion(tr("Дійсно бажаєте вийти?"))) {
        event->ignore();
        return;
    }
    host_->requestStop();
    event->accept();
}

QString MainWindow::stopToExitQuestion() const {
    const std::optional<ProgressOperation> running = progressReport_->running();
    if (running == ProgressOperation::WriteConfiguration)
        return tr(
            "Триває запис конфігурації. Якщо його зупинити, панель залишиться записаною "
            "частково, і її доведеться записати знову. Зупинити запис і вийти?");
    if (running == ProgressOperation::ClearMemory)
        return tr(
            "Триває очищення пам'яті панелі. Якщо його зупинити, пам'ять залишиться "
            "очищеною частково. Зупинити очищення і вийти?");
    return tr("Триває обмін з панеллю. Зупинити його і вийти?");
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    mainPage_->logoPanel()->setVisible(width() >= kLogoMinimumWidth);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && firstActivation_) {
        firstActivation_ = false;
        linkControls()->openButton()->setFocus();
    }
    QMainWindow::changeEvent(event);
}

}  // namespace quorin::app
