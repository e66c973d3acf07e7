// A value saved so that every reader of these files gives it back: inside one pair of double
// quotes when the reading rules (trim, remove one pair of outer quotes) would change it. Checked
// against our reader and against the behaviour recorded from the Windows functions
// (tests/fixtures/ini).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/IniFile.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

const fs::path kIniFixtures = fs::path(QUORIN_FIXTURES_DIR) / "ini";

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(IniProtect, EveryValueReadsBackAsSaved) {
    const std::string values[] = {
        "plain",    " LOMBEX ",    "   VN-DISP-72   ",
        "IMEI: ",   "\"quoted\"",  "'single'",
        "\"\"",     "''",          "\"",
        "'",        "\"a\",\"b\"", "",
        "\"x\"y\"", " \"in\" ",    "Sixteen chars!!!",
        "a\tb\t",   "\"mixed'",    "\t",
    };
    for (const std::string& value : values) {
        const std::string saved = IniFile::Protected(value);
        EXPECT_TRUE(saved == value || saved == '"' + value + '"') << value;
        IniFile ini;
        ini.Set("S", "K", saved);
        EXPECT_EQ(IniFile::FromBytes(ini.ToBytes()).Find("S", "K"), value) << "[" << value << "]";
    }
}

// Windows removes exactly one pair of outer double quotes, whatever is inside them: blanks,
// quotes, nothing. That is what a protected value relies on.
TEST(IniProtect, TheRecordedWindowsReaderRemovesOnePairOfDoubleQuotesWhateverTheyHold) {
    const fs::path scenario = kIniFixtures / "04-quotes";
    const IniFile before = IniFile::FromBytes(ReadBytes(scenario / "before.ini"));
    std::istringstream expected(ReadBytes(scenario / "expected.txt"));
    std::string line;
    int checked = 0;
    while (std::getline(expected, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::size_t at = 0;
        for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
            fields.push_back(line.substr(at, tab - at));
        fields.push_back(line.substr(at));
        // get SECTION KEY DEFAULT SIZE => LENGTH VALUE
        if (fields.size() != 8 || fields[0] != "get" || fields[5] != "=>")
            continue;
        const auto raw = before.FindQuoted(fields[1], fields[2]);
        ASSERT_TRUE(raw.has_value()) << fields[2];
        if (raw->size() < 2 || raw->front() != '"' || raw->back() != '"')
            continue;
        const std::string inner = raw->substr(1, raw->size() - 2);
        EXPECT_EQ(fields[7], inner) << fields[2];
        // The same value protected by us is the raw value itself.
        EXPECT_EQ(IniFile::Protected(inner), IniFile::AsRead(inner) == inner ? inner : *raw)
            << fields[2];
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

}  // namespace
}  // namespace quorin
