#include "ConfigFileCheck.h"

#include "common/HexText.h"
#include "common/IniFile.h"
#include "config/ConfigFile.h"
#include "config/RecordArrays.h"
#include "config/SettingsCatalogue.h"
#include "config/WritePlan.h"
#include "link/FrameCodec.h"

namespace quorin::fuzzcheck {

namespace {

using namespace quorin::config;

constexpr std::string_view kSaveDate = "08.06.25";
constexpr std::string_view kSaveTime = "12:34:56";

// The name a warning's message is about: the record or the setting (whose key is generic).
const std::string& NamedInMessage(const LoadWarning& w) {
    switch (w.kind) {
        case LoadWarningKind::RecordNotHex:
        case LoadWarningKind::RecordTooShort:
        case LoadWarningKind::RecordCut:
        case LoadWarningKind::NameCut:
        case LoadWarningKind::EventCodeNotHex:
            return w.key;
        case LoadWarningKind::TextTooLong:
        case LoadWarningKind::IndexOutsideList:
        case LoadWarningKind::NotANumber:
            break;
    }
    return w.section;
}

// A value as a file gives it back (a record, a name, a text, an event code): a value ends at a
// NUL and keeps no line break; blanks and quotes are kept (the save protects them).
std::string AsStored(const std::string& text) {
    std::string value = text.substr(0, text.find('\0'));
    for (char& c : value) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return value;
}

// b came back from a file holding a.
bool SameAsStored(const std::string& a, const std::string& b) {
    return AsStored(a) == AsStored(b);
}

// The network name comes back as it stands, or, when the file's reading changes it, in the
// double quotes the loader puts around what it read (its outer blanks are not kept).
bool SameNetworkName(const std::string& a, const std::string& b) {
    if (SameAsStored(a, b))
        return true;
    const std::string stored = IniFile::AsRead(AsStored(a));
    return AsStored(b) == stored || AsStored(b) == '"' + IniFile::AsRead(stored) + '"';
}

// The first value in which two documents differ, named for the report; empty when none does.
std::string FirstDifference(const ConfigDocument& a, const ConfigDocument& b) {
    for (const ArrayInfo& info : AllArrays()) {
        for (int i = 0; i < info.entries; ++i) {
            const std::string& x = a.Entry(info.id, i);
            const std::string& y = b.Entry(info.id, i);
            if (!SameAsStored(x, y))
                return std::string(info.name) + std::to_string(i) + ": " + x + " / " + y;
        }
    }
    const auto settings = AllSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const SettingId id{static_cast<std::uint16_t>(i)};
        const bool sameText = settings[i].name == "EeAdr_WiFi_SSID"
                                  ? SameNetworkName(a.Text(id), b.Text(id))
                                  : SameAsStored(a.Text(id), b.Text(id));
        if (!sameText || a.Index(id) != b.Index(id) || a.Checked(id) != b.Checked(id)) {
            return std::string(settings[i].name) + ": " + a.Text(id) + " / " + b.Text(id);
        }
    }
    for (int row = 1; row <= kEventCodeRows; ++row) {
        if (!SameAsStored(a.EventCode(row), b.EventCode(row)))
            return "event code " + std::to_string(row) + ": " + a.EventCode(row) + " / " +
                   b.EventCode(row);
    }
    return {};
}

// Texts and names come back exactly (up to a NUL, line breaks as blanks; the network name as
// SameNetworkName says); every other value comes back exactly, and from the first save on the
// file is a fixed point: what was loaded from a save comes back exactly and saves to the same
// bytes.
std::string CheckSaveAndLoad(const LoadedConfiguration& loaded) {
    const std::string saved = ConfigurationBytes(loaded.document, kSaveDate, kSaveTime);
    const LoadedConfiguration again = LoadConfigurationBytes(saved);
    if (const std::string difference = FirstDifference(loaded.document, again.document);
        !difference.empty())
        return "save then load changes " + difference;
    if (!(again.document.Version() == ProgramVersion()))
        return "save then load does not give the program's version stamp";
    if (again.fileDate != kSaveDate || again.fileTime != kSaveTime)
        return "save then load changes the file's date or time";
    const std::string resaved = ConfigurationBytes(again.document, kSaveDate, kSaveTime);
    const LoadedConfiguration third = LoadConfigurationBytes(resaved);
    if (const std::string difference = FirstDifference(again.document, third.document);
        !difference.empty())
        return "a document loaded from a save does not come back: " + difference;
    if (ConfigurationBytes(third.document, kSaveDate, kSaveTime) != resaved)
        return "saving what was loaded from a save gives other bytes";
    return {};
}

std::string CheckWrite(const LoadedConfiguration& loaded) {
    const Selection all = Selection::All();
    const WriteHead head{DateTime{2025, 6, 8, 12, 34, 56}, "PC/installer"};
    const WriteBuild build = BuildWriteFrames(loaded.document, all, head);
    if (build.frames.empty() == build.faults.empty())
        return build.ok() ? "a write with no fault and no frame" : "a write with frames and faults";
    if (!build.ok())
        return {};
    if (build.frames.size() != BuildWritePlan(all).size())
        return "a write without a fault that does not give a frame for every step";
    for (const WriteFrame& f : build.frames) {
        if (!IsHexText(f.payload) || f.frame != BuildFrame(f.payload))
            return "a frame that is not its framed hex payload: " + f.frame;
    }
    // Frames only from values a write can send. The load's warnings speak of the file, not of
    // the document: the standard codes filled into an empty code table, for one, repair a zone
    // code the file had damaged.
    for (const ArrayInfo& info : AllArrays()) {
        if (info.isName())
            continue;
        for (int i = 0; i < info.entries; ++i) {
            if (!IsHexText(loaded.document.Entry(info.id, i)))
                return "frames were built from a record that is not hex: " +
                       std::string(info.name) + std::to_string(i);
        }
    }
    for (int row = 1; row <= kEventCodeRows; ++row) {
        if (!IsHexText(loaded.document.EventCode(row)))
            return "frames were built from an event code that is not hex, row " +
                   std::to_string(row);
    }
    return {};
}

}  // namespace

std::string CheckLoadWarnings(std::string_view bytes, const LoadedConfiguration& loaded) {
    const IniFile ini = IniFile::FromBytes(bytes);
    for (const LoadWarning& w : loaded.warnings) {
        if (w.section.empty() || w.key.empty())
            return "a warning names no section or key: " + w.message;
        for (const Language lang : {Language::Ukrainian, Language::English}) {
            const std::string text = LoadWarningMessage(w, lang);
            if (text.find(NamedInMessage(w)) == std::string::npos)
                return "the message does not name " + NamedInMessage(w) + ": " + text;
        }
        if (w.message != LoadWarningMessage(w, Language::Ukrainian))
            return "the stored message is not the Ukrainian one: " + w.message;
        // A record or a setting the file holds; an event code may be missing altogether.
        if (w.kind != LoadWarningKind::EventCodeNotHex && !ini.Find(w.section, w.key))
            return "a warning about something the file does not hold: " + w.section + ", " + w.key;
    }
    return {};
}

std::string CheckLoadedDocument(const LoadedConfiguration& loaded) {
    if (std::string broken = CheckSaveAndLoad(loaded); !broken.empty())
        return broken;
    return CheckWrite(loaded);
}

std::string CheckConfigurationBytes(std::string_view bytes) {
    const LoadedConfiguration loaded = LoadConfigurationBytes(bytes);
    if (std::string broken = CheckLoadWarnings(bytes, loaded); !broken.empty())
        return broken;
    return CheckLoadedDocument(loaded);
}

}  // namespace quorin::fuzzcheck
