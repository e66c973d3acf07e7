/*
 * The schedule record page: it builds the run, weekday and time-and-event boxes, and moves
 * schedule n between those controls and entry n of RAM_SHEDULS. fillFields decodes the entry, sets
 * every control and remembers what each time edit showed. storeFields rebuilds the whole record
 * from the controls and writes it back encoded, but only when both time edits give a value. While
 * a time edit's text is unchanged, its value comes from what the fill remembered, so a value too
 * wide for two digits survives edits to the other fields.
 */
#include "SchedulePage.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include "app/editor/FieldCheck.h"
#include "app/editor/Form.h"
#include "config/ConfigDocument.h"
#include "config/SettingsCatalogue.h"
#include "config/records/ScheduleRecord.h"

namespace quorin::app::editor {

namespace {

namespace tree = config::tree;
using config::ArrayId;

// Schedule 0 is the node after kSchedules, and there are 24 schedules. The nullopt means schedules
// have no name-slot array.
const RecordKind kKind{
    "sTabSheet_Sheduls", tree::kSchedules + 1, 24, std::nullopt, {"Розклад", "Schedule"}};

struct Day {
    const char* name;
    Bi caption;
};

constexpr Day kDays[] = {
    {"sCheckBox_SHED_0", {"Понеділок", "Monday"}}, {"sCheckBox_SHED_1", {"Вівторок", "Tuesday"}},
    {"sCheckBox_SHED_2", {"Середа", "Wednesday"}}, {"sCheckBox_SHED_3", {"Четвер", "Thursday"}},
    {"sCheckBox_SHED_4", {"П`ятниця", "Friday"}},  {"sCheckBox_SHED_5", {"Субота", "Saturday"}},
    {"sCheckBox_SHED_6", {"Неділя", "Sunday"}},
};

}  // namespace

SchedulePage::SchedulePage(const EditorContext& context, QObject* parent)
    : RecordPage(context, kKind, parent) {
    QWidget* page = content();
    QGroupBox* run = AddBox(page, "sGroupBox_SheRun", {"Виконання", "Run"});
    enabled_ = AddCheck(run, "Ss_bit_On", {"Розклад увімкнено", "Schedule on"});
    airRaid_ = AddCheck(
        run, "Ss_bit_Zephyra",
        {"- не виконувати під час повітряної тривоги", "- do not run during an air-raid alert"});

    QGroupBox* days = AddBox(page, "sGroupBox_SheDays", {"Дні тижня", "Days of the week"});
    // Box d stands for bit d of the record's day mask through ShowBits and Bits, so Monday is bit
    // 0 and Sunday is bit 6.
    for (std::size_t d = 0; d < std::size(kDays); ++d)
        days_[d] = AddCheck(days, kDays[d].name, kDays[d].caption);

    QGroupBox* time = AddBox(page, "sGroupBox_SheTime", {"Час і подія", "Time and event"});
    // Two decimal digits: the panel takes exactly two, as 10 × first + second.
    hour_ = AddEdit(time, "AdvEdit_SHE_HOU", {"Година (00-23)", "Hour (00-23)"}, 2);
    CheckField(hour_, FieldRule::Hour);
    minute_ = AddEdit(time, "AdvEdit_SHE_MIN", {"Хвилина (00-59)", "Minute (00-59)"}, 2);
    CheckField(minute_, FieldRule::Minute);
    event_ = AddEdit(time, "sEdit_EvShedul", {"Код події Contact ID", "Contact ID event code"}, 4);
    CheckField(event_, FieldRule::EventCode);
    AddNote(time, "sLabel283",
            {"У журналі подія розкладу має день тижня в полі групи і номер розкладу в полі зони.",
             "The journal keeps the schedule's event with the weekday in the group field and the "
             "schedule number in the zone field."});

    // Every control is watched, so any change runs the store. The frame's guard keeps the fill's
    // own setChecked and setText calls from storing.
    watch(std::array<QWidget*, 5>{enabled_, airRaid_, hour_, minute_, event_});
    for (QAbstractButton* day : days_)
        watch(day);
}

std::vector<config::RecordProblem> SchedulePage::fillFields(int index) {
    // The decode's problems go back unchanged, so the frame can blank and name the fields it could
    // not read.
    const auto decoded = config::DecodeSchedule(document().Entry(ArrayId::RAM_SHEDULS, index));
    const config::ScheduleRecord& s = decoded.fields;
    enabled_->setChecked(s.enabled);
    airRaid_->setChecked(s.skipDuringAirRaidAlert);
    ShowBits(days_, s.days);
    // Value and text are kept so TimeOf can give back the exact byte while the edit is left alone.
    shownHour_ = ShowTime(hour_, s.hour);
    shownMinute_ = ShowTime(minute_, s.minute);
    event_->setText(Utf8(s.eventCode));
    return decoded.problems;
}

void SchedulePage::storeFields(int index, QWidget*) {
    config::ScheduleRecord s;
    s.enabled = enabled_->isChecked();
    s.skipDuringAirRaidAlert = airRaid_->isChecked();
    // Seven boxes use only bits 0 to 6, so the narrowing cast keeps every box.
    s.days = static_cast<std::uint8_t>(Bits(days_));
    const auto hour = TimeOf(hour_, shownHour_);
    const auto minute = TimeOf(minute_, shownMinute_);
    // While either time edit holds text that TimeFromEdit rejects, no change on this page reaches
    // the record, not even a check box's.
    if (!hour || !minute)
        return;  // not two digits: the record keeps what it had
    s.hour = *hour;
    s.minute = *minute;
    s.eventCode = ToLatin(event_->text());
    document().SetEntry(ArrayId::RAM_SHEDULS, index, config::Encode(s));
}

SchedulePage::ShownTime SchedulePage::ShowTime(QLineEdit* edit, std::uint8_t value) {
    const QString text = Utf8(config::TimeText(value));
    // A value whose text is longer than two characters widens the edit so setText does not cut it
    // off. Otherwise the limit stays at 2.
    edit->setMaxLength(std::max<int>(2, static_cast<int>(text.size())));
    edit->setText(text);
    return {value, text};
}

std::optional<std::uint8_t> SchedulePage::TimeOf(const QLineEdit* edit, const ShownTime& shown) {
    // The unchanged text returns the stored byte itself without parsing it, so a value the edit
    // rules would not accept is stored back as it was.
    if (edit->text() == shown.text)
        return shown.value;
    return config::TimeFromEdit(edit->text().toStdString());
}

}  // namespace quorin::app::editor
