/*
 * Builds the wireless detector page and moves one detector record between the document and its
 * widgets. A shared box holds the name and the number for the monitoring station; one box per
 * wireless system holds that system's fields, and applyVisibility shows only the box of the system
 * the page was last filled for. fillFields reads the system from the document into shownSystem_,
 * decodes the RAM_WIRELESS entry for it and shows only that system's fields. storeFields encodes
 * the same system's fields back, so a fill must come before any store. clearAllDetectors and
 * resetDeletedDetector change records directly in the document and each leaves one history step.
 */
#include "DetectorPage.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>

#include "app/editor/DetectorCommands.h"
#include "app/editor/DetectorIdEdit.h"
#include "app/editor/Form.h"
#include "app/editor/OpenConfiguration.h"
#include "app/editor/PageStack.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"
#include "config/records/ValueTables.h"
#include "monitor/ServicePayloads.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;
using config::ArrayId;
using config::WirelessSystem;

// The number of detector records: clearAllDetectors clears this many, and resetDeletedDetector
// ignores any index outside 0 to 63.
constexpr int kDetectors = 64;
// One item per byte value, so an item's position in a list is the byte the record holds; for
// example, position 17 is byte 17.
constexpr int kByteValues = 256;

// current() compares the first field, the page name, with the page the editor shows.
const RecordKind kKind{"sTabSheet_Wireless",
                       tree::kWireless + 1,
                       kDetectors,
                       ArrayId::RAM_SENSORS_TEXT,
                       {"Сповіщувач", "Detector"}};

constexpr Bi kType{"Тип сповіщувача", "Detector type"};
constexpr Bi kChannel{"Створює канал", "Creates channel"};
constexpr Bi kId{"ID сповіщувача", "Detector ID"};

// The channels a detector can create: 0 and 9-255. Channels 1-8 are the main board's wired
// loops; their items read "-" and cannot be picked (a record that names one still shows it).
QComboBox* AddChannelList(QWidget* box, const char* name, Bi label) {
    // Built once and shared by every channel list; item c is ChannelText(c), so item 9 stands for
    // channel 9.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (int c = 0; c < kByteValues; ++c)
            t.push_back(config::ChannelText(static_cast<std::uint8_t>(c)));
        return t;
    }();
    QComboBox* list = AddList(box, name, label);
    std::vector<Bi> items;
    for (const std::string& t : texts)
        items.push_back({t, t});
    SetItems(list, items);
    // Rows 1 to 8 are bytes 1 to 8 because the items start at byte 0. If the model is not a
    // QStandardItemModel, the cast fails and those rows stay pickable.
    if (auto* model = qobject_cast<QStandardItemModel*>(list->model())) {
        for (int c = 1; c <= 8; ++c)
            model->item(c)->setEnabled(false);
    }
    return list;
}

// A box in a row of its own: as wide as its fields, not the page.
QGroupBox* AddBoxRow(QWidget* page, const char* name, Bi caption) {
    // AddRow gives the box a row of its own, so its width follows its fields.
    return AddBox(AddRow(page), name, caption);
}

QComboBox* AddNumberList(QWidget* box, const char* name, Bi label) {
    QComboBox* list = AddList(box, name, label);
    // The position picked is the byte stored, as with the channel lists.
    SetNumbers(list, 0, kByteValues);
    return list;
}

}  // namespace

// The four build calls fill boxes_ slots 0 to 3 in system order, which applyVisibility relies on.
DetectorPage::DetectorPage(const EditorContext& context, QObject* parent)
    : RecordPage(context, kKind, parent) {
    QWidget* page = content();
    QGroupBox* detector = AddBoxRow(page, "sGroupBox_Sensor", {"Сповіщувач", "Detector"});
    addNameEdit(detector, "sEdit_TextSensors", {"Назва", "Name"}, "sLabel_SensName");
    number_ =
        AddNumberList(detector, "sComboBox_NomAjxForPzn", {"Номер для ПЦС", "Number for the CMS"});
    noSystem_ = AddNote(detector, "sLabel_SensNoSystem",
                        {"Безпровідну систему не вибрано: її вибирають на сторінці «Безпровідка».",
                         "No wireless system is chosen: it is chosen on the \"Wireless\" page."});
    watch(number_);

    buildXrx(page);
    buildAjax(page);
    buildRl1(page);
    buildSmoke(page);
}

void DetectorPage::buildXrx(QWidget* page) {
    QGroupBox* box = AddBoxRow(page, "sGroupBox_XRXsen", {"LOMBEX XRX-433", "LOMBEX XRX-433"});
    xrxType_ = AddList(box, "sComboBox_XrxTypeSens", kType);
    SetItems(xrxType_, config::Items(config::ValueList::XrxDetectorType));
    xrxTesting_ = AddCheck(box, "ADS_ee_Testing",
                           {"Перевіряти періодичні тести", "Check the periodic tests"});
    xrxChannel_ = AddChannelList(box, "sComboBox_XRXNCS", kChannel);
    // The validator caps the ID at the system's own width, so an ID typed for one system cannot
    // overflow another's record.
    xrxId_ = AddDetectorIdEdit(box, "sEdit_XRX_ID", kId,
                               config::WirelessIdWidth(WirelessSystem::LombexXrx433));
    watch(std::array<QWidget*, 4>{xrxType_, xrxTesting_, xrxChannel_, xrxId_});
    // Slot 0 is system 1; see applyVisibility.
    boxes_[0] = box;
}

void DetectorPage::buildAjax(QWidget* page) {
    QGroupBox* box = AddBoxRow(page, "sGroupBox_SensAjax", {"Ajax UartBridge", "Ajax UartBridge"});
    ajaxType_ = AddList(box, "sComboBox_SeRaType", kType);
    SetItems(ajaxType_, config::Items(config::ValueList::AjaxDetectorType));
    ajaxJamming_ =
        AddCheck(box, "ADS_ee_Not_jamming", {"Не перевіряти глушіння", "Do not check jamming"});
    ajaxChannel_ = AddChannelList(box, "sComboBox_SensorAssot", kChannel);
    ajaxWiredInput_ = AddChannelList(box, "sComboBox_SensorAssot_2",
                                     {"Канал дротового входу", "Wired input channel"});
    ajaxId_ = AddDetectorIdEdit(box, "sEdit_SENSOR_ID", kId,
                                config::WirelessIdWidth(WirelessSystem::AjaxUartBridge));
    // A new page starts with the empty ID, the same text resetDetectorRecord puts back.
    ajaxId_->setText(
        QLatin1String(kEmptyDetectorId.data(), static_cast<qsizetype>(kEmptyDetectorId.size())));

    // Whether each channel is a channel or a user: the panel decides, the page never offers the
    // choice and carries both bits through unchanged.
    auto* choices = new QWidget(box);
    choices->setObjectName(QStringLiteral("sPanel_SensChannelOrUser"));
    // Hidden, the radio buttons still carry the two bits: fillFields sets them from the record and
    // storeFields reads them back.
    choices->hide();
    auto* grid = new QGridLayout(choices);
    // Each pair shares its own QButtonGroup, which is exclusive, so checking one button unchecks
    // the other. The lambda returns the pair as (channel button, user button).
    auto pair = [choices, grid](const char* channelName, Bi channel, const char* userName, Bi user,
                                int row) {
        auto* a = new QRadioButton(choices);
        a->setObjectName(QLatin1String(channelName));
        SetTexts(a, channel);
        auto* b = new QRadioButton(choices);
        b->setObjectName(QLatin1String(userName));
        SetTexts(b, user);
        auto* group = new QButtonGroup(choices);
        group->addButton(a);
        group->addButton(b);
        grid->addWidget(a, row, 0);
        grid->addWidget(b, row, 1);
        return std::pair{a, b};
    };
    std::tie(ajaxChannelIsChannel_, ajaxChannelIsUser_) = pair(
        "sRadioButton_SensCH1", {"Канал", "Channel"}, "ADS_ee_CH1_user", {"Користувач", "User"}, 0);
    std::tie(ajaxWiredIsChannel_, ajaxWiredIsUser_) =
        pair("sRadioButton_SensCH2", {"Канал входу", "Input channel"}, "ADS_ee_CH2_user",
             {"Користувач входу", "Input user"}, 1);
    // Starting with "channel" checked means exactly one button of each pair is checked before any
    // record has been filled.
    ajaxChannelIsChannel_->setChecked(true);
    ajaxWiredIsChannel_->setChecked(true);
    AddWide(box, choices);

    watch(std::array<QWidget*, 9>{ajaxType_, ajaxJamming_, ajaxChannel_, ajaxWiredInput_, ajaxId_,
                                  ajaxChannelIsChannel_, ajaxChannelIsUser_, ajaxWiredIsChannel_,
                                  ajaxWiredIsUser_});
    // The receiver's commands sit in its box; none of their controls belongs to the record.
    new DetectorCommands(context(), *this, box, ajaxId_);
    boxes_[1] = box;
}

void DetectorPage::buildRl1(QWidget* page) {
    QGroupBox* box = AddBoxRow(page, "sGroupBox_SensRL1", {"Arton RL-1", "Arton RL-1"});
    rl1Channel_ = AddChannelList(box, "sComboBox_RL1NCS", kChannel);
    rl1Id_ = AddDetectorIdEdit(box, "sEdit_RL1_ID", kId,
                               config::WirelessIdWidth(WirelessSystem::ArtonRl1));
    watch(std::array<QWidget*, 2>{rl1Channel_, rl1Id_});
    boxes_[2] = box;
}

void DetectorPage::buildSmoke(QWidget* page) {
    QGroupBox* box = AddBoxRow(page, "sGroupBox_SensaSmk", {"aSMOKE", "aSMOKE"});
    smokeZone_ = AddNumberList(box, "sComboBox_aSKNCS", {"Прив`язка до зони:", "Link to zone:"});
    smokeId_ = AddDetectorIdEdit(box, "sEdit_aSK_ID", kId,
                                 config::WirelessIdWidth(WirelessSystem::aSmoke));
    watch(std::array<QWidget*, 2>{smokeZone_, smokeId_});
    boxes_[3] = box;
}

WirelessSystem DetectorPage::system() const {
    // A missing setting reads as 0. A setting with no matching system gives None, which shows only
    // the note.
    const std::optional<int> setting = document().Index("EeAdr_TypeWireless");
    return config::WirelessSystemFromSetting(setting.value_or(0)).value_or(WirelessSystem::None);
}

bool DetectorPage::current() const {
    return pages().currentPageName() == QLatin1String(kind().page);
}

std::vector<config::RecordProblem> DetectorPage::fillFields(int index) {
    // The system is fixed here, at fill time. storeFields uses this value, so a change of system
    // on the wireless page takes effect here only at the next fill.
    shownSystem_ = system();
    const auto decoded =
        config::DecodeWireless(document().Entry(ArrayId::RAM_WIRELESS, index), shownSystem_);
    const config::WirelessRecord d = config::AsShownOnPage(decoded.fields, index);
    Show(number_, d.reportedNumber);
    const QString id = Utf8(d.id);
    switch (shownSystem_) {
        case WirelessSystem::LombexXrx433:
            Show(xrxType_, d.detectorType);
            xrxTesting_->setChecked(d.checksTests);
            Show(xrxChannel_, d.channel);
            xrxId_->setText(id);
            break;
        case WirelessSystem::AjaxUartBridge:
            Show(ajaxType_, d.detectorType);
            ajaxJamming_->setChecked(d.jammingNotChecked);
            Show(ajaxChannel_, d.channel);
            Show(ajaxWiredInput_, d.wiredInputChannel);
            ajaxId_->setText(id);
            (d.channelIsUser ? ajaxChannelIsUser_ : ajaxChannelIsChannel_)->setChecked(true);
            (d.wiredInputIsUser ? ajaxWiredIsUser_ : ajaxWiredIsChannel_)->setChecked(true);
            break;
        case WirelessSystem::ArtonRl1:
            Show(rl1Channel_, d.channel);
            rl1Id_->setText(id);
            break;
        case WirelessSystem::aSmoke:
            Show(smokeZone_, d.channel);
            smokeId_->setText(id);
            break;
        case WirelessSystem::None:
            break;
    }
    // The decoding problems go back to the caller; the fields above show whatever was decoded.
    return decoded.problems;
}

void DetectorPage::storeFields(int index, QWidget*) {
    // The fields of the system the page was filled for: the record means nothing else.
    config::WirelessRecord d;
    d.system = shownSystem_;
    // Position gives the list position, which is the byte value, as AddNumberList and
    // AddChannelList lay out.
    d.reportedNumber = Position(number_);
    switch (shownSystem_) {
        case WirelessSystem::LombexXrx433:
            d.detectorType = Position(xrxType_);
            d.checksTests = xrxTesting_->isChecked();
            d.channel = Position(xrxChannel_);
            // The validator keeps the text to upper-case hex digits, so the Latin-1 form has one
            // byte per character.
            d.id = ToLatin(xrxId_->text());
            break;
        case WirelessSystem::AjaxUartBridge:
            d.detectorType = Position(ajaxType_);
            d.jammingNotChecked = ajaxJamming_->isChecked();
            d.channelIsUser = ajaxChannelIsUser_->isChecked();
            d.wiredInputIsUser = ajaxWiredIsUser_->isChecked();
            d.channel = Position(ajaxChannel_);
            d.wiredInputChannel = Position(ajaxWiredInput_);
            d.id = ToLatin(ajaxId_->text());
            break;
        case WirelessSystem::ArtonRl1:
            d.channel = Position(rl1Channel_);
            d.id = ToLatin(rl1Id_->text());
            break;
        case WirelessSystem::aSmoke:
            d.channel = Position(smokeZone_);
            d.id = ToLatin(smokeId_->text());
            break;
        // With no system, only the system and the reported number are set.
        case WirelessSystem::None:
            break;
    }
    // Every store encodes the whole record again and replaces the entry.
    document().SetEntry(ArrayId::RAM_WIRELESS, index, config::Encode(d));
}

void DetectorPage::applyVisibility() {
    // Box k is shown only when k + 1 equals the system's value. For example, a value of 2 shows
    // boxes_[1], the box buildAjax made; any value outside 1 to 4, such as None, shows no box.
    const int shown = static_cast<int>(shownSystem_);
    for (std::size_t k = 0; k < boxes_.size(); ++k)
        boxes_[k]->setVisible(static_cast<int>(k) + 1 == shown);
    // The note shows only when no system is chosen, so the page is never left blank.
    noSystem_->setVisible(shownSystem_ == WirelessSystem::None);
}

void DetectorPage::clearAllDetectors() {
    for (int i = 0; i < kDetectors; ++i)
        document().SetEntry(ArrayId::RAM_WIRELESS, i,
                            std::string(2 * config::kWirelessRecordBytes, '0'));
    // A single record call after the loop compares the whole document with the last recorded
    // state, so all 64 cleared entries become one undo step.
    context().configuration.history().record(DeleteAllDetectorsStep(), config::tree::kWireless);
    // The widgets are refilled only while the page is shown; otherwise the next fill reads the
    // cleared record.
    if (current())
        refill();
}

void DetectorPage::resetDeletedDetector(int index) {
    // With an index out of range, or with a system other than Ajax, nothing changes and no step is
    // recorded.
    if (index < 0 || index >= kDetectors || system() != WirelessSystem::AjaxUartBridge)
        return;
    // However many stores the reset makes, it is one step.
    EditHistory& history = context().configuration.history();
    // While the compound is open, record refuses to add steps. endCompound then records once,
    // names the step with the one-based number index + 1 and points it at the detector's tree
    // node.
    history.beginCompound();
    resetDetectorRecord(index);
    history.endCompound(DeleteDetectorStep(index + 1), kind().firstNode + index);
}

void DetectorPage::resetDetectorRecord(int index) {
    // This path is taken only when the page is shown, filled for this very index and filled as
    // Ajax; any other case falls through to the direct rewrite below.
    if (current() && shownIndex() == index && shownSystem_ == WirelessSystem::AjaxUartBridge) {
        // The editor's own reset: each change stores the record, as an edit would.
        ajaxJamming_->setChecked(false);
        Show(ajaxType_, 0);
        ajaxId_->setText(QLatin1String(kEmptyDetectorId.data(),
                                       static_cast<qsizetype>(kEmptyDetectorId.size())));
        Show(ajaxChannel_, 0);
        Show(ajaxWiredInput_, 0);
        // Checking the channel buttons unchecks the user buttons through their groups, so both
        // bits go back to "channel".
        ajaxChannelIsChannel_->setChecked(true);
        ajaxWiredIsChannel_->setChecked(true);
        return;
    }
    // The installer has moved on meanwhile: the detector's record is reset where it lies.
    const auto decoded = config::DecodeWireless(document().Entry(ArrayId::RAM_WIRELESS, index),
                                                WirelessSystem::AjaxUartBridge);
    config::WirelessRecord d = config::AsShownOnPage(decoded.fields, index);
    d.detectorType = 0;
    d.jammingNotChecked = false;
    d.channelIsUser = false;
    d.wiredInputIsUser = false;
    d.channel = 0;
    d.wiredInputChannel = 0;
    d.id = std::string(kEmptyDetectorId);
    // This writes straight into the document and touches no widget.
    document().SetEntry(ArrayId::RAM_WIRELESS, index, config::Encode(d));
}

}  // namespace quorin::app::editor
