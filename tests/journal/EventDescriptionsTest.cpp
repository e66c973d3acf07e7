// EventDescriptions and DescribeEvent: the document's examples, the table's shape, and what a
// code outside the table gives.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "common/Cp1251.h"
#include "journal/EventDescriptions.h"

namespace quorin {
namespace {

constexpr auto UA = Language::Ukrainian;
constexpr auto EN = Language::English;

// One row of the parameterised table: the code is passed to DescribeEvent exactly as written, and
// an expected nullopt means the lookup must find no description at all.
struct DescribeCase {
    const char* code;
    Language lang;
    std::optional<std::string> expected;
};

// gtest finds this PrintTo by argument-dependent lookup, so a failure names the case as, for
// example, "1130 EN" rather than dumping the struct. Any language other than English prints as UA.
void PrintTo(const DescribeCase& c, std::ostream* os) {
    *os << c.code << (c.lang == Language::English ? " EN" : " UA");
}

class DescribeEventTest : public testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeEventTest, GivesTheTextOfTheLanguage) {
    const DescribeCase& c = GetParam();
    // Comparing the optionals checks presence and text in one step. A case expecting nullopt fails
    // if DescribeEvent returns an empty string instead of no value.
    EXPECT_EQ(DescribeEvent(c.code, c.lang), c.expected);
}

// Codes 1130 and 3130 share the number 130: the leading 1 picks the new event and the leading 3
// its restore. The 1310 and 3310 rows expect English text under UA, so each entry is compared
// exactly as the table holds it.
INSTANTIATE_TEST_SUITE_P(NewEventsAndRestores, DescribeEventTest,
                         testing::Values(DescribeCase{"1130", UA, "Тривога в зоні"},
                                         DescribeCase{"1130", EN, "Burglary"},
                                         DescribeCase{"3130", UA, "Норма після Тривоги в зоні"},
                                         DescribeCase{"3130", EN, "Restore Burglary"},
                                         // Each language shows its own entry: the Ukrainian restore
                                         // is not a translation of the English one.
                                         DescribeCase{"3611", UA, "Контрольна точка НЕ пройдена"},
                                         DescribeCase{"3611", EN, "Restore Point tested OK"},
                                         DescribeCase{"1100", UA,
                                                      "Натиснута Кнопка Медична тривога"},
                                         DescribeCase{"3100", EN, "Restore Medical"},
                                         DescribeCase{"1628", EN, "Program mode exit"},
                                         DescribeCase{"1401", UA, "Знімання з охорони"},
                                         DescribeCase{"3401", UA, "Постановка на охорону"},
                                         DescribeCase{"3401", EN, "Restore O/C by user"},
                                         DescribeCase{"3305", UA, "Перезавантаження Системи"},
                                         DescribeCase{"1310", UA, "Ground fault"},
                                         DescribeCase{"3310", UA, "Restore Ground fault"}));

// Texts with characters that are easy to lose when copied: the grave accent used as an
// apostrophe, the typographic apostrophe, the en dash, a doubled blank, ";" and ",".
INSTANTIATE_TEST_SUITE_P(
    TextsKeptCharacterForCharacter, DescribeEventTest,
    testing::Values(DescribeCase{"1304", UA, "Була проблема з пам`яттю"},
                    DescribeCase{"1354", UA, "Відсутність зв`язку зі станцією моніторингу"},
                    DescribeCase{"3354", UA, "Відновлення зв`язку зі станцією моніторингу"},
                    DescribeCase{"1117", UA, "Тривога Детектор Полум’я"},
                    DescribeCase{"1124", EN, "Duress – Access granted"},
                    DescribeCase{"3125", EN, "Restore Duress – Egress granted"},
                    DescribeCase{"3102", UA, "Відновлення  передачі повідомлення"},
                    DescribeCase{"1122", UA, "Тиха Тривога; кнопка"},
                    DescribeCase{"1124", UA, "Примушування, вхід дозволено"},
                    DescribeCase{"1381", EN, "Loss of supervision - RF"}));

// The short, long, blank-padded and empty codes all give nullopt. So DescribeEvent neither trims
// its input nor matches on a prefix. "3304" shows that a number listed for new events can still
// have no restore text.
INSTANTIATE_TEST_SUITE_P(
    CodesWithoutDescription, DescribeEventTest,
    testing::Values(DescribeCase{"1999", UA, std::nullopt}, DescribeCase{"1999", EN, std::nullopt},
                    // Numbers without a restore code.
                    DescribeCase{"3304", UA, std::nullopt}, DescribeCase{"3304", EN, std::nullopt},
                    DescribeCase{"3628", EN, std::nullopt},
                    // Only the qualifiers 1 and 3 are in the table.
                    DescribeCase{"2130", UA, std::nullopt}, DescribeCase{"0130", EN, std::nullopt},
                    // Exactly four characters are compared.
                    DescribeCase{"130", EN, std::nullopt}, DescribeCase{"11300", EN, std::nullopt},
                    DescribeCase{"1130 ", EN, std::nullopt}, DescribeCase{" 113", EN, std::nullopt},
                    DescribeCase{"", UA, std::nullopt}));

// The counts work out as follows: each of the 96 numbers gives one new-event code, and 15 have no
// restore. That leaves 96 - 15 = 81 restore codes, and 96 + 81 = 177. The set check proves that no
// code is listed twice. An empty ukrainianRestore is what marks a number as having no restore
// code.
TEST(EventDescriptionsTable, Holds177CodesOf96EventNumbers) {
    const auto codes = DescribedEventCodes();
    EXPECT_EQ(codes.size(), 177u);
    EXPECT_EQ(EventDescriptions().size(), 96u);
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());

    int withoutRestore = 0;
    for (const EventDescription& d : EventDescriptions())
        withoutRestore += d.ukrainianRestore.empty() ? 1 : 0;
    EXPECT_EQ(withoutRestore, 15);
}

// DescribeEvent looks numbers up by binary search.
TEST(EventDescriptionsTable, NumbersAreThreeDigitsInAscendingOrder) {
    // An empty string compares less than any three-digit number, so the first entry passes
    // EXPECT_LT. With a fixed width of three digits, strictly ascending string order equals
    // numeric order and also rules out duplicate numbers.
    std::string previous;
    for (const EventDescription& d : EventDescriptions()) {
        // ASSERT stops at a wrong length, because the ordering check after it relies on every
        // number having three characters.
        ASSERT_EQ(d.number.size(), 3u);
        EXPECT_EQ(d.number.find_first_not_of("0123456789"), std::string_view::npos) << d.number;
        EXPECT_LT(previous, d.number);
        previous = d.number;
    }
}

// For each restore code, the English text must be "Restore " followed by the English text of the
// same number with qualifier 1. For example, 3130 gives "Restore " + "Burglary". Ukrainian
// restores are separate entries, so they are only required to be non-empty.
TEST(EventDescriptionsTable, EveryCodeIsDescribedInBothLanguages) {
    for (const std::string& code : DescribedEventCodes()) {
        const auto uk = DescribeEvent(code, UA);
        const auto en = DescribeEvent(code, EN);
        // ASSERT rather than EXPECT, because the lines below dereference both optionals.
        ASSERT_TRUE(uk && en) << code;
        EXPECT_FALSE(uk->empty()) << code;
        if (code[0] == '3') {
            const auto newEvent = DescribeEvent("1" + code.substr(1), EN);
            ASSERT_TRUE(newEvent) << code;
            EXPECT_EQ(*en, "Restore " + *newEvent) << code;
        }
    }
}

// The descriptions end up in .zlg files, which are Windows-1251.
TEST(EventDescriptionsTable, EveryTextFitsTheJournalFileCodePage) {
    // Utf8ToCp1251 gives no value when a character has no Windows-1251 form. A description added
    // with such a character fails here, and the message names its code and text.
    for (const std::string& code : DescribedEventCodes()) {
        for (const Language lang : {UA, EN}) {
            const auto text = DescribeEvent(code, lang);
            ASSERT_TRUE(text);
            EXPECT_TRUE(Utf8ToCp1251(*text).has_value()) << code << " " << *text;
        }
    }
}

// A cell is the code, then " - ", then the description in the given language. When there is no
// description, the cell holds the code alone with no separator; this covers a restore of a number
// without one, and the empty code.
TEST(EventCellText, AppendsTheDescriptionWhenThereIsOne) {
    struct Case {
        const char* code;
        Language lang;
        const char* cell;
    };
    const Case cases[] = {
        {"1130", EN, "1130 - Burglary"},
        {"1130", UA, "1130 - Тривога в зоні"},
        {"3611", EN, "3611 - Restore Point tested OK"},
        {"1999", UA, "1999"},
        {"3304", EN, "3304"},
        {"", EN, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventCellText(c.code, c.lang), c.cell) << c.code;
}

}  // namespace
}  // namespace quorin
