#pragma once
// A configuration in words: every record decoded field by field and every setting with its
// shown value, for `quorin show` and `quorin diff`. Plain C++; texts UTF-8.

#include <string>
#include <vector>

#include "common/Language.h"
#include "config/ConfigDocument.h"

namespace quorin::config {

struct DescribedValue {
    std::string entity;  // "zone 5", "output 2", "event codes", "settings"
    std::string field;   // the control or setting name ("sComboBox_TY_SH", "EeAdr_ConfComent")
    std::string value;   // as the editor shows it
    bool operator==(const DescribedValue&) const = default;
};

std::vector<DescribedValue> DescribeDocument(const ConfigDocument& doc, Language lang);

struct Difference {
    std::string entity;
    std::string field;
    std::string before;
    std::string after;
};

// Values that differ, in the order DescribeDocument lists them.
std::vector<Difference> DiffDocuments(const ConfigDocument& a, const ConfigDocument& b,
                                      Language lang);

// One JSON array of objects with the keys entity, field, value (or before/after).
std::string DescriptionJson(const std::vector<DescribedValue>& values);
std::string DifferencesJson(const std::vector<Difference>& differences);

}  // namespace quorin::config
