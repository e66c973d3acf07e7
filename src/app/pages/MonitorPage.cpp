/*
 * Builds the live monitoring page and links it to a LiveMonitor that runs on the link thread.
 * Ticking the run box posts a job that creates the monitor if none exists yet and starts it;
 * unticking posts its stop. Each monitor event is raised on the link thread and queued back onto
 * this page's thread. There it fills the supply, modem, output, group, fault and zone labels,
 * files keypad presses in the site book, or reports a dropped key. The LinkSide is shared through
 * a pointer that every posted job copies, so it outlives both the page and the job.
 */
#include "MonitorPage.h"

#include "app/shell/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "app/editor/EditorHost.h"
#include "app/editor/OpenConfiguration.h"
#include "app/pages/MainPage.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/Prompter.h"
#include "app/shell/SiteBookRecorder.h"
#include "config/RecordArrays.h"
#include "monitor/LiveMonitor.h"
#include "monitor/RemoteKeys.h"

namespace quorin::app {

// Every access to monitor happens inside jobs posted to the link thread or in the session-end
// hook; the page itself never dereferences it.
struct MonitorPage::LinkSide {
    // Link thread only.
    std::unique_ptr<LiveMonitor> monitor;
};

namespace {

// Every label on the page is made here, given its object name and owned by the parent widget
// passed in.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The keypad as a real one is laid out: digits in threes with A-D on the right, "*0#" below.
constexpr const char* kKeypadRows[4][4] = {
    {"1", "2", "3", "A"}, {"4", "5", "6", "B"}, {"7", "8", "9", "C"}, {"*", "0", "#", "D"}};

// The style sheet of a lamp whose output is on; showSnapshot clears the style sheet of an output
// that is off.
const QString kLampOn = QStringLiteral("background-color: #FF0000; color: white;");

// A state that needs the installer's eye gets a coloured bar beside its text, so that it stands
// out in a column of 64 zones without reading every line; a normal state keeps the same margin
// (transparent) and the columns do not move when a state changes.
void ShowState(QLabel* label, const QString& text) {
    // %1 takes the bar's colour. The left border is 8 px wide in every severity, so switching
    // between states never shifts the text.
    static const QString kMarked = QStringLiteral(
        "border: 0px solid transparent; border-left: 8px solid %1; padding-left: 4px;");
    // Severity is judged from the shown text alone. The constructor passes the bare numbering
    // captions through here too, so each label has the same frame and margin before the first
    // snapshot.
    const StateSeverity severity = SeverityOfState(text.toStdString());
    // A style sheet border is drawn in place of the frame (all four sides given, or the native
    // frame is kept); a label without a frame gets none.
    label->setFrameShape(QFrame::Box);
    label->setText(text);
    switch (severity) {
        case StateSeverity::Alarm:
            label->setStyleSheet(kMarked.arg(QLatin1String("#D00000")));
            // The "severity" property mirrors the colour choice as "alarm", "fault" or an empty
            // string, for anything that reads it from outside.
            label->setProperty("severity", QStringLiteral("alarm"));
            break;
        case StateSeverity::Fault:
            label->setStyleSheet(kMarked.arg(QLatin1String("#E69500")));
            label->setProperty("severity", QStringLiteral("fault"));
            break;
        case StateSeverity::Normal:
            label->setStyleSheet(kMarked.arg(QLatin1String("transparent")));
            label->setProperty("severity", QString());
            break;
    }
}

}  // namespace

// Lays out the widgets, moves this page into the parent's layout, wires the run box and registers
// the session-end hook. link_ exists from here on, so a posted job always finds a LinkSide, even
// before monitoring starts.
MonitorPage::MonitorPage(const PageContext& context, QWidget* page)
    : QWidget(page), context_(context), link_(std::make_shared<LinkSide>()) {
    setObjectName(QStringLiteral("ScrollBox_Monitor"));

    run_ = new QCheckBox(this);
    run_->setObjectName(QStringLiteral("sCheckBox_Run"));
    device_ = NewLabel(this, QStringLiteral("Label_MonitorInfoDev"), QString());
    stale_ = NewLabel(this, QStringLiteral("Label_MonitorStale"), QString());
    // The stale warning starts hidden; showStale shows or hides it on each stale event.
    stale_->setStyleSheet(QStringLiteral("color: #C00000;"));
    stale_->hide();
    auto* top = new QHBoxLayout;
    top->addWidget(run_);
    top->addSpacing(16);
    top->addWidget(device_);
    top->addSpacing(16);
    top->addWidget(stale_);
    top->addStretch();

    // Before the first status block the labels show what they are about, without a value.
    stateBox_ = new QGroupBox(this);
    stateBox_->setObjectName(QStringLiteral("sGroupBox_MonitorState"));
    voltage_ = NewLabel(stateBox_, QStringLiteral("sLabel_Uin"), QStringLiteral("Uin="));
    battery_ = NewLabel(stateBox_, QStringLiteral("sLabel_LB"), QStringLiteral("BAT="));
    sim_ = NewLabel(stateBox_, QStringLiteral("sLabel_KM_SIM"), QString());
    gprs_ = NewLabel(stateBox_, QStringLiteral("sLabel_KM_GPRS"), QString());
    signal_ = NewLabel(stateBox_, QStringLiteral("sLabelKM_SIG"), QString());
    registration_ = NewLabel(stateBox_, QStringLiteral("sLabel_RM_REG"), QString());
    waiting_ = NewLabel(stateBox_, QStringLiteral("sLabel_KM_QTY"), QString());
    auto* stateLayout = new QVBoxLayout(stateBox_);
    for (QLabel* l : {voltage_, battery_, sim_, gprs_, signal_, registration_, waiting_})
        stateLayout->addWidget(l);
    stateLayout->addStretch();

    outputsBox_ = new QGroupBox(this);
    outputsBox_->setObjectName(QStringLiteral("sGroupBox_MonitorOutputs"));
    auto* outputsLayout = new QVBoxLayout(outputsBox_);
    const auto captions = OutputCaptions();
    for (int i = 0; i < kMonitorOutputs; ++i) {
        // Lamps are named by their 1-based number, so output i = 0 becomes "SwitchLed_OUT_1", and
        // each is captioned from the entry of OutputCaptions at the same index.
        QLabel* lamp = NewLabel(outputsBox_, QStringLiteral("SwitchLed_OUT_%1").arg(i + 1),
                                Utf8(captions[static_cast<std::size_t>(i)]));
        lamp->setFrameShape(QFrame::StyledPanel);
        outputsLayout->addWidget(lamp);
        outputs_[static_cast<std::size_t>(i)] = lamp;
    }
    outputsLayout->addStretch();

    groupsBox_ = new QGroupBox(this);
    groupsBox_->setObjectName(QStringLiteral("sGroupBox_MonitorGroups"));
    auto* groupsLayout = new QVBoxLayout(groupsBox_);
    for (int g = 0; g < kMonitorGroups; ++g) {
        QLabel* label = NewLabel(groupsBox_, QStringLiteral("sLabel_MNR_GR%1").arg(g + 1),
                                 QString::number(g + 1));
        // A group starts with its number as its text; passing it through ShowState gives it the
        // frame and left margin that a state will have later.
        ShowState(label, label->text());
        groupsLayout->addWidget(label);
        groups_[static_cast<std::size_t>(g)] = label;
    }
    groupsLayout->addStretch();

    faultsBox_ = new QGroupBox(this);
    faultsBox_->setObjectName(QStringLiteral("sGroupBox_MonitorFaults"));
    auto* faultsLayout = new QVBoxLayout(faultsBox_);
    for (int f = 0; f < kMonitorFaults; ++f) {
        // Names and captions are zero-padded to two digits: f = 0 gives "sLabelFAULT_01" with the
        // caption "01".
        QLabel* label = NewLabel(
            faultsBox_, QStringLiteral("sLabelFAULT_%1").arg(f + 1, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(f + 1, 2, 10, QLatin1Char('0')));
        ShowState(label, label->text());
        faultsLayout->addWidget(label);
        faults_[static_cast<std::size_t>(f)] = label;
    }
    faultsLayout->addStretch();

    zonesBox_ = new QGroupBox(this);
    zonesBox_->setObjectName(QStringLiteral("sGroupBox_MonitorZones"));
    auto* zonesLayout = new QGridLayout(zonesBox_);
    constexpr int kZoneRows = 16;
    for (int z = 0; z < kMonitorZones; ++z) {
        QLabel* label = NewLabel(zonesBox_, QStringLiteral("sLabel_STS_ZN%1").arg(z + 1),
                                 QStringLiteral("%1").arg(z + 1, 2, 10, QLatin1Char('0')));
        ShowState(label, label->text());
        // Zones fill the grid column by column, kZoneRows to a column: z = 20 (zone 21) lands in
        // row 4, column 1.
        zonesLayout->addWidget(label, z % kZoneRows, z / kZoneRows);
        zones_[static_cast<std::size_t>(z)] = label;
    }
    // The columns keep a common width while the states change, and widen for a long state
    // ("Fault Resistance") instead of cutting it off; the page scrolls when they no longer fit.
    for (int c = 0; c < kMonitorZones / kZoneRows; ++c)
        zonesLayout->setColumnMinimumWidth(c, 170);

    keyboard_ = new QGroupBox(this);
    keyboard_->setObjectName(QStringLiteral("sGroupBox_Keyboard"));
    auto* keysLayout = new QGridLayout(keyboard_);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const std::string_view caption = kKeypadRows[r][c];
            // A caption without a remote key code gets no button, and its grid cell stays empty.
            const auto code = RemoteKeyCode(caption);
            if (!code)
                continue;
            std::string_view component;
            // The button's object name is the component of the key with this code. With several
            // matches the last one wins; with none the name stays empty.
            for (const RemoteKey& key : RemoteKeys()) {
                if (key.code == *code)
                    component = key.component;
            }
            auto* button = new QPushButton(Utf8(caption), keyboard_);
            button->setObjectName(Utf8(component));
            button->setFixedSize(44, 36);
            // With no focus policy, clicking a key leaves keyboard focus where it was.
            button->setFocusPolicy(Qt::NoFocus);
            // The code is copied into the lambda, so each button sends its own key.
            const std::uint8_t value = *code;
            connect(button, &QPushButton::clicked, this, [this, value] { pressKey(value); });
            keysLayout->addWidget(button, r, c);
        }
    }
    // Spans the row under the keypad; showKeyDropped shows it and a later sent key hides it.
    keyDropped_ = NewLabel(keyboard_, QStringLiteral("Label_KeyDropped"), QString());
    keyDropped_->setStyleSheet(QStringLiteral("color: #C00000;"));
    keyDropped_->setWordWrap(true);
    keyDropped_->hide();
    keysLayout->addWidget(keyDropped_, 4, 0, 1, 4);

    auto* left = new QVBoxLayout;
    left->addWidget(stateBox_);
    left->addWidget(keyboard_);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(groupsBox_);
    middle->addWidget(outputsBox_);
    middle->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    // Faults and zones are aligned to the top, and the zone box gets stretch 1, so any extra width
    // goes to the zones.
    columns->addWidget(faultsBox_, 0, Qt::AlignTop);
    columns->addWidget(zonesBox_, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(columns);
    layout->addStretch();

    // When the parent page's vertical layout holds more than one item, its last item is taken out
    // and deleted. This page is then appended with stretch 1, so it fills the remaining height.
    if (auto* pageLayout = qobject_cast<QVBoxLayout*>(parentWidget()->layout())) {
        if (pageLayout->count() > 1)
            delete pageLayout->takeAt(pageLayout->count() - 1);
        pageLayout->addWidget(this, 1);
    }

    // Every tick and untick, by the user or by code, comes here. The one untick that bypasses
    // stopMonitor is the one made under a QSignalBlocker in the stopped event.
    connect(run_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            startMonitor();
        else
            stopMonitor();
    });
    // The monitor's timer belongs to the link thread and its ticks use the session: the monitor
    // goes before the session does, also when the window closes while monitoring runs.
    context_.host.operations().link().atSessionEnd(
        [side = link_](LinkSession&) { side->monitor.reset(); });
    // Sets all translated texts once the widgets exist; changeEvent repeats this on each language
    // change.
    retranslate();
}

MonitorPage::~MonitorPage() = default;

// Unticking fires the toggled handler, which posts the monitor's stop. When the box is already
// clear, nothing is posted and no beep sounds.
void MonitorPage::stop() {
    if (run_->isChecked())
        run_->setChecked(false);
}

void MonitorPage::startMonitor() {
    // The zone records are read from the open configuration now, on this thread, and handed to the
    // link-thread job by value.
    std::vector<std::string> records;
    const int zones = config::Info(config::ArrayId::RAM_ZONES).entries;
    for (int i = 0; i < zones; ++i)
        records.push_back(context_.configuration.document().Entry(config::ArrayId::RAM_ZONES, i));
    const std::string password = context_.host.loginPassword();

    MonitorEvents events;
    // Wraps a callback in a queued call on this object, so each handler below runs on the page's
    // thread rather than on the link thread that raises the event.
    auto onWindow = [this](auto f) { QMetaObject::invokeMethod(this, f, Qt::QueuedConnection); };
    // The snapshot is captured by value, so the queued call works on its own copy.
    events.snapshot = [this, onWindow](const MonitorSnapshot& s) {
        onWindow([this, s] { showSnapshot(s); });
    };
    events.device = [this, onWindow](const std::string& label) {
        onWindow([this, label] {
            // Stored before it is shown, so retranslate can rebuild the device text in another
            // language.
            deviceLabel_ = Utf8(label);
            showDevice();
        });
    };
    events.tone = [this, onWindow](int hertz, std::chrono::milliseconds duration) {
        // The duration is narrowed to int milliseconds for the toneSounded signal.
        const int ms = static_cast<int>(duration.count());
        onWindow([this, hertz, ms] {
            // Qt has no tone of a given pitch; the system's beep stands for it.
            QApplication::beep();
            emit toneSounded(hertz, ms);
        });
    };
    events.keySent = [this, onWindow](std::uint8_t key) {
        onWindow([this, key] {
            // A key that was sent clears a drop warning that is still on screen.
            keyDropped_->hide();
            recordKey(key, OperationStatus::Done);
            emit keySent(key);
        });
    };
    events.keyFailed = [this, onWindow](std::uint8_t key) {
        onWindow([this, key] {
            showKeyDropped(key);
            recordKey(key, OperationStatus::Failed);
        });
    };
    events.stale = [this, onWindow](bool stale) { onWindow([this, stale] { showStale(stale); }); };
    events.stopped = [this, onWindow] {
        // Unticking under a QSignalBlocker keeps toggled silent. A monitor that stopped itself is
        // therefore not sent another stop, and no stop beep sounds.
        onWindow([this] {
            if (run_->isChecked()) {
                const QSignalBlocker quiet(run_);
                run_->setChecked(false);
            }
        });
    };

    // Runs on the link thread. It sets the installer password on the session, creates the monitor
    // on first use, reloads the zone records, starts the monitor and queues the outcome back here.
    // A monitor left from an earlier start is reused with the events it was built with.
    context_.host.operations().post(
        [this, side = link_, events, records, password](LinkSession& session) {
            session.setInstallerPassword(password);
            if (!side->monitor)
                side->monitor = std::make_unique<LiveMonitor>(session, events);
            side->monitor->setZoneRecords(records);
            const MonitorStart started = side->monitor->start();
            QMetaObject::invokeMethod(
                this,
                [this, started] {
                    switch (started) {
                        case MonitorStart::Running:
                            // Running confirms with the information beep; the box is already
                            // ticked.
                            SystemBeep(Beep::Information);
                            break;
                        // Unticked without a blocker, so toggled runs stopMonitor, which posts a
                        // stop and sounds the default beep.
                        case MonitorStart::SerialOnly:
                            run_->setChecked(false);
                            break;
                        case MonitorStart::PortNotOpen:
                            // The box stays ticked and the timer off, as the prompt asks for the
                            // port first.
                            context_.host.promptOpenPort();
                            break;
                    }
                },
                Qt::QueuedConnection);
        });
}

// Only posts the stop. The monitor object stays on the link side and is reused by the next start
// until the session ends, when the hook set in the constructor destroys it.
void MonitorPage::stopMonitor() {
    context_.host.operations().post([side = link_](LinkSession&) {
        if (side->monitor)
            side->monitor->stop();
    });
    // The beep sounds at once, not when the stop takes effect on the link thread.
    SystemBeep(Beep::Default);
}

void MonitorPage::pressKey(std::uint8_t code) {
    // The keypad's menus can change settings in the panel's memory.
    context_.configuration.forgetPanelBaseline();
    // With no monitor created yet, the job does nothing.
    context_.host.operations().post([side = link_, code](LinkSession&) {
        if (side->monitor)
            side->monitor->pressKey(code);
    });
}

void MonitorPage::recordKey(std::uint8_t key, OperationStatus status) {
    // A key can change the panel's settings through its menus: each is a service command of
    // its own, named as the command line names it.
    context_.siteBook.recordActivity(book::Operation::Service, status,
                                     QStringLiteral("key ") + Utf8(RemoteKeyCaption(key)));
}

void MonitorPage::showSnapshot(const MonitorSnapshot& s) {
    voltage_->setText(Utf8(s.voltage));
    // A snapshot without a battery value leaves the previous battery text in place; the voltage
    // text is always replaced.
    if (s.battery)
        battery_->setText(Utf8(*s.battery));
    // The whole snapshot is stored, and showModem draws its lines from it, now and after a
    // language change.
    modem_ = s;
    showModem();
    // Each label array is walked by its own size and reads the same index from the snapshot.
    for (std::size_t i = 0; i < outputs_.size(); ++i)
        outputs_[i]->setStyleSheet(s.outputs[i] ? kLampOn : QString());
    for (std::size_t i = 0; i < groups_.size(); ++i)
        ShowState(groups_[i], Utf8(s.groups[i]));
    for (std::size_t i = 0; i < faults_.size(); ++i)
        ShowState(faults_[i], Utf8(s.faults[i]));
    for (std::size_t i = 0; i < zones_.size(); ++i)
        ShowState(zones_[i], Utf8(s.zones[i]));
}

void MonitorPage::showStale(bool stale) {
    stale_->setVisible(stale);
}

void MonitorPage::showKeyDropped(std::uint8_t key) {
    // Remembered so that retranslate can rebuild the message with the key's caption in a new
    // language.
    droppedKey_ = key;
    keyDropped_->setText(tr("Клавішу «%1» не передано і не буде передано: прилад не відповідає")
                             .arg(Utf8(RemoteKeyCaption(key))));
    // The accessible name repeats the visible message, so assistive tools read the same words.
    keyDropped_->setAccessibleName(keyDropped_->text());
    keyDropped_->show();
}

// The texts are rebuilt before the base class handles the event.
void MonitorPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The modem's four lines in the language shown; before the first status block, what each is about.
void MonitorPage::showModem() {
    // With no snapshot yet, each line shows only its caption; the GPRS caption is not translated.
    if (!modem_) {
        sim_->setText(tr("Вибрана SIM: "));
        gprs_->setText(QStringLiteral("GPRS: "));
        signal_->setText(tr("Сигнал: "));
        registration_->setText(tr("Реєстрація: "));
        waiting_->setText(tr("Подій для передачі: "));
        return;
    }
    sim_->setText(tr("Вибрана SIM: %1").arg(modem_->selectedSim));
    gprs_->setText(modem_->gprsOpen ? tr("GPRS: відкрито") : tr("GPRS: закрито"));
    signal_->setText(tr("Сигнал: %1 з 4").arg(modem_->signalLevel));
    registration_->setText(modem_->signalLevel != 0 ? tr("Реєстрація: є") : tr("Реєстрація: нема"));
    waiting_->setText(tr("Подій для передачі: %1").arg(modem_->waitingCount));
}

// The panel's model and bootloader date as the login answered them ("Device: QUORIN-64,
// BootLoader: 24.03.15"), with the two captions in the language shown.
void MonitorPage::showDevice() {
    QString label = deviceLabel_;
    if (label.isEmpty()) {
        device_->setText(tr("Прилад: ..."));
        return;
    }
    // Only the exact English captions are swapped. For "Device: X, BootLoader: Y" the result
    // carries the translated captions with X and Y untouched; a label without these substrings is
    // shown as it came.
    label.replace(QLatin1String("Device: "), tr("Прилад: "));
    label.replace(QLatin1String(", BootLoader: "), tr(", завантажувач: "));
    device_->setText(label);
}

// Redraws the titles and captions, plus the stored modem, device and dropped-key texts. Values set
// by the last snapshot (voltage, battery, states) are left as the monitor sent them.
void MonitorPage::retranslate() {
    run_->setText(tr("ПУСК"));
    keyboard_->setTitle(tr("Клавіатура"));
    showModem();
    showDevice();
    stale_->setText(tr("Стан застарів: прилад не відповідає"));
    // The drop message is rebuilt only once some key has been dropped; kNoKey means none has.
    if (droppedKey_ != kNoKey)
        showKeyDropped(droppedKey_);
    stateBox_->setTitle(tr("Живлення та зв`язок"));
    outputsBox_->setTitle(tr("Виходи"));
    groupsBox_->setTitle(tr("Групи"));
    faultsBox_->setTitle(tr("Несправності"));
    zonesBox_->setTitle(tr("Зони"));
}

}  // namespace quorin::app
