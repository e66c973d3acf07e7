#include "firmware/FirmwareImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace quorin::firmware {
namespace {

TEST(FirmwareImage, FreshImageIsErasedEverywhere) {
    const FirmwareImage image;
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Size(), 0u);
    EXPECT_TRUE(image.Bytes().empty());
    EXPECT_EQ(image.ByteAt(0), 0xFF);
    EXPECT_EQ(image.ByteAt(kImageCapacity - 1), 0xFF);
    EXPECT_EQ(image.ImageBlock(0, 3), "FFFFFF");
    EXPECT_EQ(image.ImageBlock(0, 0), "");
}

TEST(FirmwareImage, BlocksReadGapsAndEverythingPastTheEndAsFF) {
    FirmwareImage image;
    const std::uint8_t first[] = {0x01, 0x02};
    const std::uint8_t second[] = {0xAA};
    ASSERT_TRUE(image.Place(0x10, first));
    ASSERT_TRUE(image.Place(0x14, second));
    EXPECT_EQ(image.Size(), 0x15u);

    struct Case {
        std::uint64_t address;
        std::size_t count;
        std::string_view hex;
    };
    const Case cases[] = {
        {0x10, 2, "0102"},
        {0x0F, 3, "FF0102"},            // erased byte below the first record
        {0x11, 4, "02FFFFAA"},          // gap between records
        {0x14, 3, "AAFFFF"},            // runs past the highest defined byte
        {0x15, 2, "FFFF"},              // starts right after it
        {0x1000, 2, "FFFF"},            // far above
        {kImageCapacity + 5, 1, "FF"},  // beyond the image altogether
        {0x10, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(image.ImageBlock(c.address, c.count), c.hex) << c.address << "+" << c.count;
    }
    std::vector<std::uint8_t> flat(0x15, 0xFF);
    flat[0x10] = 0x01;
    flat[0x11] = 0x02;
    flat[0x14] = 0xAA;
    EXPECT_EQ(std::vector<std::uint8_t>(image.Bytes().begin(), image.Bytes().end()), flat);
}

TEST(FirmwareImage, LaterPlacementOverwrites) {
    FirmwareImage image;
    const std::uint8_t older[] = {0x11, 0x11, 0x11};
    const std::uint8_t newer[] = {0x22};
    ASSERT_TRUE(image.Place(0, older));
    ASSERT_TRUE(image.Place(1, newer));
    EXPECT_EQ(image.ImageBlock(0, 3), "112211");
    EXPECT_EQ(image.Size(), 3u);  // a placement inside the image does not shrink it
}

TEST(FirmwareImage, PlacementStaysInsideTheImage) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::uint64_t address;
        std::size_t count;
        bool placed;
        std::size_t size;  // Size() afterwards
    };
    const Case cases[] = {
        {kImageCapacity - 1, 1, true, kImageCapacity},  // the very last byte
        {kImageCapacity - 1, 2, false, 0},              // one byte too far
        {kImageCapacity, 1, false, 0},
        {kMax, 1, false, 0},                 // address + count would wrap
        {kMax - 1, 2, false, 0},             // and so would this one
        {kImageCapacity + 100, 0, true, 0},  // nothing to place: fine, and the image stays empty
    };
    const std::vector<std::uint8_t> bytes(2, 0x5A);
    for (const Case& c : cases) {
        FirmwareImage image;
        EXPECT_EQ(image.Place(c.address, std::span(bytes.data(), c.count)), c.placed)
            << c.address << "+" << c.count;
        EXPECT_EQ(image.Size(), c.size) << c.address << "+" << c.count;
    }
}

TEST(FirmwareImage, RefusedPlacementChangesNothing) {
    FirmwareImage image;
    const std::uint8_t bytes[] = {0x01, 0x02};
    ASSERT_TRUE(image.Place(4, bytes));
    const FirmwareImage before = image;
    EXPECT_FALSE(image.Place(kImageCapacity - 1, bytes));
    EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace quorin::firmware
