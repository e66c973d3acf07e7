#pragma once
// The journal read's category filter. The category of a record is the first digit of its event
// number; categories 1 to 6 each have a check box on the journal page (all ticked at start), and
// a record of a cleared category is left out of the grid. Any other character is never filtered.

#include <array>
#include <span>
#include <string_view>

#include "common/Language.h"

namespace quorin {

struct JournalCategory {
    char digit;                  // '1'..'6'
    std::string_view control;    // the check box's component name
    std::string_view ukrainian;  // its caption
    std::string_view english;
};

// Categories 1 to 6 in order.
std::span<const JournalCategory> JournalCategories();

class JournalFilter {
public:
    // Every category shown, as at program start.
    JournalFilter() { shown_.fill(true); }

    // category 1..6; anything else is ignored.
    void SetShown(int category, bool shown);
    bool IsShown(int category) const;

    // Whether a record of this category digit goes into the grid.
    bool Shows(char categoryDigit) const;

    bool operator==(const JournalFilter&) const = default;

private:
    std::array<bool, 6> shown_{};
};

}  // namespace quorin
