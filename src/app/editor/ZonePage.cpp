/*
 * Builds the zone page and moves one zone record between its widgets and the document. fillFields
 * decodes entry index of RAM_ZONES and shows it. It keeps the raw algorithm code in
 * algorithmCode_, since a code may have no place in the algorithm list. storeFields writes every
 * widget, plus that code, back as one encoded record. Picking an algorithm offers that algorithm's
 * own Contact ID codes, which replace the edits' codes once the host's question is answered yes.
 * applyVisibility then shows the guard tour box only for algorithms that use it.
 */
#include "ZonePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "app/editor/CodeChanges.h"
#include "app/editor/EditorHost.h"
#include "app/editor/Form.h"
#include "app/editor/GroupCaptions.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"
#include "config/records/ValueTables.h"
#include "config/records/ZoneRecord.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;
using config::ArrayId;
using config::ZoneRecord;

const RecordKind kKind{
    "sTabSheet_Zones", tree::kFirstZone, 64, config::ArrayId::RAM_ZONES_TEXT, {"Зона", "Zone"}};

// Lists of one-byte values: the channel and both tour times offer 0-255.
constexpr int kByteValues = 256;
constexpr int kCodeLength = 4;

constexpr const char* kGroupBoxes[kGroupCount] = {
    "sCheckBox_GR_1", "sCheckBox_GR_2", "sCheckBox_GR_3", "sCheckBox_GR_4",
    "sCheckBox_GR_5", "sCheckBox_GR_6", "sCheckBox_GR_7", "sCheckBox_GR_8",
};

// Captions in ZoneAlgorithms order, so a list position is the same position that AlgorithmPosition
// returns and WithAlgorithm takes.
std::vector<Bi> AlgorithmItems() {
    std::vector<Bi> items;
    for (const config::ZoneAlgorithm& a : config::ZoneAlgorithms())
        items.push_back({a.uk, a.en});
    return items;
}

}  // namespace

ZonePage::ZonePage(const EditorContext& context, QObject* parent)
    : RecordPage(context, kKind, parent) {
    QWidget* page = content();

    QGroupBox* zone = AddBox(page, "sGroupBox7", {"Зона", "Zone"});
    addNameEdit(zone, "sEdit_TextZone", {"Назва зони", "Zone name"}, "sLabel196");
    type_ = AddList(zone, "sComboBox_TY_SH", {"Тип шлейфу", "Circuit type"}, "sLabel113");
    SetItems(type_, config::Items(config::ValueList::CircuitType));
    channel_ = AddList(zone, "sComboBox_PLACE_ZN", {"Номер каналу", "Channel number"}, "sLabel15");
    SetNumbers(channel_, 0, kByteValues);
    AddNote(zone, "sLabel273",
            {"Канали 1-8 - шлейфи основної плати, канали 8n+1 ... 8n+8 - шлейфи розширювача n. "
             "Клавіатури, безпровідні сповіщувачі і користувачі створюють власні канали.",
             "Channels 1-8 are the loops of the main board, channels 8n+1 ... 8n+8 the loops of "
             "expander n. Keypads, wireless detectors and users create channels of their own."});
    algorithm_ =
        AddList(zone, "sComboBox_AlgoritmZone", {"Алгоритм роботи", "Algorithm"}, "sLabel12");
    SetItems(algorithm_, AlgorithmItems());
    // Service information: hidden until Ctrl+T, and the same text in both languages.
    adc_ = new QLabel(zone);
    adc_->setObjectName(QStringLiteral("LblChAdc"));
    adc_->setVisible(false);
    AddWide(zone, adc_);

    QWidget* row = AddRow(page, "sPanel_ZoneDetails");
    QGroupBox* groupsBox = AddBox(row, "sGroupBox_ZonesToGroup", {"Групи зони", "Zone groups"});
    auto* groupsGrid = qobject_cast<QGridLayout*>(groupsBox->layout());
    for (int g = 0; g < kGroupCount; ++g) {
        auto* box = new QCheckBox(groupsBox);
        box->setObjectName(QLatin1String(kGroupBoxes[g]));
        // Four rows by two columns: groups 1-4 fill the first column and groups 5-8 the second.
        // For example, g = 5 (group 6) lands in row 1, column 1.
        groupsGrid->addWidget(box, g % 4, g / 4);
        groups_[static_cast<std::size_t>(g)] = box;
    }
    AddNote(groupsBox, "sLabel13",
            {"Зона охороняється, коли на охороні всі її групи (AND).",
             "The zone is guarded only when all of its groups are armed (AND)."});

    QGroupBox* codesBox =
        AddBox(row, "sPanel_ZonesCidCodes", {"Коди подій Contact ID", "Contact ID codes"});
    // Four characters, stored one per hex digit: anything but a hex digit could not be sent.
    auto* code = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,%1}").arg(kCodeLength)), this);
    // One validator, owned by the page, serves both edits. Its {0,4} repeat also bounds the length
    // to kCodeLength.
    alarm_ = AddEdit(codesBox, "sEdit_CID_TREVOGA", {"Тривога", "Alarm"}, kCodeLength, "sLabel16");
    alarm_->setValidator(code);
    restore_ =
        AddEdit(codesBox, "sEdit_CID_RESTORE", {"Відновлення", "Restore"}, kCodeLength, "sLabel17");
    restore_->setValidator(code);

    tour_ = AddBox(row, "sGroupBox_KNS", {"Контроль несення служби", "Guard tour control"});
    tourMinutes_ = AddList(tour_, "sComboBox_KNS_M", {"Час на відмітку, хв", "Check-in time, min"});
    SetNumbers(tourMinutes_, 0, kByteValues);
    tourSeconds_ = AddList(tour_, "sComboBox_KNS_S", {"Попередження, с", "Warning time, s"});
    SetNumbers(tourSeconds_, 0, kByteValues);

    for (QWidget* box : {static_cast<QWidget*>(groupsBox), static_cast<QWidget*>(codesBox),
                         static_cast<QWidget*>(tour_)})
        PackTop(box);

    // Every single-value input that storeFields reads is listed here; the group check boxes
    // follow.
    watch(std::array<QWidget*, 7>{type_, channel_, algorithm_, alarm_, restore_, tourMinutes_,
                                  tourSeconds_});
    for (QAbstractButton* box : groups_)
        watch(box);
}

std::vector<config::RecordProblem> ZonePage::fillFields(int index) {
    const auto decoded = config::DecodeZone(document().Entry(ArrayId::RAM_ZONES, index));
    const ZoneRecord z = config::AsShownOnPage(decoded.fields, index);
    Show(type_, z.circuitType);
    Show(channel_, z.channel);
    // The raw code is kept apart from the list. storeFields writes algorithmCode_, so a code with
    // no list position survives edits of other fields.
    algorithmCode_ = z.algorithmCode;
    if (const auto position = config::AlgorithmPosition(z.algorithmCode)) {
        Show(algorithm_, *position);
    } else if (!showsNotRead()) {
        host().showMessage(MessageKind::Information,
                           Utf8(config::AlgorithmMessage(z.algorithmCode)));
    }
    for (int g = 0; g < kGroupCount; ++g)
        SetGroupCaption(groups_[static_cast<std::size_t>(g)], GroupCaption(document(), g));
    ShowBits(groups_, z.groups);
    alarm_->setText(Utf8(z.alarmCode));
    restore_->setText(Utf8(z.restoreCode));
    Show(tourMinutes_, z.tourCheckInMinutes);
    Show(tourSeconds_, z.tourWarningSeconds);
    adc_->setText(Utf8(config::AdcNormText(z.adcNorm)));
    return decoded.problems;
}

void ZonePage::storeFields(int index, QWidget* changed) {
    // Only a change made through the algorithm list, with an item selected, recomputes the code
    // and offers new event codes.
    if (changed == algorithm_ && algorithm_->currentIndex() >= 0) {
        // Applied to a blank record, so picked carries only the algorithm's code and its own alarm
        // and restore codes.
        const ZoneRecord picked = config::WithAlgorithm(ZoneRecord{}, algorithm_->currentIndex());
        algorithmCode_ = picked.algorithmCode;
        // The algorithm brings its own codes; the station receives them, so the installer is
        // asked before they replace the zone's. Each setText runs this store again; the store
        // below then writes the final pair.
        const Language lang = host().language();
        // index + 1 is the zone number counted from 1. An empty result means the algorithm's codes
        // already equal the edits', so no question is asked.
        const QString change = ZoneCodeChange(index + 1, {}, alarm_->text(), Utf8(picked.alarmCode),
                                              restore_->text(), Utf8(picked.restoreCode), lang);
        const QString heading = lang == Language::English
                                    ? QStringLiteral("The algorithm \"%1\" has codes of its own:")
                                    : QStringLiteral("Алгоритм «%1» має свої коди подій:");
        // Declining leaves the zone's codes as they are, while the new algorithm code is still
        // stored below.
        if (change.isEmpty() || host().askQuestion(CodeChangeQuestion(
                                    heading.arg(algorithm_->currentText()), {change}, lang))) {
            alarm_->setText(Utf8(picked.alarmCode));
            restore_->setText(Utf8(picked.restoreCode));
        }
    }
    ZoneRecord z;
    z.circuitType = Position(type_);
    z.channel = Position(channel_);
    // The kept code rather than the list position, so an unrecognised code is written back exactly
    // as read.
    z.algorithmCode = algorithmCode_;
    z.groups = static_cast<std::uint8_t>(Bits(groups_));
    z.alarmCode = ToLatin(alarm_->text());
    z.restoreCode = ToLatin(restore_->text());
    z.tourCheckInMinutes = Position(tourMinutes_);
    z.tourWarningSeconds = Position(tourSeconds_);
    // The store keeps byte 15 (the panel's ADC value) and the label with it.
    document().SetEntry(ArrayId::RAM_ZONES, index, config::Encode(z));
    // After the write, the tour box follows the algorithm just stored.
    applyVisibility();
}

void ZonePage::applyVisibility() {
    // Decided by the stored code, not the list, so an unrecognised code still shows or hides the
    // box by its own rule.
    tour_->setVisible(config::UsesGuardTour(algorithmCode_));
}

}  // namespace quorin::app::editor
