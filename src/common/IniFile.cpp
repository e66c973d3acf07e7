/*
 * Keeps an INI file as its exact lines with their own line ends, so loading and saving an
 * untouched file gives back the same bytes. Section and key names match under ASCII and
 * Windows-1251 case folding. A lazily built index maps each folded section to its blocks and each
 * folded section-key pair to its line. Reads go through that index and Classify. Set, RemoveKey
 * and RemoveSection edit lines_ and either patch the index in place or drop it to be rebuilt on
 * the next look-up. Save writes a temporary file beside the target and renames it over the old
 * one.
 */
#include "IniFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quorin {

namespace {

// The line end given to lines this class writes or terminates, whatever the file itself uses.
constexpr std::string_view kNewLine = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Only matching outer quotes are removed, and only one pair: 'x' gives x. A text opening with one
// kind of quote and closing with the other stays whole, and so does a single quote character.
std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

// Lower case of every byte: ASCII and the Cyrillic letters of Windows-1251.
constexpr std::array<std::uint8_t, 256> MakeFoldTable() {
    // Starts as identity, so every byte not named below, digits and punctuation included, folds to
    // itself.
    std::array<std::uint8_t, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<std::uint8_t>(i);
    for (std::size_t c = 'A'; c <= 'Z'; ++c)
        t[c] = static_cast<std::uint8_t>(c + 0x20);
    for (std::size_t c = 0xC0; c <= 0xDF; ++c)
        t[c] = static_cast<std::uint8_t>(c + 0x20);
    // The letters outside the А..я block pair up irregularly.
    constexpr std::uint8_t pairs[][2] = {
        {0xA8, 0xB8},  // Ё ё
        {0xAA, 0xBA},  // Є є
        {0xAF, 0xBF},  // Ї ї
        {0xB2, 0xB3},  // І і
        {0xA5, 0xB4},  // Ґ ґ
        {0xA1, 0xA2},  // Ў ў
        {0x80, 0x90},  // Ђ ђ
        {0x81, 0x83},  // Ѓ ѓ
        {0x8A, 0x9A},  // Љ љ
        {0x8C, 0x9C},  // Њ њ
        {0x8D, 0x9D},  // Ќ ќ
        {0x8E, 0x9E},  // Ћ ћ
        {0x8F, 0x9F},  // Џ џ
        {0xA3, 0xBC},  // Ј ј
        {0xBD, 0xBE},  // Ѕ ѕ
    };
    // Only the upper-case byte of each pair is remapped; the lower-case one already maps to
    // itself.
    for (const auto& p : pairs)
        t[p[0]] = p[1];
    return t;
}

constexpr std::array<std::uint8_t, 256> kFold = MakeFoldTable();

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(kFold[static_cast<std::uint8_t>(c)]);
    return folded;
}

// Same form as the keys GetIndex stores: folded section, newline, folded key.
std::string KeyOf(std::string_view section, std::string_view key) {
    return Folded(section) + '\n' + Folded(key);
}

bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (kFold[static_cast<std::uint8_t>(a[i])] != kFold[static_cast<std::uint8_t>(b[i])]) {
            return false;
        }
    }
    return true;
}

enum class Kind { Other, Header, Key };

// Classify's view of one line; the views point into the line's text and last only as long as it
// does.
struct LineInfo {
    Kind kind = Kind::Other;
    std::string_view name;       // section or key name, trimmed, in the file's spelling
    std::string_view rawValue;   // keys: the trimmed text after the first '=' (quotes kept)
    std::size_t valueStart = 0;  // keys: index just after the first '='
};

// Example: a line with blanks around Port = "COM3" gives Key, name Port, rawValue "COM3" with its
// quotes, and valueStart just past the '='. Blank lines and lines that start with ';' after
// trimming are Other.
LineInfo Classify(std::string_view text) {
    LineInfo info;
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';')
        return info;
    if (t.front() == '[') {
        const std::size_t close = t.find(']');
        if (close != std::string_view::npos) {
            info.kind = Kind::Header;
            info.name = Trim(t.substr(1, close - 1));
            return info;
        }
        // '[Broken' without ']' is an ordinary line (a key when it has '=').
    }
    // The '=' is sought in the untrimmed text so that valueStart indexes line.text directly, which
    // Set needs in order to keep the bytes before it.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return info;
    info.kind = Kind::Key;
    info.name = Trim(text.substr(0, eq));
    info.valueStart = eq + 1;
    info.rawValue = Trim(text.substr(eq + 1));
    return info;
}

bool IsBlankLine(std::string_view text) {
    return Trim(text).empty();
}

[[maybe_unused]] std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// A name for the temporary file beside the target that no other writer is likely to pick.
std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    // The counter separates names made within one process even if the random value repeats; the
    // random part separates processes.
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    std::ostringstream name;
    name << target.filename().string() << '.' << std::hex << rd() << '.' << counter++ << ".tmp";
    return target.parent_path() / name.str();
}

// Writes bytes to a new file and makes them durable; false with errno-based text on failure.
bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
#ifdef _WIN32
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        SetError(error, "cannot create " + path.string());
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
        SetError(error, "cannot write " + path.string());
        return false;
    }
    out.close();
    if (!out) {
        SetError(error, "cannot close " + path.string());
        return false;
    }
    return true;
#else
    // O_EXCL fails rather than reuse a file already at the temporary name. The mode is reduced by
    // the umask, and Save then copies the old file's rights.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        SetError(error, "cannot create " + path.string() + ": " + ErrnoText(errno));
        return false;
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop resumes at done. EINTR retries, and a
    // zero return counts as failure so the loop cannot spin.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            SetError(error, "cannot write " + path.string() + ": " + ErrnoText(errno));
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Without fsync a crash right after the rename can leave an empty file in place of the old.
    if (::fsync(fd) != 0) {
        SetError(error, "cannot flush " + path.string() + ": " + ErrnoText(errno));
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        SetError(error, "cannot close " + path.string() + ": " + ErrnoText(errno));
        return false;
    }
    return true;
#endif
}

// Makes the rename itself durable. Best effort: some file systems refuse fsync on directories.
void SyncDirectory([[maybe_unused]] const std::filesystem::path& dir) {
#ifndef _WIN32
    // An empty parent path means the target sits in the current directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

// Decimal with an optional sign, or 0x/0X hex; nullopt for anything else or out of range.
std::optional<std::int64_t> ParseInt64(std::string_view s) {
    using Limits = std::numeric_limits<std::int64_t>;
    bool negative = false;
    unsigned base = 10;
    // Only unsigned hex is read. A sign before 0x fails on the x, and "0x" alone skips the prefix
    // test and fails on its x too.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    // A negative number may reach one past the maximum: limit is 9223372036854775807, or
    // 9223372036854775808 after a minus sign.
    const std::uint64_t limit = static_cast<std::uint64_t>(Limits::max()) + (negative ? 1 : 0);
    std::uint64_t value = 0;
    for (char c : s) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // Tested before multiplying, so value never passes limit; for example "0x8000000000000000"
        // fails on its last digit.
        if (value > (limit - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    if (!negative)
        return static_cast<std::int64_t>(value);
    // Negating limit would overflow int64, so the minimum is returned by name.
    return value == limit ? Limits::min() : -static_cast<std::int64_t>(value);
}

}  // namespace

// Example: a, CR, LF, b, CR, c gives "a" ending in CR LF, then "b" CR "c" with no end; a CR inside
// a line stays in its text. Empty input gives no lines, and a final LF adds no empty line, so
// ToBytes returns the bytes unchanged.
std::vector<IniFile::Line> IniFile::SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view piece = bytes.substr(0, lf);
        std::string_view eol;
        if (lf != std::string_view::npos) {
            eol = "\n";
            bytes.remove_prefix(lf + 1);
        } else {
            bytes = {};
        }
        // A CR before the LF belongs to the line end; so does a CR that ends the file.
        if (!piece.empty() && piece.back() == '\r') {
            piece.remove_suffix(1);
            eol = eol.empty() ? "\r" : "\r\n";
        }
        lines.push_back({std::string(piece), std::string(eol)});
    }
    return lines;
}

IniFile IniFile::FromBytes(std::string_view bytes) {
    IniFile ini;
    ini.lines_ = SplitLines(bytes);
    return ini;
}

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    // status sets ec for a missing file as well, so the not_found test must come before the ec
    // test. A missing file loads as an empty IniFile, not as an error.
    if (st.type() == std::filesystem::file_type::not_found)
        return IniFile{};
    if (ec) {
        SetError(error, "cannot access " + path.string() + ": " + ec.message());
        return std::nullopt;
    }
    if (std::filesystem::is_directory(st)) {
        SetError(error, path.string() + " is a directory");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path.string());
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        SetError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return FromBytes(content.str());
}

std::string IniFile::ToBytes() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.eol;
    }
    return bytes;
}

bool IniFile::Save(const std::filesystem::path& path, std::string* error) const {
    const std::filesystem::path temp = TempPathFor(path);
    std::error_code ec;
    // On failure the partial temporary file is removed and the target is left untouched.
    if (!WriteNewFile(temp, ToBytes(), error)) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The replacement keeps the access rights of the file it replaces.
    const auto old = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(old)) {
        std::filesystem::permissions(temp, old.permissions(), ec);
    }
    // On POSIX systems rename replaces the target in one step, so a reader sees either the old
    // file or the new one, never a half-written one.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        SetError(error, "cannot replace " + path.string() + ": " + ec.message());
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    SyncDirectory(path.parent_path());
    return true;
}

// Built once and kept in index_ until an edit drops it. Keys above the first header are not
// indexed, so Find never sees them. A block runs from its header to the next header of any name,
// or to the end of the file.
const IniFile::Index& IniFile::GetIndex() const {
    if (index_)
        return *index_;
    Index index;
    std::vector<std::pair<std::size_t, std::size_t>>* open = nullptr;
    std::string section;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const LineInfo info = Classify(lines_[i].text);
        if (info.kind == Kind::Header) {
            // A new header closes the previous block at this line.
            if (open != nullptr)
                open->back().second = i;
            section = Folded(info.name);
            open = &index.blocks[section];
            open->emplace_back(i, lines_.size());
        } else if (info.kind == Kind::Key && open != nullptr) {
            // The first block and the first key of a name win, as the profile functions read.
            index.keys.try_emplace(section + '\n' + Folded(info.name), i);
        }
    }
    index_ = std::move(index);
    return *index_;
}

std::vector<std::pair<std::size_t, std::size_t>> IniFile::Blocks(std::string_view section) const {
    const Index& index = GetIndex();
    const auto it = index.blocks.find(Folded(section));
    return it == index.blocks.end() ? std::vector<std::pair<std::size_t, std::size_t>>{}
                                    : it->second;
}

std::optional<std::size_t> IniFile::FindKeyLine(std::string_view section,
                                                std::string_view key) const {
    const Index& index = GetIndex();
    const auto it = index.keys.find(KeyOf(section, key));
    if (it == index.keys.end())
        return std::nullopt;
    return it->second;
}

// A line with no end, or one ending in a lone CR, gets a full line end so that a line placed after
// it stays separate. An LF-only end is left as it is.
void IniFile::TerminateLine(std::size_t index) {
    std::string& eol = lines_[index].eol;
    if (eol.empty()) {
        eol = kNewLine;
    } else if (eol == "\r") {
        eol += '\n';
    }
}

// Lines [at, at+count) are replaced by the lines of bytes. Every later line index may shift, which
// is why the index is dropped first.
void IniFile::SpliceBytes(std::size_t at, std::size_t count, std::string_view bytes) {
    DropIndex();
    // Re-splitting keeps the lines equal to those of FromBytes(ToBytes()) even when a value
    // brings its own line breaks.
    std::vector<Line> lines = SplitLines(bytes);
    const auto pos = lines_.begin() + static_cast<std::ptrdiff_t>(at);
    lines_.erase(pos, pos + static_cast<std::ptrdiff_t>(count));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

std::string IniFile::Get(std::string_view section, std::string_view key,
                         std::string_view def) const {
    if (auto value = Find(section, key))
        return std::move(*value);
    // Only trailing spaces are cut from the default, not tabs; a stored value is returned as read.
    while (!def.empty() && def.back() == ' ')
        def.remove_suffix(1);
    return std::string(def);
}

// Returns the trimmed value with one pair of outer quotes removed, whereas FindQuoted keeps them.
std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const auto index = FindKeyLine(Trim(section), Trim(key));
    if (!index)
        return std::nullopt;
    return std::string(Unquote(Classify(lines_[*index].text).rawValue));
}

std::optional<std::string> IniFile::FindQuoted(std::string_view section,
                                               std::string_view key) const {
    const auto index = FindKeyLine(Trim(section), Trim(key));
    if (!index)
        return std::nullopt;
    return std::string(Classify(lines_[*index].text).rawValue);
}

std::string IniFile::AsRead(std::string_view raw) {
    return std::string(Unquote(Trim(raw)));
}

// Wraps the value in double quotes only when Find would read it back differently. A value with
// outer blanks, or one already in matching quotes, gets wrapped so that its blanks or quotes
// survive.
std::string IniFile::Protected(std::string_view value) {
    if (AsRead(value) == value)
        return std::string(value);
    return '"' + std::string(value) + '"';
}

std::optional<std::int64_t> IniFile::ParseInteger(std::string_view text) {
    return ParseInt64(text);
}

// A missing key and a value that ParseInteger rejects both give def.
std::int64_t IniFile::GetInt(std::string_view section, std::string_view key,
                             std::int64_t def) const {
    const auto value = Find(section, key);
    if (!value)
        return def;
    return ParseInteger(*value).value_or(def);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    // Text that the file would read back differently (a line break, a key that reads as a
    // comment, a header or a shorter key) goes the slow way, re-splitting and re-indexing.
    const bool oneLine = key.find_first_of("\r\n=") == std::string_view::npos &&
                         (key.empty() || (key.front() != ';' && key.front() != '[')) &&
                         value.find_first_of("\r\n") == std::string_view::npos;

    if (const auto index = FindKeyLine(section, key)) {
        Line& line = lines_[*index];
        const LineInfo info = Classify(line.text);
        // An unchanged value leaves both the line and the index alone.
        if (info.rawValue == value)
            return;
        // Everything up to the '=' stays: indentation, the file's spelling of the key, blanks.
        std::string text = line.text.substr(0, info.valueStart);
        text += value;
        // A rewrite that stays on one line keeps every line index, so the index remains valid.
        if (oneLine) {
            line.text = std::move(text);
        } else {
            SpliceBytes(*index, 1, text + line.eol);
        }
        return;
    }

    std::string entry(key);
    entry += '=';
    entry += value;

    // A new key goes into the first block of the section.
    const auto blocks = Blocks(section);
    if (!blocks.empty()) {
        // After the last non-blank line of the section, so that blank lines keep separating it
        // from the next one and comments at its end stay above the new key.
        const auto [header, end] = blocks.front();
        std::size_t at = header + 1;
        if (end == lines_.size() && !IsBlankLine(lines_.back().text)) {
            at = end;
        } else {
            // Example: header at 3, a key at 4, a blank line at 5 and the next header at 6. The
            // scan leaves at = 5, so the key lands before the blank line.
            for (std::size_t i = header + 1; i < end; ++i) {
                if (!IsBlankLine(lines_[i].text))
                    at = i + 1;
            }
        }
        // The line before the insertion point gets a line end; otherwise the new key would join it
        // on save.
        TerminateLine(at - 1);
        if (oneLine && at == lines_.size()) {
            // Appending at the end of the file moves no line: the index stays true.
            lines_.push_back({entry, std::string(kNewLine)});
            // Only the first block can be affected, since at equals lines_.size() only when that
            // block runs to the end of the file.
            index_->blocks[Folded(section)].front().second = lines_.size();
            index_->keys.try_emplace(KeyOf(section, key), at);
            return;
        }
        SpliceBytes(at, 0, entry + std::string(kNewLine));
        return;
    }

    // A new section is appended at the end of the file, after the file's last line is terminated.
    if (!lines_.empty())
        TerminateLine(lines_.size() - 1);
    const std::size_t header = lines_.size();
    std::string bytes = "[";
    bytes += section;
    bytes += ']';
    // A section name with ']' or a line break would read back differently, so it takes SpliceBytes
    // and a re-index.
    if (oneLine && section.find_first_of("\r\n]") == std::string_view::npos) {
        lines_.push_back({bytes, std::string(kNewLine)});
        lines_.push_back({entry, std::string(kNewLine)});
        // index_ holds a value here because FindKeyLine and Blocks built it above, and
        // TerminateLine does not drop it.
        Index& index = *index_;
        index.blocks[Folded(section)].emplace_back(header, lines_.size());
        index.keys.try_emplace(KeyOf(section, key), header + 1);
        return;
    }
    SpliceBytes(header, 0, bytes + std::string(kNewLine) + entry + std::string(kNewLine));
}

void IniFile::RemoveKey(std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    // Every line holding the key, in any block of the section, is removed. Each erase shifts the
    // lines, so the index is rebuilt before the next look-up.
    while (const auto index = FindKeyLine(section, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
        DropIndex();
    }
}

void IniFile::RemoveSection(std::string_view section) {
    const auto blocks = Blocks(Trim(section));
    // Blocks are erased from the last one back, so the ranges still to erase keep their positions.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(it->first),
                     lines_.begin() + static_cast<std::ptrdiff_t>(it->second));
        DropIndex();
    }
}

bool IniFile::HasSection(std::string_view section) const {
    return !Blocks(Trim(section)).empty();
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        const LineInfo info = Classify(line.text);
        if (info.kind != Kind::Header)
            continue;
        // Each name is kept once, in the spelling of its first appearance; a later header that
        // differs only in case adds nothing.
        bool known = false;
        for (const std::string& name : names)
            known = known || NamesEqual(name, info.name);
        if (!known)
            names.emplace_back(info.name);
    }
    return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> names;
    // Keys from every block of the section are listed, though Find reads only the first occurrence
    // of each.
    for (const auto& [header, end] : Blocks(Trim(section))) {
        for (std::size_t i = header + 1; i < end; ++i) {
            const LineInfo info = Classify(lines_[i].text);
            if (info.kind != Kind::Key)
                continue;
            bool known = false;
            for (const std::string& name : names)
                known = known || NamesEqual(name, info.name);
            if (!known)
                names.emplace_back(info.name);
        }
    }
    return names;
}

}  // namespace quorin
