/*
 * Builds the two-language names of history steps and the tree node a step belongs to. DescribeStep
 * compares two documents directly, entry by entry, setting by setting, event-code row by row and
 * by version, into Changed items. It then picks the cheapest name that fits: a setting's label,
 * the chosen radio button of a group, a count of values, the event codes, the AND condition or a
 * rename. Only changes it cannot name that way go to the full description diff, which can name a
 * single record field. StepNode walks the same comparison to the tree node of the first change,
 * and the other public builders name steps their callers already know.
 */
#include "StepNames.h"

#include "app/shell/QtText.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigDescription.h"
#include "config/FieldLabels.h"

namespace quorin::app::editor {

namespace {

// How the step names call an entity: English, and the Ukrainian cases the sentences need
// ("перейменувати зону 3", "змінити «Назву» зони 3").
struct EntityWords {
    std::string_view key;
    std::string_view en;
    std::string_view ukAccusative;
    std::string_view ukGenitive;
};

// The key is matched both against kEntityArrays and against the entity kind split from a
// description. Ukrainian needs the accusative for "rename/change X" and the genitive for "change
// field of X". For user and recipient the two forms are the same.
constexpr EntityWords kEntities[] = {
    {"zone", "zone", "зону", "зони"},
    {"group", "group", "групу", "групи"},
    {"output", "output", "вихід", "виходу"},
    {"user", "user", "користувача", "користувача"},
    {"notification", "recipient", "отримувача", "отримувача"},
    {"detector", "detector", "сповіщувач", "сповіщувача"},
    {"expander", "expander", "розширювач", "розширювача"},
    {"schedule", "schedule", "розклад", "розкладу"},
};

const EntityWords* FindEntity(std::string_view key) {
    for (const EntityWords& words : kEntities) {
        if (words.key == key)
            return &words;
    }
    return nullptr;
}

// "зону 3" / "zone 3"; an unknown kind by its key.
QString Accusative(std::string_view entity, int number) {
    const EntityWords* words = FindEntity(entity);
    // An unknown kind uses its key as is, in both cases and in English.
    return QStringLiteral("%1 %2").arg(Utf8(words ? words->ukAccusative : entity)).arg(number);
}
QString Genitive(std::string_view entity, int number) {
    const EntityWords* words = FindEntity(entity);
    return QStringLiteral("%1 %2").arg(Utf8(words ? words->ukGenitive : entity)).arg(number);
}
QString English(std::string_view entity, int number) {
    const EntityWords* words = FindEntity(entity);
    return QStringLiteral("%1 %2").arg(Utf8(words ? words->en : entity)).arg(number);
}

// A label as a name inside quotes: without its closing colon.
QString Label(std::string_view text) {
    // Trimming first lets a colon followed by spaces be stripped, and the second trim removes a
    // space before the colon, e.g. "Година (00-23) :" becomes "Година (00-23)".
    QString label = Utf8(text).trimmed();
    while (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label.trimmed();
}

QString QuotedUk(const QString& label) {
    return QStringLiteral("«%1»").arg(label);
}
QString QuotedEn(const QString& label) {
    return QStringLiteral("“%1”").arg(label);
}

// Either language's text, the other where one is empty (the English interface leaves some
// labels out).
QString Either(const QString& own, const QString& other) {
    return own.isEmpty() ? other : own;
}

// "Змінити 12 значень" / "Change 12 values".
StepName ValuesStep(int count) {
    // Ukrainian plural: 1, 2 and 22 take "значення", while 0, 5, 12 and 111 take "значень". For
    // 12, lastTwo is 12, so it is many.
    const int lastTwo = count % 100;
    const int last = count % 10;
    const bool many = (lastTwo >= 11 && lastTwo <= 14) || last == 0 || last >= 5;
    return {QStringLiteral("Змінити %1 %2")
                .arg(count)
                .arg(many ? QStringLiteral("значень") : QStringLiteral("значення")),
            count == 1 ? QStringLiteral("Change 1 value")
                       : QStringLiteral("Change %1 values").arg(count)};
}

StepName FieldStep(const QString& uk, const QString& en) {
    return {QStringLiteral("Змінити %1").arg(QuotedUk(uk)),
            QStringLiteral("Change %1").arg(QuotedEn(en))};
}

// Settings that no page of the tree shows, by the caption of the control that holds them.
struct OwnLabel {
    std::string_view setting;
    std::string_view uk;
    std::string_view en;
};

constexpr OwnLabel kOwnLabels[] = {
    {"EditPassComm", "Пароль інсталятора", "Installer password"},  // the main page
};

// The label that names a setting on its page: its own, or the line's label it stands on, or the
// caption of its box.
std::pair<QString, QString> SettingLabels(config::SettingId id) {
    // The views run in page order. A view not on the same line starts a line whose label is its
    // own, and onLine counts the controls on that line from 1.
    QString lineUk;
    QString lineEn;
    int onLine = 0;
    for (const config::SettingView& view : config::SettingViews()) {
        const QString ownUk = Label(view.labelUk);
        const QString ownEn = Label(view.labelEn);
        if (!view.sameLine) {
            lineUk = ownUk;
            lineEn = ownEn;
            onLine = 1;
        } else {
            ++onLine;
        }
        if (view.id != id)
            continue;
        QString uk = ownUk;
        QString en = ownEn;
        // An unlabelled control sharing a line is named by the line's label and its place, e.g.
        // the second control after "Час" gives "Час (2)".
        if (view.sameLine && uk.isEmpty() && !lineUk.isEmpty()) {
            uk = QStringLiteral("%1 (%2)").arg(lineUk).arg(onLine);
            en = QStringLiteral("%1 (%2)").arg(Either(lineEn, lineUk)).arg(onLine);
        }
        // Still no label: the caption of the box the view sits in.
        if (uk.isEmpty()) {
            if (const config::PageBox* box = config::FindPageBox(view.box)) {
                uk = Label(box->caption.uk);
                en = Label(box->caption.en);
            }
        }
        if (!uk.isEmpty())
            return {uk, Either(en, uk)};
        // The setting's view was found but carries no label in any form, so the search ends and
        // the fallbacks below apply. They also apply when no view has this id.
        break;
    }
    const std::string_view name = config::Setting(id).name;
    for (const OwnLabel& own : kOwnLabels) {
        if (own.setting == name)
            return {Utf8(own.uk), Utf8(own.en)};
    }
    // The last resort is the setting's internal name, in both languages.
    return {Utf8(name), Utf8(name)};
}

// The label of a record field; a control of a numbered family ("sCheckBox_GR_3") by the family's
// label ("sCheckBox_GR_1..8").
std::optional<config::FieldLabel> FieldLabelOf(std::string_view field) {
    if (auto label = config::FindFieldLabel(field))
        return label;
    // Trace: "sCheckBox_GR_3" has the stem "sCheckBox_GR_". A field that ends in a non-digit keeps
    // its whole length and so has no family.
    const std::string_view stem = field.substr(0, field.find_last_not_of("0123456789") + 1);
    if (stem.size() == field.size())
        return std::nullopt;
    for (const config::FieldLabel& label : config::AllFieldLabels()) {
        const auto dots = label.field.find("..");
        if (dots == std::string_view::npos)
            continue;
        // For a family label "sCheckBox_GR_1..8", the search from dots-1 skips the digits before
        // "..", giving the same stem "sCheckBox_GR_".
        const std::string_view familyStem =
            label.field.substr(0, label.field.find_last_not_of("0123456789", dots - 1) + 1);
        if (familyStem == stem)
            return label;
    }
    return std::nullopt;
}

// Where an entity's entries live: the record arrays of the record pages, their name slots, and
// the first tree node of each kind.
struct EntityArray {
    config::ArrayId array;
    std::string_view entity;  // empty: the AND condition's mask
    int firstNode;
    bool names = false;
};

using config::ArrayId;
namespace tree = config::tree;

// One entity can own several arrays: its records, its name slots, and for notifications and
// expanders two record arrays. The names flag marks name slots, where a single changed entry is a
// rename. Outputs have no name array.
constexpr EntityArray kEntityArrays[] = {
    {ArrayId::RAM_GROUPES, "group", tree::kGroups + 1},
    {ArrayId::RAM_GROUPES_TEXT, "group", tree::kGroups + 1, true},
    {ArrayId::RAM_ZONES, "zone", tree::kFirstZone},
    {ArrayId::RAM_ZONES_TEXT, "zone", tree::kFirstZone, true},
    {ArrayId::RAM_OUTPUTS, "output", tree::kOutputs + 1},
    {ArrayId::RAM_ZN_AND, {}, tree::kOther},
    {ArrayId::RAM_USERS, "user", tree::kUsers + 1},
    {ArrayId::RAM_USERS_TEXT, "user", tree::kUsers + 1, true},
    {ArrayId::RAM_TUNES_PH, "notification", tree::kNotification + 1},
    {ArrayId::RAM_PHONES, "notification", tree::kNotification + 1},
    {ArrayId::RAM_PHONES_TEXT, "notification", tree::kNotification + 1, true},
    {ArrayId::RAM_WIRELESS, "detector", tree::kWireless + 1},
    {ArrayId::RAM_SENSORS_TEXT, "detector", tree::kWireless + 1, true},
    {ArrayId::RAM_EXT, "expander", tree::kExpanders + 1},
    {ArrayId::RAM_TYPE_EXT, "expander", tree::kExpanders + 1},
    {ArrayId::RAM_EXTENDERS_TEXT, "expander", tree::kExpanders + 1, true},
    {ArrayId::RAM_SHEDULS, "schedule", tree::kSchedules + 1},
};

const EntityArray* FindEntityArray(ArrayId array) {
    for (const EntityArray& e : kEntityArrays) {
        if (e.array == array)
            return &e;
    }
    return nullptr;  // the outputs' event codes: one entry for all outputs
}

// One value that differs: an array entry, a setting or an event code. Found by comparing the
// documents directly, which costs microseconds; describing them costs far more, so only the
// one case that needs a field's name does.
struct Changed {
    enum class Kind { Entry, Setting, EventCode, Version } kind;
    ArrayId array = ArrayId::RAM_GROUPES;
    // Entry indexes count from 0, matching the arrays. Event code rows count from 1, matching the
    // loop in Compare.
    int index = 0;  // entry from 0, event code row from 1
    config::SettingId setting = {};
};

std::vector<Changed> Compare(const config::ConfigDocument& a, const config::ConfigDocument& b) {
    std::vector<Changed> changes;
    for (const config::ArrayInfo& info : config::AllArrays()) {
        // Only indexes both documents have are compared, so entries past the shorter array are not
        // reported.
        const auto before = a.Entries(info.id);
        const auto after = b.Entries(info.id);
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
            if (before[i] != after[i])
                changes.push_back({Changed::Kind::Entry, info.id, static_cast<int>(i), {}});
        }
    }
    for (std::size_t i = 0; i < config::SettingCount(); ++i) {
        const config::SettingId id{static_cast<std::uint16_t>(i)};
        // A setting counts as changed when its text, its list index or its check state differs.
        const bool differs = a.Text(id) != b.Text(id) || a.Index(id) != b.Index(id) ||
                             a.Checked(id) != b.Checked(id);
        if (differs)
            changes.push_back({Changed::Kind::Setting, {}, 0, id});
    }
    for (int row = 1; row <= config::kEventCodeRows; ++row) {
        if (a.EventCode(row) != b.EventCode(row))
            changes.push_back({Changed::Kind::EventCode, {}, row, {}});
    }
    // A version change is kept apart: DescribeStep names a version-only step plain "Change", and
    // StepNode skips it.
    if (!(a.Version() == b.Version()))
        changes.push_back({Changed::Kind::Version});
    return changes;
}

// True for an empty list; DescribeStep tests for emptiness before relying on this.
bool AllOf(const std::vector<Changed>& changes, Changed::Kind kind) {
    for (const Changed& c : changes) {
        if (c.kind != kind)
            return false;
    }
    return true;
}

// A radio button chosen clears the others of its choice: the step is the one chosen.
std::optional<config::SettingId> ChosenRadio(const config::ConfigDocument& after,
                                             const std::vector<Changed>& changes) {
    std::optional<config::SettingId> chosen;
    std::string_view group;
    // Every change must be a checked setting of one and the same radio group. Example: picking B
    // where A was on changes A to off and B to on, so B names the step. If none ends checked,
    // chosen stays empty and the caller counts values.
    for (const Changed& c : changes) {
        const config::SettingInfo& info = config::Setting(c.setting);
        if (info.kind != config::SettingKind::Checked || info.radioGroup.empty())
            return std::nullopt;
        if (!group.empty() && group != info.radioGroup)
            return std::nullopt;
        group = info.radioGroup;
        if (after.Checked(c.setting))
            chosen = c.setting;
    }
    return chosen;
}

// The entity every change belongs to; nullptr when they belong to several or to none.
const EntityArray* OneEntity(const std::vector<Changed>& changes, int* index) {
    const EntityArray* entity = nullptr;
    for (const Changed& c : changes) {
        // Changes in different arrays of one entity, such as a zone's record and its name slot,
        // count as one entity because kinds and indexes are compared, not arrays. A non-entry
        // change, or an array missing from kEntityArrays, gives nullptr.
        const EntityArray* own =
            c.kind == Changed::Kind::Entry ? FindEntityArray(c.array) : nullptr;
        if (own == nullptr ||
            (entity != nullptr && (own->entity != entity->entity || c.index != *index)))
            return nullptr;
        entity = own;
        *index = c.index;
    }
    return entity;
}

// "zone 3" → ("zone", 3); number 0 when the entity has none.
std::pair<std::string_view, int> SplitEntity(std::string_view entity) {
    // Trace: "zone 12" gives ("zone", 12). "zone 0", "zone x" or a text without a space keeps the
    // whole text with number 0, and FromDescription then finds no kind for it.
    const auto space = entity.rfind(' ');
    if (space == std::string_view::npos)
        return {entity, 0};
    const std::string digits(entity.substr(space + 1));
    const int number = std::atoi(digits.c_str());
    if (number <= 0)
        return {entity, 0};
    return {entity.substr(0, space), number};
}

// Named from the configuration's description: the field of a record where one alone differs.
// Costs as much as describing both documents, so only changes the direct comparison cannot name
// come here (a record's field, the outputs' event codes kept for all outputs in one entry).
StepName FromDescription(const config::ConfigDocument& before,
                         const config::ConfigDocument& after) {
    // The diff describes both documents, which is the costly part that DescribeStep tries to
    // avoid.
    const auto differences = config::DiffDocuments(before, after, Language::Ukrainian);
    const int count = static_cast<int>(differences.size());
    // Differences spanning two entity texts are named only by their count.
    for (const config::Difference& d : differences) {
        if (d.entity != differences.front().entity)
            return ValuesStep(count);
    }
    // A diff that finds nothing gives "Change 0 values" / "Змінити 0 значень".
    if (differences.empty())
        return ValuesStep(0);
    const auto [entity, number] = SplitEntity(differences.front().entity);
    if (FindEntity(entity) == nullptr)
        return ValuesStep(count);
    // Several fields of one entity name the entity, e.g. "Change zone 3"; a single field named
    // "name" is a rename.
    if (count != 1)
        return RecordStep(entity, number);
    if (differences.front().field == "name")
        return RenameStep(entity, number);
    return RecordFieldStep(entity, number, differences.front().field);
}

}  // namespace

StepName RenameStep(std::string_view entity, int number) {
    return {QStringLiteral("Перейменувати %1").arg(Accusative(entity, number)),
            QStringLiteral("Rename %1").arg(English(entity, number))};
}

std::string_view EntityAtNode(int node, int* number) {
    // Kinds are tried in kEntities order. A node inside [firstNode, firstNode + entries) of one of
    // the kind's arrays gives that kind, numbered from 1, e.g. kFirstZone + 2 gives "zone" and 3.
    // The AND mask's empty key matches no kind, and a node of no entity gives an empty view.
    for (const EntityWords& words : kEntities) {
        for (const EntityArray& e : kEntityArrays) {
            if (e.entity != words.key || node < e.firstNode)
                continue;
            const int count = config::Info(e.array).entries;
            if (node < e.firstNode + count) {
                if (number != nullptr)
                    *number = node - e.firstNode + 1;
                return words.key;
            }
        }
    }
    return {};
}

StepName RecordFieldStep(std::string_view entity, int number, std::string_view field) {
    const auto label = FieldLabelOf(field);
    if (!label)
        return RecordStep(entity, number);
    // An empty label falls back to the box's caption; English then falls back to the Ukrainian
    // text.
    const QString uk = Label(label->label.uk.empty() ? label->box.uk : label->label.uk);
    const QString en = Either(Label(label->label.en.empty() ? label->box.en : label->label.en), uk);
    return {QStringLiteral("Змінити %1 %2").arg(QuotedUk(uk), Genitive(entity, number)),
            QStringLiteral("Change %1 of %2").arg(QuotedEn(en), English(entity, number))};
}

StepName RecordStep(std::string_view entity, int number) {
    return {QStringLiteral("Змінити %1").arg(Accusative(entity, number)),
            QStringLiteral("Change %1").arg(English(entity, number))};
}

StepName SettingStep(config::SettingId id) {
    const auto [uk, en] = SettingLabels(id);
    return FieldStep(uk, en);
}

StepName ZoneInGroupStep(int zone, int group, bool added) {
    if (added) {
        return {QStringLiteral("Додати зону %1 до групи %2").arg(zone).arg(group),
                QStringLiteral("Add zone %1 to group %2").arg(zone).arg(group)};
    }
    return {QStringLiteral("Вилучити зону %1 з групи %2").arg(zone).arg(group),
            QStringLiteral("Take zone %1 out of group %2").arg(zone).arg(group)};
}

StepName ZoneInAndConditionStep(int zone, bool added) {
    if (added) {
        return {QStringLiteral("Додати зону %1 до умови AND").arg(zone),
                QStringLiteral("Add zone %1 to the AND condition").arg(zone)};
    }
    return {QStringLiteral("Прибрати зону %1 з умови AND").arg(zone),
            QStringLiteral("Take zone %1 out of the AND condition").arg(zone)};
}

StepName CodePresetStep(std::string_view codeSetUk, std::string_view codeSetEn) {
    return {QStringLiteral("Коди %1").arg(Utf8(codeSetUk)),
            QStringLiteral("%1 codes").arg(Utf8(codeSetEn))};
}

StepName GprsTemplateStep(const QString& templateName) {
    // With no template name the step is named without quotes.
    if (templateName.isEmpty())
        return {QStringLiteral("Застосувати шаблон GPRS"), QStringLiteral("Apply GPRS template")};
    return {QStringLiteral("Застосувати шаблон GPRS %1").arg(QuotedUk(templateName)),
            QStringLiteral("Apply GPRS template %1").arg(QuotedEn(templateName))};
}

StepName DeleteDetectorStep(int number) {
    return {QStringLiteral("Видалити сповіщувач %1 із запису").arg(number),
            QStringLiteral("Delete detector %1 from the record").arg(number)};
}

StepName DeleteAllDetectorsStep() {
    return {QStringLiteral("Видалити всі сповіщувачі"), QStringLiteral("Delete all detectors")};
}

StepName DescribeStep(const config::ConfigDocument& before, const config::ConfigDocument& after) {
    const std::vector<Changed> changes = Compare(before, after);
    const int count = static_cast<int>(changes.size());
    // Nothing differs, or only the version does: a plain "Change".
    if (changes.empty() || AllOf(changes, Changed::Kind::Version))
        return {QStringLiteral("Зміна"), QStringLiteral("Change")};
    // Settings only: one gives its label, a radio choice gives the chosen button's label, and
    // anything else gives a count.
    if (AllOf(changes, Changed::Kind::Setting)) {
        if (count == 1)
            return SettingStep(changes.front().setting);
        if (const auto chosen = ChosenRadio(after, changes))
            return SettingStep(*chosen);
        return ValuesStep(count);
    }
    if (AllOf(changes, Changed::Kind::EventCode))
        return {QStringLiteral("Змінити коди подій"), QStringLiteral("Change event codes")};
    int index = 0;
    const EntityArray* entity = OneEntity(changes, &index);
    if (entity == nullptr)
        return FromDescription(before, after);
    if (entity->entity.empty())
        return {QStringLiteral("Змінити умову AND"), QStringLiteral("Change the AND condition")};
    // One changed name-slot entry is a rename numbered index + 1, with no need for the costly
    // description.
    if (count == 1 && entity->names)
        return RenameStep(entity->entity, index + 1);
    // The entity's record changed, and the description must find which field or fields.
    return FromDescription(before, after);
}

int StepNode(const config::ConfigDocument& before, const config::ConfigDocument& after) {
    // Only the first change found decides the node.
    for (const Changed& c : Compare(before, after)) {
        switch (c.kind) {
            case Changed::Kind::Entry:
                if (const EntityArray* entity = FindEntityArray(c.array))
                    return entity->entity.empty() ? entity->firstNode : entity->firstNode + c.index;
                return tree::kOutputs;
            case Changed::Kind::Setting:
                return config::Setting(c.setting).treeNode;
            case Changed::Kind::EventCode:
                return tree::kCommunicator;
            case Changed::Kind::Version:
                break;
        }
    }
    // -1 when nothing differs or only the version does.
    return -1;
}

}  // namespace quorin::app::editor
