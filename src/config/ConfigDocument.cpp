/*
 * Keeps a configuration in three stores that the constructor fills with defaults: one vector of
 * record text per array, one Value per catalogue setting, and the event code table seeded from
 * EventRows. Every setting read and write goes through Find, which checks the id and that the
 * requested kind matches the catalogue's. A wrong-kind call therefore reads as empty, -1 or false,
 * and a wrong-kind write returns false. The name-based accessors resolve the name with FindSetting
 * and then reuse the id-based ones.
 */
#include "ConfigDocument.h"

#include <utility>

#include "EventCodes.h"

namespace quorin::config {

namespace {

// Out-of-range reads return this by reference, so it must outlive every caller, which a
// namespace-level object does.
const std::string kEmpty;

// Text and Caption share the one stored string, so a request for either kind matches a setting of
// either kind.
bool IsTextKind(SettingKind kind) {
    return kind == SettingKind::Text || kind == SettingKind::Caption;
}

}  // namespace

ConfigDocument::ConfigDocument() {
    for (const ArrayInfo& info : AllArrays()) {
        auto& entries = arrays_[static_cast<std::size_t>(info.id)];
        entries.reserve(static_cast<std::size_t>(info.entries));
        for (int i = 0; i < info.entries; ++i)
            entries.push_back(DefaultEntry(info.id, i));
    }
    // settings_ is filled in AllSettings order, so position i holds the setting whose id.value is
    // i. Find and SetChecked index settings_ on that basis.
    settings_.reserve(SettingCount());
    for (const SettingInfo& info : AllSettings()) {
        Value value;
        switch (info.kind) {
            case SettingKind::Text:
            case SettingKind::Caption:
                value.text = DefaultText(info);
                break;
            case SettingKind::ItemIndex:
                value.number = DefaultIndex(info);
                break;
            case SettingKind::Checked:
                value.number = DefaultChecked(info) ? 1 : 0;
                break;
        }
        settings_.push_back(std::move(value));
    }
    // Row r of the table is stored at eventCodes_[r - 1].
    eventCodes_.reserve(kEventCodeRows);
    for (const EventRow& row : EventRows())
        eventCodes_.emplace_back(row.contactId);
}

const std::string& ConfigDocument::Entry(ArrayId array, int index) const {
    const auto& entries = arrays_[static_cast<std::size_t>(array)];
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return kEmpty;
    return entries[static_cast<std::size_t>(index)];
}

std::span<const std::string> ConfigDocument::Entries(ArrayId array) const {
    return arrays_[static_cast<std::size_t>(array)];
}

bool ConfigDocument::SetEntry(ArrayId array, int index, std::string_view value) {
    auto& entries = arrays_[static_cast<std::size_t>(array)];
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return false;
    const ArrayInfo& info = Info(array);
    std::string stored(value);
    // A name slot is always exactly kNameSlotLength characters: shorter input is NUL-padded. Other
    // records are only cut, to twice info.bytes because each byte is two hex digits. For example,
    // a 3-byte record keeps at most 6 characters, and shorter text is stored as given.
    if (info.isName())
        stored.resize(kNameSlotLength, '\0');
    else if (stored.size() > static_cast<std::size_t>(info.bytes) * 2)
        stored.resize(static_cast<std::size_t>(info.bytes) * 2);
    entries[static_cast<std::size_t>(index)] = std::move(stored);
    return true;
}

const ConfigDocument::Value* ConfigDocument::Find(SettingId id, SettingKind kind) const {
    // id.value indexes settings_ directly, so an id past the end gives null instead of an
    // out-of-range read.
    if (!id.valid() || id.value >= settings_.size())
        return nullptr;
    const SettingKind actual = Setting(id).kind;
    // For example, asking for Text on a Caption setting matches, but asking for Checked on an
    // ItemIndex setting gives null.
    const bool match = IsTextKind(kind) ? IsTextKind(actual) : actual == kind;
    return match ? &settings_[id.value] : nullptr;
}

ConfigDocument::Value* ConfigDocument::Find(SettingId id, SettingKind kind) {
    // The non-const overload reuses the const lookup. The const_cast only removes the const that
    // std::as_const added.
    return const_cast<Value*>(std::as_const(*this).Find(id, kind));
}

const std::string& ConfigDocument::Text(SettingId id) const {
    const Value* v = Find(id, SettingKind::Text);
    return v ? v->text : kEmpty;
}

int ConfigDocument::Index(SettingId id) const {
    const Value* v = Find(id, SettingKind::ItemIndex);
    return v ? v->number : -1;
}

bool ConfigDocument::Checked(SettingId id) const {
    const Value* v = Find(id, SettingKind::Checked);
    return v && v->number != 0;
}

bool ConfigDocument::SetText(SettingId id, std::string_view text) {
    Value* v = Find(id, SettingKind::Text);
    if (!v)
        return false;
    v->text.assign(text);
    return true;
}

bool ConfigDocument::SetIndex(SettingId id, int index) {
    Value* v = Find(id, SettingKind::ItemIndex);
    if (!v)
        return false;
    const SettingInfo& info = Setting(id);
    // A setting with no list has a count of 0, so any index stores -1.
    const int count = info.list ? ItemCount(*info.list) : 0;
    v->number = (index >= 0 && index < count) ? index : -1;
    // Dropping the raw byte keeps the two states exclusive: a setting holds either a list position
    // or a panel byte, never both.
    v->panelByte = -1;
    return true;
}

std::optional<std::uint8_t> ConfigDocument::PanelByte(SettingId id) const {
    const Value* v = Find(id, SettingKind::ItemIndex);
    if (!v || v->panelByte < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(v->panelByte);
}

bool ConfigDocument::SetPanelByte(SettingId id, std::uint8_t byte) {
    Value* v = Find(id, SettingKind::ItemIndex);
    if (!v)
        return false;
    // This is the mirror of SetIndex: storing a raw byte clears the list position.
    v->number = -1;
    v->panelByte = byte;
    return true;
}

bool ConfigDocument::SetChecked(SettingId id, bool checked) {
    Value* v = Find(id, SettingKind::Checked);
    if (!v)
        return false;
    const SettingInfo& info = Setting(id);
    if (info.radioGroup.empty()) {
        v->number = checked ? 1 : 0;
        return true;
    }
    // This is read before the loop because the loop may overwrite this setting's own value.
    const bool wasChecked = v->number != 0;
    const auto settings = AllSettings();
    // i is both the catalogue index and the settings_ index. Checking a button sets it and clears
    // the rest of its group. Clearing a checked button restores every member's default, and
    // clearing an unchecked one changes nothing. For example, with A as the default and B checked,
    // SetChecked(B, false) leaves A = 1 and B = 0.
    for (std::size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].radioGroup != info.radioGroup)
            continue;
        if (checked)
            settings_[i].number = (i == id.value) ? 1 : 0;
        else if (wasChecked)
            settings_[i].number = DefaultChecked(settings[i]) ? 1 : 0;
    }
    return true;
}

std::optional<std::string> ConfigDocument::Text(std::string_view name) const {
    const auto id = FindSetting(name);
    // Calling Find first makes a known name of another kind give nullopt, where the id-based read
    // would give empty, -1 or false.
    if (!id || !Find(*id, SettingKind::Text))
        return std::nullopt;
    return Text(*id);
}

std::optional<int> ConfigDocument::Index(std::string_view name) const {
    const auto id = FindSetting(name);
    if (!id || !Find(*id, SettingKind::ItemIndex))
        return std::nullopt;
    return Index(*id);
}

std::optional<bool> ConfigDocument::Checked(std::string_view name) const {
    const auto id = FindSetting(name);
    if (!id || !Find(*id, SettingKind::Checked))
        return std::nullopt;
    return Checked(*id);
}

bool ConfigDocument::SetText(std::string_view name, std::string_view text) {
    const auto id = FindSetting(name);
    return id && SetText(*id, text);
}

bool ConfigDocument::SetIndex(std::string_view name, int index) {
    const auto id = FindSetting(name);
    return id && SetIndex(*id, index);
}

bool ConfigDocument::SetChecked(std::string_view name, bool checked) {
    const auto id = FindSetting(name);
    return id && SetChecked(*id, checked);
}

const std::string& ConfigDocument::EventCode(int row) const {
    if (row < 1 || row > static_cast<int>(eventCodes_.size()))
        return kEmpty;
    return eventCodes_[static_cast<std::size_t>(row - 1)];
}

bool ConfigDocument::SetEventCode(int row, std::string_view code) {
    if (row < 1 || row > static_cast<int>(eventCodes_.size()))
        return false;
    eventCodes_[static_cast<std::size_t>(row - 1)].assign(code);
    return true;
}

}  // namespace quorin::config
