#include <gtest/gtest.h>

#include <algorithm>

#include "config/ConfigDescription.h"
#include "config/records/ValueTables.h"
#include "config/records/ZoneRecord.h"

namespace quorin::config {
namespace {

bool Has(const std::vector<DescribedValue>& values, const DescribedValue& wanted) {
    return std::find(values.begin(), values.end(), wanted) != values.end();
}

TEST(ConfigDescription, EveryEntityAndSettingIsDescribed) {
    const ConfigDocument doc;
    const auto values = DescribeDocument(doc, Language::English);
    EXPECT_TRUE(Has(values, {"zone 64", "name", "Zone 64"}));
    EXPECT_TRUE(Has(values, {"expander 7", "name", "Extender 7"}));
    EXPECT_TRUE(Has(values, {"zone 1", "sEdit_CID_TREVOGA", "1130"}));
    for (const SettingInfo& s : AllSettings()) {
        EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](const DescribedValue& v) {
            return v.entity == "settings" && v.field == s.name;
        })) << s.name;
    }
}

TEST(ConfigDescription, DiffNamesTheEntityAndShowsDecodedValues) {
    const ConfigDocument a;
    ConfigDocument b;
    const ZoneAlgorithm& algorithm = ZoneAlgorithms()[3];
    ZoneRecord zone = DecodeZone(a.Entry(ArrayId::RAM_ZONES, 4)).fields;
    zone.algorithmCode = algorithm.code;
    b.SetEntry(ArrayId::RAM_ZONES, 4, Encode(zone));
    b.SetText("EeAdr_ConfComent", "new comment");

    const auto differences = DiffDocuments(a, b, Language::Ukrainian);
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0].entity, "zone 5");
    EXPECT_EQ(differences[0].field, "sComboBox_AlgoritmZone");
    EXPECT_EQ(differences[0].after, AlgorithmText(algorithm.code, Language::Ukrainian));
    EXPECT_EQ(differences[1].field, "EeAdr_ConfComent");
    EXPECT_EQ(differences[1].after, "new comment");
    EXPECT_TRUE(DiffDocuments(a, a, Language::English).empty());
    EXPECT_NE(DifferencesJson(differences).find("\"entity\": \"zone 5\""), std::string::npos);
}

}  // namespace
}  // namespace quorin::config
