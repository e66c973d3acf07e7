#pragma once
// Name slots (`RAM_ZONES_TEXT`, `RAM_GROUPES_TEXT`, `RAM_USERS_TEXT`, `RAM_PHONES_TEXT`,
// `RAM_SENSORS_TEXT`, `RAM_EXTENDERS_TEXT`): up to 16 raw Windows-1251 characters, not hex. A name
// ends at its first NUL or after 16 characters. Three writers fill a slot, each its own way, and a
// slot written by one of them is kept exactly as it came.

#include <optional>
#include <string>
#include <string_view>

namespace quorin::config {

// The editor's store: the edit's text (the name edits take at most 15 characters), one NUL, and
// the first 16 characters of that. A 15-character name fills the slot with its NUL; a longer text
// keeps 16 characters and no NUL. Nothing pads a shorter slot.
std::string NameSlotFromEditor(std::string_view cp1251);

// The configuration read: the panel's 16-byte name field, every byte a character, NULs and what
// follows them included. A short answer is filled up with NUL, a long one cut.
std::string NameSlotFromPanel(std::string_view bytes);

// The file loader: 16 NUL characters, then the file's value copied over them, cut to 16.
std::string NameSlotFromFile(std::string_view cp1251);

// The name as shown (tree captions, check box captions, the name edit): the characters up to the
// first NUL, at most 16.
std::string_view NameText(std::string_view slot);

// The 16 bytes the panel keeps: the slot's 16 character positions, NUL where the slot is shorter.
std::string NameSlotForPanel(std::string_view slot);

// UTF-8 forms for the window and the CLI. The editor form is nullopt when the text holds a
// character that Windows-1251 cannot carry.
std::optional<std::string> NameSlotFromEditorUtf8(std::string_view utf8);
std::string NameTextUtf8(std::string_view slot);

}  // namespace quorin::config
