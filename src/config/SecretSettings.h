#pragma once
// The secrets a configuration holds: the passwords and codes that open the panel or one of its
// services, and the users' own codes in the user records. One list, used by everything that
// shows, prints or keeps a configuration somewhere more people can see it than the panel (the
// configuration sheet, the site book, `show` and `diff`), so a secret added here is hidden
// everywhere at once.
//
// Each secret is known both as a setting of the document and as the bytes of the panel's memory
// it occupies, so that a document, an image of the panel's memory and the frames of a write can
// all be cleaned of it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "common/Language.h"
#include "config/Selection.h"

namespace quorin::config {

class ConfigDocument;
class PanelImage;
struct DescribedValue;
struct Difference;

// Component names of the single settings that are secrets: the installer and login passwords,
// the remote-configuration and DTMF passwords, the entry code, the SIM PIN, the APN passwords,
// the MQTT password and the Telegram bot key. (User names, access point names and chat ids are
// not: they open nothing by themselves.)
std::span<const std::string_view> SecretSettingNames();
bool IsSecretSetting(std::string_view name);
// The fields of a user record that hold its code (password, key or keyfob code).
std::span<const std::string_view> SecretUserFields();
// A secret setting or a user's code field, as descriptions name fields.
bool IsSecretField(std::string_view field);
// What a description shows in place of a secret that is set; an unset one stays empty.
constexpr std::string_view WithheldText(Language lang) {
    return Pick(lang, "(приховано)", "(withheld)");
}

// A run of the panel's memory that holds a secret.
struct SecretRange {
    std::uint16_t address = 0;
    std::uint16_t count = 0;
    std::string_view what;  // the setting, or "RAM_USERS" for a user's code
};
// Every such run, lowest address first: the secret settings' blocks and, in each of the 64 user
// records, bytes 6-15 (the password's length and the password or key code; a record of another
// type keeps a telephone number, zone or schedule there, which is withheld with it, so nothing
// depends on a type byte that may itself be unknown).
std::span<const SecretRange> SecretRanges();
bool IsSecretAddress(std::uint16_t address);

// The user types whose record carries a code (password, key, keyfob).
bool UserTypeHasCode(std::uint8_t type);

// Descriptions for people (show, diff, the book's show): every secret that is set shown as
// WithheldText. A difference still says that a secret changed, never from what to what.
void WithholdSecrets(std::vector<DescribedValue>& values, Language lang);
void WithholdSecrets(std::vector<Difference>& differences, Language lang);

// Every secret of the document blanked: the secret settings empty, and in every user record
// whose type carries a code, bytes 6-15 zero. Telephone numbers and the rest of the record stay.
void BlankSecrets(ConfigDocument& doc);
// Whether the document holds any secret that is not blank.
bool HoldsSecrets(const ConfigDocument& doc);
// The secrets the document holds blank (as BlankSecrets left them) taken from the panel's own
// configuration, so that writing the document gives the panel its own secrets back. A secret the
// installer typed (not blank) is kept as typed. Returns how many secrets were taken.
int KeepPanelSecrets(ConfigDocument& doc, const ConfigDocument& panel);

// The groups of `of` with a block that holds a secret byte: what is read of the panel before a
// write of a document whose secrets are blank, so that KeepPanelSecrets has the panel's own to
// give back.
Selection SecretGroups(const Selection& of = Selection::All());

// Every secret byte of the image no longer known: a base built from it can never take them for
// the panel's bytes.
void ForgetSecrets(PanelImage& image);

// A frame as the link sends it ("p" + payload + checksum + ";", payload = opcode, address,
// data) with every data byte that falls on a secret replaced by "**", and then its checksum too
// (a checksum over a password tells about it). Any other text comes back unchanged.
std::string BlankSecretsInFrame(std::string_view frame);
// The same for text holding one frame a line.
std::string BlankSecretsInFrames(std::string_view lines);

}  // namespace quorin::config
