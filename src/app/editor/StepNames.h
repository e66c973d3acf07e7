#pragma once
// What the Edit menu calls a step of the undo history, in both languages: "Перейменувати зону 3"
// / "Rename zone 3", "Змінити «Номер об'єкта»" / "Change “Object number”". The window names the
// steps it knows (a preset, a template, a zone panel); any other change is named from the
// difference of the documents before and after it, with the labels the pages show.

#include <string_view>

#include <QString>

#include "common/Language.h"
#include "config/SettingsCatalogue.h"

namespace quorin::config {
class ConfigDocument;
}

namespace quorin::app::editor {

struct StepName {
    QString uk;
    QString en;

    QString text(Language lang) const { return lang == Language::English ? en : uk; }
    bool isEmpty() const { return uk.isEmpty() && en.isEmpty(); }
    bool operator==(const StepName&) const = default;
};

// The entities of the record pages, by the keys the configuration's description gives them
// ("zone", "group", "output", "user", "notification", "detector", "expander", "schedule").
// Numbers are counted from 1.
StepName RenameStep(std::string_view entity, int number);
// The entity a record page's tree node shows ("zone" for node 4, number 3); empty for another
// node.
std::string_view EntityAtNode(int node, int* number = nullptr);
// A field of a record, by the record codecs' field name ("sComboBox_AlgoritmZone"; one of a
// numbered family by the family's label).
StepName RecordFieldStep(std::string_view entity, int number, std::string_view field);
// Several fields of one record at once.
StepName RecordStep(std::string_view entity, int number);
// A single setting, by the label its page shows.
StepName SettingStep(config::SettingId id);
// A zone panel clicked on a group's page or in the AND condition.
StepName ZoneInGroupStep(int zone, int group, bool added);
StepName ZoneInAndConditionStep(int zone, bool added);
// A preset of the system event codes, by the name of its code set ("Contact ID"), UTF-8.
StepName CodePresetStep(std::string_view codeSetUk, std::string_view codeSetEn);
// A GPRS template laid over the settings; the template's name where it has one.
StepName GprsTemplateStep(const QString& templateName);
StepName DeleteDetectorStep(int number);
StepName DeleteAllDetectorsStep();

// The step that turns before into after, named from what differs; "Change" when nothing a page
// shows does.
StepName DescribeStep(const config::ConfigDocument& before, const config::ConfigDocument& after);
// The tree node whose page shows the first value that differs; -1 when none does.
int StepNode(const config::ConfigDocument& before, const config::ConfigDocument& after);

}  // namespace quorin::app::editor
