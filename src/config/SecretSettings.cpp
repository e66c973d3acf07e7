/*
 * Keeps the list of secret settings and user code fields, and derives from it the memory ranges
 * those secrets occupy. It then applies both to documents, descriptions, memory images and write
 * frames. BuildRanges runs once, cached in a function-local static by SecretRanges, and its ranges
 * are sorted by address. IsSecretAddress relies on that order to stop early. BlankSecrets and
 * KeepPanelSecrets work as a pair: one empties the secrets, the other fills blank ones back from
 * the panel's document.
 */
#include "SecretSettings.h"

#include <algorithm>
#include <vector>

#include "common/HexText.h"
#include "config/ConfigDescription.h"
#include "config/ConfigDocument.h"
#include "config/MemoryBlocks.h"
#include "config/PanelImage.h"
#include "config/RecordArrays.h"

namespace quorin::config {

namespace {

// IsSecretSetting, BlankSecrets, KeepPanelSecrets and, through IsSecretSetting, BuildRanges all
// read this list.
constexpr std::string_view kSecretSettings[] = {
    "EeAdr_PassInstalator", "EditPassComm",      "EEADR_PASS_INST_1",    "EeAdr_PASS_DTMF",
    "EeAdr_COD_VHOD",       "AdvEdit_SIM_PIN",   "EeAdr_APN_password_1", "EeAdr_APN_password_2",
    "EeAdr_MQTT_Password",  "EeAdr_TelegramKey",
};

constexpr std::string_view kSecretUserFields[] = {"sEdit_UserPass", "sEdit_COD_US_KLUCH"};

constexpr std::uint16_t kUsersAddress = 0x0C00;
constexpr int kUserCount = 64;
constexpr int kUserBytes = 16;
constexpr int kUserCodeFirst = 6;  // the password's length, then the type data
// 16 - 6 = 10 bytes per user. User 2's range, for example, starts at 0x0C00 + 32 + 6 = 0x0C26 and
// covers ten bytes.
constexpr int kUserCodeBytes = kUserBytes - kUserCodeFirst;

// The bytes a block of a secret setting occupies: what a read of it brings back. (The installer
// password's write has room for 24 bytes, but its text is at most 11 and the bytes after the
// read's 15 belong to other settings.)
std::vector<SecretRange> BuildRanges() {
    std::vector<SecretRange> ranges;
    for (const MemoryBlock& block : AllBlocks()) {
        if (block.readBytes == 0 || block.settings.empty())
            continue;
        // A block counts when any of its valid settings is secret. Its whole read length then
        // becomes one range, labelled with the block's first setting even when that one is not the
        // secret.
        const bool secret = std::any_of(
            block.settings.begin(), block.settings.end(),
            [](SettingId id) { return id.valid() && IsSecretSetting(Setting(id).name); });
        if (secret) {
            ranges.push_back({block.address, static_cast<std::uint16_t>(block.readBytes),
                              Setting(block.settings.front()).name});
        }
    }
    for (int user = 0; user < kUserCount; ++user) {
        ranges.push_back(
            {static_cast<std::uint16_t>(kUsersAddress + kUserBytes * user + kUserCodeFirst),
             kUserCodeBytes, "RAM_USERS"});
    }
    // IsSecretAddress stops at the first range that starts above the address, so this order is
    // required.
    std::sort(ranges.begin(), ranges.end(),
              [](const SecretRange& a, const SecretRange& b) { return a.address < b.address; });
    return ranges;
}

// The type is the record's first byte. A record starting "03" gives 3, while one shorter than two
// characters or not hex gives nullopt.
std::optional<std::uint8_t> TypeOf(const std::string& record) {
    if (record.size() < 2 || HexDigitValue(record[0]) < 0 || HexDigitValue(record[1]) < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(HexDigitValue(record[0]) * 16 + HexDigitValue(record[1]));
}

// The record with its code bytes zero; the same text when its type carries no code.
std::string WithoutCode(std::string record) {
    // An unreadable type still has its code zeroed. Only a readable type without a code, such as
    // 5, comes back unchanged.
    const auto type = TypeOf(record);
    if (type && !UserTypeHasCode(*type))
        return record;
    // Hex character 12 is byte 6, the first code byte.
    for (std::size_t i = 2 * kUserCodeFirst; i < record.size(); ++i)
        record[i] = '0';
    return record;
}

// Blank means zeroing changes nothing, so a record whose type carries no code also counts as
// blank.
bool CodeIsBlank(const std::string& record) {
    return WithoutCode(record) == record;
}

}  // namespace

std::span<const std::string_view> SecretSettingNames() {
    return kSecretSettings;
}

bool IsSecretSetting(std::string_view name) {
    return std::find(std::begin(kSecretSettings), std::end(kSecretSettings), name) !=
           std::end(kSecretSettings);
}

std::span<const std::string_view> SecretUserFields() {
    return kSecretUserFields;
}

bool IsSecretField(std::string_view field) {
    return IsSecretSetting(field) ||
           std::find(std::begin(kSecretUserFields), std::end(kSecretUserFields), field) !=
               std::end(kSecretUserFields);
}

std::span<const SecretRange> SecretRanges() {
    static const std::vector<SecretRange> ranges = BuildRanges();
    return ranges;
}

bool IsSecretAddress(std::uint16_t address) {
    for (const SecretRange& r : SecretRanges()) {
        if (address >= r.address && address < r.address + r.count)
            return true;
        if (r.address > address)
            break;
    }
    return false;
}

bool UserTypeHasCode(std::uint8_t type) {
    return type == 2 || type == 3 || type == 7;
}

namespace {
// An empty value stays empty, so a secret that is not set still reads as not set.
void Withhold(const std::string& field, std::string& value, Language lang) {
    if (!value.empty() && IsSecretField(field))
        value = std::string(WithheldText(lang));
}
}  // namespace

void WithholdSecrets(std::vector<DescribedValue>& values, Language lang) {
    for (DescribedValue& v : values)
        Withhold(v.field, v.value, lang);
}

void WithholdSecrets(std::vector<Difference>& differences, Language lang) {
    for (Difference& d : differences) {
        Withhold(d.field, d.before, lang);
        Withhold(d.field, d.after, lang);
    }
}

void BlankSecrets(ConfigDocument& doc) {
    for (std::string_view name : kSecretSettings)
        doc.SetText(name, "");
    for (int i = 0; i < Info(ArrayId::RAM_USERS).entries; ++i)
        doc.SetEntry(ArrayId::RAM_USERS, i, WithoutCode(doc.Entry(ArrayId::RAM_USERS, i)));
}

bool HoldsSecrets(const ConfigDocument& doc) {
    ConfigDocument blanked = doc;
    BlankSecrets(blanked);
    // ConfigDocument's == compares the blanked copy with the original; any difference means a
    // secret was set.
    return !(blanked == doc);
}

int KeepPanelSecrets(ConfigDocument& doc, const ConfigDocument& panel) {
    int taken = 0;
    for (std::string_view name : kSecretSettings) {
        const auto mine = doc.Text(name);
        const auto theirs = panel.Text(name);
        // A setting is taken only when both documents have it, this one holds it empty and the
        // panel's does not.
        if (mine && theirs && mine->empty() && !theirs->empty()) {
            doc.SetText(name, *theirs);
            ++taken;
        }
    }
    for (int i = 0; i < Info(ArrayId::RAM_USERS).entries; ++i) {
        const std::string& mine = doc.Entry(ArrayId::RAM_USERS, i);
        const std::string& theirs = panel.Entry(ArrayId::RAM_USERS, i);
        // Only a code the book withheld from a user of the same type: a user the installer made
        // into another one keeps what was typed.
        if (!CodeIsBlank(mine) || CodeIsBlank(theirs) || TypeOf(mine) != TypeOf(theirs))
            continue;
        std::string record = mine;
        // Characters from 12 onward are copied up to the shorter of the two records. Bytes 0 to 5
        // and the type stay this document's own.
        for (std::size_t c = 2 * kUserCodeFirst; c < record.size() && c < theirs.size(); ++c)
            record[c] = theirs[c];
        doc.SetEntry(ArrayId::RAM_USERS, i, record);
        ++taken;
    }
    return taken;
}

Selection SecretGroups(const Selection& of) {
    Selection groups = Selection::None();
    for (const MemoryBlock& block : AllBlocks()) {
        if (!block.group || !of.Ticked(*block.group))
            continue;
        // The larger of the read and write lengths is scanned. The first secret byte ticks the
        // block's group and ends the scan of that block.
        const int bytes = std::max(block.readBytes, block.writeBytes);
        for (int i = 0; i < bytes; ++i) {
            if (IsSecretAddress(static_cast<std::uint16_t>(block.address + i))) {
                groups.SetTicked(*block.group, true);
                break;
            }
        }
    }
    return groups;
}

void ForgetSecrets(PanelImage& image) {
    for (const SecretRange& r : SecretRanges())
        image.Forget(r.address, r.count);
}

std::string BlankSecretsInFrame(std::string_view frame) {
    constexpr std::string_view kWrite = "000B";
    // "p", opcode (4), address (4), data pairs, checksum (2), ";"
    if (frame.size() < 12 || frame.front() != 'p' || frame.back() != ';' ||
        frame.substr(1, 4) != kWrite)
        return std::string(frame);
    int address = 0;
    for (char c : frame.substr(5, 4)) {
        const int v = HexDigitValue(c);
        // A non-hex address returns the frame unchanged.
        if (v < 0)
            return std::string(frame);
        address = address * 16 + v;
    }
    std::string out(frame);
    const std::size_t dataEnd = out.size() - 3;
    bool blanked = false;
    // Data pair k sits at position 9 + 2k and stands for address + k. For a write at 0x0C00, the
    // pairs from k = 6 (position 21) fall on user 0's code and become "**". Only whole pairs are
    // visited.
    for (std::size_t pos = 9; pos + 2 <= dataEnd; pos += 2) {
        const auto at = static_cast<std::uint16_t>(address + (pos - 9) / 2);
        if (IsSecretAddress(at)) {
            out[pos] = out[pos + 1] = '*';
            blanked = true;
        }
    }
    // The checksum is masked only when at least one data byte was.
    if (blanked)
        out[dataEnd] = out[dataEnd + 1] = '*';
    return out;
}

std::string BlankSecretsInFrames(std::string_view lines) {
    std::string out;
    out.reserve(lines.size());
    // Each line is cleaned on its own. Empty lines come back empty, and a final newline is kept
    // because the loop ends once the remaining text is empty.
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        out += BlankSecretsInFrame(line);
        if (end == std::string_view::npos)
            break;
        out += '\n';
        lines.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace quorin::config
