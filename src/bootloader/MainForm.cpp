/*
 * Builds the fixed-size window, loads the start-up image and turns clicks and keys into device
 * steps posted to the link thread. Each step passes through runStep: it runs on the link thread
 * with the LinkSession, and its DeviceResult comes back through the WindowBridge to a GUI-thread
 * handler (identified, written, or a bare stepFinished) that sets the controls by outcome.
 * Progress, messages, sounds and description text reported during a step reach the controls
 * through the handlers the constructor gives the bridge. An event filter on the window's children
 * passes every key to handleKey first, so Ctrl+Delete works whichever control has the focus.
 */
#include "bootloader/MainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include "bootloader/AboutWindow.h"
#include "bootloader/BootloaderTexts.h"
#include "bootloader/DeviceOperations.h"
#include "bootloader/MessageQueue.h"
#include "bootloader/WindowBridge.h"
#include "firmware/BuiltInFirmware.h"
#include "firmware/HexImage.h"
#include "link/LinkThread.h"
#include "link/SerialPortList.h"

namespace quorin::bootloader {

namespace {

// What Label1 starts: the system's device manager.
const QString kDeviceManager = QStringLiteral("devmgmt.msc");

// The gauge counts as busy only above its minimum; loadBuiltInImage leaves it at 0, so stop()
// stays quiet until an update's gauge handler moves it.
bool GaugeShowsProgress(const QProgressBar* gauge) {
    return gauge->value() > gauge->minimum();
}

}  // namespace

// Order matters here: the bridge handlers capture control pointers, so buildControls runs first,
// and link_ is built on *bridge_, so the bridge must exist before it.
MainForm::MainForm(MainFormOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(ProgramTitle());
    // Fixed single border, system menu and minimise button, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The height of 127 cuts off every control placed at y 134 or below until Ctrl+Shift+E
    // enlarges the window.
    setFixedSize(kClientWidth, kClientHeight);

    // Built before loadBuiltInImage, whose failure path may call inform, which falls back to this
    // queue when options_.messages is empty.
    messageBoxes_ = new MessageQueue(this);
    about_ = new AboutWindow(this);
    buildControls();

    WindowBridge::Handlers handlers;
    handlers.inform = [this](MessageKind kind, const QString& text) { inform(kind, text); };
    handlers.sound = [this](const firmware::BootSound& s) { sound(s); };
    handlers.bringToFront = [this] {
        raise();
        activateWindow();
    };
    handlers.descriptionCleared = [this] { memoAbout_->clear(); };
    handlers.descriptionAppended = [this](const QString& text) {
        memoAbout_->appendPlainText(text);
    };
    handlers.calibration = [this](const QString& text) { label3_->setText(text); };
    handlers.gauge = [this](int value, int maximum) {
        progressReadWrite_->setRange(0, maximum);
        progressReadWrite_->setValue(value);
    };
    handlers.blockProgress = [this](int value, int maximum) {
        progressWrite_->setRange(0, maximum);
        progressWrite_->setValue(value);
    };
    bridge_ = new WindowBridge(std::move(handlers), this);
    // LinkThread is handed the bridge by reference; the destructor resets link_ while the bridge
    // is still alive.
    link_ = std::make_unique<LinkThread>(*bridge_, options_.link);

    // Key preview: the window sees every key before the control that has the focus. The about
    // window has keys of its own.
    for (QWidget* child : findChildren<QWidget*>()) {
        // The about window is a child too, but window() of it and its controls is the about
        // window, so they keep their own keys.
        if (child->window() == this)
            child->installEventFilter(this);
    }

    fillPorts();
    // Selects the list entry whose text matches the default rate.
    cbBaudRate_->setCurrentText(QString::number(kDefaultBaudRate));
    memoAbout_->clear();
    // An empty builtInHex view falls back to the program's built-in HEX text.
    loadBuiltInImage(options_.builtInHex.empty() ? firmware::BuiltInBootloaderFirmware()
                                                 : options_.builtInHex);

    // Centres the window on the available area of its screen; with no screen the position is left
    // to the platform.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// shutdown comes before the link thread goes, so nothing it still delivers calls back into a
// half-destroyed window.
MainForm::~MainForm() {
    // A running update ends at its next check; steps still queued do nothing.
    bridge_->shutdown();
    // Ends the link thread here, in the body, while bridge_ is still alive; as a child of the
    // window the bridge is deleted only later, by the QWidget destructor.
    link_.reset();
}

void MainForm::buildControls() {
    // The visible part, 329 x 127.
    label1_ = new QLabel(QStringLiteral("Порт:"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setToolTip(QStringLiteral("Запустити диспетчер пристроїв"));
    label1_->setCursor(Qt::PointingHandCursor);
    label1_->setGeometry(8, 12, 40, 17);

    cbPort_ = new QComboBox(this);
    cbPort_->setObjectName(QStringLiteral("cbPort"));
    cbPort_->setToolTip(QStringLiteral("Ctrl+R оновлення списку портів"));
    cbPort_->setGeometry(50, 8, 271, 24);

    buttonWrite_ = new QPushButton(QStringLiteral("Прошити"), this);
    buttonWrite_->setObjectName(QStringLiteral("ButtonWrite"));
    QFont big = buttonWrite_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    buttonWrite_->setFont(big);
    buttonWrite_->setGeometry(8, 38, 313, 42);
    // Write stays disabled until an image loads, through loadBuiltInImage or openHexFile.
    buttonWrite_->setEnabled(false);

    labelNameOfHex_ = new QLabel(IdentifyFirstStatus(), this);
    labelNameOfHex_->setObjectName(QStringLiteral("LabelNameOfHex"));
    labelNameOfHex_->setGeometry(8, 84, 313, 17);

    progressReadWrite_ = new QProgressBar(this);
    progressReadWrite_->setObjectName(QStringLiteral("ProgressbarReadWrite"));
    progressReadWrite_->setFormat(QStringLiteral("%p%"));
    progressReadWrite_->setRange(0, 100);
    progressReadWrite_->setValue(0);
    progressReadWrite_->setGeometry(8, 103, 313, 18);

    // The lower part, below the visible area until Ctrl+Shift+E.
    label3_ = new QLabel(QStringLiteral("Автокалібровка: 0.0.0"), this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setGeometry(8, 134, 313, 17);

    progressWrite_ = new QProgressBar(this);
    progressWrite_->setObjectName(QStringLiteral("ProgressbarWrite"));
    progressWrite_->setTextVisible(false);
    // A range of 0..1 at 0 shows an empty bar until blockProgress gives the real block count.
    progressWrite_->setRange(0, 1);
    progressWrite_->setValue(0);
    progressWrite_->setGeometry(8, 154, 313, 6);

    cbBaudRate_ = new QComboBox(this);
    cbBaudRate_->setObjectName(QStringLiteral("cbBaudRate"));
    cbBaudRate_->addItems(BaudRates());
    cbBaudRate_->setToolTip(
        QStringLiteral("Швидкість встановлюється відповідно до документації на прилад"));
    cbBaudRate_->setGeometry(8, 168, 100, 24);

    buttonConect_ = new QPushButton(QStringLiteral("Визначити"), this);
    buttonConect_->setObjectName(QStringLiteral("ButtonConect"));
    buttonConect_->setGeometry(8, 200, 152, 32);

    buttonOpenHex_ = new QPushButton(QStringLiteral("Відкрити"), this);
    buttonOpenHex_->setObjectName(QStringLiteral("ButtonOpenHex"));
    buttonOpenHex_->setToolTip(
        QStringLiteral("Повинна бути точна відповідність приладу і мікропрограми для нього"));
    buttonOpenHex_->setGeometry(169, 200, 152, 32);
    // Open is enabled by an Identified outcome, by flashingStarted or by Ctrl+Delete during an
    // update.
    buttonOpenHex_->setEnabled(false);

    sButton2_ = new QToolButton(this);
    sButton2_->setObjectName(QStringLiteral("sButton2"));
    sButton2_->setToolTip(QStringLiteral("Сайт виробника"));
    sButton2_->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    sButton2_->setGeometry(8, 300, 28, 28);

    sButton3_ = new QToolButton(this);
    sButton3_->setObjectName(QStringLiteral("sButton3"));
    sButton3_->setToolTip(QStringLiteral("Інформація про програму"));
    sButton3_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    sButton3_->setGeometry(40, 300, 28, 28);

    // Never seen: the description and the update log, left of the client area.
    memoAbout_ = new QPlainTextEdit(this);
    memoAbout_->setObjectName(QStringLiteral("MemoAbout"));
    memoAbout_->setToolTip(QStringLiteral("Інформація про прилад"));
    memoAbout_->setReadOnly(true);
    // The negative x puts the text box outside the client area, and NoFocus keeps Tab from ever
    // reaching it, yet the bridge still clears and appends to it.
    memoAbout_->setGeometry(-400, 0, 200, 100);
    memoAbout_->setFocusPolicy(Qt::NoFocus);

    connect(buttonWrite_, &QPushButton::clicked, this, &MainForm::write);
    connect(buttonConect_, &QPushButton::clicked, this, &MainForm::identify);
    connect(buttonOpenHex_, &QPushButton::clicked, this, &MainForm::chooseHexFile);
    connect(sButton2_, &QToolButton::clicked, this, [this] { openExternal(MakerSite()); });
    connect(sButton3_, &QToolButton::clicked, this, &MainForm::showAbout);
    connect(cbPort_, &QComboBox::activated, this, [this] { buttonConect_->setFocus(); });
    // The rate change is posted straight to the link thread, not through runStep, so it runs after
    // any step already queued and yields no result or stepFinished.
    connect(cbBaudRate_, &QComboBox::activated, this, [this] {
        const qint32 rate = cbBaudRate_->currentText().toInt();
        link_->post([rate](LinkSession& session) { ApplyBaudRate(session, rate); });
    });
}

// Clearing and refilling drops the previous choice; the first entry, if any, becomes current.
void MainForm::fillPorts() {
    cbPort_->clear();
    cbPort_->addItems(SerialPortEntries());
    if (cbPort_->count() > 0)
        cbPort_->setCurrentIndex(0);
}

// On a load failure the error is shown, Write stays disabled and the status keeps its first text.
void MainForm::loadBuiltInImage(std::string_view hex) {
    // The load takes milliseconds, so the gauge is not walked line by line; it stays at 0, which
    // is also what keeps Ctrl+Delete quiet until an update runs.
    if (const auto failure = firmware::LoadHexTextInto(image_, hex)) {
        inform(MessageKind::Error, QString::fromStdString(failure->message));
        return;
    }
    buttonWrite_->setEnabled(true);
    sound(firmware::BootSound{firmware::BootSound::Kind::InformationBeep, 0, {}});
    labelNameOfHex_->setText(ReadyToWriteStatus());
}

// Read on the GUI thread when the step is asked for; the step gets a copy, so later changes to the
// lists affect only later steps.
PortChoice MainForm::portChoice() const {
    return PortChoice{PortNameFromEntry(cbPort_->currentText()),
                      cbBaudRate_->currentText().toInt()};
}

// The link-thread lambda captures the bridge pointer and not this. Each step is skipped once the
// bridge is shut down, and the stop request is cleared before every step, so an earlier
// Ctrl+Delete cannot end the next one. The result is handed back through bridge->post, which drops
// it after shutdown, so finished, which captures the window, never runs on a destroyed window.
void MainForm::runStep(std::function<DeviceResult(LinkSession&)> step,
                       std::function<void(const DeviceResult&)> finished) {
    WindowBridge* bridge = bridge_;
    link_->post([bridge, step = std::move(step), finished = std::move(finished)](LinkSession& s) {
        if (bridge->isShutDown())
            return;
        bridge->clearStopRequest();
        const DeviceResult result = step(s);
        bridge->post([finished, result] { finished(result); });
    });
}

// Port, timing and bridge are captured by value at click time; the step runs when the link thread
// reaches it.
void MainForm::identify() {
    const PortChoice port = portChoice();
    const firmware::BootTiming timing = options_.timing;
    WindowBridge* bridge = bridge_;
    runStep(
        [port, timing, bridge](LinkSession& s) { return IdentifyDevice(s, port, timing, *bridge); },
        [this](const DeviceResult& r) { identified(r); });
}

// Only the three outcomes below change the controls; every other outcome keeps them as they are,
// and stepFinished is emitted for all of them.
void MainForm::identified(const DeviceResult& result) {
    switch (result.outcome) {
        case DeviceOutcome::NotIdentified:
        case DeviceOutcome::UnknownVersion:
            labelNameOfHex_->setText(ReadyToWriteStatus());
            break;
        case DeviceOutcome::Identified:
            buttonOpenHex_->setEnabled(true);
            labelNameOfHex_->setText(OpenHexStatus());
            buttonOpenHex_->setFocus();
            break;
        default:
            break;
    }
    emit stepFinished();
}

// A cancelled dialog gives an empty path, and then nothing changes.
void MainForm::chooseHexFile() {
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), HexFileFilter());
    if (path.isEmpty())
        return;
    openHexFile(path);
}

// Returns false after showing the open error or the parse failure; lastFileName_, the Write button
// and the status change only when the load succeeds.
bool MainForm::openHexFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        inform(MessageKind::Error, file.errorString());
        return false;
    }
    const QByteArray text = file.readAll();
    if (const auto failure = firmware::LoadHexTextInto(
            image_, std::string_view(text.constData(), static_cast<std::size_t>(text.size())))) {
        inform(MessageKind::Error, QString::fromStdString(failure->message));
        return false;
    }
    lastFileName_ = QFileInfo(path).fileName();
    buttonWrite_->setEnabled(true);
    labelNameOfHex_->setText(FileOpenedStatus(lastFileName_));
    inform(MessageKind::Information, FileOpenedMessage());
    return true;
}

// The image goes into a shared_ptr to const, so the step and its lambda copies share one snapshot
// while image_ stays free to change.
void MainForm::write() {
    const PortChoice port = portChoice();
    const firmware::BootTiming timing = options_.timing;
    WindowBridge* bridge = bridge_;
    // The step works on its own copy: a file opened meanwhile changes the next update only.
    auto image = std::make_shared<const firmware::FirmwareImage>(image_);
    // The bridge is this window's child: whatever it still delivers finds the window alive.
    const auto flashingStarts = [bridge, form = this] {
        // flashingStarts is called on the link thread, so it only queues flashingStarted for the
        // GUI thread.
        bridge->post([form] { form->flashingStarted(); });
    };
    runStep(
        [port, timing, bridge, image, flashingStarts](LinkSession& s) {
            return WriteFirmware(s, port, *image, timing, *bridge, flashingStarts);
        },
        [this](const DeviceResult& r) { written(r); });
}

// During the write the lists, Identify and Write are locked; Open stays usable.
void MainForm::flashingStarted() {
    buttonOpenHex_->setEnabled(true);
    setListsAndIdentifyEnabled(false);
    buttonWrite_->setEnabled(false);
    labelNameOfHex_->setText(WritingStatus());
}

// Outcomes before the version check, such as PortNotOpen, NotANumber and Refused, fall to the
// default case and change nothing.
void MainForm::written(const DeviceResult& result) {
    switch (result.outcome) {
        case DeviceOutcome::NotIdentified:
            labelNameOfHex_->setText(ReadyToWriteStatus());
            break;
        case DeviceOutcome::UnknownVersion:
            labelNameOfHex_->setText(ReadyToWriteStatus());
            // Unlike identified, this outcome also disables Open.
            buttonOpenHex_->setEnabled(false);
            break;
        case DeviceOutcome::Written:
            setListsAndIdentifyEnabled(true);
            labelNameOfHex_->setText(WrittenStatus(result.timeOfDay));
            buttonConect_->setFocus();
            // Write stays disabled after a success until an image is loaded again or a stop
            // re-enables it.
            buttonWrite_->setEnabled(false);
            break;
        case DeviceOutcome::FlashFailed:
            // The lists unlock, but Write stays disabled as flashingStarted left it, while Open
            // stays enabled.
            setListsAndIdentifyEnabled(true);
            labelNameOfHex_->setText(WriteFailedStatus(lastFileName_));
            break;
        default:
            // Stopped: Ctrl+Delete has already set the window free.
            break;
    }
    emit stepFinished();
}

void MainForm::setListsAndIdentifyEnabled(bool enabled) {
    cbPort_->setEnabled(enabled);
    cbBaudRate_->setEnabled(enabled);
    buttonConect_->setEnabled(enabled);
}

// Only requests the stop: the window frees its controls at once without waiting, and written()
// later does nothing for a Stopped outcome.
void MainForm::stop() {
    if (!GaugeShowsProgress(progressReadWrite_))
        return;
    bridge_->requestStop();
    setListsAndIdentifyEnabled(true);
    buttonOpenHex_->setEnabled(true);
    buttonWrite_->setEnabled(true);
    labelNameOfHex_->setText(StoppedStatus());
    inform(MessageKind::Warning, StopMessage());
}

// The reset's outcome changes no control; only stepFinished is emitted.
void MainForm::reset() {
    const PortChoice port = portChoice();
    const firmware::BootTiming timing = options_.timing;
    WindowBridge* bridge = bridge_;
    runStep(
        [port, timing, bridge](LinkSession& s) { return ResetDevice(s, port, timing, *bridge); },
        [this](const DeviceResult&) { emit stepFinished(); });
}

void MainForm::showAbout() {
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void MainForm::openDeviceManager() {
    openExternal(kDeviceManager);
}

// Returns true when the key was handled, so the event filter swallows it. Stripping KeypadModifier
// lets the keypad's Delete count as Ctrl+Delete too.
bool MainForm::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_F1 && mods == Qt::NoModifier) {
        showAbout();
        return true;
    }
    // Checked before the Ctrl-only test below, which would otherwise reject Ctrl+Shift.
    if (key == Qt::Key_E && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // handleKey has no key that shrinks the window again.
        setFixedSize(kClientWidth, kExpandedHeight);
        return true;
    }
    if (mods != Qt::ControlModifier)
        return false;
    switch (key) {
        case Qt::Key_Delete:
            stop();
            return true;
        case Qt::Key_R:
            fillPorts();
            inform(MessageKind::Information, PortsRefreshedMessage());
            return true;
        case Qt::Key_L:
            reset();
            return true;
        default:
            return false;
    }
}

// Key presses from any filtered child go to handleKey. A click on Label1 opens the device manager
// on button release, and that event still goes on to the base filter.
bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key->key(), key->modifiers()))
            return true;
    } else if (watched == label1_ && event->type() == QEvent::MouseButtonRelease) {
        openDeviceManager();
    }
    return QWidget::eventFilter(watched, event);
}

// Covers key presses while the window itself has the focus, since the filter is installed only on
// its children.
void MainForm::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event->key(), event->modifiers()))
        return;
    QWidget::keyPressEvent(event);
}

// A messages callback in the options replaces the message boxes entirely.
void MainForm::inform(MessageKind kind, const QString& text) {
    if (options_.messages)
        options_.messages(kind, text);
    else
        messageBoxes_->show(kind, text);
}

// A sounds callback gets the full BootSound; without one, any kind and its details become a single
// beep.
void MainForm::sound(const firmware::BootSound& s) {
    if (options_.sounds) {
        options_.sounds(s);
        return;
    }
    // Qt has no tone generator: each of the failure tones is the platform's beep.
    QApplication::beep();
}

// A callback in the options takes every target. Without one, the device manager is only started on
// Windows, through mmc.exe; anything else is opened as a URL.
void MainForm::openExternal(const QString& target) {
    if (options_.openExternal) {
        options_.openExternal(target);
        return;
    }
    if (target == kDeviceManager) {
#ifdef Q_OS_WIN
        QProcess::startDetached(QStringLiteral("mmc.exe"), {kDeviceManager});
#endif
        // Elsewhere there is no device manager to start; the port list's Ctrl+R is the way to
        // see a newly plugged adapter.
        return;
    }
    QDesktopServices::openUrl(QUrl(target));
}

}  // namespace quorin::bootloader
