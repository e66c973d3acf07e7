#pragma once
// A configuration in words: every record decoded field by field and every setting with its
// shown value, each with where the editor shows it (page, group box, label); and the
// differences between two configurations, matched by entity and setting name. Used by
// `quorin show` and `quorin diff`, the compare window and the configuration sheet. Plain C++;
// texts UTF-8.

#include <string>
#include <vector>

#include "common/Language.h"
#include "config/ConfigDocument.h"

namespace quorin::config {

// Where the editor shows a value, in the description's language.
struct Place {
    int treeNode = -1;  // the tree node whose page shows it; -1 for none
    std::string page;   // "Зона 5 «Кухня»", "Комунікатор › GPRS"
    std::string box;    // caption of the group box around it
    std::string label;  // its label; empty where the box names it
};

// "page › box › label", leaving out what is empty or repeats the part before it.
std::string PlaceText(const Place& place);

enum class ValueStyle {
    Names,  // values as scripts read them: ticks "1"/"0", numbers without names
    Words,  // values as the editor shows them: ticks as words, entity names beside numbers
};

struct DescribedValue {
    std::string entity;  // "zone 5", "output 2", "event codes", "settings"
    std::string field;   // the control or setting name ("sComboBox_TY_SH", "EeAdr_ConfComent")
    std::string value;   // as the editor shows it
    Place place;
};

std::vector<DescribedValue> DescribeDocument(const ConfigDocument& doc, Language lang,
                                             ValueStyle style = ValueStyle::Names);

enum class Change {
    Changed,
    Added,    // only the second configuration has it
    Removed,  // only the first has it
};

struct Difference {
    std::string entity;
    std::string field;
    std::string before;  // empty for Added
    std::string after;   // empty for Removed
    Change change = Change::Changed;
    Place place;  // as the second configuration shows it (the first for Removed)
};

// Values that differ, matched by entity and field name (a field one side lacks is Added or
// Removed, never a shift of every later value), in the order the second configuration lists
// them with what only the first has in its place.
std::vector<Difference> DiffDocuments(const ConfigDocument& a, const ConfigDocument& b,
                                      Language lang, ValueStyle style = ValueStyle::Names);

// One JSON array of objects with the keys entity, field, page, box, label, value (or change,
// before, after; a side that lacks the value has null).
std::string DescriptionJson(const std::vector<DescribedValue>& values);
std::string DifferencesJson(const std::vector<Difference>& differences);

// One line of text per value or difference: labelled ("Зона 1 «Кухня» › Зона › Назва зони:
// Кухня") or by names ("zone 1: name = Кухня").
std::string DescriptionLine(const DescribedValue& value, bool labelled);
std::string DifferenceLine(const Difference& difference, bool labelled, Language lang);

}  // namespace quorin::config
