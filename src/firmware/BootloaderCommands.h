#pragma once
// The bootloader's short commands and the reading of its replies: plain text over bytes, no I/O.
//
// Every command is the letter `Prefix` followed by hex digits and ";". Where a command carries
// operands, the two digits before the ";" are `HexByteSum` of everything between the letter and
// them, so the fixed commands ("0202;", "0303;", "0606;", "0101;") end with their own code.
// Replies are looked at only where the protocol needs them: the identify fields, the
// description between position 4 and the last three characters, and the first three and the
// last character of a page command's reply.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorin::firmware {

// A page command's attempt loop gives up after this many tries of one command.
inline constexpr int kCommandAttempts = 400;
// Failed attempts the whole update tolerates; one more ends it after the command under way.
inline constexpr int kFailedAttemptBudget = 399;
inline constexpr int kPageReplyLength = 20;        ///< characters read for a page command's reply
inline constexpr int kDescribeReplyLength = 1000;  ///< characters read for the description
inline constexpr int kLeaveReplyLength = 20;       ///< characters read after leave-bootloader
inline constexpr int kDrainReadLength = 140;       ///< each of the two reads that empty the input
inline constexpr int kWakeUpLetters = 5;           ///< letters in one wake-up text

enum class PageCommand { Erase, Load, Program };

std::string WakeUpText(char prefix);       // "aaaaa"
std::string IdentifyCommand(char prefix);  // P + "0202;"
std::string DescribeCommand(char prefix);  // P + "0303;"
std::string ProgramCommand(char prefix);   // P + "0606;"
std::string LeaveCommand(char prefix);     // P + "0101;"
// P + "04" + the page's start address (at least 6 hex digits) + SS + ";".
std::string EraseCommand(char prefix, std::uint32_t address);
// P + "05" + block number (2 hex digits, from 1) + the block's bytes as hex + SS + ";".
std::string LoadCommand(char prefix, int blockNumber, std::string_view blockHex);

// P + "84", "85" or "86": what a successful reply begins with.
std::string ReplyPrefix(char prefix, PageCommand command);
// The reply begins with the reply prefix and its last character is ";".
bool ReplyAccepted(std::string_view reply, char prefix, PageCommand command);

// Memory covered by an update: `PageCount` pages of `BlocksPerPage` blocks of `BlockSize`
// bytes, contiguous from address 0.
struct FlashGeometry {
    int blocksPerPage = 0;
    int blockSize = 0;
    int pageCount = 0;

    std::uint32_t PageBytes() const {
        return static_cast<std::uint32_t>(blocksPerPage) * static_cast<std::uint32_t>(blockSize);
    }
    // Start address of page p (from 1).
    std::uint32_t PageAddress(int page) const {
        return static_cast<std::uint32_t>(page - 1) * PageBytes();
    }
    std::uint64_t TotalBytes() const {
        return std::uint64_t{PageBytes()} * std::uint64_t(pageCount);
    }
    int TotalBlocks() const { return blocksPerPage * pageCount; }
    friend bool operator==(const FlashGeometry&, const FlashGeometry&) = default;
};

enum class GeometryVerdict {
    Fits,
    ZeroField,      // a page count, blocks per page or block size of 0: nothing would be written
    ImageTooLarge,  // the image reaches beyond the last page: its end would be cut off
};

// Whether an image of imageBytes (one past its highest address) can be flashed into the memory
// the identify reply describes. Checked before the first erase: a geometry that does not hold
// the image would otherwise be flashed as far as it goes and reported as a success.
GeometryVerdict CheckGeometry(const FlashGeometry& geometry, std::uint64_t imageBytes);

enum class IdentifyStatus {
    Identified,      // "82", version "02", the fields read
    NotAccepted,     // positions 2-3 are not "82", or a field is missing or not hex
    UnknownVersion,  // "82", but a bootloader version other than "02"
};

struct IdentifyReply {
    IdentifyStatus status = IdentifyStatus::NotAccepted;
    std::string version;  // positions 4-5 as received (for the unknown-version message)
    FlashGeometry geometry;
};

// Positions 2-3 status, 4-5 version, 10-11 `BlocksPerPage`, 12-13 `BlockSize`, 14-17
// `PageCount`; an empty text (nothing came) is not accepted.
IdentifyReply ParseIdentifyReply(std::string_view reply);

// The text from position 4 up to the last three characters (two characters and the ";");
// empty when the reply is shorter than that.
std::string DescriptionFromReply(std::string_view reply);

// What the description box holds after the describe step: every line feed starts a new line
// (CR LF) that begins with one blank; an empty description gives emptyText instead.
std::string DescriptionBoxText(std::string_view description, std::string_view emptyText);

enum class VersionVerdict {
    Go,             // the device holds an older firmware
    NotSixLong,     // "Невідомо що то є!"
    SameVersion,    // "Дана версія вже записана в прилад!"
    NewerInDevice,  // "В прилад вже записана новіша версія!"
    NotANumber,     // six characters that are not a decimal number: nothing can be compared
};

// `CheckVersion`: the description box's text against `ImageVersion` (six digits, YYMMDD, so the
// numbers compare in time order). Length is counted in bytes of the device's text.
VersionVerdict CheckVersion(std::string_view description, std::string_view imageVersion);

// The bootloader version of the panel's 0x3D answer, "b3.b2.b1" from its first three data bytes
// (positions 8-9, 10-11, 12-13: year, month, day), cut short where the answer is.
std::string BootloaderVersionText(std::string_view answer);

}  // namespace quorin::firmware
