// The firmware compiled into the programs, and what hex-info says about a HEX text.

#include "firmware/BuiltInFirmware.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "firmware/HexImage.h"
#include "firmware/HexSummary.h"

namespace quorin::firmware {
namespace {

// Opens the fixture in binary mode so that CR LF line ends reach the loader and the summary
// unchanged. A missing file yields an empty string, which the caller refuses with ASSERT_FALSE.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(QUORIN_FIXTURES_DIR) + "/hex/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One row per compiled-in HEX text: text returns it as a view, lines is its expected line count
// and linearRecords its count of type 04 records.
struct BuiltIn {
    const char* name;
    std::string_view (*text)();
    std::size_t lines;
    std::size_t linearRecords;
    std::uint64_t imageSize;  // one past the highest address
};

TEST(BuiltInFirmware, BothImagesHaveTheirDocumentedShapeAndLoad) {
    const BuiltIn cases[] = {
        {"configurator", BuiltInConfiguratorFirmware, 3921, 0, 0x10000},
        {"bootloader", BuiltInBootloaderFirmware, 4764, 2, 0x20000},
    };
    for (const BuiltIn& c : cases) {
        SCOPED_TRACE(c.name);
        const HexLoadResult loaded = LoadHexText(c.text());
        ASSERT_TRUE(loaded.Ok()) << loaded.Failure().message;
        EXPECT_EQ(loaded.Image().Size(), c.imageSize);
        const HexSummary s = SummarizeHex(c.text(), loaded.Image());
        // Equal line and record counts mean the text has no blank or comment lines.
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_EQ(s.records, c.lines) << "nothing but records";
        EXPECT_EQ(s.endRecords, 1u);
        EXPECT_EQ(s.linearRecords, c.linearRecords);
        // Only data, linear-base and end records, so no segment base or other type.
        EXPECT_EQ(s.segmentRecords + s.otherRecords, 0u);
        // A span from 0 to imageSize means the data starts at address 0 and ends where Size()
        // does.
        EXPECT_EQ(s.spanBegin, 0u);
        EXPECT_EQ(s.spanEnd, c.imageSize);
    }
}

// Comparing the two string_views compares their contents, not their addresses.
TEST(BuiltInFirmware, TheTwoImagesDiffer) {
    EXPECT_NE(BuiltInConfiguratorFirmware(), BuiltInBootloaderFirmware());
}

// Fixtures that lay out the same bytes share a CRC: the type 03 record in small-start03 and the
// segment bases in gaps-i16 change the records but not the image. small-at-18000 differs because
// its CRC also covers the 0x18000 FF bytes below its data.
TEST(HexSummary, CountsRecordsSpanAndImageChecksum) {
    struct Case {
        const char* file;
        std::size_t dataRecords;
        std::size_t linearRecords;
        std::size_t segmentRecords;
        std::size_t otherRecords;
        std::uint64_t spanBegin;
        std::uint64_t spanEnd;
        std::uint32_t crc;  // zlib.crc32 of the reference image from 0, gaps 0xFF
    };
    const Case cases[] = {
        {"small.hex", 19, 0, 0, 0, 0, 300, 0xCF6B4F58},
        {"small-start03.hex", 19, 0, 0, 1, 0, 300, 0xCF6B4F58},
        {"gaps.hex", 14, 2, 0, 0, 0, 65560, 0xC6EF64E2},
        {"gaps-i16.hex", 14, 0, 2, 0, 0, 65560, 0xC6EF64E2},
        {"gaps-lower.hex", 14, 2, 0, 0, 0, 65560, 0xC6EF64E2},
        {"small-at-18000.hex", 19, 1, 0, 0, 0x18000, 0x18000 + 300, 0x880128F8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = ReadFixture(c.file);
        ASSERT_FALSE(text.empty());
        const HexLoadResult loaded = LoadHexText(text);
        ASSERT_TRUE(loaded.Ok());
        const HexSummary s = SummarizeHex(text, loaded.Image());
        EXPECT_EQ(s.dataRecords, c.dataRecords);
        EXPECT_EQ(s.linearRecords, c.linearRecords);
        EXPECT_EQ(s.segmentRecords, c.segmentRecords);
        EXPECT_EQ(s.otherRecords, c.otherRecords);
        EXPECT_EQ(s.endRecords, 1u);
        EXPECT_EQ(s.spanBegin, c.spanBegin);
        EXPECT_EQ(s.spanEnd, c.spanEnd);
        EXPECT_EQ(s.imageCrc32, c.crc);
    }
}

TEST(HexSummary, RecordsAfterTheEndDoNotCount) {
    const std::string text = ":0400000043EF01F0D9\n:00000001FF\n:0400100043EF01F0C9\n";
    const HexLoadResult loaded = LoadHexText(text);
    ASSERT_TRUE(loaded.Ok());
    const HexSummary s = SummarizeHex(text, loaded.Image());
    EXPECT_EQ(s.lines, 3u);
    EXPECT_EQ(s.records, 2u);
    EXPECT_EQ(s.dataRecords, 1u);
    EXPECT_EQ(s.spanEnd, 4u);
}

// 0xCBF43926 is the standard CRC-32 check value for "123456789", and an empty span gives 0.
TEST(HexSummary, Crc32OfTheCheckString) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

}  // namespace
}  // namespace quorin::firmware
