// INI layer: any bytes parse and come back unchanged; a write is read back as written and
// leaves every other key alone; removals remove.
// Input: [section] 0x00 [key] 0x00 [value] 0x00 [file bytes...]

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/IniFile.h"

namespace {

volatile std::size_t g_sink;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Text the format can hold, so that the file says what was written.
bool Storable(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    if (section.find(']') != std::string_view::npos)
        return false;
    if (key.find('=') != std::string_view::npos)
        return false;
    return key.empty() || (key.front() != ';' && key.front() != '[');
}

std::string_view NextField(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return field;
}

// Every (section, key, value) the document shows, a bounded number of them.
std::vector<std::pair<std::pair<std::string, std::string>, std::string>> Snapshot(
    const quorin::IniFile& ini) {
    std::vector<std::pair<std::pair<std::string, std::string>, std::string>> all;
    for (const std::string& section : ini.Sections()) {
        for (const std::string& key : ini.Keys(section)) {
            all.push_back({{section, key}, ini.Get(section, key)});
            if (all.size() >= 64)
                return all;
        }
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view section = NextField(rest);
    const std::string_view key = NextField(rest);
    const std::string_view value = NextField(rest);
    const std::string_view file = rest;

    quorin::IniFile ini = quorin::IniFile::FromBytes(file);
    if (ini.ToBytes() != file)
        __builtin_trap();

    const auto before = Snapshot(ini);
    std::size_t observed = before.size();
    observed += ini.Get(section, key, value).size();
    observed += static_cast<std::size_t>(ini.GetInt(section, key, 7));
    observed += ini.Find(section, key).has_value();

    // Writing back what a key reads keeps what it reads, unless the read itself would trim or
    // unquote it once more.
    if (const auto current = ini.Find(section, key);
        current && Storable(section, key, *current) && Unquote(Trim(*current)) == *current) {
        quorin::IniFile same = ini;
        same.Set(section, key, *current);
        if (same.Find(section, key) != current)
            __builtin_trap();
        observed += same.ToBytes().size();
    }

    quorin::IniFile written = ini;
    written.Set(section, key, value);
    const std::string bytes = written.ToBytes();
    const quorin::IniFile reparsed = quorin::IniFile::FromBytes(bytes);
    if (reparsed.ToBytes() != bytes)
        __builtin_trap();
    // What is in memory is what a reader of the file sees.
    if (reparsed.Find(section, key) != written.Find(section, key))
        __builtin_trap();

    if (Storable(section, key, value)) {
        const std::string expected(Unquote(Trim(value)));
        if (written.Get(section, key, "\x01") != expected)
            __builtin_trap();
        // A second identical write is a no-op.
        quorin::IniFile again = written;
        again.Set(section, key, value);
        if (again.ToBytes() != bytes)
            __builtin_trap();
        // Every other key keeps its value.
        quorin::IniFile probe;  // compares names the way the document does
        probe.Set(section, key, "x");
        for (const auto& [name, old] : before) {
            if (probe.Find(name.first, name.second))
                continue;
            if (written.Get(name.first, name.second) != old)
                __builtin_trap();
        }
    }

    // A run of writes (the index follows appends without rescanning): every name still reads
    // as a reader of the file would read it.
    quorin::IniFile chain = ini;
    const std::string otherKey = std::string(key) + "2";
    const std::string otherSection = std::string(section) + "2";
    chain.Set(section, key, value);
    chain.Set(section, otherKey, value);
    chain.Set(otherSection, key, value);
    chain.Set(section, key, "v");
    const quorin::IniFile chainRead = quorin::IniFile::FromBytes(chain.ToBytes());
    for (const auto& [name, old] : before) {
        if (chainRead.Find(name.first, name.second) != chain.Find(name.first, name.second))
            __builtin_trap();
    }
    for (const auto& [s, k] : {std::pair<std::string_view, std::string_view>{section, key},
                               {section, otherKey},
                               {otherSection, key}}) {
        if (chainRead.Find(s, k) != chain.Find(s, k))
            __builtin_trap();
    }

    quorin::IniFile removed = written;
    removed.RemoveKey(section, key);
    if (removed.Find(section, key))
        __builtin_trap();
    removed.RemoveSection(section);
    if (removed.HasSection(section))
        __builtin_trap();
    observed += removed.ToBytes().size();

    g_sink = observed + bytes.size();
    return 0;
}
