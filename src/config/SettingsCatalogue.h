#pragma once
// The settings catalogue: every single setting of a configuration (each one a control of the
// main window, named by its component name) with its kind, its place in the configuration file,
// its default, its text limit or item list, and the tree node whose page shows it. The memory
// blocks that carry the settings are in MemoryBlocks.h; the read, write and file plans are built
// on both. Nothing else lists the settings.
//
// Texts of settings are held as Windows-1251 bytes, as the panel and the file hold them. Defaults
// and item texts in this catalogue are UTF-8 (DefaultText converts).

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/Language.h"

namespace quorin::config {

enum class SettingKind {
    Text,       // an edit's text; file key "Text"
    ItemIndex,  // a list's selected position from 0, -1 for none; file key "ItemIndex"
    Checked,    // a check box's tick or a radio button's selection; file key "Checked"
    Caption,    // a label's caption; file key "Caption"
};

// One entry of a fixed list, in both languages.
struct ListItem {
    std::string_view uk;
    std::string_view en;
};

// The items of a list control. A fixed list names its items; a numeric list has count items
// whose texts are first + step * position, followed by a unit where one is given.
struct ItemList {
    std::string_view name;
    std::span<const ListItem> items;
    int count = 0;  // numeric lists
    int first = 0;
    int step = 1;
    std::string_view unitUk;
    std::string_view unitEn;
};

int ItemCount(const ItemList& list);
// UTF-8 text of the item at position index; empty outside the list.
std::string ItemText(const ItemList& list, int index, Language lang);
// How a byte no item of a list stands for is shown: "value 0x50 (not in the list)".
std::string OutsideListText(std::uint8_t byte, Language lang);

// Absolute positions of the configuration tree's container nodes (the pages of single
// settings), counted depth-first from 0.
namespace tree {
inline constexpr int kConfiguration = 0;
inline constexpr int kZones = 1;
inline constexpr int kFirstZone = 2;  // zone n is node n + 1
inline constexpr int kGroups = 66;
inline constexpr int kOutputs = 75;
inline constexpr int kAccess = 84;
inline constexpr int kUsers = 85;
inline constexpr int kCommunicator = 150;
inline constexpr int kGprs = 151;
inline constexpr int kNotification = 152;
inline constexpr int kAdditional = 161;
inline constexpr int kWireless = 162;
inline constexpr int kExpanders = 227;
inline constexpr int kSchedules = 235;
inline constexpr int kOther = 260;
inline constexpr int kGuardTour = 261;
inline constexpr int kCidInChannels = 262;
}  // namespace tree

// Position of a setting in AllSettings(). Strongly typed so that it never mixes with an index.
struct SettingId {
    std::uint16_t value = 0xFFFF;
    bool valid() const { return value != 0xFFFF; }
    auto operator<=>(const SettingId&) const = default;
};

struct SettingInfo {
    std::string_view name;  // component name; also the file section
    SettingKind kind;
    std::string_view defaultValue;   // UTF-8 text; decimal index; "1" or "0" for a tick
    int textLimit = 0;               // Text: most characters the edit takes; 0 = no limit
    const ItemList* list = nullptr;  // ItemIndex: the items
    int fileRow = 0;    // row of the configuration file's section table; 0 = not kept in files
    int treeNode = -1;  // absolute position of the tree node showing it; -1 = not in the tree
    std::string_view radioGroup = {};  // radio buttons of one choice share a group name
};

// Every setting, in the order a configuration file writes them (settings without a file row
// come last).
std::span<const SettingInfo> AllSettings();
std::size_t SettingCount();

const SettingInfo& Setting(SettingId id);
// Exact component name (case counts, as in the program's sources).
std::optional<SettingId> FindSetting(std::string_view name);
// Component names match without regard to ASCII letter case (as files name them).
std::optional<SettingId> FindSettingNoCase(std::string_view name);

// File key of the setting's section ("Text", "ItemIndex", "Checked", "Caption"); empty when the
// setting is not kept in configuration files.
std::string_view FileKey(const SettingInfo& info);

// Defaults in the document's forms: Windows-1251 text, item index, tick.
std::string DefaultText(const SettingInfo& info);
int DefaultIndex(const SettingInfo& info);
bool DefaultChecked(const SettingInfo& info);

// Every list used by an index setting.
std::span<const ItemList* const> AllLists();

// ---- Presentation on the overview pages ----------------------------------------------------
// The overview pages are built from these two tables: the group boxes of each page in the order
// they stand, and for every setting shown in the tree the box it sits in, its label and unit, in
// the order the fields stand in their box. Texts are UTF-8, Ukrainian and English; an English
// text may be empty where the English interface shows nothing.

struct TextPair {
    std::string_view uk;
    std::string_view en;
    bool empty() const { return uk.empty() && en.empty(); }
};

// A captioned group box of an overview page, or (without a name and caption) a note standing
// directly on the page.
struct PageBox {
    std::string_view name;  // component name of the box; empty for a note on the page itself
    int treeNode;           // the container node whose page holds it
    TextPair caption;
    TextPair note = {};              // explanation under the box's fields
    std::string_view noteName = {};  // component name of the note label
    bool hiddenInEnglish = false;    // a feature the English interface does not offer
};

struct SettingView {
    SettingId id;
    std::string_view box;  // PageBox::name
    std::string labelUk;   // the field's label; a check box's or radio button's own caption;
    std::string labelEn;   // empty: the field is named after its box
    std::string unitUk;    // shown right of the field
    std::string unitEn;
    std::string_view labelName;  // component name of the label; empty for an unnamed one
    bool sameLine = false;       // stands on the line of the field before it (an inline label
                                 // is then its own, else the line's label names it)
};

std::span<const PageBox> PageBoxes();
const PageBox* FindPageBox(std::string_view name);
// Every setting shown in the tree, box by box in page order, each box's fields top to bottom.
std::span<const SettingView> SettingViews();
// The view of a setting; nullptr for a setting no overview page shows.
const SettingView* ViewOf(SettingId id);

}  // namespace quorin::config
