#pragma once
// The configuration document: everything a configuration file keeps and a configuration write
// sends. Record arrays as hex text (names as 16 raw Windows-1251 characters), every single
// setting of the catalogue, the 87 event codes, and the version stamp of the file it came from.
// A plain value: copying it is a snapshot that a device operation can work on.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "RecordArrays.h"
#include "SettingsCatalogue.h"

namespace quorin::config {

inline constexpr int kEventCodeRows = 87;

// The program version and firmware date a configuration file names; "-" where it names none.
struct VersionStamp {
    std::string studio = "-";
    std::string day = "-";
    std::string month = "-";
    std::string year = "-";
    bool operator==(const VersionStamp&) const = default;
};

class ConfigDocument {
public:
    // Every array entry, setting and event code at its default: a new configuration.
    ConfigDocument();

    // ---- record arrays (index from 0) ----
    // Empty text for an index outside the array.
    const std::string& Entry(ArrayId array, int index) const;
    std::span<const std::string> Entries(ArrayId array) const;
    // A record is cut to its width (hex digits); a name slot is cut or completed with NUL
    // characters to 16. False for an index outside the array.
    bool SetEntry(ArrayId array, int index, std::string_view value);

    // ---- single settings ----
    // Text of a Text or Caption setting (Windows-1251); empty for other kinds.
    const std::string& Text(SettingId id) const;
    // Selected position of an ItemIndex setting, -1 when nothing is selected.
    int Index(SettingId id) const;
    bool Checked(SettingId id) const;

    // False when the id is invalid or the setting is of another kind.
    bool SetText(SettingId id, std::string_view text);
    // A position outside the setting's list leaves it with no selection (-1). Either way the
    // panel's byte below is dropped: the list now says what the setting holds.
    bool SetIndex(SettingId id, int index);
    // The byte a read found for a list setting when it selects none of the list's items (erased
    // or cleared memory, a value of a newer firmware): kept as the panel holds it, so the
    // document says what the panel holds and a write sends the same byte back. Setting it leaves
    // the list with no selection; nullopt while the list selects an item or nothing was read.
    std::optional<std::uint8_t> PanelByte(SettingId id) const;
    bool SetPanelByte(SettingId id, std::uint8_t byte);
    // Radio buttons of one choice: selecting one clears the others; clearing the selected one
    // selects the choice's default button, so that one is always selected.
    bool SetChecked(SettingId id, bool checked);

    // The same by component name (exact); nullopt / false for an unknown name.
    std::optional<std::string> Text(std::string_view name) const;
    std::optional<int> Index(std::string_view name) const;
    std::optional<bool> Checked(std::string_view name) const;
    bool SetText(std::string_view name, std::string_view text);
    bool SetIndex(std::string_view name, int index);
    bool SetChecked(std::string_view name, bool checked);

    // ---- event codes, rows 1 to 87 ----
    // Empty text for a row outside the table.
    const std::string& EventCode(int row) const;
    bool SetEventCode(int row, std::string_view code);

    // ---- version stamp ----
    const VersionStamp& Version() const { return version_; }
    void SetVersion(VersionStamp version) { version_ = std::move(version); }

    bool operator==(const ConfigDocument&) const = default;

private:
    struct Value {
        std::string text;    // Text, Caption
        int number = 0;      // ItemIndex (-1 for none), Checked (0 or 1)
        int panelByte = -1;  // ItemIndex: the panel's byte outside the list, -1 for none
        bool operator==(const Value&) const = default;
    };

    const Value* Find(SettingId id, SettingKind kind) const;
    Value* Find(SettingId id, SettingKind kind);

    std::array<std::vector<std::string>, kArrayCount> arrays_;
    std::vector<Value> settings_;
    std::vector<std::string> eventCodes_;
    VersionStamp version_;
};

}  // namespace quorin::config
