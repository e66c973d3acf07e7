/*
 * Reads and writes the configuration INI file. Loading copies a base document and then fills it
 * from the file in a fixed order: row 1 settings, record arrays, radio defaults, the remaining
 * settings, event codes and stamps. Anything repaired or defaulted is collected as a warning.
 * Saving writes the same sections in the same order into an empty IniFile or over a loaded
 * existing file, so keys the program does not write stay. A provenance section keeps panel bytes
 * in 64-byte hex chunks with a digest, which is checked again on read. Loading, saving and
 * provenance updates all refuse a file above kMaxConfigurationFileBytes.
 */
#include "ConfigFile.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>

#include "EventCodes.h"
#include "MemoryBlocks.h"
#include "common/Cp1251.h"
#include "common/HexText.h"
#include "common/IniFile.h"
#include "config/records/NameSlot.h"

namespace quorin::config {

namespace {

// Key under which each stamp section holds its single value.
constexpr std::string_view kTextKey = "Text";
constexpr std::string_view kEventSection = "SG_Events";
// Default for a row missing from an event table that is present; it passes the four-hex-digit
// check, so no warning is raised.
constexpr std::string_view kEmptyEventCode = "0000";
constexpr std::string_view kNoStamp = "-";
constexpr std::string_view kSsidSetting = "EeAdr_WiFi_SSID";
// Settings whose names begin with this prefix go through CompletePicture when loaded.
constexpr std::string_view kPictureSettingPrefix = "EeAdr_Zastavka_";
constexpr int kEventCodeDigits = 4;

// The stamp sections. The save has always spelled the firmware date `ver_Day`, `ver_Mon` and
// `ver_Yer` and the loader asked for `Ver_Day` and so on; names match without regard to case.
constexpr std::string_view kStudioSection = "VerStudio";
constexpr std::string_view kDaySection = "ver_Day";
constexpr std::string_view kMonthSection = "ver_Mon";
constexpr std::string_view kYearSection = "ver_Yer";
constexpr std::string_view kDaySectionRead = "Ver_Day";
constexpr std::string_view kMonthSectionRead = "Ver_Mon";
constexpr std::string_view kYearSectionRead = "Ver_Yer";
constexpr std::string_view kDateSection = "ConfFileDate";
constexpr std::string_view kTimeSection = "ConfFileTime";

// Builds the key of one array entry. For an array named X with 8 entries, index 3 gives "X3"; an
// array with one entry gives just "X".
std::string EntryKey(const ArrayInfo& info, int index) {
    // A single record is kept under a key named like its section.
    if (info.entries == 1)
        return std::string(info.name);
    return std::string(info.name) + std::to_string(index);
}

// Row 5 gives the key "Text 1,5"; rows are counted from 1, as LoadEventCodes and
// WriteConfigurationSections count them.
std::string EventKey(int row) {
    return "Text 1," + std::to_string(row);
}

// Provenance keys.
constexpr std::string_view kSectionsKey = "Sections";
constexpr std::string_view kDigestKey = "Digest";
constexpr std::string_view kPartialKey = "Partial";
constexpr std::string_view kStampKey = "Stamp";
constexpr std::string_view kAuthorKey = "Author";
// Bytes per provenance key. A run of 150 bytes at 0x0400 gives the keys 0400, 0440 and 0480, and
// the last one holds 22 bytes.
constexpr std::size_t kProvenanceChunk = 64;

// A value is one line of the file: a line break inside a text (only a panel could have put it
// there) would end the value and let the rest pass for a key or a section of its own.
std::string OneLine(std::string_view value) {
    std::string line(value);
    // Each CR or LF becomes one space, so the length of the value does not change.
    for (char& c : line) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return line;
}

// Keeps the last two decimal digits as non-negative: 2025 gives "25", 5 gives "05", and -7 gives
// (-7 + 100) % 100 = 93, so "93".
std::string TwoDigits(int value) {
    const int v = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// Only the last path component, converted to UTF-8 bytes in a std::string so it can join UTF-8
// messages.
std::string Utf8FileName(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    return {reinterpret_cast<const char*>(name.data()), name.size()};
}

// A file too large to be a configuration file (see kMaxConfigurationFileBytes).
bool TooLarge(const std::filesystem::path& path, std::string* error) {
    // The error_code overloads keep a missing or unreadable path from throwing. Such a path, or a
    // size that cannot be read, counts as not too large, so the load or save that follows reports
    // the real problem.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size <= kMaxConfigurationFileBytes)
        return false;
    if (error)
        *error = Utf8FileName(path) + ": too large for a configuration file";
    return true;
}

// The network name is "name","key" in double quotes, as the panel takes it. Files have always
// kept it as the edit held it and the loader has put the quotes that the reader removes back on,
// also around a name that had none. A name that is in double quotes in the file is therefore
// taken as it stands, so a value of two quote characters stays one; an empty one stays empty.
std::optional<std::string> NetworkName(const std::optional<std::string>& trimmed) {
    // A missing or empty value passes through unchanged. A value of "home" with its quotes is kept
    // as it stands, and home without quotes gets a pair added around AsRead's result.
    if (!trimmed || trimmed->empty())
        return trimmed;
    if (trimmed->size() >= 2 && trimmed->front() == '"' && trimmed->back() == '"')
        return trimmed;
    return '"' + IniFile::AsRead(*trimmed) + '"';
}

class Loader {
public:
    // Holds references only: ini and out must outlive the Loader.
    Loader(const IniFile& ini, LoadedConfiguration& out) : ini_(ini), out_(out) {}

    // The order matches WriteConfigurationSections. Radio defaults are chosen after row 1 and the
    // arrays but before rows 2 and up, so a button those rows read as ticked can take the
    // selection over.
    void Run() {
        LoadSettings(1, 1);
        LoadArrays();
        SelectRadioDefaults();
        LoadSettings(2, std::numeric_limits<int>::max());
        LoadEventCodes();
        LoadStamps();
    }

private:
    ConfigDocument& Doc() { return out_.document; }

    // The stored message is always Ukrainian; kind and limit are kept so LoadWarningMessage can
    // rebuild it in English.
    void Warn(std::string_view section, std::string_view key, LoadWarningKind kind, int limit) {
        LoadWarning w{std::string(section), std::string(key), {}, kind, limit};
        w.message = LoadWarningMessage(w, Language::Ukrainian);
        out_.warnings.push_back(std::move(w));
    }

    // A missing key gives the entry its default. A name is checked against kNameSlotLength and
    // then converted by NameSlotFromFile. Any other record is checked and stored exactly as the
    // file has it.
    void LoadArrays() {
        for (const ArrayInfo& info : AllArrays()) {
            for (int i = 0; i < info.entries; ++i) {
                const std::string key = EntryKey(info, i);
                const auto value = ini_.Find(info.name, key);
                if (!value) {
                    Doc().SetEntry(info.id, i, DefaultEntry(info.id, i));
                } else if (info.isName()) {
                    // Length is counted in bytes of the value as read.
                    if (value->size() > static_cast<std::size_t>(kNameSlotLength))
                        Warn(info.name, key, LoadWarningKind::NameCut, kNameSlotLength);
                    Doc().SetEntry(info.id, i, NameSlotFromFile(*value));
                } else {
                    CheckRecord(info, key, *value);
                    Doc().SetEntry(info.id, i, *value);
                }
            }
        }
    }

    // The record is taken as the file has it (cut to its width); what a write could not send as
    // it stands is reported.
    void CheckRecord(const ArrayInfo& info, std::string_view key, std::string_view value) {
        // Two hex digits per byte: a 6-byte record has a width of 12. Only the first 12 characters
        // are checked for hex, so extra characters beyond them are reported as RecordCut, not
        // RecordNotHex.
        const int width = info.bytes * 2;
        const auto digits = static_cast<std::size_t>(width);
        if (!IsHexText(value.substr(0, digits)))
            Warn(info.name, key, LoadWarningKind::RecordNotHex, width);
        // With width 12, a 10-digit value warns RecordTooShort and a 14-digit one warns RecordCut;
        // at most one of the two is raised.
        if (value.size() < digits)
            Warn(info.name, key, LoadWarningKind::RecordTooShort, width);
        else if (value.size() > digits)
            Warn(info.name, key, LoadWarningKind::RecordCut, width);
    }

    // Radio buttons of one choice: the button that has no section of its own (`_fff_SC_none`) is
    // selected first; a button whose section says 1 then takes the selection over.
    void SelectRadioDefaults() {
        // A setting's index in AllSettings is its SettingId, so that list's order ties ids to
        // settings here and in WriteSettings.
        const auto settings = AllSettings();
        for (std::size_t i = 0; i < settings.size(); ++i) {
            const SettingInfo& s = settings[i];
            // fileRow 0 marks a button with no section of its own. LoadSettings never reads such
            // rows, because both calls start at row 1 or above.
            if (!s.radioGroup.empty() && s.fileRow == 0 && DefaultChecked(s))
                Doc().SetChecked(SettingId{static_cast<std::uint16_t>(i)}, true);
        }
    }

    void LoadSettings(int firstRow, int lastRow) {
        const auto settings = AllSettings();
        for (std::size_t i = 0; i < settings.size(); ++i) {
            const SettingInfo& s = settings[i];
            // Half of the rows is loaded per call, so that Run can fit the arrays and radio
            // defaults in between.
            if (s.fileRow < firstRow || s.fileRow > lastRow)
                continue;
            const SettingId id{static_cast<std::uint16_t>(i)};
            const std::string_view key = FileKey(s);
            // Only the network name is read with FindQuoted and passed through NetworkName; every
            // other setting uses plain Find.
            const auto value = s.name == kSsidSetting ? NetworkName(ini_.FindQuoted(s.name, key))
                                                      : ini_.Find(s.name, key);
            switch (s.kind) {
                case SettingKind::Text:
                case SettingKind::Caption:
                    LoadText(id, s, value);
                    break;
                case SettingKind::ItemIndex:
                    LoadIndex(id, s, value);
                    break;
                case SettingKind::Checked:
                    LoadChecked(id, s, value);
                    break;
            }
        }
    }

    void LoadText(SettingId id, const SettingInfo& s, const std::optional<std::string>& value) {
        // An over-long text is still kept; it is only reported.
        std::string text = value ? *value : DefaultText(s);
        // The limit applies to Text, not Caption, only to values actually read from the file, and
        // only when textLimit is positive.
        if (value && s.kind == SettingKind::Text && s.textLimit > 0 &&
            text.size() > static_cast<std::size_t>(s.textLimit)) {
            Warn(s.name, FileKey(s), LoadWarningKind::TextTooLong, s.textLimit);
        }
        // Older files hold pictures a byte short; the panel holds and gives back all 128.
        if (s.name.starts_with(kPictureSettingPrefix))
            text = CompletePicture(std::move(text));
        Doc().SetText(id, text);
    }

    // The value as an integer; the default (with a warning) when it is not one.
    std::optional<std::int64_t> Integer(const SettingInfo& s,
                                        const std::optional<std::string>& value) {
        if (!value)
            return std::nullopt;
        // An absent value returns nullopt with no warning. A present value that does not parse
        // warns NotANumber with limit 0, and the caller then takes its default.
        const auto number = IniFile::ParseInteger(*value);
        if (!number)
            Warn(s.name, FileKey(s), LoadWarningKind::NotANumber, 0);
        return number;
    }

    void LoadIndex(SettingId id, const SettingInfo& s, const std::optional<std::string>& value) {
        const auto number = Integer(s, value);
        if (!number) {
            Doc().SetIndex(id, DefaultIndex(s));
            return;
        }
        // A setting without a list has count 0, so any stored number other than -1 is outside it.
        const int count = s.list ? ItemCount(*s.list) : 0;
        // -1 is how a list with nothing selected is saved: a state, not damage.
        if (*number != -1 && (*number < 0 || *number >= count))
            Warn(s.name, FileKey(s), LoadWarningKind::IndexOutsideList, count);
        Doc().SetIndex(id, (*number >= 0 && *number < count) ? static_cast<int>(*number) : -1);
        // A panel's byte outside the list, kept beside a list with nothing selected.
        if (Doc().Index(id) < 0) {
            const auto byte = ini_.Find(s.name, kPanelByteKey);
            if (byte && byte->size() == 2) {
                if (const auto b = ParseHexByte(*byte))
                    Doc().SetPanelByte(id, *b);
            }
        }
    }

    void LoadChecked(SettingId id, const SettingInfo& s, const std::optional<std::string>& value) {
        const auto number = Integer(s, value);
        // Any nonzero integer ticks, for example 2 or -1. An absent or non-numeric value takes the
        // default tick.
        const bool ticked = number ? *number != 0 : DefaultChecked(s);
        // For a radio button only a tick acts; the button selected by SelectRadioDefaults or an
        // earlier tick stays otherwise.
        if (s.radioGroup.empty())
            Doc().SetChecked(id, ticked);
        else if (ticked)
            Doc().SetChecked(id, true);  // 0 leaves the choice as it stands
    }

    void LoadEventCodes() {
        // Decides the fallback for every row: "0000" inside an existing table, or the standard
        // contact id from EventRows when the whole section is absent.
        const bool hasTable = ini_.HasSection(kEventSection);
        for (int row = 1; row <= kEventCodeRows; ++row) {
            const std::string key = EventKey(row);
            // A file without the table keeps every row at its default (the standard code); a
            // row missing from a table is not reported ("0000").
            const std::string code =
                ini_.Get(kEventSection, key,
                         hasTable ? kEmptyEventCode
                                  : EventRows()[static_cast<std::size_t>(row - 1)].contactId);
            // The code is stored even when it fails the check; the warning is the only signal.
            if (code.size() != static_cast<std::size_t>(kEventCodeDigits) || !IsHexText(code))
                Warn(kEventSection, key, LoadWarningKind::EventCodeNotHex, kEventCodeDigits);
            Doc().SetEventCode(row, code);
        }
    }

    // Returns "-" when the section or its Text key is absent, which is also the default of
    // fileDate and fileTime.
    std::string Stamp(std::string_view section) const {
        return ini_.Get(section, kTextKey, kNoStamp);
    }

    // Stamps are converted from Windows-1251 to UTF-8. The version goes into the document, while
    // date and time stay beside it in LoadedConfiguration.
    void LoadStamps() {
        VersionStamp v;
        v.studio = Cp1251ToUtf8(Stamp(kStudioSection));
        v.day = Cp1251ToUtf8(Stamp(kDaySectionRead));
        v.month = Cp1251ToUtf8(Stamp(kMonthSectionRead));
        v.year = Cp1251ToUtf8(Stamp(kYearSectionRead));
        Doc().SetVersion(std::move(v));
        out_.fileDate = Cp1251ToUtf8(Stamp(kDateSection));
        out_.fileTime = Cp1251ToUtf8(Stamp(kTimeSection));
    }

    const IniFile& ini_;
    LoadedConfiguration& out_;
};

// base is copied first, so values the file does not keep stay as base has them. Provenance is read
// after the Loader runs, and any reason it was refused lands in provenanceProblem.
LoadedConfiguration Load(const IniFile& ini, const ConfigDocument& base) {
    LoadedConfiguration loaded;
    loaded.document = base;
    Loader(ini, loaded).Run();
    loaded.provenance = ReadProvenance(ini, &loaded.provenanceProblem);
    return loaded;
}

// Joins the checkbox names of ticked groups in AllDataGroups order. Ticked groups A and C give
// "A,C"; none ticked gives "".
std::string SectionsText(const Selection& sections) {
    std::string text;
    for (const DataGroupInfo& group : AllDataGroups()) {
        if (!sections.Ticked(group.id))
            continue;
        if (!text.empty())
            text += ',';
        text += group.checkBox;
    }
    return text;
}

// The inverse of SectionsText. Empty text gives Selection::None(), any name that matches no
// group's checkBox gives nullopt, and a trailing comma such as "A," ends the loop and is accepted.
std::optional<Selection> SectionsOf(std::string_view text) {
    Selection sections = Selection::None();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        const auto groups = AllDataGroups();
        const auto it = std::find_if(groups.begin(), groups.end(),
                                     [name](const DataGroupInfo& g) { return g.checkBox == name; });
        if (it == groups.end())
            return std::nullopt;
        sections.SetTicked(it->id, true);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return sections;
}

// The header blocks' bytes as a read shows them, for people reading the file.
std::string HeaderText(const PanelImage& memory, std::string_view setting) {
    // Takes the first block that is not a group and is labelled setting. It returns "" when no
    // such block exists or the image lacks its bytes.
    for (const MemoryBlock& block : AllBlocks()) {
        if (block.group || block.label != setting)
            continue;
        const auto bytes = memory.Bytes(block.address, static_cast<std::size_t>(block.readBytes));
        if (!bytes)
            return {};
        ConfigDocument doc;
        // Decoding into a scratch document leaves every other document untouched; only the one
        // text is taken out.
        DecodeBlock(doc, block, BytesToHex(*bytes));
        return OneLine(doc.Text(setting).value_or(std::string()));
    }
    return {};
}

// A text as the file keeps it, so that reading it gives it back: blanks at either end and
// outer quotes are protected by one pair of double quotes. The network name is written as it
// stands: the loader keeps its double quotes (and adds them to a name without).
std::string FileText(const SettingInfo& s, std::string_view text) {
    // The network name is not protected, because NetworkName on load keeps an already quoted value
    // as it stands.
    if (s.name == kSsidSetting)
        return OneLine(text);
    return IniFile::Protected(OneLine(text));
}

// Uses the same row filter as LoadSettings and writes every setting in range, default values
// included.
void WriteSettings(IniFile& ini, const ConfigDocument& doc, int firstRow, int lastRow) {
    const auto settings = AllSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const SettingInfo& s = settings[i];
        if (s.fileRow < firstRow || s.fileRow > lastRow)
            continue;
        const SettingId id{static_cast<std::uint16_t>(i)};
        std::string value;
        switch (s.kind) {
            case SettingKind::Text:
            case SettingKind::Caption:
                value = FileText(s, doc.Text(id));
                break;
            case SettingKind::ItemIndex:
                // -1 is written when nothing is selected. The PanelByte key is added or removed
                // beside it, so a stale byte never outlives a valid selection.
                value = std::to_string(doc.Index(id));
                // The old format holds a list position only: a byte outside the list stays -1
                // there (nothing selected, as other programs read it) and goes beside it.
                if (const auto byte = doc.PanelByte(id))
                    ini.Set(s.name, kPanelByteKey, HexByte(*byte));
                else
                    ini.RemoveKey(s.name, kPanelByteKey);
                break;
            case SettingKind::Checked:
                value = doc.Checked(id) ? "1" : "0";
                break;
        }
        ini.Set(s.name, FileKey(s), value);
    }
}

// Writes every entry of every array, even entries still at their defaults. Names go through
// NameText first, and each value is made single-line and protected.
void WriteArrays(IniFile& ini, const ConfigDocument& doc) {
    for (const ArrayInfo& info : AllArrays()) {
        for (int i = 0; i < info.entries; ++i) {
            const std::string& entry = doc.Entry(info.id, i);
            ini.Set(info.name, EntryKey(info, i),
                    IniFile::Protected(
                        OneLine(info.isName() ? NameText(entry) : std::string_view(entry))));
        }
    }
}

}  // namespace

// The whole section is removed first. Chunk keys from an earlier, longer image would otherwise
// remain, be read back by ReadProvenance and fail its digest check.
void WriteProvenance(IniFile& ini, const PanelBaseline& provenance) {
    ini.RemoveSection(kProvenanceSection);
    ini.Set(kProvenanceSection, kSectionsKey, SectionsText(provenance.sections));
    ini.Set(kProvenanceSection, kStampKey,
            IniFile::Protected(HeaderText(provenance.memory, "sLabel1_C_DT")));
    ini.Set(kProvenanceSection, kAuthorKey,
            IniFile::Protected(HeaderText(provenance.memory, "sLabel_C_NAME")));
    // The digest lets ReadProvenance detect edited chunks. Partial is written only when true, and
    // its absence reads back as false.
    ini.Set(kProvenanceSection, kDigestKey, provenance.memory.Digest());
    // A read that stopped: the blocks it did not receive are never sent by a write of the
    // changes from this file.
    if (provenance.partial)
        ini.Set(kProvenanceSection, kPartialKey, "1");
    for (const PanelImage::Run& run : provenance.memory.Runs()) {
        // Each key is the chunk's start address in hex, computed as run.address + at and cut to 16
        // bits.
        for (std::size_t at = 0; at < run.bytes.size(); at += kProvenanceChunk) {
            ini.Set(kProvenanceSection, HexWord(static_cast<std::uint16_t>(run.address + at)),
                    BytesToHex(std::string_view(run.bytes).substr(at, kProvenanceChunk)));
        }
    }
}

// Returns nullopt with an empty problem when the section is absent. Otherwise the section must
// name known groups, hold only valid hex chunks and match its digest, or the reason is stored in
// problem.
std::optional<PanelBaseline> ReadProvenance(const IniFile& ini, std::string* problem) {
    if (!ini.HasSection(kProvenanceSection))
        return std::nullopt;
    const auto fail = [problem](std::string why) -> std::optional<PanelBaseline> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    PanelBaseline provenance;
    // An empty Sections value gives a selection with nothing ticked, not a failure.
    const auto sections = SectionsOf(ini.Get(kProvenanceSection, kSectionsKey));
    if (!sections)
        return fail("the sections read are not named as the program names them");
    provenance.sections = *sections;
    provenance.partial = ini.Get(kProvenanceSection, kPartialKey) == "1";
    for (const std::string& key : ini.Keys(kProvenanceSection)) {
        // Only four-hex-character keys are chunks; Sections, Digest, Partial, Stamp and Author all
        // fail this test and are skipped.
        if (key.size() != 4 || !IsHexText(key))
            continue;
        const auto address = ParseHexNumber(key);
        // An address beyond the image, or a value that PutHex rejects, refuses the whole
        // provenance rather than keeping part of it.
        if (!address || *address >= PanelImage::kSize ||
            !provenance.memory.PutHex(static_cast<std::uint16_t>(*address),
                                      ini.Get(kProvenanceSection, key))) {
            return fail("the panel's bytes under " + key + " are not hex");
        }
    }
    // Catches changed bytes, as well as chunks removed from or added to the section.
    if (ini.Get(kProvenanceSection, kDigestKey) != provenance.memory.Digest())
        return fail("the panel's bytes do not match their digest: the section was edited");
    return provenance;
}

bool SaveProvenance(const std::filesystem::path& path, const PanelBaseline& provenance,
                    std::string* error) {
    // The size check comes before loading, so a huge file is never parsed.
    if (TooLarge(path, error))
        return false;
    auto ini = IniFile::Load(path, error);
    if (!ini)
        return false;
    WriteProvenance(*ini, provenance);
    return ini->Save(path, error);
}

// Field order is studio, day, month, year, matching the stamp sections the save writes.
VersionStamp ProgramVersion() {
    return {std::string(kStudioVersion), std::string(kFirmwareDay), std::string(kFirmwareMonth),
            std::string(kFirmwareYear)};
}

// Record and name warnings lead with the key, and text, list and number warnings lead with the
// section. Event-code warnings lead with both, because their section is always SG_Events.
std::string LoadWarningMessage(const LoadWarning& w, Language lang) {
    const bool uk = lang == Language::Ukrainian;
    const std::string limit = std::to_string(w.limit);
    switch (w.kind) {
        case LoadWarningKind::RecordNotHex:
            return w.key + (uk ? ": запис містить не шістнадцяткові цифри"
                               : ": the record holds characters that are not hex digits");
        case LoadWarningKind::RecordTooShort:
            return w.key + (uk ? ": запис коротший за " + limit + " цифр"
                               : ": the record is shorter than " + limit + " digits");
        case LoadWarningKind::RecordCut:
            return w.key + (uk ? ": запис довший за " + limit + " цифр, обрізано"
                               : ": the record is longer than " + limit + " digits, cut");
        case LoadWarningKind::NameCut:
            return w.key + (uk ? ": назва довша за " + limit + " символів, обрізано"
                               : ": the name is longer than " + limit + " characters, cut");
        case LoadWarningKind::TextTooLong:
            return w.section + (uk ? ": довше за " + limit + " символів"
                                   : ": longer than " + limit + " characters");
        case LoadWarningKind::IndexOutsideList:
            return w.section + (uk ? ": у списку немає такої позиції, нічого не вибрано"
                                   : ": the list has no such position, nothing is selected");
        case LoadWarningKind::NotANumber:
            return w.section + (uk ? ": не число, взято стандартне значення"
                                   : ": not a number, the default is taken");
        case LoadWarningKind::EventCodeNotHex:
            return w.section + ", " + w.key +
                   (uk ? ": код не з " + limit + " шістнадцяткових цифр"
                       : ": the code is not " + limit + " hex digits");
    }
    // Reached only for a kind value outside the enumerators.
    return w.section + ", " + w.key;
}

std::optional<LoadedConfiguration> LoadConfigurationFile(const std::filesystem::path& path,
                                                         std::string* error) {
    // An empty ConfigDocument serves as the base, so every key the file lacks takes the built-in
    // default.
    return LoadConfigurationFile(path, ConfigDocument(), error);
}

std::optional<LoadedConfiguration> LoadConfigurationFile(const std::filesystem::path& path,
                                                         const ConfigDocument& base,
                                                         std::string* error) {
    if (TooLarge(path, error))
        return std::nullopt;
    const auto ini = IniFile::Load(path, error);
    if (!ini)
        return std::nullopt;
    // A file that exists but fails to parse never reaches this line; IniFile::Load's error is
    // returned instead.
    return Load(*ini, base);
}

LoadedConfiguration LoadConfigurationBytes(std::string_view bytes) {
    return LoadConfigurationBytes(bytes, ConfigDocument());
}

LoadedConfiguration LoadConfigurationBytes(std::string_view bytes, const ConfigDocument& base) {
    // No size limit applies here; the bytes are already in memory.
    return Load(IniFile::FromBytes(bytes), base);
}

FileStamp FileStampOf(const DateTime& when) {
    // Day 8, month 6, year 2025, 14:05:09 gives "08.06.25" and "14:05:09".
    return {TwoDigits(when.day) + '.' + TwoDigits(when.month) + '.' + TwoDigits(when.year),
            TwoDigits(when.hour) + ':' + TwoDigits(when.minute) + ':' + TwoDigits(when.second)};
}

DateTime LocalDateTimeNow() {
    // localtime_s takes its arguments in the opposite order from localtime_r; both fill local.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The order is year, month,
    // day, hour, minute, second.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void WriteConfigurationSections(IniFile& ini, const ConfigDocument& doc, std::string_view saveDate,
                                std::string_view saveTime) {
    // Mirrors Loader::Run: row 1, arrays, the other rows, events and stamps. A new file receives
    // its sections in this order.
    WriteSettings(ini, doc, 1, 1);
    WriteArrays(ini, doc);
    WriteSettings(ini, doc, 2, std::numeric_limits<int>::max());
    // Every row is written, including codes that failed the load check.
    for (int row = 1; row <= kEventCodeRows; ++row)
        ini.Set(kEventSection, EventKey(row), IniFile::Protected(OneLine(doc.EventCode(row))));
    // Stamps are written under the program's own version, not the one the document was loaded
    // with. The lower-case section names are read back by case-insensitive lookup.
    ini.Set(kStudioSection, kTextKey, kStudioVersion);
    ini.Set(kDaySection, kTextKey, kFirmwareDay);
    ini.Set(kMonthSection, kTextKey, kFirmwareMonth);
    ini.Set(kYearSection, kTextKey, kFirmwareYear);
    ini.Set(kDateSection, kTextKey, OneLine(saveDate));
    ini.Set(kTimeSection, kTextKey, OneLine(saveTime));
}

std::string ConfigurationBytes(const ConfigDocument& doc, std::string_view saveDate,
                               std::string_view saveTime) {
    // Starts from an empty IniFile, so the bytes hold only the sections written here.
    IniFile ini;
    WriteConfigurationSections(ini, doc, saveDate, saveTime);
    return ini.ToBytes();
}

bool SaveConfigurationFile(const ConfigDocument& doc, const std::filesystem::path& path,
                           const std::string& saveDate, const std::string& saveTime,
                           std::string* error) {
    return SaveConfigurationFile(doc, path, saveDate, saveTime, nullptr, error);
}

bool SaveConfigurationFile(const ConfigDocument& doc, const std::filesystem::path& path,
                           const std::string& saveDate, const std::string& saveTime,
                           const PanelBaseline* provenance, std::string* error) {
    // Saving over a file keeps what it holds besides our sections, as the profile functions do.
    if (TooLarge(path, error))
        return false;
    // Loading the existing file first keeps any keys and sections the writers below do not touch.
    auto ini = IniFile::Load(path, error);
    if (!ini)
        return false;
    WriteConfigurationSections(*ini, doc, saveDate, saveTime);
    // Without a provenance argument, a provenance section the file already holds is left as it
    // was.
    if (provenance != nullptr)
        WriteProvenance(*ini, *provenance);
    return ini->Save(path, error);
}

std::string ProposedFileName(const ConfigDocument& doc) {
    return ProposedFileName(doc, LocalDateTimeNow());
}

std::string ProposedFileName(const ConfigDocument& doc, const DateTime& today) {
    // "12" and "Shop" on 08.06.25 give "#12 (Shop) - 08.06.25". A missing text leaves its place
    // empty, as in "# () - 08.06.25".
    std::string name = "#" + Cp1251ToUtf8(doc.Text("EeAdr_NomerObject").value_or("")) + " (" +
                       Cp1251ToUtf8(doc.Text("EeAdr_WiFiObject").value_or("")) + ") - " +
                       FileStampOf(today).date;
    // The object numbers come from a panel or a file and could hold anything.
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes below 0x20 and the characters Windows forbids in file names become "_".
        // Bytes of 0x80 and above are left alone, so the UTF-8 from Cp1251ToUtf8 survives.
        if (u < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    }
    return name;
}

std::string WindowTitle() {
    // The firmware parts are joined with no separator: "08", "06" and "25" give "080625".
    return "QUORIN Studio v." + std::string(kStudioVersion) + " & Bootloader " +
           std::string(kFirmwareDay) + std::string(kFirmwareMonth) + std::string(kFirmwareYear);
}

std::string WindowTitle(const std::filesystem::path& file) {
    // Only the file name is shown, never its folder.
    return WindowTitle() + " - [" + Utf8FileName(file) + "]";
}

std::string_view SavedMessage(Language lang) {
    return Pick(lang, "Збережено успішно.", "Saved successfully.");
}

std::string OpenedMessage(Language lang, const LoadedConfiguration& loaded) {
    // The line feed comes before the carriage return, as the program has always shown it. The date
    // and time are the file's own stamps, so "-" when it has none.
    return std::string(Pick(lang, "Відкрито успішно.\n\r(Конфігурація від: ",
                            "Open successfully.\n\r(Configuration: ")) +
           loaded.fileDate + " " + loaded.fileTime + ")";
}

std::string_view NewMessage(Language lang) {
    return Pick(lang, "Відкрито стандартний файл для QUORIN-64 [1_Start.zor]!",
                "Done [1_Start.zor]!");
}

}  // namespace quorin::config
