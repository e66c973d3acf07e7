#pragma once
// The panel's configuration memory as the configurator transfers it: one row per block (one
// memory read, one write frame), with its address, how many bytes a read asks for and a write may
// send, its encoding, the read's stop rule and limit, and the record entry, settings or event
// row it carries. The rows stand in transfer order: the identity and header blocks first, then
// the seven data groups; the read and the write move the groups' blocks in this same order.
//
// DecodeBlock places an answer's data into a document (the read); EncodeBlock forms the data
// bytes of a write frame from a document, or says why it cannot.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "RecordArrays.h"
#include "Selection.h"
#include "SettingsCatalogue.h"
#include "common/Language.h"

namespace quorin::config {

class ConfigDocument;

enum class BlockEncoding {
    DateStamp,          // day, month, year, hours, minutes, seconds as decimal digit pairs
    Author,             // who wrote the configuration: text-00 read; the write sends 31 + 1 bytes
    Record,             // a record entry's hex text unchanged (a zone's write stops at byte 15)
    Name,               // the 16 characters of a name slot, one byte each
    Text00,             // character codes closed by 00
    Text0F,             // character codes closed by 0F
    PaddedText,         // character codes completed with blanks to 16, no closing byte
    MacText,            // 12 characters, shown as six pairs joined by ":"; read only
    Digits0F,           // each character c as the byte "0" c, closed by 0F
    Code,               // hex digits unchanged, two per byte
    SimPin,             // a code; the single byte 0F when there is no PIN
    EventCode,          // the code of one row of the event code table
    InstallerPassword,  // 30, n, the n digits packed two per byte (odd n completed with 0), 00
    Index,              // the selected position
    IndexPlus1,         // the selected position + 1
    TwoDigit,           // the selected position as two decimal digits ("12" for position 12)
    DecimalBytes,       // each setting's decimal number (0-255) as one byte
    Port,               // a decimal number 0-65535 as two bytes, low byte first
    ObjectNumber,       // 4 hex digits after a 00 byte, or 6 hex digits
    Flags,              // one bit per setting, bit 0 first
    HexChunk,           // 64 hex digits of a screensaver picture, unchanged
};

// Where a text read stops, besides its limit.
enum class ReadStop {
    AtZero,      // text-00
    AtZeroOr0F,  // text-0F
    At0FOnly,    // access point names
    AtLimit,     // fixed texts: the keypad display rows, the MAC address
};

struct MemoryBlock {
    std::optional<DataGroup> group;  // nullopt: identity and header blocks
    std::uint16_t address = 0;
    int readBytes = 0;   // bytes a read asks for; 0 = never read
    int writeBytes = 0;  // most bytes a write sends (its room); 0 = never written
    BlockEncoding encoding = BlockEncoding::Record;
    ReadStop stop = ReadStop::AtZero;
    int readLimit = 0;                     // characters (or digit pairs) a read takes at most
    std::string_view prefix;               // UTF-8 caption text a read puts before what it finds
    ArrayId array = ArrayId::RAM_GROUPES;  // Record, Name
    int entry = -1;                        // Record, Name: entry from 0
    // Settings carried: one for most encodings, 4 or 12 for decimal bytes, 8 for flags (bit 0
    // first; an invalid id for a bit that is always 0), the picture for a chunk.
    std::vector<SettingId> settings;
    int eventRow = 0;   // EventCode: 1..87
    int chunk = 0;      // HexChunk: 0..3
    std::string label;  // the field's name: a component name, "RAM_ZONES3", "SG_Events row 5"
    int treeNode = -1;  // the tree node whose page shows the field; -1 = none
};

// Every block, in transfer order.
std::span<const MemoryBlock> AllBlocks();

// The field name of an event code row's block ("SG_Events row 5"), and the row it names (1..87;
// nullopt for any other field).
std::string EventRowField(int row);
std::optional<int> EventRowOfField(std::string_view field);

// ---- read ----

// Places the data bytes of an answer (hex text from data byte 1, without the checksum) into the
// document, the way the read fills each kind of field, within the read's limits. Returns false
// when the data held fewer bytes than the block needed; what was there is placed all the same.
bool DecodeBlock(ConfigDocument& doc, const MemoryBlock& block, std::string_view dataHex);

// ---- write ----

enum class FaultKind {
    ZonesNotConsecutive,        // a zone in use after one that is not
    QuotesNotDouble,            // the first server string of SIM 1 does not begin with "
    InstallerPasswordTooShort,  // fewer than 3 characters
    NotANumber,                 // a decimal field holding anything but decimal digits
    OutOfRange,                 // a number above its field (octet 255, port 65535)
    NotDigits,                  // the installer password holding anything but decimal digits
    NotHexDigits,               // a code, object number, record or picture that is not hex
    WrongDigitCount,            // hex digits of the wrong count
    NotObjectNumber,            // an object number that is not 4 or 6 hex digits
    TooLong,                    // a text with more characters than its block has room for
    NoSelection,                // a list without a selected item
};

struct WriteFault {
    FaultKind kind;
    std::string field;  // component name, "RAM_ZONES3", "SG_Events row 5"
    int treeNode = -1;  // the node to select; -1 when the field has none
    int limit = 0;      // the bound broken: characters, digits or the largest number
    bool operator==(const WriteFault&) const = default;
};

// UTF-8 message for the installer. The three checks of the write that the panel's program has
// always made keep their Ukrainian texts in both languages. shownAs names the field as the
// installer sees it (its page and label, UTF-8) in place of its component name.
std::string FaultMessage(const WriteFault& fault, Language lang, std::string_view shownAs = {});
// Whether the fault's text names no field (the zone order and the quotes; the short installer
// password names its field after the panel's words, so the installer knows where to set one).
bool FaultNamesNoField(const WriteFault& fault);

struct EncodedBlock {
    std::string data;  // hex text of the data bytes
    std::vector<WriteFault> faults;
};

// Data bytes of the block's write frame. DateStamp and Author blocks take their values from the
// write itself (EncodeDateStamp, EncodeAuthor).
EncodedBlock EncodeBlock(const ConfigDocument& doc, const MemoryBlock& block);

// A keypad screensaver picture: 128 bytes as hex digits, in four chunks.
inline constexpr std::size_t kPictureDigits = 256;
// A picture of fewer whole bytes completed with blank bytes, as the write sends it and a read
// then brings it back; any other text unchanged.
std::string CompletePicture(std::string picture);

// The author block: the text (Windows-1251) cut to 31 characters, completed with zero bytes to
// 31, then 00.
std::string EncodeAuthor(std::string_view author);

}  // namespace quorin::config
