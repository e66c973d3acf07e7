// The body of the configuration file fuzz target over the sample files and damaged copies of
// them, so that it is built and run with every test run (the fuzz build needs its own compiler).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/ConfigFileCheck.h"

namespace {

using quorin::fuzzcheck::CheckConfigurationBytes;

std::vector<std::filesystem::path> SampleFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(QUORIN_FIXTURES_DIR "/zor")) {
        if (entry.path().extension() == ".zor")
            files.push_back(entry.path());
    }
    return files;
}

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ConfigFileCheck, HoldsForEverySampleFile) {
    const auto files = SampleFiles();
    ASSERT_GE(files.size(), 8u);
    for (const auto& file : files)
        EXPECT_EQ(CheckConfigurationBytes(Bytes(file)), "") << file.filename();
}

// What a fuzzer tries first: files cut short, a byte changed, a line doubled.
TEST(ConfigFileCheck, HoldsForDamagedCopies) {
    for (const auto& file : SampleFiles()) {
        const std::string bytes = Bytes(file);
        const std::size_t step = std::max<std::size_t>(1, bytes.size() / 3);
        for (std::size_t at = 0; at < bytes.size(); at += step) {
            EXPECT_EQ(CheckConfigurationBytes(bytes.substr(0, at)), "")
                << file.filename() << " cut at " << at;
            for (const char c : {'\0', '=', '\n', '\xFF'}) {
                std::string changed = bytes;
                changed[at] = c;
                EXPECT_EQ(CheckConfigurationBytes(changed), "")
                    << file.filename() << " byte " << at << " set to " << int(c);
            }
        }
        EXPECT_EQ(CheckConfigurationBytes(bytes + bytes), "") << file.filename() << " doubled";
    }
}

TEST(ConfigFileCheck, HoldsForOddBytes) {
    for (const std::string& bytes :
         {std::string(), std::string(1, '\0'), std::string("[]\r\n="),
          std::string("[RAM_ZONES]\r\nRAM_ZONES0=zz\r\n"),
          // A record and an event code holding a stray carriage return, which no save can keep.
          std::string("[RAM_ZONES]\r\nRAM_ZONES0=00\r00\r\n"),
          std::string("[SG_Events]\r\nText 1,1=XT01602=Exactly sixteen!\r\r\n"),
          std::string(5000, '['),
          // A record of quotes only: a file gives one pair less back at each load.
          std::string("[RAM_ZONES]\r\nRAM_ZONES0=") + std::string(34, '"') + "\r\n",
          // A network name in quotes holding a stray carriage return: it comes back with a blank
          // in its place and the blank before the closing quote kept (found by fuzzing).
          std::string("[EeAdr_WiFi_SSID]\r\nText=\"Home]\rcould 7: \"\r\n"),
          // A zone code the file damaged, repaired by the standard codes a file without a code
          // table gets: the load warns, the write sends the repaired record (found by fuzzing).
          std::string("[RAM_ZONES]\r\nRAM_ZONES0=01000000001130313000000000000000\r\n"
                      "RAM_ZONES1=0200000000S0000000000000000000000\r\n")}) {
        EXPECT_EQ(CheckConfigurationBytes(bytes), "") << bytes.substr(0, 40);
    }
}

}  // namespace
