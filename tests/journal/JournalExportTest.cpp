// CSV and JSON export of the journal grid.

#include <gtest/gtest.h>

#include <string>

#include "journal/JournalExport.h"

namespace quorin {
namespace {

// The first row has an English description and an empty comment. The second has a comma in the
// event text, and quotes and a semicolon in the comment, so the two separators quote different
// fields.
JournalGrid SmallGrid() {
    JournalGrid grid;
    grid.AddEvent({"1", "05.03.25  14:07:31", "1234", "1130 - Burglary", "01", "005", ""});
    grid.AddEvent({"3", "05.03.25  13:00:00", "121234", "1124 - Примушування, вхід дозволено", "02",
                   "064", "said \"hi\"; left"});
    return grid;
}

// The UTF-8 byte order mark, which every CSV starts with before its headings.
constexpr const char* kBom = "\xEF\xBB\xBF";

// The records after the headings.
std::string Body(const std::string& csv) {
    // Returns everything after the first CRLF, which drops the byte order mark and the heading
    // line.
    return csv.substr(csv.find("\r\n") + 2);
}

// The event cell is split into separate code and description columns. With commas, the description
// containing a comma is quoted. The comment is quoted because of its double quotes, which are
// doubled inside.
TEST(JournalToCsv, ByteOrderMarkHeadingsThenOneRecordPerRowWithCodeAndDescriptionApart) {
    EXPECT_EQ(JournalToCsv(SmallGrid(), Language::English),
              std::string(kBom) +
                  "№,Date/Time,Object,Event code,Description,Group,Zone/User,Comment\r\n"
                  "1,05.03.25  14:07:31,1234,1130,Burglary,01,005,\r\n"
                  "3,05.03.25  13:00:00,121234,1124,\"Примушування, вхід дозволено\",02,064,"
                  "\"said \"\"hi\"\"; left\"\r\n");
}

// The language only changes the headings: the description keeps the text stored in the cell
// ("Burglary"). With semicolons, the comma field goes unquoted, while the comment is still quoted
// because of its semicolon and quotes.
TEST(JournalToCsv, SemicolonSeparatorQuotesSemicolonsInsteadOfCommas) {
    EXPECT_EQ(JournalToCsv(SmallGrid(), Language::Ukrainian, CsvSeparator::Semicolon),
              std::string(kBom) +
                  "№;Дата/Час;Об`єкт;Код події;Опис;Група;Зон/Кор;Коментар\r\n"
                  "1;05.03.25  14:07:31;1234;1130;Burglary;01;005;\r\n"
                  "3;05.03.25  13:00:00;121234;1124;Примушування, вхід дозволено;02;064;"
                  "\"said \"\"hi\"\"; left\"\r\n");
}

// A field is quoted only when it holds the current separator, a double quote, CR or LF. Inner
// quotes are doubled, so a lone quote becomes four characters. Leading or trailing blanks alone
// never cause quoting. The case text is the comment, the last of the eight fields.
TEST(JournalToCsv, QuotesOnlyFieldsThatNeedIt) {
    struct Case {
        const char* cell;
        const char* comma;      // the field with the comma separator
        const char* semicolon;  // with the semicolon separator
    };
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"Тиха Тривога; кнопка", "Тиха Тривога; кнопка", "\"Тиха Тривога; кнопка\""},
        {"a,b", "\"a,b\"", "a,b"},
        {"\"", "\"\"\"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\"", "\"two\r\nlines\""},
        {"cr\ronly", "\"cr\ronly\"", "\"cr\ronly\""},
        {" blank ", " blank ", " blank "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        JournalGrid grid;
        grid.AddEvent({"1", "", "", "", "", "", c.cell});
        EXPECT_EQ(Body(JournalToCsv(grid, Language::Ukrainian)),
                  std::string("1,,,,,,,") + c.comma + "\r\n")
            << c.cell;
        EXPECT_EQ(Body(JournalToCsv(grid, Language::Ukrainian, CsvSeparator::Semicolon)),
                  std::string("1;;;;;;;") + c.semicolon + "\r\n")
            << c.cell;
    }
}

TEST(JournalToCsv, EmptyGridGivesTheHeadingsOnly) {
    EXPECT_EQ(JournalToCsv(JournalGrid{}, Language::Ukrainian),
              std::string(kBom) + "№,Дата/Час,Об`єкт,Код події,Опис,Група,Зон/Кор,Коментар\r\n");
}

// A file opened with rows left blank keeps the blank rows between events.
TEST(JournalToCsv, DropsOnlyTheEmptyRowsAtTheBottom) {
    JournalGrid grid;
    grid.SetRowCount(6);
    grid.SetCell(0, 1, "1");
    grid.SetCell(0, 3, "3");
    EXPECT_EQ(Body(JournalToCsv(grid, Language::English)), "1,,,,,,,\r\n,,,,,,,\r\n3,,,,,,,\r\n");
}

// The cell is split only when four characters are followed by " - ". Everything after that first
// separator is the description, even if it contains another " - ". Any other cell, including one
// with a three-character code, comes back whole as the code with an empty description.
TEST(SplitEventCell, CodeAndDescriptionOrTheCellWhole) {
    struct Case {
        const char* cell;
        const char* code;
        const char* description;
    };
    const Case cases[] = {
        {"1130 - Тривога в зоні", "1130", "Тривога в зоні"},
        {"1122 - Тиха Тривога; кнопка - ще", "1122", "Тиха Тривога; кнопка - ще"},
        {"1999", "1999", ""},
        {"1130 - ", "1130", ""},
        {"", "", ""},
        {"typed by hand", "typed by hand", ""},
        {"113 - short code", "113 - short code", ""},
    };
    for (const Case& c : cases) {
        const EventCellParts parts = SplitEventCell(c.cell);
        EXPECT_EQ(parts.code, c.code) << c.cell;
        EXPECT_EQ(parts.description, c.description) << c.cell;
    }
}

// Each separator is accepted by its name or by the character itself. Anything else, including the
// empty string, gives nullopt.
TEST(ParseCsvSeparator, NamesAndCharacters) {
    EXPECT_EQ(ParseCsvSeparator("comma"), CsvSeparator::Comma);
    EXPECT_EQ(ParseCsvSeparator(","), CsvSeparator::Comma);
    EXPECT_EQ(ParseCsvSeparator("semicolon"), CsvSeparator::Semicolon);
    EXPECT_EQ(ParseCsvSeparator(";"), CsvSeparator::Semicolon);
    EXPECT_EQ(ParseCsvSeparator("tab"), std::nullopt);
    EXPECT_EQ(ParseCsvSeparator(""), std::nullopt);
}

// Keys come in a fixed order, each object sits on its own indented line, and a comma follows every
// object but the last. Unlike the CSV, the event cell is kept whole. An empty grid gives "[]" and
// a newline.
TEST(JournalToJson, ArrayOfObjectsWithStableKeys) {
    EXPECT_EQ(JournalToJson(SmallGrid()),
              "[\n"
              "  {\"number\": \"1\", \"dateTime\": \"05.03.25  14:07:31\", \"object\": \"1234\", "
              "\"event\": \"1130 - Burglary\", \"group\": \"01\", \"zoneUser\": \"005\", "
              "\"comment\": \"\"},\n"
              "  {\"number\": \"3\", \"dateTime\": \"05.03.25  13:00:00\", \"object\": \"121234\", "
              "\"event\": \"1124 - Примушування, вхід дозволено\", \"group\": \"02\", "
              "\"zoneUser\": \"064\", \"comment\": \"said \\\"hi\\\"; left\"}\n"
              "]\n");
    EXPECT_EQ(JournalToJson(JournalGrid{}), "[]\n");
}

TEST(JournalToJson, EscapesWhatJsonCannotHoldAsIs) {
    struct Case {
        std::string cell;
        const char* value;
    };
    const Case cases[] = {
        {"back\\slash", "\"back\\\\slash\""},
        {"tab\there", "\"tab\\there\""},
        {"cr\r\nlf", "\"cr\\r\\nlf\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1F", "\"\\u0001\\u001f\""},
        {"Об`єкт ’ – €", "\"Об`єкт ’ – €\""},
        {"\xC3(", "\"\\ufffd(\""},                      // a lead byte without its continuation
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // an encoded surrogate
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},             // overlong
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},   // outside the BMP, passed through
    };
    for (const Case& c : cases) {
        JournalGrid grid;
        grid.AddEvent({"1", "", "", "", "", "", c.cell});
        const std::string json = JournalToJson(grid);
        const std::string key = "\"comment\": ";
        const std::size_t at = json.find(key) + key.size();
        EXPECT_EQ(json.substr(at, json.find("}\n", at) - at), c.value) << c.cell;
    }
}

}  // namespace
}  // namespace quorin
