/*
 * Builds the bootloader's command texts and reads its replies as plain string functions. Commands
 * share WithSum, which puts the operands' hex byte sum before the closing ";". Reply readers
 * address 1-based positions through Mid and HexField. They report what they find as verdicts or
 * status values instead of throwing. The geometry and version checks turn parsed fields into the
 * decision whether an update may proceed.
 */
#include "firmware/BootloaderCommands.h"

#include <cstdio>

#include "common/HexText.h"

namespace quorin::firmware {

namespace {

constexpr std::string_view kIdentifyAccepted = "82";
constexpr std::string_view kKnownBootloaderVersion = "02";

// Letter + operands + their sum + ";".
std::string WithSum(char prefix, std::string_view operands) {
    // Only the operands are summed. The prefix letter is left out of the sum.
    std::string command(1, prefix);
    command.append(operands);
    command.append(HexByteSum(operands));
    command.push_back(';');
    return command;
}

std::string_view ReplyCode(PageCommand command) {
    switch (command) {
        case PageCommand::Erase:
            return "84";
        case PageCommand::Load:
            return "85";
        case PageCommand::Program:
            return "86";
    }
    // An out-of-range value gives an empty code. The reply prefix is then one letter long, and no
    // three-character reply start can equal it.
    return {};
}

// The hex number at 1-based positions [from, from + count), all of it present and hex.
std::optional<std::uint32_t> HexField(std::string_view text, std::size_t from, std::size_t count) {
    // from must be at least 1. For example, from 14 with count 4 needs at least 17 characters and
    // parses text.substr(13, 4).
    if (text.size() < from - 1 + count)
        return std::nullopt;
    return ParseHexNumber(text.substr(from - 1, count));
}

// A text of 1 to 18 decimal digits as a number; the versions are dates written as numbers.
std::optional<std::uint64_t> DecimalValue(std::string_view text) {
    // The 18-digit cap keeps value * 10 + digit below 2^64, since 10^18 - 1 fits in 64 bits.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

std::string WakeUpText(char prefix) {
    // The result is kWakeUpLetters copies of the prefix letter.
    return std::string(kWakeUpLetters, prefix);
}

std::string IdentifyCommand(char prefix) {
    return WithSum(prefix, "02");
}

std::string DescribeCommand(char prefix) {
    return WithSum(prefix, "03");
}

std::string ProgramCommand(char prefix) {
    return WithSum(prefix, "06");
}

std::string LeaveCommand(char prefix) {
    return WithSum(prefix, "01");
}

std::string EraseCommand(char prefix, std::uint32_t address) {
    char digits[16];
    // %06X pads to at least six uppercase digits, so address 0x1000 gives "04001000". Sixteen
    // bytes hold "04", up to eight digits and the terminator.
    std::snprintf(digits, sizeof digits, "04%06X", static_cast<unsigned>(address));
    return WithSum(prefix, digits);
}

std::string LoadCommand(char prefix, int blockNumber, std::string_view blockHex) {
    std::string operands = "05";
    // Only the low 8 bits of blockNumber reach the command, as two hex digits.
    operands += HexByte(static_cast<std::uint8_t>(blockNumber));
    operands.append(blockHex);
    return WithSum(prefix, operands);
}

std::string ReplyPrefix(char prefix, PageCommand command) {
    std::string text(1, prefix);
    text.append(ReplyCode(command));
    return text;
}

bool ReplyAccepted(std::string_view reply, char prefix, PageCommand command) {
    // The size test comes first, so substr never reads past a short reply. For example, prefix 'a'
    // and Erase accept a reply beginning "a84" and ending ";".
    return reply.size() >= 3 && reply.back() == ';' &&
           reply.substr(0, 3) == ReplyPrefix(prefix, command);
}

GeometryVerdict CheckGeometry(const FlashGeometry& geometry, std::uint64_t imageBytes) {
    // A zero field is reported before the size check, even though TotalBytes would also be 0. An
    // image exactly TotalBytes long fits, because imageBytes is one past its highest address.
    if (geometry.blocksPerPage <= 0 || geometry.blockSize <= 0 || geometry.pageCount <= 0)
        return GeometryVerdict::ZeroField;
    return imageBytes > geometry.TotalBytes() ? GeometryVerdict::ImageTooLarge
                                              : GeometryVerdict::Fits;
}

IdentifyReply ParseIdentifyReply(std::string_view reply) {
    IdentifyReply parsed;
    if (Mid(reply, 2, 2) != kIdentifyAccepted)
        return parsed;
    // The version is stored before it is checked, so an unknown version can still be shown.
    parsed.version = std::string(Mid(reply, 4, 2));
    if (parsed.version != kKnownBootloaderVersion) {
        parsed.status = IdentifyStatus::UnknownVersion;
        return parsed;
    }
    const auto blocksPerPage = HexField(reply, 10, 2);
    const auto blockSize = HexField(reply, 12, 2);
    const auto pageCount = HexField(reply, 14, 4);
    // A reply cut short, or garbled in its fields, tells nothing about the memory: writing by
    // guessed sizes could leave half of it erased.
    if (!blocksPerPage || !blockSize || !pageCount)
        return parsed;
    // The status becomes Identified only after all three fields have parsed.
    parsed.status = IdentifyStatus::Identified;
    // The fields have at most four hex digits, so at most 0xFFFF, and the casts to int cannot
    // overflow.
    parsed.geometry = {static_cast<int>(*blocksPerPage), static_cast<int>(*blockSize),
                       static_cast<int>(*pageCount)};
    return parsed;
}

std::string DescriptionFromReply(std::string_view reply) {
    if (reply.size() <= 6)
        return {};
    // For example, a 10-character reply yields its 0-based characters 3 to 6, dropping three at
    // each end.
    return std::string(reply.substr(3, reply.size() - 6));
}

std::string DescriptionBoxText(std::string_view description, std::string_view emptyText) {
    if (description.empty())
        return std::string(emptyText);
    std::string text;
    text.reserve(description.size());
    for (const char c : description) {
        // Only line feeds are rewritten; carriage returns already present pass through unchanged.
        if (c == '\n')
            text.append("\r\n ");
        else
            text.push_back(c);
    }
    return text;
}

VersionVerdict CheckVersion(std::string_view description, std::string_view imageVersion) {
    if (description.size() != 6)
        return VersionVerdict::NotSixLong;
    // Identical text counts as the same version before any numeric check, even when it is not a
    // number.
    if (description == imageVersion)
        return VersionVerdict::SameVersion;
    const auto device = DecimalValue(description);
    const auto image = DecimalValue(imageVersion);
    if (!device || !image)
        return VersionVerdict::NotANumber;
    // For example, device "240115" against image "231201" gives NewerInDevice. An equal or smaller
    // device value gives Go.
    return *device > *image ? VersionVerdict::NewerInDevice : VersionVerdict::Go;
}

std::string BootloaderVersionText(std::string_view answer) {
    const auto b1 = Mid(answer, 8, 2);
    const auto b2 = Mid(answer, 10, 2);
    const auto b3 = Mid(answer, 12, 2);
    // The fields appear in reverse order. For example, "24", "12" and "15" at positions 8, 10 and
    // 12 give "15.12.24".
    std::string text(b3);
    text += '.';
    text += b2;
    text += '.';
    text += b1;
    return text;
}

}  // namespace quorin::firmware
