#pragma once
// Intel HEX text -> FirmwareImage, with the checks and messages of the panel's firmware update.
//
// The text is read line by line (CR LF, LF and a lone CR each end a line). A line that does not
// start with ":" is skipped without a message but counts for line numbers. Hex digits are read
// in either case; a message shows its line upper-cased.
//
// Every record line is checked first, the whole text through, also after the end-of-file
// record: odd length, then the checksum, then the mends (hex characters, length against LL).
// Only then do the records up to the end-of-file record count, in order: type digit "0" places
// data, "1" ends the text, "2" and "4" set the base, "5" fails the load and any other is passed
// over. The type is recognised by the second digit of its field alone. So a checking fault
// anywhere wins over a layout fault, and the first of each kind is the one reported.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "firmware/FirmwareImage.h"

namespace quorin::firmware {

enum class HexFault {
    OddLength,           // an odd number of characters after the ":"
    Checksum,            // CC is not the two's complement of the byte sum
    StartLinearAddress,  // type 5: the file was built for an entry point the panel has not got
    // The rest refuse malformed records outright, so that no record can put anything but hex
    // bytes, or bytes outside the image, into the firmware.
    NotHex,          // a character after the ":" that is not a hex digit
    LengthMismatch,  // the record's length disagrees with its LL field (or is too short to hold
                     // LL AAAA TT CC), or a type 2 or 4 record does not carry exactly two bytes
    BeyondImage,     // a data byte would land at or beyond kImageCapacity
};

struct HexLoadFailure {
    HexFault fault = HexFault::Checksum;
    std::size_t lineNumber = 0;  // every line of the text counts, from 1
    std::string line;            // the line upper-cased (invalid UTF-8 shown as U+FFFD)
    std::string message;         // UTF-8, ready to show after the error beep

    friend bool operator==(const HexLoadFailure&, const HexLoadFailure&) = default;
};

class HexLoadResult {
public:
    explicit HexLoadResult(FirmwareImage image) : value_(std::move(image)) {}
    explicit HexLoadResult(HexLoadFailure failure) : value_(std::move(failure)) {}

    bool Ok() const { return std::holds_alternative<FirmwareImage>(value_); }
    explicit operator bool() const { return Ok(); }

    // Only when Ok().
    const FirmwareImage& Image() const& { return std::get<FirmwareImage>(value_); }
    FirmwareImage Image() && { return std::move(std::get<FirmwareImage>(value_)); }

    // Only when !Ok().
    const HexLoadFailure& Failure() const { return std::get<HexLoadFailure>(value_); }

private:
    std::variant<FirmwareImage, HexLoadFailure> value_;
};

// A new image, or the first fault. An empty text gives an empty (all erased) image.
HexLoadResult LoadHexText(std::string_view text);

// Builds a fresh image and moves it into image only when the whole text loads: on failure the
// image in force stays exactly as it was. nullopt means image now holds the text's firmware.
std::optional<HexLoadFailure> LoadHexTextInto(FirmwareImage& image, std::string_view text);

}  // namespace quorin::firmware
