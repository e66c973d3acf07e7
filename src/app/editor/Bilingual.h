#pragma once
// Texts of the editor's controls in both languages. Each control carries its Ukrainian and
// English text (and each list item its two texts); ApplyTexts lays the texts of one language over
// every control under a root, in either direction, and gives every editable control the
// accessible name of what labels it: its buddy label, or the caption of its group box.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <QString>

#include "app/shell/QtText.h"

#include "common/Language.h"

class QComboBox;
class QWidget;

namespace quorin::config {
struct ValueItem;
struct ItemList;
}  // namespace quorin::config

namespace quorin::app::editor {

// A text in Ukrainian and English (UTF-8); en may repeat uk where a text has one language.
struct Bi {
    std::string_view uk;
    std::string_view en;
};

// Sets the control's texts (a label's or button's text, a group box's title) and shows the
// Ukrainian one until ApplyTexts says otherwise.
void SetTexts(QWidget* control, Bi text);

// A control whose accessible name is the caption of the group box around it (a list alone in its
// box, where the box's caption is the only label it has).
void NameAfterBox(QWidget* control);

// List items with texts in both languages; the item index is the position.
void SetItems(QComboBox* list, std::span<const Bi> items);
// The items of a record field's value list (Part of the record codecs), by position.
void SetItems(QComboBox* list, std::span<const config::ValueItem> items);
// The items of a catalogue list.
void SetItems(QComboBox* list, const config::ItemList& items);
// One more item with texts in both languages, showing lang's text until ApplyTexts says otherwise.
void AddItem(QComboBox* list, const QString& uk, const QString& en, Language lang);
// A byte no item of the list stands for, shown as one more item after the list's own, "value
// 0x50 (not in the list)", and selected; it goes again once the list shows one of its own items
// (ShowPosition), so it never changes what the list offers. lang as AddItem.
void ShowOutsideByte(QComboBox* list, std::uint8_t byte, Language lang);
// Selects position (-1 for none) among the list's own items, or shows a position past them as
// the byte above.
void ShowPosition(QComboBox* list, int position, Language lang);
// The list's own items, without that extra one.
int ListedCount(const QComboBox* list);
// The byte the extra item stands for while it is selected.
std::optional<std::uint8_t> OutsideByteShown(const QComboBox* list);
// Numbers first, first + 1, ... (count items), the same in both languages.
void SetNumbers(QComboBox* list, int first, int count);

// Lays the texts of lang over every control under root (items keep their positions) and renews
// the accessible names.
void ApplyTexts(QWidget* root, Language lang);

// The text of lang among a control's two texts (empty for a control without them).
QString TextOf(const QWidget* control, Language lang);

}  // namespace quorin::app::editor
