// The .zlg journal file: the layout a save writes, what opening makes of files written by hand or
// by other programs, and round trips of awkward cell texts.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "common/IniFile.h"
#include "journal/JournalFile.h"

namespace quorin {
namespace {

// Binary mode keeps the CRLF pairs and Windows-1251 bytes exactly as written. A file that cannot
// be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode stops "\n" from turning into CRLF, so lines meant to end in LF alone stay that way.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Splits only on CRLF, so a lone LF stays inside a line. A final CRLF adds no empty line, and a
// last piece without CRLF is still returned as a line.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Column 0 numbers the events from 1 upward, and every other cell is the same in each row. The
// Ukrainian description makes every save go through the code-page conversion.
JournalGrid GridOfEvents(int events) {
    JournalGrid grid;
    for (int n = 1; n <= events; ++n) {
        grid.AddEvent({std::to_string(n), "05.03.25  14:07:31", "1234", "1130 - Тривога в зоні",
                       "01", "005", ""});
    }
    return grid;
}

// Each test gets its own temporary folder. File builds a path inside it and defaults to
// journal.zlg.
class JournalFileTest : public testing::Test {
protected:
    std::filesystem::path File(const char* name = "journal.zlg") const {
        return dir_.path() / name;
    }

private:
    test::TempDir dir_;
};

// The row count is the number of events plus two, so one event writes RowCount=3. Keys follow
// column by column from 0 to 6, each with rows 1 to the row count. Rows after the last event are
// written as empty values. The description is stored in the file's code page, not as UTF-8.
TEST_F(JournalFileTest, OneEventWritesTheDocumentedLayoutInWindows1251) {
    ASSERT_TRUE(SaveJournalFile(GridOfEvents(1), File()));

    const std::string expected =
        "[SG]\r\n"
        "RowCount=3\r\n"
        "Text 0,1=1\r\nText 0,2=\r\nText 0,3=\r\n"
        "Text 1,1=05.03.25  14:07:31\r\nText 1,2=\r\nText 1,3=\r\n"
        "Text 2,1=1234\r\nText 2,2=\r\nText 2,3=\r\n"
        "Text 3,1=1130 - \xD2\xF0\xE8\xE2\xEE\xE3\xE0 \xE2 \xE7\xEE\xED\xB3\r\n"
        "Text 3,2=\r\nText 3,3=\r\n"
        "Text 4,1=01\r\nText 4,2=\r\nText 4,3=\r\n"
        "Text 5,1=005\r\nText 5,2=\r\nText 5,3=\r\n"
        "Text 6,1=\r\nText 6,2=\r\nText 6,3=\r\n";
    EXPECT_EQ(ReadBytes(File()), expected);
}

// Five events give RowCount=7 and 7 columns × 7 rows = 49 keys. Rows 6 and 7 and comment column 6
// hold no text.
TEST_F(JournalFileTest, FiveEventsWriteRowCountSevenAnd49CellKeysColumnByColumn) {
    ASSERT_TRUE(SaveJournalFile(GridOfEvents(5), File()));
    const std::vector<std::string> lines = Lines(ReadBytes(File()));

    ASSERT_EQ(lines.size(), 2u + 49u);
    EXPECT_EQ(lines[0], "[SG]");
    EXPECT_EQ(lines[1], "RowCount=7");
    std::size_t i = 2;
    for (int c = 0; c < 7; ++c) {
        for (int r = 1; r <= 7; ++r, ++i) {
            const std::string key = "Text " + std::to_string(c) + "," + std::to_string(r) + "=";
            ASSERT_EQ(lines[i].substr(0, key.size()), key) << i;
            if (r >= 6 || c == 6) {
                EXPECT_EQ(lines[i], key) << "empty row or comment";
            }
        }
    }
    // The first key is at index 2, so index 2 + 4 is column 0, row 5.
    EXPECT_EQ(lines[2 + 4], "Text 0,5=5");
}

// Cell texts here contain ";", "=", a value starting with ";", hex-looking dates and typographic
// characters. Opening the saved file must give a grid equal to the one saved.
TEST_F(JournalFileTest, SavedGridOpensUnchanged) {
    JournalGrid grid = GridOfEvents(3);
    grid.SetCell(3, 2, "1122 - Тиха Тривога; кнопка");
    grid.SetCell(3, 3, "3611 - Restore Point tested OK");
    grid.SetCell(1, 2, "1A.0B.25  FF:07:31");
    const char* comments[] = {"a=b=c", "; not a comment", "Об`єкт “Склад” – Полум’я"};
    for (int r = 1; r <= 3; ++r)
        grid.SetCell(6, r, comments[r - 1]);

    ASSERT_TRUE(SaveJournalFile(grid, File()));
    const auto opened = OpenJournalFile(File());
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, grid);
}

// The INI routines trim values and remove one pair of outer quotes when reading.
TEST_F(JournalFileTest, BlanksAndQuotesAtTheEndsOfACellSurvive) {
    // The texts include blanks only, a lone quote, mismatched quotes, and quotes in the middle.
    // Each one must come back byte for byte, so the save has to store them in a form that the
    // trimming and quote removal undo.
    const std::string texts[] = {
        " leading", "trailing ", "\tboth\t", "\"quoted\"",   "'single'", "\"",     "\"\"",
        "'",        "\"open",    "close'",   "\" spaced \"", "  ",       "x\"y\"", "\"a'",
    };
    JournalGrid grid;
    grid.SetRowCount(static_cast<int>(std::size(texts)) + 1);
    for (int r = 1; r <= static_cast<int>(std::size(texts)); ++r)
        grid.SetCell(6, r, texts[r - 1]);

    ASSERT_TRUE(SaveJournalFile(grid, File()));
    const auto opened = OpenJournalFile(File());
    ASSERT_TRUE(opened);
    for (int r = 1; r <= static_cast<int>(std::size(texts)); ++r)
        EXPECT_EQ(opened->Cell(6, r), texts[r - 1]) << r;
}

TEST_F(JournalFileTest, HandWrittenFileOpens) {
    // Keys in another order and case, blanks around "=", LF line ends on some lines, a comment
    // line, another section, the bottom row's key with text that has no place in the grid.
    WriteBytes(File(),
               "; written by hand\r\n"
               "[Other]\r\nRowCount=99\r\n"
               "[sg]\n"
               "text 3,1 = 1122 - \xD2\xE8\xF5\xE0 \xD2\xF0\xE8\xE2\xEE\xE3\xE0; "
               "\xEA\xED\xEE\xEF\xEA\xE0\r\n"
               "Text 0,1=1\r\n"
               "ROWCOUNT=4\r\n"
               "Text 1,1=05.03.25  14:07:31\r\n"
               "Text 6,2=key=value\n"
               "Text 0,2=2\r\n"
               "Text 0,3=\r\n"
               "Text 0,4=below the grid\r\n");
    const auto opened = OpenJournalFile(File());
    ASSERT_TRUE(opened);

    // The expected grid shows several rules. The [Other] section's RowCount is ignored, section
    // and key names match regardless of case, and the blanks around "=" are dropped. A later "="
    // stays in the value. The text under row 4, the row count itself, is not read into any cell.
    JournalGrid expected;
    expected.SetRowCount(4);
    expected.SetCell(0, 1, "1");
    expected.SetCell(1, 1, "05.03.25  14:07:31");
    expected.SetCell(3, 1, "1122 - Тиха Тривога; кнопка");
    expected.SetCell(0, 2, "2");
    expected.SetCell(6, 2, "key=value");
    EXPECT_EQ(*opened, expected);
}

TEST_F(JournalFileTest, FilesWithoutAJournalOpenEmpty) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file at all
        int rowCount;
    };
    // Every case must open successfully with all cells empty. A missing file, an empty file, a
    // file without [SG], and a count that is absent, below two or not a number all give row count
    // 2. A valid count of 5 is kept.
    const Case cases[] = {
        {"missing", nullptr, 2},
        {"empty", "", 2},
        {"other program", "[Settings]\r\nText 0,1=x\r\n", 2},
        {"row count two, no cells", "[SG]\r\nRowCount=2\r\n", 2},
        {"row count below two", "[SG]\r\nRowCount=0\r\n", 2},
        {"negative row count", "[SG]\r\nRowCount=-7\r\n", 2},
        {"row count not a number", "[SG]\r\nRowCount=many\r\n", 2},
        {"rows without cells", "[SG]\r\nRowCount=5\r\n", 5},
    };
    for (const Case& c : cases) {
        const auto path = File(c.name);
        if (c.bytes)
            WriteBytes(path, c.bytes);
        std::string error;
        const auto opened = OpenJournalFile(path, &error);
        ASSERT_TRUE(opened) << c.name << ": " << error;
        EXPECT_EQ(opened->RowCount(), c.rowCount) << c.name;
        for (const JournalRow& row : opened->Rows())
            EXPECT_EQ(row, JournalRow{}) << c.name;
    }
    // Without a usable count the grid still has row 1, and its cells are read.
    WriteBytes(File("zero"), "[SG]\r\nRowCount=0\r\nText 0,1=x\r\n");
    EXPECT_EQ(OpenJournalFile(File("zero"))->Cell(0, 1), "x");
    WriteBytes(File("none"), "[SG]\r\nText 0,1=x\r\n");
    EXPECT_EQ(OpenJournalFile(File("none"))->Cell(0, 1), "x");
}

// A count beyond kJournalMaxFileRowCount is cut to that limit, and the cells are still read.
TEST_F(JournalFileTest, HugeRowCountIsCut) {
    WriteBytes(File(), "[SG]\r\nRowCount=2000000000\r\nText 0,1=1\r\n");
    const auto opened = OpenJournalFile(File());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->RowCount(), kJournalMaxFileRowCount);
    EXPECT_EQ(opened->Cell(0, 1), "1");
}

// The earlier [Notes] section stays first and [SG] follows it. Saving one event over four rewrites
// RowCount to 3 and empties "Text 0,2". "Text 0,4" keeps its old value because keys are updated in
// place, not removed. Opening the file still gives the one-event grid.
TEST_F(JournalFileTest, SavingOverALongerJournalUpdatesInPlaceAndKeepsTheRest) {
    WriteBytes(File(), "[Notes]\r\nby=installer\r\n");
    ASSERT_TRUE(SaveJournalFile(GridOfEvents(4), File()));
    ASSERT_TRUE(SaveJournalFile(GridOfEvents(1), File()));

    const IniFile ini = IniFile::Load(File()).value();
    EXPECT_EQ(ini.Get("Notes", "by"), "installer");
    EXPECT_EQ(ini.Get("SG", "RowCount"), "3");
    // Keys of the longer journal stay below the new row count and are never read.
    EXPECT_EQ(ini.Get("SG", "Text 0,4"), "4");
    EXPECT_EQ(ini.Get("SG", "Text 0,2"), "");
    const std::vector<std::string> lines = Lines(ReadBytes(File()));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "[SG]");
    EXPECT_EQ(lines[3], "RowCount=3");

    EXPECT_EQ(OpenJournalFile(File()).value(), GridOfEvents(1));
}

// 1024 events give RowCount 1026. Saving the same grid over its own file must read back equal.
TEST_F(JournalFileTest, FullRingSurvivesSavingOverItself) {
    const JournalGrid full = GridOfEvents(1024);
    ASSERT_TRUE(SaveJournalFile(full, File()));
    ASSERT_TRUE(SaveJournalFile(full, File()));
    const auto opened = OpenJournalFile(File());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->RowCount(), 1026);
    EXPECT_EQ(*opened, full);
}

// A character outside Windows-1251, a CR or LF line break, or bytes that are not UTF-8 cannot be
// stored. The save must then fail, name the cell as "column,row", and leave the earlier file byte
// for byte as it was.
TEST_F(JournalFileTest, CellThatCannotBeStoredLeavesTheFileAlone) {
    ASSERT_TRUE(SaveJournalFile(GridOfEvents(2), File()));
    const std::string before = ReadBytes(File());

    struct Case {
        const char* text;
        const char* cellInError;
    };
    const Case cases[] = {
        {"汉字", "6,2"},
        {"two\r\nlines", "6,2"},
        {"line\nfeed", "6,2"},
        {"\xC3", "6,2"},  // not UTF-8
    };
    for (const Case& c : cases) {
        JournalGrid grid = GridOfEvents(2);
        grid.SetCell(6, 2, c.text);
        std::string error;
        EXPECT_FALSE(SaveJournalFile(grid, File(), &error)) << c.text;
        EXPECT_NE(error.find(c.cellInError), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(File()), before) << c.text;
    }
}

// Saving fails with a non-empty error message when the target's folder does not exist.
TEST_F(JournalFileTest, SaveIntoAMissingFolderFailsWithAnExplanation) {
    std::string error;
    EXPECT_FALSE(SaveJournalFile(GridOfEvents(1), File("no-such-folder") / "j.zlg", &error));
    EXPECT_FALSE(error.empty());
}

// Opening a folder as a journal fails with a non-empty error message.
TEST_F(JournalFileTest, OpeningAFolderFailsWithAnExplanation) {
    std::filesystem::create_directory(File("folder.zlg"));
    std::string error;
    EXPECT_FALSE(OpenJournalFile(File("folder.zlg"), &error));
    EXPECT_FALSE(error.empty());
}

// The key is "Text ", the column, a comma and the row, both in decimal, with no padding even at
// row 1026.
TEST(JournalCellKey, ColumnCommaRowInDecimal) {
    EXPECT_EQ(JournalCellKey(3, 12), "Text 3,12");
    EXPECT_EQ(JournalCellKey(0, 1), "Text 0,1");
    EXPECT_EQ(JournalCellKey(6, 1026), "Text 6,1026");
}

}  // namespace
}  // namespace quorin
