// Replays the HEX files in fixtures/hex: GNU objcopy and srec_cat made them and their flat
// images, so every byte expected here comes from tools independent of this loader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "common/HexText.h"
#include "firmware/HexImage.h"

namespace quorin::firmware {
namespace {

const std::filesystem::path kHexDir = std::filesystem::path(QUORIN_FIXTURES_DIR) / "hex";

std::string ReadFixture(std::string_view name) {
    std::ifstream in(kHexDir / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Valid {
    const char* hex;
    const char* bin;     // objcopy -I ihex -O binary --gap-fill 0xFF
    std::uint64_t base;  // where objcopy's image starts: the lowest address in the file
};

const Valid kValid[] = {
    {"small.hex", "small.bin", 0},
    {"big70k.hex", "big70k.bin", 0},           // type 02 above 64 KB
    {"big70k-srec-i32.hex", "big70k.bin", 0},  // type 04
    {"small-srec-32.hex", "small.bin", 0},     // 32-byte records
    {"small-at-18000.hex", "small.bin", 0x18000},
    {"gaps.hex", "gaps.bin", 0},
    {"gaps-i16.hex", "gaps.bin", 0},
    {"gaps-lower.hex", "gaps.bin", 0},
    {"small-start03.hex", "small.bin", 0},
    {"crosses-64k.hex", "crosses-64k.bin", 0xFFF8},
};

struct Refused {
    const char* hex;
    HexFault fault;
    std::size_t lineNumber;
    const char* message;
};

// objcopy and srec_cat accept the first; the panel's loader refuses a start linear address.
const Refused kRefused[] = {
    {"tiny-start05.hex", HexFault::StartLinearAddress, 3,
     "Знайдено: Start Linear Address Records (MDK-ARM only): 3! (:0400000500401000A7)"},
    {"bad-checksum.hex", HexFault::Checksum, 5,
     "Помилка контрольної суми у строці мікропрограми: 5! "
     "(:10004000B70EC46050191BDA07BFA513C2AC085B1B)"},
    {"odd-length.hex", HexFault::OddLength, 7,
     "Порушення парності у строці мікропрограми: 7! (:10006000C6177BD3CA2BEDA5772BA91BCBFB98217)"},
};

TEST(HexFixtures, LoadToTheImagesObjcopyMade) {
    for (const Valid& f : kValid) {
        SCOPED_TRACE(f.hex);
        const HexLoadResult result = LoadHexText(ReadFixture(f.hex));
        ASSERT_TRUE(result.Ok()) << result.Failure().message;
        const std::string bin = ReadFixture(f.bin);
        const FirmwareImage& image = result.Image();
        ASSERT_EQ(image.Size(), f.base + bin.size());

        const auto bytes = image.Bytes();
        const auto below = bytes.first(static_cast<std::size_t>(f.base));
        EXPECT_TRUE(
            std::all_of(below.begin(), below.end(), [](std::uint8_t b) { return b == 0xFF; }));
        const auto data = bytes.subspan(static_cast<std::size_t>(f.base));
        EXPECT_TRUE(
            std::equal(data.begin(), data.end(), bin.begin(), bin.end(),
                       [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
        // Blocks for the bootloader come from the same bytes, erased past the end.
        EXPECT_EQ(image.ImageBlock(f.base, bin.size() + 1), BytesToHex(bin) + "FF");
    }
}

TEST(HexFixtures, RefusedWithTheirLineAndMessage) {
    for (const Refused& f : kRefused) {
        SCOPED_TRACE(f.hex);
        const HexLoadResult result = LoadHexText(ReadFixture(f.hex));
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.Failure().fault, f.fault);
        EXPECT_EQ(result.Failure().lineNumber, f.lineNumber);
        EXPECT_EQ(result.Failure().message, f.message);
    }
}

// A HEX file dropped into the folder without a row above would otherwise go untested.
TEST(HexFixtures, EveryHexFileIsReplayed) {
    std::set<std::string> listed;
    for (const Valid& f : kValid)
        listed.insert(f.hex);
    for (const Refused& f : kRefused)
        listed.insert(f.hex);
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(kHexDir)) {
        if (entry.path().extension() == ".hex")
            present.insert(entry.path().filename().string());
    }
    EXPECT_EQ(present, listed);
}

}  // namespace
}  // namespace quorin::firmware
