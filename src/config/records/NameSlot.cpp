/*
 * Builds the 16-character name slot from the editor, from a panel answer or from a file, and reads
 * the shown name back out of a slot.
 */
#include "config/records/NameSlot.h"

#include "common/Cp1251.h"
#include "config/RecordArrays.h"

namespace quorin::config {

namespace {
constexpr auto kSlot = static_cast<std::size_t>(kNameSlotLength);
}

std::string NameSlotFromEditor(std::string_view cp1251) {
    // For example, 17 characters are cut to 16, the NUL makes 17, and resize drops it again, while
    // "Hall" becomes 5 characters: "Hall" plus a NUL.
    std::string slot(cp1251.substr(0, kSlot));
    slot.push_back('\0');
    slot.resize(std::min(slot.size(), kSlot));
    return slot;
}

std::string NameSlotFromPanel(std::string_view bytes) {
    std::string slot(bytes.substr(0, kSlot));
    slot.resize(kSlot, '\0');
    return slot;
}

std::string NameSlotFromFile(std::string_view cp1251) {
    std::string slot(kSlot, '\0');
    slot.replace(0, std::min(cp1251.size(), kSlot), cp1251.substr(0, kSlot));
    return slot;
}

std::string_view NameText(std::string_view slot) {
    // The cut comes first, so a 16-character slot with no NUL yields all 16 characters: find
    // returns npos and substr keeps everything.
    slot = slot.substr(0, kSlot);
    return slot.substr(0, slot.find('\0'));
}

std::string NameSlotForPanel(std::string_view slot) {
    // It applies the same cut and NUL padding as a panel answer, so the result is always exactly
    // 16 bytes.
    return NameSlotFromPanel(slot);
}

std::optional<std::string> NameSlotFromEditorUtf8(std::string_view utf8) {
    const auto cp1251 = Utf8ToCp1251(utf8);
    if (!cp1251)
        return std::nullopt;
    return NameSlotFromEditor(*cp1251);
}

std::string NameTextUtf8(std::string_view slot) {
    return Cp1251ToUtf8(NameText(slot));
}

}  // namespace quorin::config
