/*
 * Adds service controls to parts of the window that belong to other pages: a set-clock button in
 * the status bar, a zone resistance group on the zones overview and an EEPROM read/write group on
 * the test page. Each action is ignored while the operation runner is busy. Otherwise it runs its
 * work as a link-session job through operations().run, and its completion callback files the
 * outcome in the site book as a service activity, with a detail in command-line form. Resistance
 * storing and memory writes first make the open configuration forget its panel baseline.
 * retranslate refills both combo boxes, and storeZoneResistance relies on their positions.
 */
#include "ServiceControls.h"

#include "app/shell/QtText.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/editor/EditorHost.h"
#include "app/editor/OpenConfiguration.h"
#include "app/shell/OperationRunner.h"
#include "app/shell/Prompter.h"
#include "app/shell/SiteBookRecorder.h"
#include "app/shell/StatusBar.h"
#include "config/ConfigFile.h"
#include "monitor/ServiceCommands.h"

namespace quorin::app {

namespace {

// Reads an edit's text as Latin-1 bytes, in the std::string form the service commands take.
std::string Latin(const QLineEdit* edit) {
    return edit->text().toLatin1().toStdString();
}

}  // namespace

// Parented to the top-level window, so its lifetime follows the window rather than either page it
// builds into.
ServiceControls::ServiceControls(const PageContext& context, QWidget* zonesOverview,
                                 QWidget* testPage)
    : QObject(&context.window), context_(context) {
    setObjectName(QStringLiteral("ServiceControls"));

    // ">>" beside the date and time it sets.
    setClock_ = new QPushButton(QStringLiteral(">>"));
    setClock_->setObjectName(QStringLiteral("PNGButtonSetDateTime"));
    setClock_->setFlat(true);
    setClock_->setFocusPolicy(Qt::NoFocus);
    context_.statusBar.addPermanentWidget(setClock_);
    connect(setClock_, &QPushButton::clicked, this, &ServiceControls::setClock);

    buildZoneResistance(zonesOverview);
    buildEeprom(testPage);
    // retranslate fills the combo boxes, so they stay empty until this call.
    retranslate();
}

void ServiceControls::buildZoneResistance(QWidget* overview) {
    resistance_ = new QGroupBox(overview);
    resistance_->setObjectName(QStringLiteral("sGroupBox34"));
    zoneLabel_ = new QLabel(resistance_);
    zoneLabel_->setObjectName(QStringLiteral("sLabel89"));
    valueLabel_ = new QLabel(resistance_);
    valueLabel_->setObjectName(QStringLiteral("sLabel164"));
    zones_ = new QComboBox(resistance_);
    zones_->setObjectName(QStringLiteral("sComboBox_ZNFM"));
    values_ = new QComboBox(resistance_);
    values_->setObjectName(QStringLiteral("sComboBox_ResistansMem"));
    store_ = new QPushButton(resistance_);
    store_->setObjectName(QStringLiteral("sButton_MemoryCh"));
    auto* layout = new QGridLayout(resistance_);
    layout->addWidget(zoneLabel_, 0, 0);
    layout->addWidget(zones_, 0, 1);
    layout->addWidget(valueLabel_, 1, 0);
    layout->addWidget(values_, 1, 1);
    layout->addWidget(store_, 2, 1);
    layout->setColumnStretch(2, 1);
    // With no overview page the group is built but placed nowhere. Otherwise it is inserted before
    // the layout's last item, or at 0 in an empty layout.
    if (overview != nullptr) {
        if (auto* pageLayout = qobject_cast<QVBoxLayout*>(overview->layout()))
            pageLayout->insertWidget(pageLayout->count() > 0 ? pageLayout->count() - 1 : 0,
                                     resistance_);
    }
    connect(store_, &QPushButton::clicked, this, &ServiceControls::storeZoneResistance);
}

void ServiceControls::buildEeprom(QWidget* test) {
    auto* group = new QGroupBox(QStringLiteral("EEPROM"), test);
    group->setObjectName(QStringLiteral("sGroupBox_EEPROM"));
    // Makes a line edit holding a start text; a digit count of 0 leaves its length unlimited, as
    // for the data field.
    auto edit = [group](const char* name, const char* start, int digits) {
        auto* e = new QLineEdit(QLatin1String(start), group);
        e->setObjectName(QLatin1String(name));
        if (digits > 0)
            e->setMaxLength(digits);
        return e;
    };
    address_ = edit("Edit_Adr", "0100", 4);
    count_ = edit("Edit_Qty", "01", 2);
    data_ = edit("Edit_Data", "0100", 0);
    read_ = new QPushButton(group);
    read_->setObjectName(QStringLiteral("sButton1"));
    write_ = new QPushButton(group);
    write_->setObjectName(QStringLiteral("sButton2"));
    // The labels exist in Ukrainian only.
    auto* layout = new QGridLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("Адр"), group), 0, 0);
    layout->addWidget(address_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Кіл."), group), 0, 2);
    layout->addWidget(count_, 0, 3);
    layout->addWidget(data_, 1, 0, 1, 4);
    layout->addWidget(read_, 2, 0, 1, 2);
    layout->addWidget(write_, 2, 2, 1, 2);
    if (auto* pageLayout = qobject_cast<QVBoxLayout*>(test->layout()))
        pageLayout->insertWidget(pageLayout->count() > 0 ? pageLayout->count() - 1 : 0, group);
    connect(read_, &QPushButton::clicked, this, &ServiceControls::serviceRead);
    connect(write_, &QPushButton::clicked, this, &ServiceControls::serviceWrite);
}

void ServiceControls::setClock() {
    // One operation at a time: a click while another one runs is ignored without a message.
    if (context_.host.operations().busy())
        return;
    // The computer's time is taken once, when the installer asks.
    const DateTime now = config::LocalDateTimeNow();
    context_.host.operations().run([now](LinkSession& session) { return SetClock(session, now); },
                                   [this](OperationStatus status) {
                                       // A closed port brings up the prompt to open one; the
                                       // attempt is filed in the site book with its status either
                                       // way.
                                       if (status == OperationStatus::PortNotOpen)
                                           context_.host.promptOpenPort();
                                       recordService(status, QStringLiteral("clock"));
                                   });
}

void ServiceControls::storeZoneResistance() {
    if (context_.host.operations().busy())
        return;
    SystemBeep(Beep::Information);
    // An empty combo box reports -1. Clamping to 0 keeps both the job's arguments and the
    // ResistanceValues index in range.
    const int zone = std::max(zones_->currentIndex(), 0);
    const int value = std::max(values_->currentIndex(), 0);
    context_.configuration.forgetPanelBaseline();  // the panel's memory may change from here on
    // Zone 0 is filed as "all". Zone 3 with value 1 gives "zone-resistance --zone 3 --value "
    // followed by the name of the second resistance value, because retranslate fills values_ in
    // ResistanceValues order.
    const QString detail = QStringLiteral("zone-resistance --zone %1 --value %2")
                               .arg(zone == 0 ? QStringLiteral("all") : QString::number(zone))
                               .arg(Utf8(ResistanceValues()[static_cast<std::size_t>(value)].name));
    context_.host.operations().run(
        [zone, value](LinkSession& session) { return StoreZoneResistance(session, zone, value); },
        [this, detail](OperationStatus status) {
            if (status == OperationStatus::PortNotOpen)
                context_.host.promptOpenPort();
            recordService(status, detail);
        });
}

void ServiceControls::serviceRead() {
    if (context_.host.operations().busy())
        return;
    // Both fields are read before the job is posted, so edits made while it runs do not reach it.
    const std::string count = Latin(count_);
    const std::string address = Latin(address_);
    context_.host.operations().run(
        [count, address](LinkSession& session) { return ServiceRead(session, count, address); },
        [this, detail = QStringLiteral("mem read %1 %2").arg(Utf8(address), Utf8(count))](
            ServiceReadResult result) {
            // With the port closed nothing happens, as the document's service page has it.
            if (result.status == OperationStatus::Done)
                data_->setText(Utf8(result.data));
            recordService(result.status, detail);
        });
}

void ServiceControls::serviceWrite() {
    if (context_.host.operations().busy())
        return;
    const std::string address = Latin(address_);
    const std::string data = Latin(data_);
    context_.configuration.forgetPanelBaseline();  // the panel's memory may change from here on
    // Unlike the clock and resistance actions, a closed port brings up no prompt here; only the
    // status is filed.
    context_.host.operations().run(
        [address, data](LinkSession& session) { return ServiceWrite(session, address, data); },
        [this, detail = QStringLiteral("mem write %1 %2").arg(Utf8(address), Utf8(data))](
            OperationStatus status) { recordService(status, detail); });
}

void ServiceControls::recordService(OperationStatus status, const QString& detail) {
    context_.siteBook.recordActivity(book::Operation::Service, status, detail);
}

// Language changes are taken in event(), since this is a QObject without a widget's changeEvent.
bool ServiceControls::event(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::event(event);
}

void ServiceControls::retranslate() {
    // The language is read once and picks the English or the Ukrainian name of each resistance
    // value.
    const Language lang = context_.host.language();
    setClock_->setToolTip(tr("Встановити Дату/Час"));
    resistance_->setTitle(tr("Струм (опір) зон"));
    zoneLabel_->setText(tr("Зона"));
    valueLabel_->setText(tr("Опір"));
    store_->setText(tr("Встановити"));
    // New item texts; position 0 is selected again, as after every change of language.
    {
        // The blocker keeps clear() and the refill from reporting index changes to connected
        // slots.
        const QSignalBlocker quiet(zones_);
        zones_->clear();
        for (int i = 0; i < kZoneListSize; ++i)
            zones_->addItem(Utf8(ZoneListItem(i, lang)));
        zones_->setCurrentIndex(0);
    }
    {
        const QSignalBlocker quiet(values_);
        values_->clear();
        for (const ResistanceValue& v : ResistanceValues())
            values_->addItem(Utf8(lang == Language::English ? v.english : v.ukrainian));
        values_->setCurrentIndex(0);
    }
    read_->setText(tr("Прочитати"));
    write_->setText(tr("Записати"));
}

}  // namespace quorin::app
