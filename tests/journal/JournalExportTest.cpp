// CSV and JSON export of the journal grid.

#include <gtest/gtest.h>

#include <string>

#include "journal/JournalExport.h"

namespace quorin {
namespace {

JournalGrid SmallGrid() {
    JournalGrid grid;
    grid.AddEvent({"1", "05.03.25  14:07:31", "1234", "1130 - Burglary", "01", "005", ""});
    grid.AddEvent({"3", "05.03.25  13:00:00", "121234", "1124 - Примушування, вхід дозволено", "02",
                   "064", "said \"hi\"; left"});
    return grid;
}

TEST(JournalToCsv, HeadingsOfTheLanguageThenOneRecordPerRow) {
    EXPECT_EQ(JournalToCsv(SmallGrid(), Language::English),
              "№,Date/Time,Object,Event,Groupe,Zone/User,Comment\r\n"
              "1,05.03.25  14:07:31,1234,1130 - Burglary,01,005,\r\n"
              "3,05.03.25  13:00:00,121234,\"1124 - Примушування, вхід дозволено\",02,064,"
              "\"said \"\"hi\"\"; left\"\r\n");
}

TEST(JournalToCsv, QuotesOnlyFieldsThatNeedIt) {
    struct Case {
        const char* cell;
        const char* field;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"Тиха Тривога; кнопка", "Тиха Тривога; кнопка"},
        {"a,b", "\"a,b\""},
        {"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"cr\ronly", "\"cr\ronly\""},
        {" blank ", " blank "},
        {"", ""},
    };
    for (const Case& c : cases) {
        JournalGrid grid;
        grid.AddEvent({"1", "", "", "", "", "", c.cell});
        const std::string csv = JournalToCsv(grid, Language::Ukrainian);
        const std::string expectedRow = std::string("1,,,,,,") + c.field + "\r\n";
        EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), expectedRow) << c.cell;
    }
}

TEST(JournalToCsv, EmptyGridGivesTheHeadingsOnly) {
    EXPECT_EQ(JournalToCsv(JournalGrid{}, Language::Ukrainian),
              "№,Дата/Час,Об`єкт,Подія,Група,Зон/Кор,Коментар\r\n");
    EXPECT_EQ(JournalToCsv(JournalGrid{}, Language::English, true),
              "\xEF\xBB\xBF№,Date/Time,Object,Event,Groupe,Zone/User,Comment\r\n");
}

// A file opened with rows left blank keeps the blank rows between events.
TEST(JournalToCsv, DropsOnlyTheEmptyRowsAtTheBottom) {
    JournalGrid grid;
    grid.SetRowCount(6);
    grid.SetCell(0, 1, "1");
    grid.SetCell(0, 3, "3");
    const std::string csv = JournalToCsv(grid, Language::English);
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), "1,,,,,,\r\n,,,,,,\r\n3,,,,,,\r\n");
}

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
