/*
 * Builds the printable HTML configuration sheet: a header, then tables of entities and lists of
 * settings from one configuration document. Sheet first describes every value of the document in
 * words and indexes them by entity and field. It then diffs the document against blank memory, or
 * against the standard configuration when only non-default values are wanted, to learn which
 * entities and settings to print. Build walks the fixed table descriptions in a fixed order, and
 * each cell is found in the index by the column's field names. Codes appear only when the options
 * ask for them.
 */
#include "ConfigurationSheet.h"

#include <map>
#include <set>
#include <span>
#include <string>

#include "config/ConfigDescription.h"
#include "config/ConfigDocument.h"
#include "config/SecretSettings.h"
#include "config/SettingsCatalogue.h"
#include "report/PanelHeader.h"
#include "report/ReportDocument.h"

namespace quorin::report {

namespace {

using config::TextPair;

// Builds from pointer and length, so the string_view need not be null-terminated.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Text(TextPair pair, Language lang) {
    return Utf8(Pick(lang, pair.uk, pair.en));
}

// A column shows the first of its fields the entity has (detectors name their type, channel and
// ID after the wireless system), or all of them joined (hour and minute), each named by its
// label where the column gathers several rules of a recipient.
struct Column {
    TextPair heading;
    std::span<const std::string_view> fields;
    // With an empty joiner the cell shows only the first field found. With a non-empty joiner it
    // shows every field found, joined by it.
    std::string_view joiner = {};
    // Secret columns are dropped from both the headings and the rows unless codes are included, so
    // both stay the same width.
    bool secret = false;
    // Named cells skip empty or "—" values and put the box and label before each value.
    bool named = false;
};

struct EntityTable {
    // Entity names are this prefix, a space and a number from 1 to count. They must match the
    // entity names in the described values and the differences for lookups to succeed.
    const char* entity;  // "zone": entities "zone 1" ...
    int count;
    TextPair title;
    std::span<const Column> columns;
};

// Turns a fixed array of field names into a span, so each Column can point at static storage
// without repeating the length.
template <std::size_t N>
constexpr std::span<const std::string_view> F(const std::string_view (&fields)[N]) {
    return fields;
}

constexpr std::string_view kName[] = {"name"};
constexpr std::string_view kGroupExit[] = {"sComboBox_GR_OUT"};
constexpr std::string_view kGroupEntry[] = {"sComboBox_GR_VHID"};
constexpr std::string_view kZoneType[] = {"sComboBox_TY_SH"};
constexpr std::string_view kZoneAlgorithm[] = {"sComboBox_AlgoritmZone"};
constexpr std::string_view kZoneGroups[] = {"sCheckBox_GR_1..8"};
constexpr std::string_view kOutput[] = {"sLabel_NameOut"};
constexpr std::string_view kOutputType[] = {"sComboBox_OUT_TY"};
constexpr std::string_view kOutputTime[] = {"sComboBox_OUT_D1"};
constexpr std::string_view kUserType[] = {"sComboBox_UserType"};
constexpr std::string_view kUserAction[] = {"sComboBox_UserAccess"};
// The column has no joiner, so the cell shows whichever of these two fields is found first.
constexpr std::string_view kUserTargets[] = {"sCheckBox_User_BIT_0..7", "sComboBox_UsCrNoCh"};
constexpr std::string_view kUserPhone[] = {"sEdit_NOMER_SIM"};
constexpr std::string_view kUserCode[] = {"sEdit_UserPass", "sEdit_COD_US_KLUCH"};
constexpr std::string_view kRecipientType[] = {"EeAdr_PH_USER"};
constexpr std::string_view kRecipientNumber[] = {"AdvEdit_PU"};
constexpr std::string_view kRecipientRules[] = {"sCheckBox_ALGR_1..8", "sCheckBox_ZP_1..64",
                                                "sCheckBox_GRPOP_1..8", "sCheckBox_GRP_1..8",
                                                "sCheckBox_SPP_1..8"};
constexpr std::string_view kScheduleOn[] = {"Ss_bit_On"};
constexpr std::string_view kScheduleDays[] = {"sCheckBox_SHED_0..6"};
constexpr std::string_view kScheduleTime[] = {"AdvEdit_SHE_HOU", "AdvEdit_SHE_MIN"};
constexpr std::string_view kScheduleEvent[] = {"sEdit_EvShedul"};
constexpr std::string_view kDetectorType[] = {"sComboBox_XrxTypeSens", "sComboBox_SeRaType",
                                              "EeAdr_TypeWireless"};
constexpr std::string_view kDetectorChannel[] = {"sComboBox_XRXNCS", "sComboBox_SensorAssot",
                                                 "sComboBox_RL1NCS", "sComboBox_aSKNCS"};
constexpr std::string_view kDetectorId[] = {"sEdit_XRX_ID", "sEdit_SENSOR_ID", "sEdit_RL1_ID",
                                            "sEdit_aSK_ID"};
constexpr std::string_view kExpanderType[] = {"sComboBox_TypeExtender"};

constexpr TextPair kNameHeading{"Назва", "Name"};
constexpr TextPair kTypeHeading{"Тип", "Type"};

constexpr Column kGroupColumns[] = {
    {kNameHeading, F(kName)},
    {{"Час на вихід, с", "Exit time, s"}, F(kGroupExit)},
    {{"Час на вхід, с", "Entry time, s"}, F(kGroupEntry)},
};
constexpr Column kZoneColumns[] = {
    {kNameHeading, F(kName)},
    {{"Тип шлейфу", "Circuit type"}, F(kZoneType)},
    {{"Алгоритм", "Algorithm"}, F(kZoneAlgorithm)},
    {{"Групи", "Groups"}, F(kZoneGroups)},
};
constexpr Column kOutputColumns[] = {
    {{"Вихід", "Output"}, F(kOutput)},
    {kTypeHeading, F(kOutputType)},
    {{"Час роботи, с", "Active time, s"}, F(kOutputTime)},
};
constexpr Column kUserColumns[] = {
    {{"Ім`я", "Name"}, F(kName)},
    {kTypeHeading, F(kUserType)},
    {{"Дія", "Action"}, F(kUserAction)},
    {{"Групи або канал", "Groups or channel"}, F(kUserTargets)},
    {{"Телефон", "Telephone"}, F(kUserPhone)},
    {{"Код", "Code"}, F(kUserCode), {}, true},
};
constexpr Column kRecipientColumns[] = {
    {{"Ім`я", "Name"}, F(kName)},
    {kTypeHeading, F(kRecipientType)},
    {{"Номер", "Number"}, F(kRecipientNumber)},
    {{"Що повідомляється", "What is reported"}, F(kRecipientRules), "; ", false, true},
};
// The ":" joiner puts the described hour and minute values side by side, hour first, in the order
// the field list gives.
constexpr Column kScheduleColumns[] = {
    {{"Увімкнено", "On"}, F(kScheduleOn)},
    {{"Дні", "Days"}, F(kScheduleDays)},
    {{"Час", "Time"}, F(kScheduleTime), ":"},
    {{"Код події", "Event code"}, F(kScheduleEvent)},
};
constexpr Column kDetectorColumns[] = {
    {kNameHeading, F(kName)},
    {kTypeHeading, F(kDetectorType)},
    {{"Канал", "Channel"}, F(kDetectorChannel)},
    {{"ID", "ID"}, F(kDetectorId)},
};
constexpr Column kExpanderColumns[] = {
    {kNameHeading, F(kName)},
    {kTypeHeading, F(kExpanderType)},
};

// Printed in this order, before the communicator settings. Each count bounds the entity numbers
// tried, so an entity numbered above it never appears even if it changed.
constexpr EntityTable kTables[] = {
    {"zone", 64, {"Зони", "Zones"}, kZoneColumns},
    {"group", 8, {"Групи", "Groups"}, kGroupColumns},
    {"output", 8, {"Виходи", "Outputs"}, kOutputColumns},
    {"user", 64, {"Користувачі", "Users"}, kUserColumns},
    {"notification", 8, {"Оповіщення", "Notification recipients"}, kRecipientColumns},
};
// After the communicator's settings.
constexpr EntityTable kLaterTables[] = {
    {"schedule", 24, {"Розклади", "Schedules"}, kScheduleColumns},
    {"detector", 64, {"Безпровідні сповіщувачі", "Wireless detectors"}, kDetectorColumns},
    {"expander", 7, {"Розширювачі", "Expanders"}, kExpanderColumns},
};

// Settings that open the panel or its services: on the sheet only with the codes.
bool IsSecret(std::string_view setting) {
    return config::IsSecretSetting(setting);
}

// Pictures are a screenful of hex: the sheet says only that they were changed.
bool IsPicture(std::string_view setting) {
    return setting.starts_with("EeAdr_Zastavka_");
}

// The 0x1F separator keeps entity and field apart in one map key, so the same characters split
// differently between entity and field cannot give the same key.
std::string Key(const std::string& entity, std::string_view field) {
    return entity + '\x1f' + std::string(field);
}

class Sheet {
public:
    // Members initialise in declaration order, and html_ and values_ read lang_, so lang_ must
    // stay declared before them.
    Sheet(const config::ConfigDocument& doc, const config::ConfigDocument& standard,
          const SheetOptions& options)
        : doc_(doc),
          options_(options),
          lang_(options.language),
          html_(SheetTitle(lang_)),
          values_(config::DescribeDocument(doc, lang_, config::ValueStyle::Words)) {
        // byKey_ stores indices into values_, which is not changed afterwards, so the pointers
        // Find returns stay valid for the Sheet's life. For a duplicate key, emplace keeps the
        // first index.
        for (std::size_t i = 0; i < values_.size(); ++i)
            byKey_.emplace(Key(values_[i].entity, values_[i].field), i);
        // An entity is on the sheet when it is in use (differs from blank memory), or with the
        // non-default choice when it differs from the standard configuration.
        const config::ConfigDocument blank;
        // Diffing against a default-constructed document marks whatever differs from blank memory.
        // Only each difference's entity and key are kept, not its values.
        for (const config::Difference& d :
             config::DiffDocuments(options.nonDefaultOnly ? standard : blank, doc, lang_,
                                   config::ValueStyle::Names)) {
            changedEntities_.insert(d.entity);
            changed_.insert(Key(d.entity, d.field));
        }
    }

    QString Build() {
        QList<HeaderLine> header = PanelHeader(doc_, lang_);
        if (!options_.source.isEmpty())
            header.append({Tr("Файл", "File"), options_.source});
        header.append(PrintedLine(lang_, options_.printedAt, options_.printedBy));
        html_.header(header);
        if (options_.nonDefaultOnly) {
            html_.note(Tr("Лише те, що відрізняється від стандартної конфігурації.",
                          "Only what differs from the standard configuration."));
        }
        if (options_.includeCodes) {
            html_.warning(
                Tr("Аркуш містить коди і паролі: зберігайте його так само надійно, як "
                   "ключі від об`єкта.",
                   "This sheet holds codes and passwords: keep it as safely as the keys "
                   "to the site."));
        }
        // The sections go in this order: entity tables, non-secret communicator and GPRS settings,
        // later tables, codes, and then, in non-default mode only, the other settings and event
        // codes. A full sheet prints neither of those last two.
        for (const EntityTable& t : kTables)
            Table(t);
        Settings(Tr("Комунікатор і GPRS", "Communicator and GPRS"),
                 [](const config::SettingInfo& s) {
                     return (s.treeNode == config::tree::kCommunicator ||
                             s.treeNode == config::tree::kGprs) &&
                            !IsSecret(s.name);
                 });
        for (const EntityTable& t : kLaterTables)
            Table(t);
        if (options_.includeCodes) {
            Settings(Tr("Коди і паролі", "Codes and passwords"),
                     [](const config::SettingInfo& s) { return IsSecret(s.name); });
        }
        if (options_.nonDefaultOnly) {
            Settings(Tr("Інші налаштування", "Other settings"), [](const config::SettingInfo& s) {
                return s.treeNode != config::tree::kCommunicator &&
                       s.treeNode != config::tree::kGprs && !IsSecret(s.name);
            });
            EventCodes();
        }
        return html_.html();
    }

private:
    QString Tr(const char* uk, const char* en) const { return Utf8(Pick(lang_, uk, en)); }

    const config::DescribedValue* Find(const std::string& entity, std::string_view field) const {
        const auto it = byKey_.find(Key(entity, field));
        return it == byKey_.end() ? nullptr : &values_[it->second];
    }

    // Missing fields are skipped before the joiner check, so with no joiner the break comes only
    // after a field was found, and the first present field wins. A found field in an unnamed
    // column adds its value even when the value is empty.
    QString Cell(const std::string& entity, const Column& column) const {
        QStringList parts;
        for (std::string_view field : column.fields) {
            const config::DescribedValue* v = Find(entity, field);
            if (v == nullptr)
                continue;
            if (!column.named) {
                parts << Utf8(v->value);
            } else if (!v->value.empty() && v->value != "—") {
                const QString name = Utf8(
                    v->place.label.empty() ? v->place.box : v->place.box + " " + v->place.label);
                parts << name + QStringLiteral(": ") + Utf8(v->value);
            }
            if (column.joiner.empty())
                break;
        }
        return parts.join(Utf8(column.joiner));
    }

    void Table(const EntityTable& t) {
        QStringList headings{QStringLiteral("№")};
        for (const Column& c : t.columns) {
            // The same test guards the heading cells and the row cells, keeping every row as wide
            // as the heading row.
            if (!c.secret || options_.includeCodes)
                headings << Text(c.heading, lang_);
        }
        QList<QStringList> rows;
        for (int i = 1; i <= t.count; ++i) {
            const std::string entity = std::string(t.entity) + " " + std::to_string(i);
            // Only entities found by the constructor's diff get a row. When none are found, the
            // table and its section title are left out.
            if (!changedEntities_.contains(entity))
                continue;
            QStringList row{QString::number(i)};
            for (const Column& c : t.columns) {
                if (!c.secret || options_.includeCodes)
                    row << Cell(entity, c);
            }
            rows << row;
        }
        if (rows.isEmpty())
            return;
        html_.section(Text(t.title, lang_));
        html_.table(headings, rows);
    }

    // onPage chooses which catalogue settings belong to this section. Settings with a negative
    // tree node are not listed.
    template <class Pick>
    void Settings(const QString& title, Pick onPage) {
        QList<QStringList> rows;
        for (const config::SettingInfo& s : config::AllSettings()) {
            if (!onPage(s) || s.treeNode < 0)
                continue;
            const config::DescribedValue* v = Find("settings", s.name);
            if (v == nullptr)
                continue;
            // In non-default mode a setting is listed only if the diff found it changed. Otherwise
            // any non-empty described value is listed.
            if (options_.nonDefaultOnly ? !changed_.contains(Key("settings", s.name))
                                        : v->value.empty())
                continue;
            // A picture setting shows a fixed word whatever its content.
            const QString value = IsPicture(s.name) ? Tr("(змінено)", "(changed)") : Utf8(v->value);
            rows << QStringList{Utf8(config::PlaceText(v->place)), value};
        }
        if (rows.isEmpty())
            return;
        html_.section(title);
        html_.table({Tr("Налаштування", "Setting"), Tr("Значення", "Value")}, rows);
    }

    void EventCodes() {
        QList<QStringList> rows;
        // Rows follow the order of values_. Only changed event codes are listed, each with its
        // label and described code.
        for (const config::DescribedValue& v : values_) {
            if (v.entity == "event codes" && changed_.contains(Key(v.entity, v.field)))
                rows << QStringList{Utf8(v.place.label), Utf8(v.value)};
        }
        if (rows.isEmpty())
            return;
        html_.section(Tr("Коди системних подій", "System event codes"));
        html_.table({Tr("Подія", "Event"), Tr("Код", "Code")}, rows);
    }

    // doc_ and options_ are references, so a Sheet must not outlive the arguments it was built
    // from.
    const config::ConfigDocument& doc_;
    const SheetOptions& options_;
    Language lang_;
    ReportHtml html_;
    std::vector<config::DescribedValue> values_;
    std::map<std::string, std::size_t> byKey_;
    std::set<std::string> changedEntities_;
    std::set<std::string> changed_;
};

}  // namespace

QString SheetTitle(Language lang) {
    return Utf8(Pick(lang, "Конфігурація приладу QUORIN-64", "QUORIN-64 configuration sheet"));
}

QString ConfigurationSheetHtml(const config::ConfigDocument& doc,
                               const config::ConfigDocument& standard,
                               const SheetOptions& options) {
    // The temporary Sheet lives until the end of this statement, so its references to doc and
    // options stay valid while Build runs.
    return Sheet(doc, standard, options).Build();
}

}  // namespace quorin::report
