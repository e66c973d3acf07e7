/*
 * Builds the output page from tables, fills it from output n's record in RAM_OUTPUTS and from its
 * slice of the two shared event-code records, and writes everything back when a watched control
 * changes. kOptions and kCidFields pair each control name with a pointer to the OutputRecord
 * member it edits. Construction, fillFields and storeFields loop over these tables in the same
 * order, so options_[i] and cidCodes_[i] always stand for entry i. applyVisibility shows the
 * Contact ID box only for type 41.
 */
#include "OutputPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "app/editor/Form.h"
#include "common/HexText.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"
#include "config/records/OutputRecord.h"
#include "config/records/ValueTables.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;
using config::ArrayId;
using config::OutputRecord;

const RecordKind kKind{
    "sTabSheet_Outputs", tree::kOutputs + 1, 8, std::nullopt, {"Вихід", "Output"}};

// The only type the Contact ID event fields serve.
constexpr int kContactIdType = 41;
constexpr int kSeconds = 256;  // 0-255 s
// Each output owns four characters of each shared event record. The same value sets the edit width
// and locates a problem: output 2 starts at character 2*4+1 = 9.
constexpr int kEventCodeWidth = 4;

struct Option {
    const char* name;
    Bi caption;
    // The member pointer lets a single loop both fill and store every option.
    bool OutputRecord::*member;
};

// Bits 0-3 of byte 1, in bit order.
constexpr Option kOptions[] = {
    {"_ee_out_onArmBeep",
     {"Короткочасно при постановці і знятті", "Briefly on at arming and disarming"},
     &OutputRecord::briefOnArming},
    {"_ee_out_PassBeep",
     {"Короткочасно при прийнятті коду", "Briefly on when a code is accepted"},
     &OutputRecord::briefOnCode},
    {"_ee_out_Invert", {"Інверсний вихід", "Inverted output"}, &OutputRecord::inverted},
    {"_ee_out_Flash", {"Пульсуючий (500 мс)", "Pulsing (500 ms)"}, &OutputRecord::pulsing},
};

struct CidField {
    const char* name;
    const char* labelName;
    Bi label;
    // The number of hex digits the edit accepts: 4 for an event code, 1 for a group, 3 for a zone
    // or user.
    int width;
    std::string OutputRecord::*member;
};

constexpr CidField kCidFields[] = {
    {"sEdit_CID_ACT_EV",
     "sLabel82",
     {"Код події активації", "Activating event code"},
     4,
     &OutputRecord::activateEvent},
    {"sEdit_CID_ACT_GR",
     "sLabel4",
     {"Група активації", "Activating group"},
     1,
     &OutputRecord::activateGroup},
    {"sEdit_CID_ACT_ZN",
     "sLabel6",
     {"Зона або користувач активації", "Activating zone or user"},
     3,
     &OutputRecord::activateZone},
    {"sEdit_CID_DEA_EV",
     "sLabel83",
     {"Код події деактивації", "Deactivating event code"},
     4,
     &OutputRecord::deactivateEvent},
    {"sEdit_CID_DEA_GR",
     "sLabel_CID_DEA_GR",
     {"Група деактивації", "Deactivating group"},
     1,
     &OutputRecord::deactivateGroup},
    {"sEdit_CID_DEA_ZN",
     "sLabel_CID_DEA_ZN",
     {"Зона або користувач деактивації", "Deactivating zone or user"},
     3,
     &OutputRecord::deactivateZone},
};

// The switch-on and switch-off codes of every output share one record each.
struct EventField {
    const char* name;
    ArrayId array;
    const char* labelName;
    Bi label;
};

constexpr EventField kEvents[] = {
    {"EeAdr_Out_On",
     ArrayId::RAM_OUT_EV_ON,
     "sLabel87",
     {"Код події включення", "Switch-on event code"}},
    {"EeAdr_Out_Off",
     ArrayId::RAM_OUT_EV_OFF,
     "sLabel282",
     {"Код події виключення", "Switch-off event code"}},
};

// Digit text goes into the record character for character and must be sent as hex: other
// characters cannot be typed. The codecs store letters upper-case. A code edit is as wide as its
// code, not as the page.
QLineEdit* WithHexDigits(QLineEdit* edit, int width) {
    // Both the length limit and the pattern depend on width. For width 3 the pattern accepts "",
    // "1a" and "FFF" but rejects "G" and "1234".
    edit->setMaxLength(width);
    // The validator is parented to the edit, so it is deleted together with it.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,%1}").arg(width)), edit));
    // The cap is eight 'W' widths whatever the code's width, so every code edit stays narrow.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(8, QLatin1Char('W'))));
    return edit;
}

QLineEdit* NewEdit(QWidget* box, const char* name) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

}  // namespace

OutputPage::OutputPage(const EditorContext& context, QObject* parent)
    : RecordPage(context, kKind, parent) {
    QWidget* page = content();

    QGroupBox* main = AddBox(page, "sGroupBox_OutMain", {"Вихід", "Output"});
    type_ = new QComboBox(main);
    type_->setObjectName(QStringLiteral("sComboBox_OUT_TY"));
    AddLabelled(main, type_, "sLabel35", {"Тип виходу", "Output type"});
    SetItems(type_, config::Items(config::ValueList::OutputType));
    activeTime_ = new QComboBox(main);
    activeTime_->setObjectName(QStringLiteral("sComboBox_OUT_D1"));
    AddLabelled(main, activeTime_, "sLabel34",
                {"Час роботи, с (0 - необмежено)", "Active time, s (0 - unlimited)"});
    SetNumbers(activeTime_, 0, kSeconds);
    onDelay_ = new QComboBox(main);
    onDelay_->setObjectName(QStringLiteral("sComboBox_OUT_D2"));
    AddLabelled(main, onDelay_, "sLabel33", {"Затримка включення, с", "Switch-on delay, s"});
    SetNumbers(onDelay_, 0, kSeconds);
    AddNote(main, "sLabel94",
            {"Тип 43 спрацьовує від тривоги в усіх зонах умови AND (сторінка \"Інше\").",
             "Type 43 works on an alarm in all zones of the AND condition (page \"Other\")."});

    QGroupBox* options = AddBox(page, "sGroupBox26", {"Опції", "Options"});
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        options_[i] = AddCheck(options, kOptions[i].name, kOptions[i].caption);

    QGroupBox* events = AddBox(page, "sGroupBox15", {"Події виходу", "Output events"});
    for (std::size_t i = 0; i < std::size(kEvents); ++i) {
        events_[i] = WithHexDigits(NewEdit(events, kEvents[i].name), kEventCodeWidth);
        AddLabelled(events, events_[i], kEvents[i].labelName, kEvents[i].label);
        // Aligned left so that the narrow edit keeps its place at the start of its cell instead of
        // floating in it.
        events->layout()->setAlignment(events_[i], Qt::AlignLeft);
    }
    AddNote(events, "sLabel79",
            {"Група подій 00, зона відповідає номеру виходу",
             "Event group 00, the zone is the output's number"});

    cid_ = AddBox(page, "sGroupBox_OUT_CID",
                  {"Керування подією Contact ID", "Control by a Contact ID event"});
    for (std::size_t i = 0; i < std::size(kCidFields); ++i) {
        const CidField& f = kCidFields[i];
        cidCodes_[i] = WithHexDigits(NewEdit(cid_, f.name), f.width);
        AddLabelled(cid_, cidCodes_[i], f.labelName, f.label);
        cid_->layout()->setAlignment(cidCodes_[i], Qt::AlignLeft);
    }
    AddNote(cid_, "sLabel7", {"(А - позиція ігнорується)", "(A - the position is ignored)"});
    AddNote(cid_, "sLabel2",
            {"Перша позиція групи завжди ігнорується",
             "The first position of the group is always ignored"});

    watch(std::array<QWidget*, 3>{type_, activeTime_, onDelay_});
    for (QAbstractButton* option : options_)
        watch(option);
    for (QLineEdit* code : cidCodes_)
        watch(code);
    for (QLineEdit* code : events_)
        watch(code);
}

std::vector<config::RecordProblem> OutputPage::fillFields(int index) {
    // The decoder's own problems are kept, and event-code problems are appended to them below.
    const auto decoded = config::DecodeOutput(document().Entry(ArrayId::RAM_OUTPUTS, index));
    const OutputRecord& o = decoded.fields;
    std::vector<config::RecordProblem> problems = decoded.problems;
    Show(type_, o.type);
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        options_[i]->setChecked(o.*kOptions[i].member);
    Show(activeTime_, o.activeSeconds);
    Show(onDelay_, o.onDelaySeconds);
    for (std::size_t i = 0; i < std::size(kCidFields); ++i)
        cidCodes_[i]->setText(Utf8(o.*kCidFields[i].member));

    for (std::size_t i = 0; i < std::size(kEvents); ++i) {
        // Both codes come from entry 0 of the shared arrays, cut at this output's index.
        const std::string code =
            config::OutputEventCode(document().Entry(kEvents[i].array, 0), index);
        events_[i]->setText(Utf8(code));
        // A code that could not be sent is shown empty, with the frame's warning naming it.
        if (!IsHexText(code)) {
            // The position is one-based within the shared record: output 0 maps to 1, output 7 to
            // 29.
            problems.push_back(
                {config::ProblemKind::NotHex, kEvents[i].name, index * kEventCodeWidth + 1});
        }
    }
    return problems;
}

void OutputPage::storeFields(int index, QWidget*) {
    // Visibility is re-evaluated on every store, so a change of type_ shows or hides the Contact
    // ID box when it is stored.
    applyVisibility();
    // A fresh record is built, not a patch of the stored one, so every field written comes from a
    // control.
    OutputRecord o;
    o.type = Position(type_);
    for (std::size_t i = 0; i < std::size(kOptions); ++i)
        o.*kOptions[i].member = options_[i]->isChecked();
    o.activeSeconds = Position(activeTime_);
    o.onDelaySeconds = Position(onDelay_);
    for (std::size_t i = 0; i < std::size(kCidFields); ++i)
        o.*kCidFields[i].member = ToLatin(cidCodes_[i]->text());
    config::ConfigDocument& doc = document();
    doc.SetEntry(ArrayId::RAM_OUTPUTS, index, config::Encode(o));
    // Each output owns four characters of the shared event records; the others' codes stay.
    for (std::size_t i = 0; i < std::size(kEvents); ++i) {
        const ArrayId array = kEvents[i].array;
        doc.SetEntry(
            array, 0,
            config::WithOutputEventCode(doc.Entry(array, 0), index, ToLatin(events_[i]->text())));
    }
}

void OutputPage::applyVisibility() {
    // kContactIdType is compared with the shown type, so only type 41 reveals the Contact ID
    // fields.
    cid_->setVisible(Shown(type_) == kContactIdType);
}

}  // namespace quorin::app::editor
