// Replays the private-profile calls recorded from Wine (tests/fixtures/ini, see its README)
// against IniFile, the way the Windows functions use a file: load before the first call, save
// after every write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "common/HexText.h"
#include "common/IniFile.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

const fs::path kIniFixtures = fs::path(QUORIN_FIXTURES_DIR) / "ini";

// GetPrivateProfileIntA's own handling of non-numbers, which our integer rule does not follow.
constexpr std::string_view kNotOurRule = "06-getint-api-only";

using Field = std::optional<std::string>;  // nullopt: a NULL pointer

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// \\ \t \r \n and \xHH; everything else is literal.
std::string Unescape(std::string_view s) {
    // A backslash that is the last character is kept as is; any escape letter not listed gives the
    // letter itself, so a doubled backslash yields one backslash.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const char e = s[++i];
        if (e == 't') {
            out += '\t';
        } else if (e == 'r') {
            out += '\r';
        } else if (e == 'n') {
            out += '\n';
        } else if (e == 'x') {
            // ParseHexByte counts positions from 1 in the two-character slice after the x; fewer
            // than two characters left, or a non-hex digit, gives nullopt and a thrown error.
            const auto byte = ParseHexByte(s.substr(i + 1, 2), 1);
            if (!byte)
                throw std::runtime_error("bad \\x escape in " + std::string(s));
            out += static_cast<char>(*byte);
            // Skips the two hex digits; the loop's own increment then moves past the second one.
            i += 2;
        } else {
            out += e;
        }
    }
    return out;
}

// The calls or results of a scenario file: one vector of TAB-separated fields per line,
// without comments and empty lines.
std::vector<std::vector<Field>> ReadRecords(const fs::path& path) {
    std::vector<std::vector<Field>> records;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Dropping a final CR lets CRLF and LF fixtures read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<Field> fields;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            const std::string_view raw =
                std::string_view(line).substr(start, tab == std::string::npos ? tab : tab - start);
            // The text <NULL> stands for a null pointer argument and becomes nullopt; every other
            // field is unescaped.
            fields.push_back(raw == "<NULL>" ? Field{} : Field{Unescape(raw)});
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        records.push_back(std::move(fields));
    }
    return records;
}

std::vector<std::string> CoreScenarios() {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error_code, a missing fixtures directory gives no scenarios instead of an exception,
    // and the count test then fails.
    for (const auto& entry : fs::directory_iterator(kIniFixtures, ec)) {
        const std::string name = entry.path().filename().string();
        // Only names of the form two digits, a dash and at least one more character count as
        // scenarios.
        const bool numbered = name.size() > 3 &&
                              std::isdigit(static_cast<unsigned char>(name[0])) &&
                              std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '-';
        if (entry.is_directory() && numbered && name != kNotOurRule)
            names.push_back(name);
    }
    // directory_iterator gives no set order, so sorting fixes the order of the test instances.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IniReplayData, FindsEveryCoreScenario) {
    // 25 core scenarios, one of which follows the Windows integer parser instead of ours.
    EXPECT_EQ(CoreScenarios().size(), 24u) << "in " << kIniFixtures;
}

class IniReplay : public testing::TestWithParam<std::string> {};

TEST_P(IniReplay, MatchesTheRecordedCalls) {
    const fs::path scenario = kIniFixtures / GetParam();
    const test::TempDir dir;
    const fs::path file = dir.path() / "file.ini";
    // A scenario without before.ini starts with no file, which Load treats as an empty document.
    if (fs::exists(scenario / "before.ini"))
        fs::copy_file(scenario / "before.ini", file);

    const auto calls = ReadRecords(scenario / "calls.txt");
    const auto expected = ReadRecords(scenario / "expected.txt");
    ASSERT_FALSE(calls.empty());
    // The two files must have one record per call, matched by position.
    ASSERT_EQ(calls.size(), expected.size());

    std::string error;
    std::optional<IniFile> ini = IniFile::Load(file, &error);
    ASSERT_TRUE(ini) << error;

    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::vector<Field>& call = calls[i];
        const std::vector<Field>& record = expected[i];
        SCOPED_TRACE("call " + std::to_string(i + 1) + ": " + call[0].value_or("?"));
        ASSERT_GE(call.size(), 4u);
        ASSERT_TRUE(call[0] && call[1]) << "only calls with a section are replayed";
        // Each expected record repeats the call, then has => followed by the results.
        const auto arrow = std::find(record.begin(), record.end(), Field{"=>"});
        ASSERT_NE(arrow, record.end());
        ASSERT_EQ(record.front(), call.front()) << "expected.txt out of step with calls.txt";
        const std::vector<Field> results(arrow + 1, record.end());
        ASSERT_FALSE(results.empty());

        const std::string& op = *call[0];
        const std::string& section = *call[1];
        if (op == "get") {
            ASSERT_TRUE(call[2]) << "key enumeration is not replayed";
            ASSERT_EQ(results.size(), 2u);
            std::string value = ini->Get(section, *call[2], call[3].value_or(""));
            // The Windows function fills a buffer of SIZE bytes, the last one for the NUL.
            const std::size_t size = call.size() > 4 ? std::stoul(*call[4]) : 65536;
            if (value.size() > size - 1)
                value.resize(size - 1);
            EXPECT_EQ(std::to_string(value.size()), results[0]);
            EXPECT_EQ(value, results[1]);
        } else if (op == "getint") {
            ASSERT_TRUE(call[2] && call[3]);
            // The call's fourth field is the default, parsed as a 64-bit integer.
            const std::int64_t value = ini->GetInt(section, *call[2], std::stoll(*call[3]));
            // The Windows function returns a UINT.
            EXPECT_EQ(static_cast<std::uint32_t>(value), std::stoul(*results[0]));
        } else if (op == "write") {
            // A null key removes the whole section and a null value removes just the key;
            // otherwise the value is set.
            if (!call[2]) {
                ini->RemoveSection(section);
            } else if (!call[3]) {
                ini->RemoveKey(section, *call[2]);
            } else {
                ini->Set(section, *call[2], *call[3]);
            }
            ASSERT_TRUE(ini->Save(file, &error)) << error;
            EXPECT_EQ(results[0], Field{"1"});
        } else {
            FAIL() << "unknown call " << op;
        }
    }

    // Without after.ini the file must not exist at the end, so neither loading nor reading may
    // create it.
    if (fs::exists(scenario / "after.ini")) {
        EXPECT_EQ(ReadBytes(file), ReadBytes(scenario / "after.ini"));
    } else {
        EXPECT_FALSE(fs::exists(file));
    }
}

// Test names allow letters, digits and '_' only.
std::string TestName(const testing::TestParamInfo<std::string>& param) {
    // Every character that is not a letter or digit becomes '_', so a name like 12-x-y becomes
    // 12_x_y.
    std::string name = param.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Core, IniReplay, testing::ValuesIn(CoreScenarios()), TestName);

}  // namespace
}  // namespace quorin
