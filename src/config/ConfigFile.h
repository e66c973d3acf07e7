#pragma once
// The configuration file (.zor): an INI file in Windows-1251 holding every record array, every
// setting, the event codes and the version stamp, saved atomically and loaded with the defaults
// and rules of the standard loader. Plain C++.
//
// A save writes the 43 rows of sections in a fixed order (a new file receives them in that
// order); saving over an existing file replaces the values in place and keeps everything else it
// holds. `LoadConfigurationFile` reads the same sections back, each missing key at its default.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"
#include "config/ConfigDocument.h"
#include "config/PanelBaseline.h"
#include "link/FieldEncoding.h"

namespace quorin {
class IniFile;
}

namespace quorin::config {

// ---- the program's own stamp, written into every saved file and shown in the window title ----

inline constexpr std::string_view kStudioVersion = "7.34";
inline constexpr std::string_view kFirmwareDay = "08";
inline constexpr std::string_view kFirmwareMonth = "06";
inline constexpr std::string_view kFirmwareYear = "25";
// What the save writes into `VerStudio`, `ver_Day`, `ver_Mon` and `ver_Yer`.
VersionStamp ProgramVersion();

// The standard configuration that New and the start-up load open.
inline constexpr std::string_view kStandardFileName = "1_Start.zor";

// A list setting whose panel byte selects none of its items keeps ItemIndex=-1 (what other
// readers take as "nothing selected") and, in the same section, the byte as two hex digits under
// this key ("PanelByte=50"): the file holds what the panel held, and a write sends it back.
inline constexpr std::string_view kPanelByteKey = "PanelByte";

// ---- loading ----

enum class LoadWarningKind {
    RecordNotHex,      // a record value holding something other than hex digits
    RecordTooShort,    // fewer digits than the record's width: a write would send it shorter
    RecordCut,         // more digits than the record's width: cut to it
    NameCut,           // a name of more than 16 characters: its first 16 were taken
    TextTooLong,       // a text longer than its field takes: a write refuses it
    IndexOutsideList,  // a list position the list does not have: nothing is selected
    NotANumber,        // an index or tick that is not an integer: its default was taken
    EventCodeNotHex,   // an event code that is not four hex digits: a write refuses it
};

// Something in a file that the loader had to repair or leave at its default (a record value
// that is not hex or of the wrong length, a name cut to 16, an index outside its list, ...).
// A loaded document never carries such a value towards the panel silently: the caller shows them.
struct LoadWarning {
    std::string section;
    std::string key;
    std::string message;  // UTF-8, Ukrainian (LoadWarningMessage gives either language)
    LoadWarningKind kind = LoadWarningKind::RecordNotHex;
    int limit = 0;  // the width, length or list size the value broke
    bool operator==(const LoadWarning&) const = default;
};

std::string LoadWarningMessage(const LoadWarning& warning, Language lang);

struct LoadedConfiguration {
    ConfigDocument document;
    std::vector<LoadWarning> warnings;
    // `ConfFileDate` and `ConfFileTime` of the file (UTF-8), "-" where it has none. They are not
    // part of the document: Open only reports them.
    std::string fileDate = "-";
    std::string fileTime = "-";
    // Where the file came from: the bytes of the panel it was read from (or last written to with
    // it), when it keeps them whole. provenanceProblem (UTF-8) says why a provenance section that
    // is there could not be taken (edited or damaged); a file that has none leaves both empty.
    std::optional<PanelBaseline> provenance;
    std::string provenanceProblem;
};

// Loads a file over the built-in defaults; nullopt (with error, UTF-8) only when the file
// cannot be read at all. A file that does not exist reads as an empty file: all defaults.
std::optional<LoadedConfiguration> LoadConfigurationFile(const std::filesystem::path& path,
                                                         std::string* error = nullptr);
// The same over a document already in the window: what files do not keep (the identity labels
// that a read fills) stays as base has it; everything a file keeps is replaced.
std::optional<LoadedConfiguration> LoadConfigurationFile(const std::filesystem::path& path,
                                                         const ConfigDocument& base,
                                                         std::string* error = nullptr);
// The same from bytes already in memory (the built-in standard configuration).
LoadedConfiguration LoadConfigurationBytes(std::string_view bytes);
LoadedConfiguration LoadConfigurationBytes(std::string_view bytes, const ConfigDocument& base);

// Files larger than this are not configuration files (a real one has about 30 KB). The loader
// and the save refuse them rather than spend seconds on each of the thousand keys.
inline constexpr std::uintmax_t kMaxConfigurationFileBytes = 1024 * 1024;

// ---- provenance ----

// The section that keeps a file's provenance: the panel's bytes as a read received them, in
// keys of 64 bytes named by their address in hex ("0400"), the groups read ("Sections": the
// selection dialog's box names joined by ","), a digest of the bytes ("Digest"), and for people
// reading the file the stamp and author of the panel's last write ("Stamp", "Author"). Readers
// of configuration files look sections up by name, so any other reader passes it by; a program
// that saves over the file keeps it (it still tells what that panel held at the time, which a
// write checks against the panel before it trusts it).
inline constexpr std::string_view kProvenanceSection = "QuorinPanelRead";

void WriteProvenance(IniFile& ini, const PanelBaseline& provenance);
// nullopt when there is no section (problem left empty) or it cannot be taken (problem says
// why).
std::optional<PanelBaseline> ReadProvenance(const IniFile& ini, std::string* problem);
// Replaces the provenance of an existing file, keeping everything else it holds.
bool SaveProvenance(const std::filesystem::path& path, const PanelBaseline& provenance,
                    std::string* error = nullptr);

// ---- saving ----

// `ConfFileDate` ("dd.mm.yy") and `ConfFileTime` ("hh:mm:ss") of a save.
struct FileStamp {
    std::string date;
    std::string time;
};
FileStamp FileStampOf(const DateTime& when);
// The computer's local clock now.
DateTime LocalDateTimeNow();

// Saves atomically, keeping the sections of an existing file that the program does not write.
// False (with error, UTF-8) when the file cannot be written or is too large to be a
// configuration file. saveDate/saveTime are the ConfFileDate/ConfFileTime values to store.
bool SaveConfigurationFile(const ConfigDocument& doc, const std::filesystem::path& path,
                           const std::string& saveDate, const std::string& saveTime,
                           std::string* error = nullptr);
// The same with the panel's bytes that the document was read from (or written to), which
// replace the file's provenance; without them a provenance the file holds is kept.
bool SaveConfigurationFile(const ConfigDocument& doc, const std::filesystem::path& path,
                           const std::string& saveDate, const std::string& saveTime,
                           const PanelBaseline* provenance, std::string* error = nullptr);

// Writes every section of the document into ini (the save without the file).
void WriteConfigurationSections(IniFile& ini, const ConfigDocument& doc, std::string_view saveDate,
                                std::string_view saveTime);
// The bytes of a new file holding the document.
std::string ConfigurationBytes(const ConfigDocument& doc, std::string_view saveDate,
                               std::string_view saveTime);

// The name the save dialog proposes for a document: "#" + `EeAdr_NomerObject` + " (" +
// `EeAdr_WiFiObject` + ") - " + today's date as dd.mm.yy, UTF-8; the dialog adds ".zor".
// Characters that no file name may hold become "_".
std::string ProposedFileName(const ConfigDocument& doc);
std::string ProposedFileName(const ConfigDocument& doc, const DateTime& today);

// ---- texts of the file operations (UTF-8) ----

// "QUORIN Studio v.7.34 & Bootloader 080625": the main window's caption at start.
std::string WindowTitle();
// After Save and Open: the caption followed by " - [" + the file's name without its folder + "]".
// After New and the start-up load the name is kStandardFileName.
std::string WindowTitle(const std::filesystem::path& file);

inline constexpr std::string_view kSaveDialogTitleUk = "Збереження конфігурації";
inline constexpr std::string_view kSaveDialogTitleEn = "Saving the configuration";
inline constexpr std::string_view kOpenDialogTitleUk = "Відкривання конфігурації";
inline constexpr std::string_view kOpenDialogTitleEn = "Opening configuration";
// Two entries, the first selected; the default extension is kDefaultExtension.
inline constexpr std::string_view kFileDialogFilter = "Settings.zor|*.zor|Settings.ini|*.ini";
inline constexpr std::string_view kDefaultExtension = "zor";

std::string_view SavedMessage(Language lang);
// "Відкрито успішно.\n\r(Конфігурація від: " + date + " " + time + ")", a line feed followed by a
// carriage return as the program has always shown it.
std::string OpenedMessage(Language lang, const LoadedConfiguration& loaded);
std::string_view NewMessage(Language lang);

}  // namespace quorin::config
