// SetKeys and SectionValues must give exactly what IniFile::Set and IniFile::Find give key by
// key; the documents below are the ones where the private-profile rules bite.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "common/IniFile.h"
#include "journal/IniBatch.h"

namespace quorin {
namespace {

// Each document is named, and the name shows up in test names through PrintTo and the name
// generator below.
struct Document {
    const char* name;
    std::string bytes;
};

// Each document hits one private-profile rule: missing line ends, LF-only ends, case and
// indentation, blanks around "=", comments, a section split in two blocks, duplicate keys, quotes,
// and broken headers. Whichever occurrence Set and Find pick, SetKeys and SectionValues must pick
// the same one.
const Document kDocuments[] = {
    {"empty", ""},
    {"other section only", "[Other]\r\nRowCount=1\r\n"},
    {"last line without end", "[Other]\r\nx=1"},
    {"last line ends with CR", "[Other]\r\nx=1\r"},
    {"LF line ends", "[Other]\nx=1\n"},
    {"header alone at the end", "[SG]"},
    {"keys present", "[SG]\r\nRowCount=3\r\nText 0,1=1\r\nText 0,2=\r\n"},
    {"same values with blanks", "[SG]\r\nRowCount = 2  \r\nText 0,1=   \r\n"},
    {"other case and indentation", "[sg]\r\n  rowcount=9\r\n\tTEXT 0,1 = old\r\n"},
    {"blank lines and comment at the end of the section",
     "[SG]\r\nRowCount=2\r\n; note\r\n\r\n\r\n[Next]\r\na=b\r\n"},
    {"section in two blocks",
     "[SG]\r\nText 0,1=a\r\n[Mid]\r\nk=v\r\n[SG]\r\nRowCount=5\r\nText 0,1=b\r\n"},
    {"duplicate key", "[SG]\r\nText 0,1=first\r\nText 0,1=second\r\n"},
    {"quoted values", "[SG]\r\nText 0,1=\"q\"\r\nText 0,2='s'\r\n"},
    {"broken header and comments",
     "[SG\r\nText 0,1=x\r\n;Text 0,2=y\r\n[SG]\r\n;Text 0,2=y\r\n[Broken=1\r\n"},
    {"section name with blanks", "[  SG  ]\r\nText 0,1=x\r\n"},
    {"no line end after the last key", "[SG]\r\nRowCount=2"},
    {"empty lines only", "\r\n\r\n"},
};

void PrintTo(const Document& d, std::ostream* os) {
    *os << d.name;
}

// The values contain "=", quotes with blanks, a leading ";" and an empty string. The documents
// hold some of these keys and not others, so both replacing and adding keys are exercised.
const std::vector<IniEntry> kEntries = {
    {"RowCount", "2"},   {"Text 0,1", "1"},       {"Text 0,2", ""},
    {"Text 3,1", "a=b"}, {"Text 6,1", "\" x \""}, {"Text 6,2", "; c"},
};

class IniBatchTest : public testing::TestWithParam<Document> {};

// The expected bytes come from calling Set once per entry, in kEntries order. SetKeys must match
// them exactly, including where added keys land and which line ends are used.
TEST_P(IniBatchTest, SetKeysWritesWhatSetWritesKeyByKey) {
    IniFile expected = IniFile::FromBytes(GetParam().bytes);
    for (const IniEntry& e : kEntries)
        expected.Set("SG", e.key, e.value);

    IniFile batch = IniFile::FromBytes(GetParam().bytes);
    SetKeys(batch, "SG", kEntries);
    EXPECT_EQ(batch.ToBytes(), expected.ToBytes());
}

// SectionValues keys its map by lower-cased name, so each name from Keys is lower-cased before the
// lookup. Because the map holds each lower-cased name once, the size check passes only if Keys
// lists no key twice when case is ignored.
TEST_P(IniBatchTest, SectionValuesReadsWhatFindReads) {
    const IniFile ini = IniFile::FromBytes(GetParam().bytes);
    const auto values = SectionValues(ini, "SG");
    for (const std::string& key : ini.Keys("SG")) {
        std::string lower = key;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto it = values.find(lower);
        ASSERT_NE(it, values.end()) << key;
        EXPECT_EQ(it->second, ini.Find("SG", key)) << key;
    }
    EXPECT_EQ(values.size(), ini.Keys("SG").size());
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// For example, "LF line ends" becomes "LF_line_ends".
INSTANTIATE_TEST_SUITE_P(Documents, IniBatchTest, testing::ValuesIn(kDocuments),
                         [](const testing::TestParamInfo<Document>& p) {
                             std::string name;
                             for (const char c : std::string(p.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// An empty entry list must leave the bytes untouched, even the missing line end after the last
// key.
TEST(SetKeys, NoEntriesChangeNothing) {
    IniFile ini = IniFile::FromBytes("[SG]\r\nx=1");
    SetKeys(ini, "SG", {});
    EXPECT_EQ(ini.ToBytes(), "[SG]\r\nx=1");
}

}  // namespace
}  // namespace quorin
