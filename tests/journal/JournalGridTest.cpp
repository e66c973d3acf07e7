// The journal grid as data: headings, the empty bottom row, row counts.

#include <gtest/gtest.h>

#include <string>

#include "journal/JournalGrid.h"

namespace quorin {
namespace {

// Columns 0 to 6 each have a heading in both languages. Column 7 and column -1 lie outside that
// range and read as an empty heading, which matches the seven entries JournalColumns returns.
TEST(JournalColumns, HeadingsInBothLanguages) {
    struct Case {
        int column;
        const char* ukrainian;
        const char* english;
    };
    const Case cases[] = {
        {0, "№", "№"},
        {1, "Дата/Час", "Date/Time"},
        {2, "Об`єкт", "Object"},
        {3, "Подія", "Event"},
        {4, "Група", "Group"},
        {5, "Зон/Кор", "Zone/User"},
        {6, "Коментар", "Comment"},
        {7, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JournalHeading(c.column, Language::Ukrainian), c.ukrainian) << c.column;
        EXPECT_EQ(JournalHeading(c.column, Language::English), c.english) << c.column;
    }
    EXPECT_EQ(JournalColumns().size(), 7u);
}

TEST(JournalGrid, StartsWithTheHeadingRowAndOneEmptyRow) {
    const JournalGrid grid;
    // RowCount includes the heading row, while Rows() holds only the data rows. A fresh grid
    // therefore counts 2 and has a single empty row in Rows().
    EXPECT_EQ(grid.RowCount(), 2);
    ASSERT_EQ(grid.Rows().size(), 1u);
    EXPECT_EQ(grid.Rows()[0], JournalRow{});
}

TEST(JournalGrid, EachEventFillsTheBottomRowAndAddsAnEmptyOne) {
    JournalGrid grid;
    for (int n = 1; n <= 5; ++n)
        grid.AddEvent({std::to_string(n), "d", "o", "e", "g", "z", ""});
    // Five events fill rows 1 to 5 and leave a sixth, empty one, so the count is 1 heading + 5 + 1
    // empty = 7.
    EXPECT_EQ(grid.RowCount(), 7);
    // Cell takes the column first and then the row. Row 1 is the first data row, because row 0 is
    // the heading.
    EXPECT_EQ(grid.Cell(0, 1), "1");
    EXPECT_EQ(grid.Cell(0, 5), "5");
    EXPECT_EQ(grid.Rows().back(), JournalRow{});

    // After Clear, the grid compares equal to a default one, including the heading and the single
    // empty row.
    grid.Clear();
    EXPECT_EQ(grid, JournalGrid{});
}

TEST(JournalGrid, RowCountBelowTwoKeepsHeadingAndOneRow) {
    // After one event the grid has 3 rows. Any count of 2 or less, negative counts included, keeps
    // the heading and the filled row and drops only the empty row below it.
    for (const int count : {-5, 0, 1, 2}) {
        JournalGrid grid;
        grid.AddEvent({"1", "", "", "", "", "", ""});
        grid.SetRowCount(count);
        EXPECT_EQ(grid.RowCount(), 2) << count;
        EXPECT_EQ(grid.Cell(0, 1), "1") << count;
    }
    JournalGrid grid;
    // Growing adds empty rows. With 10 rows the last data row is 9, and its last column, 6, reads
    // empty.
    grid.SetRowCount(10);
    EXPECT_EQ(grid.RowCount(), 10);
    EXPECT_EQ(grid.Cell(6, 9), "");
}

TEST(JournalGrid, CellsOutsideTheGridReadEmptyAndIgnoreWrites) {
    JournalGrid grid;
    grid.SetRowCount(3);
    // Row 0 is the heading, and columns -1 and 7 lie outside the seven columns. With RowCount 3
    // the only data rows are 1 and 2, so rows 3 and -1 are outside too.
    const struct {
        int column;
        int row;
    } outside[] = {{0, 0}, {-1, 1}, {7, 1}, {0, 3}, {0, -1}};
    for (const auto& o : outside) {
        grid.SetCell(o.column, o.row, "x");
        EXPECT_EQ(grid.Cell(o.column, o.row), "") << o.column << "," << o.row;
    }
    JournalGrid expected;
    expected.SetRowCount(3);
    // Comparing with an untouched 3-row grid shows that none of the writes outside the grid landed
    // anywhere.
    EXPECT_EQ(grid, expected);

    // Column 6 of row 2 is the last cell inside a 3-row grid, and it takes a write.
    grid.SetCell(6, 2, "comment");
    EXPECT_EQ(grid.Cell(6, 2), "comment");
}

TEST(JournalRecordRow, HoldsTheSevenCellsOfARecord) {
    const JournalRecord record{"05.03.25  14:07:31", "121234", "3611", "02", "064"};
    // The row holds the number, then the record's date/time and object, then the event code
    // followed by its description in the chosen language, then the group and zone, and finally an
    // empty comment.
    EXPECT_EQ(JournalRecordRow(12, record, Language::Ukrainian),
              (JournalRow{"12", "05.03.25  14:07:31", "121234",
                          "3611 - Контрольна точка НЕ пройдена", "02", "064", ""}));
    // Only the event cell depends on the language; here the same code gets its English
    // description.
    EXPECT_EQ(JournalRecordRow(1, record, Language::English)[3], "3611 - Restore Point tested OK");
}

// A switch describes again what a read wrote, in either direction; a file's own text, and a code
// no table describes, stay as they are.
TEST(JournalGrid, EventsAreDescribedAgainInTheLanguageShown) {
    // A description in either language is replaced, and a bare code gains one. Codes with no table
    // entry, the two-digit 13 and an empty cell come out unchanged.
    const struct {
        std::string before;
        std::string english;
        std::string ukrainian;
    } cases[] = {
        {"1130 - Тривога в зоні", "1130 - Burglary", "1130 - Тривога в зоні"},
        {"3130 - Restore Burglary", "3130 - Restore Burglary", "3130 - Норма після Тривоги в зоні"},
        {"1130", "1130 - Burglary", "1130 - Тривога в зоні"},
        {"1750", "1750", "1750"},
        {"3200", "3200", "3200"},
        {"1200", "1200", "1200"},
        {"1130 - written by hand", "1130 - written by hand", "1130 - written by hand"},
        {"", "", ""},
        {"13", "13", "13"},
    };
    JournalGrid grid;
    for (const auto& c : cases)
        grid.AddEvent({"1", "", "", c.before, "", "", ""});
    // The English pass runs first, so the Ukrainian pass has to recognise and replace the
    // descriptions the English pass wrote.
    grid.DescribeEventsIn(Language::English);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(grid.Rows()[i][3], cases[i].english) << cases[i].before;
    grid.DescribeEventsIn(Language::Ukrainian);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(grid.Rows()[i][3], cases[i].ukrainian) << cases[i].before;
}

}  // namespace
}  // namespace quorin
