#include "ConfigDescription.h"

#include "common/Cp1251.h"
#include "common/JsonText.h"
#include "config/EventCodes.h"
#include "config/records/ExpanderRecord.h"
#include "config/records/GroupRecord.h"
#include "config/records/NameSlot.h"
#include "config/records/NotificationNumber.h"
#include "config/records/NotificationRecord.h"
#include "config/records/OutputRecord.h"
#include "config/records/ScheduleRecord.h"
#include "config/records/UserRecord.h"
#include "config/records/WirelessRecord.h"
#include "config/records/ZoneAndMask.h"
#include "config/records/ZoneRecord.h"

namespace quorin::config {

namespace {

class Describer {
public:
    Describer(const ConfigDocument& doc, Language lang) : doc_(doc), lang_(lang) {}

    std::vector<DescribedValue> Run() {
        Entities(
            "group", 8,
            [&](int i) {
                return Describe(DecodeGroup(Hex(ArrayId::RAM_GROUPES, i)).fields, i, lang_);
            },
            ArrayId::RAM_GROUPES_TEXT);
        Entities(
            "zone", 64,
            [&](int i) {
                return Describe(DecodeZone(Hex(ArrayId::RAM_ZONES, i)).fields, i, lang_);
            },
            ArrayId::RAM_ZONES_TEXT);
        Add("zones", "RAM_ZN_AND",
            MaskText(DecodeZoneAndMask(Hex(ArrayId::RAM_ZN_AND, 0)).fields, 64));
        Entities(
            "output", 8,
            [&](int i) {
                auto fields = Describe(DecodeOutput(Hex(ArrayId::RAM_OUTPUTS, i)).fields, i, lang_);
                fields.push_back(
                    {"RAM_OUT_EV_ON", OutputEventCode(Hex(ArrayId::RAM_OUT_EV_ON, 0), i)});
                fields.push_back(
                    {"RAM_OUT_EV_OFF", OutputEventCode(Hex(ArrayId::RAM_OUT_EV_OFF, 0), i)});
                return fields;
            },
            std::nullopt);
        Entities(
            "user", 64,
            [&](int i) {
                return Describe(DecodeUser(Hex(ArrayId::RAM_USERS, i)).fields, i, lang_);
            },
            ArrayId::RAM_USERS_TEXT);
        Entities(
            "notification", 8,
            [&](int i) {
                auto fields =
                    Describe(DecodeNotification(Hex(ArrayId::RAM_TUNES_PH, i)).fields, i, lang_);
                for (auto& f : Describe(
                         DecodeNotificationNumber(Hex(ArrayId::RAM_PHONES, i)).fields, i, lang_)) {
                    fields.push_back(std::move(f));
                }
                return fields;
            },
            ArrayId::RAM_PHONES_TEXT);
        const auto system = WirelessSystemFromSetting(doc_.Index("EeAdr_TypeWireless").value_or(0));
        if (system) {
            Entities(
                "detector", 64,
                [&](int i) {
                    return Describe(DecodeWireless(Hex(ArrayId::RAM_WIRELESS, i), *system).fields,
                                    i, lang_);
                },
                ArrayId::RAM_SENSORS_TEXT);
        }
        Entities(
            "expander", 7,
            [&](int i) {
                return Describe(
                    DecodeExpander(Hex(ArrayId::RAM_TYPE_EXT, i), Hex(ArrayId::RAM_EXT, i)).fields,
                    i, lang_);
            },
            ArrayId::RAM_EXTENDERS_TEXT);
        Entities(
            "schedule", 24,
            [&](int i) {
                return Describe(DecodeSchedule(Hex(ArrayId::RAM_SHEDULS, i)).fields, i, lang_);
            },
            std::nullopt);
        for (const EventRow& row : EventRows()) {
            Add("event codes", "row " + std::to_string(row.row) + " " + std::string(row.name),
                doc_.EventCode(row.row));
        }
        for (std::size_t i = 0; i < SettingCount(); ++i)
            Setting(SettingId{static_cast<std::uint16_t>(i)});
        return std::move(values_);
    }

private:
    const std::string& Hex(ArrayId array, int index) const { return doc_.Entry(array, index); }

    template <class Fields>
    void Entities(const char* kind, int count, Fields fields, std::optional<ArrayId> names) {
        for (int i = 0; i < count; ++i) {
            const std::string entity = std::string(kind) + " " + std::to_string(i + 1);
            if (names)
                Add(entity, "name", NameTextUtf8(doc_.Entry(*names, i)));
            for (const FieldText& f : fields(i))
                Add(entity, std::string(f.field), f.text);
        }
    }

    void Setting(SettingId id) {
        const SettingInfo& info = config::Setting(id);
        std::string value;
        switch (info.kind) {
            case SettingKind::Text:
            case SettingKind::Caption:
                value = Cp1251ToUtf8(doc_.Text(id));
                break;
            case SettingKind::ItemIndex: {
                const int index = doc_.Index(id);
                value = index < 0 || info.list == nullptr ? std::to_string(index)
                                                          : ItemText(*info.list, index, lang_);
                break;
            }
            case SettingKind::Checked:
                value = doc_.Checked(id) ? "1" : "0";
                break;
        }
        Add("settings", std::string(info.name), std::move(value));
    }

    void Add(std::string entity, std::string field, std::string value) {
        values_.push_back({std::move(entity), std::move(field), std::move(value)});
    }

    const ConfigDocument& doc_;
    Language lang_;
    std::vector<DescribedValue> values_;
};

}  // namespace

std::vector<DescribedValue> DescribeDocument(const ConfigDocument& doc, Language lang) {
    return Describer(doc, lang).Run();
}

std::vector<Difference> DiffDocuments(const ConfigDocument& a, const ConfigDocument& b,
                                      Language lang) {
    const auto before = DescribeDocument(a, lang);
    const auto after = DescribeDocument(b, lang);
    std::vector<Difference> differences;
    // Both lists come from the same tables, so they line up entry for entry; only the detector
    // fields can differ in number when the wireless system differs.
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (before[i].entity == after[i].entity && before[i].field == after[i].field) {
            if (before[i].value != after[i].value) {
                differences.push_back(
                    {before[i].entity, before[i].field, before[i].value, after[i].value});
            }
            continue;
        }
        differences.push_back({before[i].entity, before[i].field, before[i].value, "-"});
    }
    for (std::size_t i = common; i < after.size(); ++i) {
        differences.push_back({after[i].entity, after[i].field, "-", after[i].value});
    }
    for (std::size_t i = common; i < before.size(); ++i) {
        differences.push_back({before[i].entity, before[i].field, before[i].value, "-"});
    }
    return differences;
}

std::string DescriptionJson(const std::vector<DescribedValue>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& v = values[i];
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"entity\": " + JsonString(v.entity) + ", \"field\": " + JsonString(v.field) +
               ", \"value\": " + JsonString(v.value) + "}";
    }
    return out + "\n]\n";
}

std::string DifferencesJson(const std::vector<Difference>& differences) {
    std::string out = "[";
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const auto& d = differences[i];
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"entity\": " + JsonString(d.entity) + ", \"field\": " + JsonString(d.field) +
               ", \"before\": " + JsonString(d.before) + ", \"after\": " + JsonString(d.after) +
               "}";
    }
    return out + "\n]\n";
}

}  // namespace quorin::config
