/*
 * Turns a configuration document into a flat list of described values, each with entity, field,
 * value and the place in the window where it is shown, then compares two such lists and prints
 * them as text or JSON. Describer walks the record pages kind by kind, then the event-code rows,
 * then every setting, so the list order follows that walk. Places are built from the caption
 * tables here. ValueStyle::Words turns flags, masks, zone numbers and units into words and names.
 * DiffDocuments pairs values by entity and field and reports changes, additions and removals in
 * the second document's order.
 */
#include "ConfigDescription.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "common/Cp1251.h"
#include "common/JsonText.h"
#include "config/EventCodes.h"
#include "config/FieldLabels.h"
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

// Joins page, box and label in PlaceText, and parent and child captions in ContainerCaption.
constexpr std::string_view kSeparator = " › ";

// The container pages of the tree, as the tree captions them.
struct ContainerPage {
    int node;
    int parent;  // -1 for a top-level node
    TextPair caption;
};

// A child entry names its parent, and ContainerCaption resolves that recursively: kGprs gives
// "Комунікатор › GPRS".
constexpr ContainerPage kContainers[] = {
    {tree::kConfiguration, -1, {"Конфігурація", "Configuration"}},
    {tree::kZones, -1, {"Зони", "Zones"}},
    {tree::kGroups, -1, {"Групи", "Groups"}},
    {tree::kOutputs, -1, {"Виходи", "Outputs"}},
    {tree::kAccess, -1, {"Доступ", "Access"}},
    {tree::kUsers, -1, {"Користувачі", "Users"}},
    {tree::kCommunicator, -1, {"Комунікатор", "Communicator"}},
    {tree::kGprs, tree::kCommunicator, {"GPRS", "GPRS"}},
    {tree::kNotification, tree::kCommunicator, {"Автономний", "Notification"}},
    {tree::kAdditional, tree::kCommunicator, {"Додатково", "Additionally"}},
    {tree::kWireless, -1, {"Безпровідка", "Wireless"}},
    {tree::kExpanders, -1, {"Розширювачі", "Extenders"}},
    {tree::kSchedules, -1, {"Розклади", "Schedules"}},
    {tree::kOther, -1, {"Інше", "Other"}},
    {tree::kGuardTour, tree::kOther, {"КНС", "GTC"}},
    {tree::kCidInChannels, tree::kOther, {"CID in CH", "CID in CH"}},
};

// The settings the main page shows outside the tree: the login password and the panel's identity
// as a read left it. The identity captions carry their own prefix ("MAC: "), which names them in
// the window; here the label names them, and the prefix is left out of the value in words.
struct MainPageSetting {
    std::string_view name;
    TextPair box;
    TextPair label;
};

constexpr TextPair kMainPage{"Головна", "Main"};
constexpr TextPair kDeviceBox{"Прилад", "Device"};
// Consulted in Setting() only for settings without a SettingView; a match moves the value from the
// tree to the main page.
constexpr MainPageSetting kMainPageSettings[] = {
    {"EditPassComm", {"Пароль інсталятора", "Installer password"}, {"Для входу", "To log in"}},
    {"sLabel1_C_DT", kDeviceBox, {"Дата/Час", "Date/Time"}},
    {"sLabel_C_NAME", kDeviceBox, {"Хто записав", "Written by"}},
    {"EeAdr_Location", kDeviceBox, {"Розташування", "Location"}},
    {"sLabel_IMEI", kDeviceBox, {"IMEI", "IMEI"}},
    {"EeAdr_WiFi_MAC", kDeviceBox, {"MAC", "MAC"}},
    {"sLabel_NomerSim", kDeviceBox, {"SIM", "SIM"}},
};

const MainPageSetting* FindMainPageSetting(std::string_view name) {
    for (const MainPageSetting& s : kMainPageSettings) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

// "MAC: 5CCF7F0A1B2C" without "MAC: "; a caption without its prefix stays as it is.
std::string WithoutPrefix(const std::string& caption, std::string_view prefix) {
    // Trailing spaces of the prefix are dropped first, so the prefix "MAC: " also matches
    // "MAC:5C…". Blanks after the prefix are then skipped: "MAC: 5CCF7F0A1B2C" gives
    // "5CCF7F0A1B2C", and "MAC: " alone gives an empty string.
    while (!prefix.empty() && prefix.back() == ' ')
        prefix.remove_suffix(1);
    if (prefix.empty() || !caption.starts_with(prefix))
        return caption;
    const std::size_t start = caption.find_first_not_of(' ', prefix.size());
    return start == std::string::npos ? std::string() : caption.substr(start);
}

std::string Text(TextPair pair, Language lang) {
    return std::string(Pick(lang, pair.uk, pair.en));
}

// An unknown node gives an empty string. A nested node gives its parent's full caption first,
// joined by kSeparator.
std::string ContainerCaption(int node, Language lang) {
    for (const ContainerPage& c : kContainers) {
        if (c.node != node)
            continue;
        const std::string own = Text(c.caption, lang);
        return c.parent < 0 ? own
                            : ContainerCaption(c.parent, lang) + std::string(kSeparator) + own;
    }
    return {};
}

// The entities of the record pages: their page captions, tree nodes and names.
struct EntityKind {
    const char* key;  // "zone": entities "zone 1" ... in the names style
    int count;
    int firstNode;
    TextPair page;  // "Зона": page "Зона 5 «Кухня»"
    // Without a names array, no "name" value is added for the entity and its page caption carries
    // no name.
    std::optional<ArrayId> names;
    TextPair nameBox;
    TextPair nameLabel;
};

constexpr EntityKind kGroupKind{"group",
                                8,
                                tree::kGroups + 1,
                                {"Група", "Group"},
                                ArrayId::RAM_GROUPES_TEXT,
                                {"Група", "Group"},
                                {"Назва групи", "Group name"}};
constexpr EntityKind kZoneKind{"zone",
                               64,
                               tree::kFirstZone,
                               {"Зона", "Zone"},
                               ArrayId::RAM_ZONES_TEXT,
                               {"Зона", "Zone"},
                               {"Назва зони", "Zone name"}};
constexpr EntityKind kOutputKind{"output", 8, tree::kOutputs + 1, {"Вихід", "Output"}, std::nullopt,
                                 {},       {}};
constexpr EntityKind kUserKind{"user",
                               64,
                               tree::kUsers + 1,
                               {"Користувач", "User"},
                               ArrayId::RAM_USERS_TEXT,
                               {"Користувач", "User"},
                               {"Ім`я користувача", "User name"}};
constexpr EntityKind kNotificationKind{"notification",           8,
                                       tree::kNotification + 1,  {"Оповіщення", "Notification"},
                                       ArrayId::RAM_PHONES_TEXT, {"Отримувач", "Recipient"},
                                       {"Ім`я", "Name"}};
constexpr EntityKind kDetectorKind{"detector",
                                   64,
                                   tree::kWireless + 1,
                                   {"Сповіщувач", "Detector"},
                                   ArrayId::RAM_SENSORS_TEXT,
                                   {"Сповіщувач", "Detector"},
                                   {"Назва", "Name"}};
constexpr EntityKind kExpanderKind{"expander",
                                   7,
                                   tree::kExpanders + 1,
                                   {"Розширювач", "Expander"},
                                   ArrayId::RAM_EXTENDERS_TEXT,
                                   {"Розширювач", "Expander"},
                                   {"Назва", "Name"}};
constexpr EntityKind kScheduleKind{
    "schedule", 24, tree::kSchedules + 1, {"Розклад", "Schedule"}, std::nullopt, {}, {}};

constexpr TextPair kDays[] = {
    {"пн", "Mon"}, {"вт", "Tue"}, {"ср", "Wed"}, {"чт", "Thu"},
    {"пт", "Fri"}, {"сб", "Sat"}, {"нд", "Sun"},
};

// Collects the runs of decimal digits in text, whatever separates them: "1, 3,12" gives 1, 3, 12,
// and text without digits gives an empty list.
std::vector<int> MaskNumbers(std::string_view text) {
    std::vector<int> numbers;
    int n = 0;
    bool in = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            in = true;
        } else if (in) {
            numbers.push_back(n);
            n = 0;
            in = false;
        }
    }
    if (in)
        numbers.push_back(n);
    return numbers;
}

class Describer {
public:
    Describer(const ConfigDocument& doc, Language lang, ValueStyle style)
        : doc_(doc), lang_(lang), style_(style) {}

    // The order of the calls here is the order of the returned list. DiffDocuments uses that order
    // to place removed values near their neighbours.
    std::vector<DescribedValue> Run() {
        Entities(kGroupKind, [&](int i) {
            return Describe(DecodeGroup(Hex(ArrayId::RAM_GROUPES, i)).fields, i, lang_);
        });
        Entities(kZoneKind, [&](int i) {
            return Describe(DecodeZone(Hex(ArrayId::RAM_ZONES, i)).fields, i, lang_);
        });
        {
            // The zone-AND mask is a single entry read at index 0. It is shown as one value of the
            // "zones" entity on the Other page.
            const FieldText mask{
                "sPanel_AD_0..63",
                MaskText(DecodeZoneAndMask(Hex(ArrayId::RAM_ZN_AND, 0)).fields, 64)};
            AddField("zones", {tree::kOther, ContainerCaption(tree::kOther, lang_), {}, {}}, mask);
        }
        Entities(kOutputKind, [&](int i) {
            auto fields = Describe(DecodeOutput(Hex(ArrayId::RAM_OUTPUTS, i)).fields, i, lang_);
            // The on and off event codes are read from entry 0 of their arrays, with output index
            // i passed to OutputEventCode.
            fields.push_back({"RAM_OUT_EV_ON", OutputEventCode(Hex(ArrayId::RAM_OUT_EV_ON, 0), i)});
            fields.push_back(
                {"RAM_OUT_EV_OFF", OutputEventCode(Hex(ArrayId::RAM_OUT_EV_OFF, 0), i)});
            return fields;
        });
        Entities(kUserKind, [&](int i) {
            return Describe(DecodeUser(Hex(ArrayId::RAM_USERS, i)).fields, i, lang_);
        });
        Entities(kNotificationKind, [&](int i) {
            auto fields =
                Describe(DecodeNotification(Hex(ArrayId::RAM_TUNES_PH, i)).fields, i, lang_);
            for (auto& f :
                 Describe(DecodeNotificationNumber(Hex(ArrayId::RAM_PHONES, i)).fields, i, lang_))
                fields.push_back(std::move(f));
            return fields;
        });
        // Detectors are described only when the wireless-type setting maps to a system. Without
        // one, the 64 detector entities are absent, and a diff against a document that has them
        // reports them as added or removed.
        const auto system = WirelessSystemFromSetting(doc_.Index("EeAdr_TypeWireless").value_or(0));
        if (system) {
            Entities(kDetectorKind, [&](int i) {
                return Describe(DecodeWireless(Hex(ArrayId::RAM_WIRELESS, i), *system).fields, i,
                                lang_);
            });
        }
        Entities(kExpanderKind, [&](int i) {
            return Describe(
                DecodeExpander(Hex(ArrayId::RAM_TYPE_EXT, i), Hex(ArrayId::RAM_EXT, i)).fields, i,
                lang_);
        });
        Entities(kScheduleKind, [&](int i) {
            return Describe(DecodeSchedule(Hex(ArrayId::RAM_SHEDULS, i)).fields, i, lang_);
        });
        const Place events{tree::kCommunicator,
                           ContainerCaption(tree::kCommunicator, lang_),
                           Text({"Коди системних подій", "System event codes"}, lang_),
                           {}};
        for (const EventRow& row : EventRows()) {
            Place place = events;
            place.label = std::to_string(row.row) + " " + std::string(EventRowName(row, lang_));
            Add("event codes", "row " + std::to_string(row.row) + " " + std::string(row.name),
                doc_.EventCode(row.row), std::move(place));
        }
        // Settings follow in id order, from 0 to SettingCount() - 1.
        for (std::size_t i = 0; i < SettingCount(); ++i)
            Setting(SettingId{static_cast<std::uint16_t>(i)});
        // values_ is moved out, so only the first call of Run returns the full list.
        return std::move(values_);
    }

private:
    const std::string& Hex(ArrayId array, int index) const { return doc_.Entry(array, index); }

    bool Words() const { return style_ == ValueStyle::Words; }

    // "Зона 5 «Кухня»": the page's kind and number, with the entity's own name.
    std::string EntityPage(const EntityKind& kind, int i) const {
        // Example: zone index 4 named "Кухня" gives "Зона 5 «Кухня»" in Ukrainian and Zone 5
        // "Кухня" in English. Outputs never get a name, and an empty name adds nothing.
        std::string page = Text(kind.page, lang_) + " " + std::to_string(i + 1);
        if (kind.key == std::string_view("output"))
            return page;
        if (kind.names) {
            const std::string name = NameTextUtf8(doc_.Entry(*kind.names, i));
            if (!name.empty())
                page += lang_ == Language::English ? " \"" + name + "\"" : " «" + name + "»";
        }
        return page;
    }

    template <class Fields>
    void Entities(const EntityKind& kind, Fields fields) {
        // Entity i is 0-based here but numbered i + 1 in its name ("zone 5"), and its page is tree
        // node firstNode + i. The name value comes first, then the callback's fields, all placed
        // on that page.
        for (int i = 0; i < kind.count; ++i) {
            const std::string entity = std::string(kind.key) + " " + std::to_string(i + 1);
            const Place page{kind.firstNode + i, EntityPage(kind, i), {}, {}};
            if (kind.names) {
                Place place = page;
                place.box = Text(kind.nameBox, lang_);
                place.label = Text(kind.nameLabel, lang_);
                Add(entity, "name", NameTextUtf8(doc_.Entry(*kind.names, i)), std::move(place));
            }
            for (const FieldText& f : fields(i))
                AddField(entity, page, f);
        }
    }

    // A field found in the label table takes its box and label from there, and in words style its
    // value is rewritten by InWords. An unknown field keeps its raw text and uses its field name
    // as label.
    void AddField(const std::string& entity, Place place, const FieldText& f) {
        std::string value = f.text;
        if (const auto label = FindFieldLabel(f.field)) {
            place.box = Text(label->box, lang_);
            place.label = Text(label->label, lang_);
            if (Words())
                value = InWords(*label, f.text);
        } else {
            place.label = std::string(f.field);
        }
        Add(entity, std::string(f.field), std::move(value), std::move(place));
    }

    // A number of an entity with its name, where the name is not the standard one.
    std::string Named(ArrayId names, int number) const {
        // number is 1-based. Out of range, an empty name, or a name equal to the default entry
        // gives the bare number, so only names the user changed show: zone 3 named "Гараж" gives
        // "3 Гараж".
        const int index = number - 1;
        if (index < 0 || index >= Info(names).entries)
            return std::to_string(number);
        const std::string name = NameTextUtf8(doc_.Entry(names, index));
        if (name.empty() || name == NameTextUtf8(DefaultEntry(names, index)))
            return std::to_string(number);
        return std::to_string(number) + " " + name;
    }

    std::string InWords(const FieldLabel& label, const std::string& text) const {
        if (label.value == FieldValue::Plain)
            return text;
        // A flag counts as set only when the text is exactly "1".
        if (label.value == FieldValue::Flag)
            return FlagWord(text == "1");
        if (label.value == FieldValue::ZoneNumber) {
            const int number = std::atoi(text.c_str());
            // Zero, and any text atoi reads as zero, stays exactly as written.
            return number == 0 ? text : Named(ArrayId::RAM_ZONES_TEXT, number);
        }
        std::string out;
        // Each number found is rendered by the mask kind. Day numbers 1..7 become day names from
        // Mon to Sun. Any other day number, or a number of another mask kind, stays in digits.
        for (const int n : MaskNumbers(text)) {
            if (!out.empty())
                out += ", ";
            if (label.value == FieldValue::DayMask && n >= 1 && n <= 7)
                out += Text(kDays[n - 1], lang_);
            else if (label.value == FieldValue::GroupMask)
                out += Named(ArrayId::RAM_GROUPES_TEXT, n);
            else if (label.value == FieldValue::ZoneMask)
                out += Named(ArrayId::RAM_ZONES_TEXT, n);
            else
                out += std::to_string(n);
        }
        // A mask with no numbers at all shows as "—" rather than an empty value.
        return out.empty() ? "—" : out;
    }

    std::string FlagWord(bool set) const {
        return set ? Text({"так", "yes"}, lang_) : Text({"ні", "no"}, lang_);
    }

    void Setting(SettingId id) {
        const SettingInfo& info = config::Setting(id);
        const SettingView* view = ViewOf(id);
        std::string value;
        switch (info.kind) {
            case SettingKind::Text:
            case SettingKind::Caption:
                value = Cp1251ToUtf8(doc_.Text(id));
                break;
            case SettingKind::ItemIndex: {
                const int index = doc_.Index(id);
                // When the document gives a panel byte for the setting, that byte is shown through
                // OutsideListText instead of the list item. A negative index, or a setting with no
                // list, shows as a number.
                if (const auto byte = doc_.PanelByte(id))
                    value = OutsideListText(*byte, lang_);
                else
                    value = index < 0 || info.list == nullptr ? std::to_string(index)
                                                              : ItemText(*info.list, index, lang_);
                break;
            }
            case SettingKind::Checked:
                value = Words() ? FlagWord(doc_.Checked(id)) : (doc_.Checked(id) ? "1" : "0");
                break;
        }
        Place place{info.treeNode, ContainerCaption(info.treeNode, lang_), {}, {}};
        // A setting with a view stays in the tree, with its box caption, the label from
        // SettingLabel and, in words style, its unit. A main-page setting moves to page node -1
        // instead. Anything else keeps its tree caption and uses its own name as the label.
        if (view != nullptr) {
            if (const PageBox* box = FindPageBox(view->box))
                place.box = Text(box->caption, lang_);
            place.label = SettingLabel(id);
            const std::string unit = lang_ == Language::English ? view->unitEn : view->unitUk;
            if (Words() && !unit.empty() && !value.empty())
                value += " " + unit;
        } else if (const MainPageSetting* main = FindMainPageSetting(info.name)) {
            place = {-1, Text(kMainPage, lang_), Text(main->box, lang_), Text(main->label, lang_)};
            // The setting's default value serves as the prefix to strip, e.g. "MAC: ", so the
            // value in words keeps only the identity itself.
            if (Words() && info.kind == SettingKind::Caption)
                value = WithoutPrefix(value, info.defaultValue);
        } else {
            place.label = std::string(info.name);
        }
        Add("settings", std::string(info.name), std::move(value), std::move(place));
    }

    // A field on the line of another is named by that line's label ("Сервер 1 локальний
    // порт"; the second byte of an address "IP-адреса (2)").
    std::string SettingLabel(SettingId id) const {
        // Walks all views in order, remembering the label of the current line's first view and
        // counting the views on that line. A view on a line of its own gives its own label. A
        // same-line view with a label gives "line label own label". One without a label gives
        // "line label (n)", where n counts the line's first view as 1, so the second address byte
        // gets "(2)". An id without a view gives an empty string.
        const auto views = SettingViews();
        std::string line;
        int onLine = 0;
        for (const SettingView& v : views) {
            const std::string own = lang_ == Language::English ? v.labelEn : v.labelUk;
            if (!v.sameLine) {
                line = own;
                onLine = 1;
            } else {
                ++onLine;
            }
            if (v.id != id)
                continue;
            if (!v.sameLine)
                return own;
            if (!own.empty())
                return line.empty() ? own : line + " " + own;
            return line + " (" + std::to_string(onLine) + ")";
        }
        return {};
    }

    // Example: the label "Назва зони: " is stored as "Назва зони".
    void Add(std::string entity, std::string field, std::string value, Place place) {
        // A label's closing colon stands before the value already.
        while (!place.label.empty() && (place.label.back() == ':' || place.label.back() == ' '))
            place.label.pop_back();
        values_.push_back(
            {std::move(entity), std::move(field), std::move(value), std::move(place)});
    }

    // Held by reference, so the document must outlive the Describer. DescribeDocument uses it
    // within one call only.
    const ConfigDocument& doc_;
    Language lang_;
    ValueStyle style_;
    std::vector<DescribedValue> values_;
};

// Values of two documents are paired by entity and field joined with the byte 0x1F.
std::string Key(const DescribedValue& v) {
    return v.entity + '\x1f' + v.field;
}

std::string PlaceJson(const Place& p) {
    return ", \"page\": " + JsonString(p.page) + ", \"box\": " + JsonString(p.box) +
           ", \"label\": " + JsonString(p.label);
}

}  // namespace

// Empty parts are skipped, and so is a part equal to the last one kept. Page "Main", box "Device",
// label "MAC" gives "Main › Device › MAC", while a box equal to its page shows once.
std::string PlaceText(const Place& place) {
    std::string out;
    std::string last;
    for (const std::string* part : {&place.page, &place.box, &place.label}) {
        if (part->empty() || *part == last)
            continue;
        if (!out.empty())
            out += kSeparator;
        out += *part;
        last = *part;
    }
    return out;
}

std::vector<DescribedValue> DescribeDocument(const ConfigDocument& doc, Language lang,
                                             ValueStyle style) {
    return Describer(doc, lang, style).Run();
}

std::vector<Difference> DiffDocuments(const ConfigDocument& a, const ConfigDocument& b,
                                      Language lang, ValueStyle style) {
    // Values are compared as stored (names style) and shown in the style asked for: a renamed
    // zone is one difference, not one more in every mask that names it.
    const auto before = DescribeDocument(a, lang, style);
    // All four lists hold the same values in the same order for one document, since style changes
    // only value texts. That is why the names-style values can be compared at the same indices.
    const auto after = DescribeDocument(b, lang, style);
    const auto storedBefore = DescribeDocument(a, lang, ValueStyle::Names);
    const auto storedAfter = DescribeDocument(b, lang, ValueStyle::Names);
    std::map<std::string, std::size_t> inBefore;
    for (std::size_t i = 0; i < before.size(); ++i)
        inBefore.emplace(Key(before[i]), i);
    std::set<std::string> inAfter;
    for (const DescribedValue& v : after)
        inAfter.insert(Key(v));

    std::vector<Difference> differences;
    std::vector<bool> matched(before.size(), false);
    // next walks `before` in step with `after`. When an after value matches before index k, every
    // unmatched before value below k whose key is missing from `after` is reported as removed
    // there.
    std::size_t next = 0;  // the first value of `before` not yet passed
    auto removedUpTo = [&](std::size_t end) {
        for (; next < end; ++next) {
            const DescribedValue& v = before[next];
            if (!matched[next] && inAfter.count(Key(v)) == 0)
                differences.push_back({v.entity, v.field, v.value, {}, Change::Removed, v.place});
        }
    };
    for (std::size_t i = 0; i < after.size(); ++i) {
        const DescribedValue& v = after[i];
        const auto found = inBefore.find(Key(v));
        if (found == inBefore.end()) {
            differences.push_back({v.entity, v.field, {}, v.value, Change::Added, v.place});
            continue;
        }
        // What only the first configuration has stands before the value that follows it there.
        if (found->second >= next)
            removedUpTo(found->second);
        matched[found->second] = true;
        const DescribedValue& old = before[found->second];
        // Change is decided on the names-style values, but the before and after texts reported are
        // in the style asked for.
        if (storedBefore[found->second].value != storedAfter[i].value)
            differences.push_back(
                {v.entity, v.field, old.value, v.value, Change::Changed, v.place});
    }
    // Removed values after the last match are reported at the end.
    removedUpTo(before.size());
    return differences;
}

// Writes one object per line inside the array; an empty list gives "[\n]\n".
std::string DescriptionJson(const std::vector<DescribedValue>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& v = values[i];
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"entity\": " + JsonString(v.entity) + ", \"field\": " + JsonString(v.field) +
               PlaceJson(v.place) + ", \"value\": " + JsonString(v.value) + "}";
    }
    return out + "\n]\n";
}

std::string DifferencesJson(const std::vector<Difference>& differences) {
    // Indexed by static_cast<int>(d.change), so its order must match the order of Change's
    // enumerators.
    constexpr const char* kChanges[] = {"changed", "added", "removed"};
    std::string out = "[";
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const auto& d = differences[i];
        out += i == 0 ? "\n" : ",\n";
        // An added value has null before and a removed one has null after; otherwise both are
        // strings.
        out += "  {\"entity\": " + JsonString(d.entity) + ", \"field\": " + JsonString(d.field) +
               PlaceJson(d.place) + ", \"change\": \"" + kChanges[static_cast<int>(d.change)] +
               "\", \"before\": " +
               (d.change == Change::Added ? std::string("null") : JsonString(d.before)) +
               ", \"after\": " +
               (d.change == Change::Removed ? std::string("null") : JsonString(d.after)) + "}";
    }
    return out + "\n]\n";
}

std::string DescriptionLine(const DescribedValue& value, bool labelled) {
    // Labelled gives "page › box › label: value"; otherwise "entity: field = value", e.g. "zone 5:
    // name = Кухня".
    if (labelled)
        return PlaceText(value.place) + ": " + value.value;
    return value.entity + ": " + value.field + " = " + value.value;
}

std::string DifferenceLine(const Difference& d, bool labelled, Language lang) {
    const std::string absent(Pick(lang, "(немає)", "(none)"));
    // Values are quoted so that an empty value stays visible. A missing side shows "(none)" or
    // "(немає)": a removed "1" ends in "1" → (none).
    const std::string before = d.change == Change::Added ? absent : "\"" + d.before + "\"";
    const std::string after = d.change == Change::Removed ? absent : "\"" + d.after + "\"";
    const std::string where = labelled ? PlaceText(d.place) + ":" : d.entity + ": " + d.field;
    return where + " " + before + " → " + after;
}

}  // namespace quorin::config
