#pragma once
// Many keys of one INI section at once. IniFile::Set and IniFile::Find make one pass over the
// document per key, which a journal file of a full ring (7,000 keys) turns into minutes of
// passes; these make one pass for all keys and give exactly what IniFile gives key by key (the
// tests compare them with IniFile on the cases where the private-profile rules bite).
//
// Section and key names must be ASCII: names then match the way IniFile matches them when only
// ASCII letters are folded to lower case.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/IniFile.h"

namespace quorin {

struct IniEntry {
    std::string key;
    std::string value;  // written verbatim; no line breaks
};

// The document after IniFile::Set of every entry in order. Keys must be distinct.
void SetKeys(IniFile& ini, std::string_view section, const std::vector<IniEntry>& entries);

// Every key of the section, by its name in ASCII lower case, with the value IniFile::Find gives.
std::unordered_map<std::string, std::string> SectionValues(const IniFile& ini,
                                                           std::string_view section);

}  // namespace quorin
