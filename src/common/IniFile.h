#pragma once
// An INI document with the semantics of the Windows private-profile functions, as the
// configuration (.zor) and journal (.zlg) files need them:
//  - section and key names match without regard to case (ASCII and Cyrillic Windows-1251 letters);
//  - keys and values are trimmed of blanks (space, tab); one pair of matching outer quotes
//    ("..." or '...') is removed after trimming when at least two characters remain;
//  - a value runs from the first '=' to the end of the line; there are no inline comments;
//  - a write replaces the first matching key in place, a missing key is appended at the end of
//    its section (after its last non-blank line), a missing section is appended at the end of
//    the file;
//  - nothing else in the file changes: comments, blank lines, untidy spacing, LF or CR LF line
//    ends; new lines are written with CR LF.
// Text is held as raw bytes (Windows-1251 in our files); conversion is the caller's business.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorin {

class IniFile {
public:
    IniFile() = default;

    // Parses file bytes; never fails (any byte sequence is some INI document).
    static IniFile FromBytes(std::string_view bytes);

    // Loads a file. A missing file gives an empty document (as the profile functions treat it);
    // other read errors give nullopt and an explanation in error.
    static std::optional<IniFile> Load(const std::filesystem::path& path,
                                       std::string* error = nullptr);

    // The file bytes as they stand.
    std::string ToBytes() const;

    // Saves atomically: a temporary file beside the target, flushed, then renamed over it.
    // On failure the old file is intact and error explains.
    bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;

    // GetPrivateProfileString: the value, or def when the section or key is missing. Trailing
    // spaces of the default are removed, as the Windows function does.
    std::string Get(std::string_view section, std::string_view key,
                    std::string_view def = {}) const;

    // The value when the key exists (an empty value is a value).
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The value trimmed of blanks but with its outer quotes, when the key exists: for a value
    // whose quotes are part of it.
    std::optional<std::string> FindQuoted(std::string_view section, std::string_view key) const;

    // What a read gives for a value written as raw (trimmed, one pair of outer quotes removed).
    static std::string AsRead(std::string_view raw);
    // What to write so that a read gives value back exactly: value itself when a read leaves it
    // alone, otherwise value inside one pair of double quotes, which every reader of these
    // files removes again (blanks at either end, outer quotes, a value of quotes only).
    static std::string Protected(std::string_view value);

    // Integer with the configuration files' rule: decimal with optional sign, or "0x" hex; an
    // empty, missing or non-numeric value gives def. 64 bits on every system (long is 32 bits
    // on Windows), so a file reads the same everywhere.
    std::int64_t GetInt(std::string_view section, std::string_view key, std::int64_t def) const;
    // That integer rule on its own: nullopt for anything else or a number beyond 64 bits.
    static std::optional<std::int64_t> ParseInteger(std::string_view text);

    // WritePrivateProfileString: replaces in place or appends as described above. Writing the
    // value a key already has changes no byte.
    // Names are trimmed; the value is written verbatim (a read trims and unquotes it again). A
    // replaced line keeps everything up to its '=' and its own line end. When a section has
    // several blocks, reads search them all and a new key goes to the first. Text that the
    // format cannot hold (a line break, a key with '=' or a leading ';') is written as given
    // and reads back as the file then says.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Removes every line of the key in the section (duplicates too), so that Find then gives
    // nullopt.
    void RemoveKey(std::string_view section, std::string_view key);
    // Removes the header and all lines up to the next header, for every block of that name.
    void RemoveSection(std::string_view section);

    bool HasSection(std::string_view section) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

private:
    struct Line {
        std::string text;  // without the line end
        std::string eol;   // "\r\n", "\n", or for the last line also "\r" or none
    };

    static std::vector<Line> SplitLines(std::string_view bytes);
    // [header, end) line ranges of every block headed by the section, in file order.
    std::vector<std::pair<std::size_t, std::size_t>> Blocks(std::string_view section) const;
    std::optional<std::size_t> FindKeyLine(std::string_view section, std::string_view key) const;
    // Gives the line a CR LF end when it has none, before text is added after it.
    void TerminateLine(std::size_t index);
    // Replaces count lines from line at with the lines of bytes.
    void SpliceBytes(std::size_t at, std::size_t count, std::string_view bytes);

    // Where every section and key stands, so that a lookup or an append does not rescan the
    // file: a full journal has thousands of keys. Built on first use; an edit that moves lines
    // in the middle of the file drops it.
    struct Index {
        std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> blocks;
        std::unordered_map<std::string, std::size_t> keys;  // folded "section\nkey" -> first line
    };
    const Index& GetIndex() const;
    void DropIndex() { index_.reset(); }

    std::vector<Line> lines_;
    mutable std::optional<Index> index_;
};

}  // namespace quorin
