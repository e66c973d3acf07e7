/*
 * Lists the six journal categories and keeps which of them the grid shows. JournalFilter holds one
 * flag per category at index category-1. SetShown and IsShown take the number 1..6, and Shows maps
 * the digit '1'..'6' to that number. Any other number or digit counts as shown, so such records
 * are never left out.
 */
#include "journal/JournalFilter.h"

namespace quorin {

namespace {

// The table's order gives the category: entry i is category i+1.
constexpr JournalCategory kCategories[] = {
    {'1', "sCheckBox_JRNV_1", "1-Тривоги", "1-Alarms"},
    {'2', "sCheckBox_JRNV_2", "2-Спостереж.", "2-Supervisory"},
    {'3', "sCheckBox_JRNV_3", "3-Несправн.", "3-Troubles"},
    {'4', "sCheckBox_JRNV_4", "4-Знім./Пост.", "4-Open/Close"},
    {'5', "sCheckBox_JRNV_5", "5-Обходи", "5-Disables"},
    {'6', "sCheckBox_JRNV_6", "6-Тестові", "6-Test/Misc"},
};

}  // namespace

std::span<const JournalCategory> JournalCategories() {
    return kCategories;
}

void JournalFilter::SetShown(int category, bool shown) {
    if (category >= 1 && category <= 6)
        shown_[static_cast<std::size_t>(category - 1)] = shown;
}

bool JournalFilter::IsShown(int category) const {
    // Out of range reads as shown, matching Shows for digits outside '1'..'6'.
    if (category < 1 || category > 6)
        return true;
    return shown_[static_cast<std::size_t>(category - 1)];
}

bool JournalFilter::Shows(char categoryDigit) const {
    if (categoryDigit < '1' || categoryDigit > '6')
        return true;
    // The digit becomes its number: '3' - '0' is 3, flag index 2.
    return IsShown(categoryDigit - '0');
}

}  // namespace quorin
