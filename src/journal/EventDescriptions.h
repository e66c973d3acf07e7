#pragma once
// The Contact ID event codes the journal describes. A code is four characters: the qualifier
// ("1" new event, "3" restore) and the three-digit event number. Every restore code of the table
// has its new-event code; the English text of a restore is always "Restore " followed by the
// English text of the new event, while the two Ukrainian texts are independent.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Language.h"

namespace quorin {

// One event number of EventDescriptions. Texts are UTF-8.
struct EventDescription {
    std::string_view number;            // "130"
    std::string_view english;           // of 1XYZ
    std::string_view ukrainian;         // of 1XYZ
    std::string_view ukrainianRestore;  // of 3XYZ; empty when the number has no restore code
};

// EventDescriptions, one entry per event number in ascending order (96 numbers, 177 codes).
std::span<const EventDescription> EventDescriptions();

// Every code the table describes ("1100", "3100", "1101", ...), 177 of them.
std::vector<std::string> DescribedEventCodes();

// DescribeEvent: the description of the code in the language, found by exact comparison of the
// four characters; nullopt for any other code.
std::optional<std::string> DescribeEvent(std::string_view code, Language lang);

// The journal's event cell: the code, followed by " - " and the description when there is one
// ("1130 - Burglary"; "1999").
inline constexpr std::string_view kEventCellSeparator = " - ";
std::string EventCellText(std::string_view code, Language lang);

}  // namespace quorin
