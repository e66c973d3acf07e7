// The journal read's pure part: the pointer, the walk backwards through the ring, the stop rule
// and the filter, driven the way the device operation drives them, over a map of the panel's
// journal memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "journal/JournalFilter.h"
#include "journal/JournalRing.h"
#include "journal/JournalWalk.h"

namespace quorin {
namespace {

// Holds the expected outcome for one pointer answer: the address if it is accepted, otherwise
// nullopt and the problem. The problem is only checked when the pointer is refused.
struct PointerCase {
    const char* hex;
    std::optional<std::uint16_t> pointer;
    JournalPointerProblem problem;  // when refused
};

void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << '"' << c.hex << '"';
}

class ParseJournalPointerTest : public testing::TestWithParam<PointerCase> {};

TEST_P(ParseJournalPointerTest, AcceptsOnlyRecordBoundariesOfTheRing) {
    const PointerCase& c = GetParam();
    JournalPointerError error;
    // On refusal the error keeps both the problem and the answer text as read, so the message can
    // quote the answer.
    EXPECT_EQ(ParseJournalPointer(c.hex, &error), c.pointer);
    if (!c.pointer) {
        EXPECT_EQ(error.problem, c.problem);
        EXPECT_EQ(error.asRead, c.hex);
    }
}

// Fills the problem field of accepted cases, where it is never compared.
constexpr auto kAny = JournalPointerProblem::NotHex;

// Accepted pointers are four hex digits, a multiple of 0x10, from 0x3F00 up to 0x7F00 inclusive.
// 0x7F00 lies one record past the last slot, 0x7EF0, and lower-case digits are accepted.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseJournalPointerTest,
    testing::Values(PointerCase{"3F00", 0x3F00, kAny}, PointerCase{"3F10", 0x3F10, kAny},
                    PointerCase{"5A30", 0x5A30, kAny}, PointerCase{"7EF0", 0x7EF0, kAny},
                    PointerCase{"7F00", 0x7F00, kAny}, PointerCase{"4ab0", 0x4AB0, kAny}));

// Being out of range takes precedence over misalignment: FFFF is misaligned too but reports
// OutsideRing, while 7EFF, which is inside the range, reports NotOnRecord. Any text that is not
// exactly four hex digits, including one with a leading space, is NotHex.
INSTANTIATE_TEST_SUITE_P(
    Refused, ParseJournalPointerTest,
    testing::Values(PointerCase{"3EF0", std::nullopt, JournalPointerProblem::OutsideRing},
                    PointerCase{"7F10", std::nullopt, JournalPointerProblem::OutsideRing},
                    PointerCase{"0000", std::nullopt, JournalPointerProblem::OutsideRing},
                    PointerCase{"FFFF", std::nullopt, JournalPointerProblem::OutsideRing},
                    PointerCase{"3F08", std::nullopt, JournalPointerProblem::NotOnRecord},
                    PointerCase{"7EFF", std::nullopt, JournalPointerProblem::NotOnRecord},
                    PointerCase{"3F01", std::nullopt, JournalPointerProblem::NotOnRecord},
                    PointerCase{"", std::nullopt, JournalPointerProblem::NotHex},
                    PointerCase{"3F1", std::nullopt, JournalPointerProblem::NotHex},
                    PointerCase{"3F100", std::nullopt, JournalPointerProblem::NotHex},
                    PointerCase{"3FG0", std::nullopt, JournalPointerProblem::NotHex},
                    PointerCase{" 3F0", std::nullopt, JournalPointerProblem::NotHex}));

TEST(JournalPointerErrorText, NamesThePointerInTheLanguage) {
    JournalPointerError error;
    ASSERT_FALSE(ParseJournalPointer("3F08", &error));
    const std::string uk = JournalPointerErrorText(error, Language::Ukrainian);
    const std::string en = JournalPointerErrorText(error, Language::English);
    EXPECT_NE(uk.find("3F08"), std::string::npos);
    EXPECT_NE(en.find("3F08"), std::string::npos);
    EXPECT_NE(en.find("16-byte"), std::string::npos);
    EXPECT_NE(uk, en);
}

TEST(JournalPointerErrorText, ShowsOnlyPrintableCharactersOfTheAnswer) {
    JournalPointerError error;
    // Each non-printable byte of the answer, here 0x01 and 0xC3, becomes one '?', so the quoted
    // text keeps the answer's length.
    ASSERT_FALSE(ParseJournalPointer(std::string("3F\x01\xC3", 4), &error));
    EXPECT_EQ(error.asRead, "3F??");
}

TEST(PreviousRecordAddress, StepsBackAndWrapsAtTheRingStart) {
    struct Case {
        std::uint16_t from;
        std::uint16_t to;
    };
    const Case cases[] = {
        {0x3F10, 0x3F00}, {0x3F00, 0x7EF0}, {0x7F00, 0x7EF0}, {0x5000, 0x4FF0}, {0x3F20, 0x3F10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviousRecordAddress(c.from), c.to) << std::hex << c.from;
}

TEST(JournalRecordRequest, AsksFor16BytesAtTheAddress) {
    // After 000A come two hex digits of byte count and four of address. The pointer request asks
    // for 02 bytes at 0001, and a record request asks for hex 10, which is 16 bytes, at the
    // record's address.
    EXPECT_EQ(kJournalPointerRequest, "000A020001");
    EXPECT_EQ(JournalRecordRequest(0x7EF0), "000A107EF0");
    EXPECT_EQ(JournalRecordRequest(0x3F00), "000A103F00");
}

// ---- the walk ----

std::string Event(const std::string& code, const std::string& object = "1234") {
    // The adjacent literals join before the object is appended. Every event therefore shares the
    // date, bytes 6 and 7, group 01 and zone 005, and differs only in its object and code.
    return "050325140731"
           "00"
           "00" +
           object + code +
           "01"
           "005000";
}

// Each of these two records is one that IsJournalEnd treats as the end of the journal.
const std::string kZeros(32, '0');
const std::string kErased(32, 'F');

struct ReadResult {
    std::vector<std::uint16_t> addresses;  // every record asked for
    std::vector<int> counts;               // Label_ReadQty after each record shown
    JournalGrid grid;
    std::optional<JournalStep> last;  // the step that ended the read, if any
};

// Reads the way the device operation does; a record missing from memory reads as all zeros.
ReadResult Read(std::uint16_t pointer, const std::map<std::uint16_t, std::string>& memory,
                JournalFilter filter = {}, Language lang = Language::English) {
    // Mirrors the device loop: it asks NextAddress until nothing comes back and hands each record
    // to Take along with the grid. It stops on End or Malformed and keeps that step; after any
    // other step it records the walk's count, hidden records included.
    ReadResult result;
    JournalWalk walk(pointer, filter, lang);
    result.grid.Clear();
    while (const auto address = walk.NextAddress()) {
        result.addresses.push_back(*address);
        const auto it = memory.find(*address);
        const JournalStep step = walk.Take(it == memory.end() ? kZeros : it->second, result.grid);
        if (step == JournalStep::End || step == JournalStep::Malformed) {
            result.last = step;
            break;
        }
        result.counts.push_back(walk.count());
    }
    return result;
}

// Collects one column over Rows(), which has no heading row but does end with the empty row.
std::vector<std::string> Column(const JournalGrid& grid, int column) {
    std::vector<std::string> cells;
    for (const JournalRow& row : grid.Rows())
        cells.push_back(row[static_cast<std::size_t>(column)]);
    return cells;
}

TEST(JournalWalk, FirstRecordsAfterTheWrapPoint) {
    struct Case {
        std::uint16_t pointer;
        std::vector<std::uint16_t> firstAddresses;
    };
    // From 0x3F10 the walk reads 0x3F00 and then wraps to 0x7EF0; from 0x3F00 and from 0x7F00 it
    // starts at 0x7EF0. Memory holds events only at the listed addresses, so the next address
    // reads as zeros and ends the read.
    const Case cases[] = {
        {0x3F10, {0x3F00, 0x7EF0, 0x7EE0}},
        {0x3F00, {0x7EF0, 0x7EE0}},
        {0x7F00, {0x7EF0, 0x7EE0}},
    };
    for (const Case& c : cases) {
        std::map<std::uint16_t, std::string> memory;
        for (std::uint16_t a : c.firstAddresses)
            memory[a] = Event("1130");
        const ReadResult r = Read(c.pointer, memory);
        const std::vector<std::uint16_t> expected = [&] {
            auto v = c.firstAddresses;
            v.push_back(PreviousRecordAddress(v.back()));  // the empty record that ends it
            return v;
        }();
        EXPECT_EQ(r.addresses, expected) << std::hex << c.pointer;
    }
}

TEST(JournalWalk, FirstRecordEmptyLeavesHeadingAndOneEmptyRow) {
    for (const std::string& empty : {kZeros, kErased}) {
        // The newest record, at 0x3FF0, is empty, so the read ends on the first address and never
        // reaches the event at 0x3FE0. The grid stays as it was when fresh.
        const ReadResult r = Read(0x4000, {{0x3FF0, empty}, {0x3FE0, Event("1130")}});
        EXPECT_EQ(r.addresses.size(), 1u);
        EXPECT_EQ(r.last, JournalStep::End);
        EXPECT_EQ(r.grid.RowCount(), 2);
        EXPECT_EQ(r.grid.Rows()[0], JournalRow{});
    }
}

TEST(JournalWalk, FullRingReadsEveryRecordOnceAndStopsAfter1024) {
    for (const std::uint16_t pointer :
         {std::uint16_t{0x3F00}, std::uint16_t{0x5A30}, std::uint16_t{0x7F00}}) {
        std::map<std::uint16_t, std::string> memory;
        // Fills every slot from 0x3F00 up to, but not including, 0x7F00: 0x4000 bytes / 16 = 1024
        // records.
        for (std::uint32_t a = kJournalRingStart; a < kJournalRingEnd; a += 16)
            memory[static_cast<std::uint16_t>(a)] = Event("1130");
        const ReadResult r = Read(pointer, memory);

        // With no empty record, the walk stops by itself after 1024 addresses: NextAddress returns
        // nothing and no step ends the read.
        ASSERT_EQ(r.addresses.size(), 1024u);
        EXPECT_FALSE(r.last);  // no empty record ended it
        // Every address differs, so no slot is read twice. From 0x5A30 the walk goes down from
        // 0x5A20, wraps at 0x3F00 and ends on 0x5A30 itself; from 0x7F00 it ends on 0x3F00.
        EXPECT_EQ(std::set<std::uint16_t>(r.addresses.begin(), r.addresses.end()).size(), 1024u);
        // The oldest record is the one the panel will overwrite next.
        EXPECT_EQ(r.addresses.back(), pointer == kJournalRingEnd ? kJournalRingStart : pointer);
        // 1024 rows plus the heading and the empty bottom row, numbered 1 to 1024 with the newest
        // first.
        EXPECT_EQ(r.grid.RowCount(), 1024 + 2);
        EXPECT_EQ(r.grid.Cell(0, 1), "1");
        EXPECT_EQ(r.grid.Cell(0, 1024), "1024");
        EXPECT_EQ(r.grid.Rows().back(), JournalRow{});
    }
}

TEST(JournalWalk, ClearedCategoryLeavesGapsInTheNumbers) {
    // Categories come from the second digit of the code: 1130, 1301, 3401 and 1602 are categories
    // 1, 3, 4 and 6, so hiding 3 drops only the record at 0x4020.
    JournalFilter filter;
    filter.SetShown(3, false);
    const ReadResult r = Read(0x4040,
                              {{0x4030, Event("1130")},
                               {0x4020, Event("1301")},
                               {0x4010, Event("3401")},
                               {0x4000, Event("1602")}},
                              filter);
    // The numbers skip 2 while the count still reaches 4, because a hidden record is counted but
    // not shown.
    EXPECT_EQ(Column(r.grid, 0), (std::vector<std::string>{"1", "3", "4", ""}));
    EXPECT_EQ(r.counts, (std::vector<int>{1, 2, 3, 4}));
    // Row 2 is the second data row, which is the record numbered 3.
    EXPECT_EQ(r.grid.Cell(3, 2), "3401 - Restore O/C by user");
}

TEST(JournalWalk, FillsTheRowInTheLanguageOfTheRead) {
    struct Case {
        Language lang;
        const char* code;
        const char* eventCell;
    };
    const Case cases[] = {
        {Language::Ukrainian, "1130", "1130 - Тривога в зоні"},
        {Language::English, "1130", "1130 - Burglary"},
        {Language::English, "1999", "1999"},
    };
    for (const Case& c : cases) {
        // With pointer 0x4010, the record at 0x4000 is shown and the zeros at 0x3FF0 end the read,
        // leaving the heading, one row and the empty row. Code 1999 has no description, so it
        // stays a bare code.
        const ReadResult r = Read(0x4010, {{0x4000, Event(c.code, "1234")}}, {}, c.lang);
        ASSERT_EQ(r.grid.RowCount(), 3);
        EXPECT_EQ(r.grid.Rows()[0],
                  (JournalRow{"1", "05.03.25  14:07:31", "1234", c.eventCell, "01", "005", ""}));
    }
}

TEST(JournalWalk, DamagedRecordIsNotAddedAndNamesItsAddress) {
    JournalWalk walk(0x4010, {}, Language::English);
    JournalGrid grid;
    ASSERT_EQ(walk.NextAddress(), 0x4000);
    std::string error;
    // Given only 30 digits, Take reports Malformed, adds no row and writes an error that quotes
    // the address. The error pointer is optional, and Read passes none.
    EXPECT_EQ(walk.Take(Event("1130").substr(0, 30), grid, &error), JournalStep::Malformed);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_NE(error.find("4000"), std::string::npos) << error;
}

// By default every digit is shown, including 0, 7 to 9 and the letters. Clearing category n then
// hides only the digit '0' + n.
TEST(JournalFilter, HidesOnlyClearedCategoriesOneToSix) {
    JournalFilter filter;
    for (char digit : std::string("0123456789ABCF"))
        EXPECT_TRUE(filter.Shows(digit)) << digit;

    for (int category = 1; category <= 6; ++category) {
        JournalFilter one;
        one.SetShown(category, false);
        for (char digit : std::string("0123456789ABCF")) {
            EXPECT_EQ(one.Shows(digit), digit != '0' + category) << category << " " << digit;
        }
    }
}

TEST(JournalFilter, CategoriesOneToSixHaveTheirCheckBoxes) {
    // The six categories come in order, each with digit '1' + index, a check box name and labels
    // in both languages.
    const auto categories = JournalCategories();
    ASSERT_EQ(categories.size(), 6u);
    EXPECT_EQ(categories[0].control, "sCheckBox_JRNV_1");
    EXPECT_EQ(categories[2].ukrainian, "3-Несправн.");
    EXPECT_EQ(categories[5].english, "6-Test/Misc");
    for (std::size_t i = 0; i < categories.size(); ++i)
        EXPECT_EQ(categories[i].digit, static_cast<char>('1' + i));
}

TEST(JournalReadCountText, CountsInTheLanguage) {
    EXPECT_EQ(JournalReadCountText(17, Language::Ukrainian), "Прочитано подій: 17");
    EXPECT_EQ(JournalReadCountText(3, Language::English), "Events: 3");
}

// JournalRunFrom picks one multi-record read ending at the newest record: at most the maximum,
// never below the ring start 0x3F00, and no more than the records left. From 0x3F20 only 0x3F00 to
// 0x3F20 remain, which is 3 records requested as hex 30 = 48 bytes at 0x3F00. From 0x7EF0 the four
// records start at 0x7EC0, which is hex 40 = 64 bytes.
TEST(JournalRunFrom, FourRecordsDownToTheRingsStartAndNoMoreThanTheWalkTakes) {
    struct Case {
        std::uint16_t newest;
        int left;
        JournalRun run;
        const char* request;
    };
    const Case cases[] = {
        {0x7EF0, 1024, {0x7EC0, 4}, "000A407EC0"},  // the top of the ring
        {0x4000, 1000, {0x3FD0, 4}, "000A403FD0"},
        {0x3F30, 1000, {0x3F00, 4}, "000A403F00"},  // ends exactly at the ring's start
        {0x3F20, 1000, {0x3F00, 3}, "000A303F00"},  // the next record is at the top
        {0x3F00, 1000, {0x3F00, 1}, "000A103F00"},
        {0x5000, 2, {0x4FF0, 2}, "000A204FF0"},  // the last two records of a full ring
        {0x5000, 1, {0x5000, 1}, "000A105000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JournalRunFrom(c.newest, c.left, kJournalRecordsPerRead), c.run) << c.newest;
        EXPECT_EQ(JournalRunRequest(c.run), c.request) << c.newest;
    }
    // A maximum of one gives a single-record run at the newest address.
    EXPECT_EQ(JournalRunFrom(0x7EF0, 1024, 1), (JournalRun{0x7EF0, 1}));
}

}  // namespace
}  // namespace quorin
