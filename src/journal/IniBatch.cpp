/*
 * Edits and reads one section of an IniFile by working on its serialized bytes rather than a
 * parsed form. SetKeys splits ToBytes() into lines and classifies each one as a header, a key or
 * other text. It then rewrites or inserts key lines and rebuilds the file with IniFile::FromBytes.
 * SectionValues runs the same split and classification to collect values. Section and key names
 * match after trimming spaces and tabs and ASCII lower-casing, and every block carrying the
 * section's name counts as the section.
 */
#include "journal/IniBatch.h"

#include <cstddef>
#include <optional>
#include <unordered_set>

namespace quorin {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed; SplitLines keeps CR out of a line's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Strips one pair of matching quotes, double or single; a lone quote or mismatched ends such as
// "x' stay as they are.
std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// ASCII-only lower-casing, so names with other letters match only byte for byte.
std::string Lower(std::string_view s) {
    std::string lower(s);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

struct Line {
    std::string_view text;  // without the line end
    std::string_view eol;
};

// The lines as the INI layer splits them: at LF, a CR before the LF (or at the very end)
// belonging to the line end.
std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        std::string_view text = bytes.substr(0, lf == std::string_view::npos ? end : lf);
        std::size_t eolStart = text.size();
        // Example: "a\r\nb\r" splits into ("a", "\r\n") and ("b", "\r"); empty input gives no
        // lines at all.
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
            eolStart = text.size();
        }
        lines.push_back({text, bytes.substr(eolStart, end - eolStart)});
        bytes.remove_prefix(end);
    }
    return lines;
}

enum class Kind { Other, Header, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;  // trimmed
    std::string_view rawValue;
    std::size_t valueStart = 0;
};

// A header needs a "]" after the "[" that starts the trimmed line; a line without one can still be
// a key if it holds "=". valueStart indexes the untrimmed text just past the first "=".
Parsed Classify(std::string_view text) {
    Parsed p;
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';')
        return p;
    if (t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close != std::string_view::npos) {
            p.kind = Kind::Header;
            p.name = Trim(t.substr(1, close - 1));
            return p;
        }
    }
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return p;
    p.kind = Kind::Key;
    p.name = Trim(text.substr(0, eq));
    p.valueStart = eq + 1;
    p.rawValue = Trim(text.substr(eq + 1));
    return p;
}

constexpr std::string_view kNewLine = "\r\n";

// A line that gets text after it needs a whole line end.
std::string_view Terminated(std::string_view eol) {
    return eol.empty() || eol == "\r" ? kNewLine : eol;
}

}  // namespace

void SetKeys(IniFile& ini, std::string_view section, const std::vector<IniEntry>& entries) {
    // With no entries the file is left untouched, without even a round trip through its bytes.
    if (entries.empty())
        return;
    const std::string bytes = ini.ToBytes();
    const std::vector<Line> lines = SplitLines(bytes);
    const std::string wantedSection = Lower(Trim(section));

    std::unordered_map<std::string, std::size_t> entryOf;  // lower-case key -> entry index
    // emplace keeps the first index of a key given twice, so a later entry with that key is never
    // matched to a line and is appended instead.
    for (std::size_t i = 0; i < entries.size(); ++i)
        entryOf.emplace(Lower(Trim(entries[i].key)), i);

    // The first line of each key within the section's blocks, and where the first block's last
    // non-blank line is (new keys go after it).
    std::vector<std::optional<std::size_t>> lineOf(entries.size());
    std::optional<std::size_t> insertAt;
    bool inside = false;
    bool firstBlock = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = Classify(lines[i].text);
        if (p.kind == Kind::Header) {
            const bool opens = Lower(p.name) == wantedSection;
            // Only the first header naming the section sets firstBlock; later blocks of the same
            // name are still searched for keys, but new keys never go into them.
            firstBlock = opens && !insertAt;
            if (firstBlock)
                insertAt = i + 1;
            inside = opens;
            continue;
        }
        if (!inside)
            continue;
        // Comments and any other non-blank line move insertAt on, so new keys land after them but
        // before trailing blank lines; an empty section gets them right after its header.
        if (firstBlock && !Trim(lines[i].text).empty())
            insertAt = i + 1;
        if (p.kind != Kind::Key)
            continue;
        const auto it = entryOf.find(Lower(p.name));
        if (it != entryOf.end() && !lineOf[it->second])
            lineOf[it->second] = i;
    }

    std::vector<std::string> replaced(lines.size());
    std::vector<bool> isReplaced(lines.size(), false);
    std::string appended;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::string_view value = entries[e].value;
        if (const auto at = lineOf[e]) {
            const Parsed p = Classify(lines[*at].text);
            // The value is compared with the trimmed raw value, quotes included, so an unchanged
            // value leaves its line exactly as it was.
            if (p.rawValue == value)
                continue;
            // Keeps the line up to and including the first "=" and puts the value straight after
            // it: "Key = old" becomes "Key =new".
            replaced[*at] =
                std::string(lines[*at].text.substr(0, p.valueStart)) + std::string(value);
            isReplaced[*at] = true;
            continue;
        }
        appended.append(Trim(entries[e].key)).append("=").append(value).append(kNewLine);
    }

    std::string out;
    out.reserve(bytes.size() + appended.size() + 16);
    // When no block of the section exists, every line is copied, the last line gets a whole line
    // end, and a new header follows with the keys: "a=1" with section S and k=v gives
    // "a=1\r\n[S]\r\nk=v\r\n".
    if (!insertAt && !appended.empty()) {
        // A new section at the end of the file.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out += isReplaced[i] ? std::string_view(replaced[i]) : lines[i].text;
            out += i + 1 == lines.size() ? Terminated(lines[i].eol) : lines[i].eol;
        }
        out.append("[").append(Trim(section)).append("]").append(kNewLine).append(appended);
    } else {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out += isReplaced[i] ? std::string_view(replaced[i]) : lines[i].text;
            // Only the line just before insertAt gets its line end completed, with the new keys
            // placed after it.
            const bool before = !appended.empty() && insertAt && *insertAt == i + 1;
            out += before ? Terminated(lines[i].eol) : lines[i].eol;
            if (before)
                out += appended;
        }
    }
    // The whole file is parsed afresh from the rebuilt text.
    ini = IniFile::FromBytes(out);
}

std::unordered_map<std::string, std::string> SectionValues(const IniFile& ini,
                                                           std::string_view section) {
    std::unordered_map<std::string, std::string> values;
    const std::string bytes = ini.ToBytes();
    const std::string wantedSection = Lower(Trim(section));
    bool inside = false;
    for (const Line& line : SplitLines(bytes)) {
        const Parsed p = Classify(line.text);
        if (p.kind == Kind::Header) {
            // Every block with the section's name switches inside on, and any other header
            // switches it off.
            inside = Lower(p.name) == wantedSection;
        } else if (inside && p.kind == Kind::Key) {
            // emplace keeps the first value of a key that appears more than once; keys are stored
            // lower-cased and values unquoted.
            values.emplace(Lower(p.name), std::string(Unquote(p.rawValue)));
        }
    }
    return values;
}

}  // namespace quorin
