// The bytes a read received: what is known and what is not, runs, and the compact form that
// files and the site book keep.

#include <gtest/gtest.h>

#include "config/PanelImage.h"

namespace quorin::config {
namespace {

// Put stores raw bytes. PutHex takes pairs of hex digits and refuses a non-hex digit or an odd
// count. After the two calls, the bytes from 0x1000 to 0x1005 are known: "Hall" and then 00 FF. A
// length of zero is known even in an empty image.
TEST(PanelImage, OnlyBytesPutAreKnown) {
    PanelImage image;
    EXPECT_TRUE(image.Empty());
    EXPECT_TRUE(image.Known(0x1000, 0));
    image.Put(0x1000, "Hall");
    ASSERT_TRUE(image.PutHex(0x1004, "00FF"));
    EXPECT_FALSE(image.PutHex(0x2000, "0G"));
    EXPECT_FALSE(image.PutHex(0x2000, "123"));
    EXPECT_TRUE(image.Known(0x1000, 6));
    EXPECT_FALSE(image.Known(0x1000, 7));
    EXPECT_FALSE(image.Known(0x0FFF, 2));
    EXPECT_EQ(image.At(0x1005), 0xFF);
    EXPECT_EQ(image.At(0x1006), std::nullopt);
    EXPECT_EQ(image.Bytes(0x1002, 3), std::string("ll\0", 3));
    EXPECT_EQ(image.Bytes(0x1002, 5), std::nullopt);
    EXPECT_TRUE(image.HoldsHex(0x1000, "48616C6C"));
    EXPECT_TRUE(image.HoldsHex(0x1000, "48616c6c"));
    EXPECT_FALSE(image.HoldsHex(0x1000, "48616C6D"));
    EXPECT_FALSE(image.HoldsHex(0x1004, "00FF00"));  // one byte beyond what is known
    EXPECT_EQ(image.KnownCount(), 6u);
    // Forgetting two bytes from 0x1001 drops 'a' and 'l'. This leaves H at 0x1000 and l, 00, FF
    // from 0x1003, so four bytes in two runs.
    image.Forget(0x1001, 2);
    EXPECT_EQ(image.KnownCount(), 4u);
    EXPECT_EQ(image.Runs(),
              (std::vector<PanelImage::Run>{{0x1000, "H"}, {0x1003, std::string("l\0\xFF", 3)}}));
}

// The memory ends at 0x8000, so four bytes put at 0x7FFE keep only 0x7FFE and 0x7FFF.
TEST(PanelImage, BytesBeyondTheMemoryAreDropped) {
    PanelImage image;
    image.Put(0x7FFE, "abcd");
    EXPECT_EQ(image.KnownCount(), 2u);
    EXPECT_FALSE(image.Known(0x7FFE, 3));
    EXPECT_EQ(image.Runs(), (std::vector<PanelImage::Run>{{0x7FFE, "ab"}}));
}

TEST(PanelImage, TheCompactFormGivesTheSameImageBack) {
    PanelImage image;
    image.Put(0x0000, std::string(1, '\0'));
    image.Put(0x2000, std::string("\x13\x12\x26\x09\x30\x00", 6));
    image.Put(0x7F00, std::string(128, '\x5A'));
    const std::string form = image.Serialize();
    EXPECT_EQ(form.substr(0, 4), "QPI1");
    // Each run costs a four-byte header of address and length after the four-byte tag. Three runs
    // give 4 + 12 headers + 1 + 6 + 128 bytes. The 128-byte run at 0x7F00 ends exactly at 0x8000.
    EXPECT_EQ(form.size(), 4u + 3 * 4 + 1 + 6 + 128);
    EXPECT_EQ(PanelImage::Deserialize(form), image);
    // A tag with no runs after it is an empty image, the same as what an empty image serializes
    // to.
    EXPECT_EQ(PanelImage::Deserialize("QPI1"), PanelImage());
    EXPECT_EQ(PanelImage::Deserialize(PanelImage().Serialize()), PanelImage());
    EXPECT_EQ(image.Digest().size(), 16u);
    EXPECT_NE(image.Digest(), PanelImage().Digest());
}

TEST(PanelImage, ACompactFormItDidNotWriteIsRefused) {
    // Each form breaks one rule: a wrong tag, a header or bytes cut short, a run past 0x7FFF, a
    // zero length, overlapping runs, or adjoining runs (0x0010 + 2 = 0x0012). Serialize would have
    // written adjoining runs as one run.
    const std::string cases[] = {
        "",
        "QPI2",
        std::string("QPI1\x00\x10\x00", 7),  // a header cut short
        std::string("QPI1\x00\x10\x00\x04"
                    "abc",
                    11),  // bytes cut short
        std::string("QPI1\x7F\xFE\x00\x04"
                    "abcd",
                    12),                         // past the end
        std::string("QPI1\x00\x10\x00\x00", 8),  // an empty run
        std::string("QPI1\x00\x10\x00\x02"
                    "ab\x00\x11\x00\x01"
                    "c",
                    15),  // overlapping
        std::string("QPI1\x00\x10\x00\x02"
                    "ab\x00\x12\x00\x01"
                    "c",
                    15),  // adjoining
    };
    for (const std::string& form : cases)
        EXPECT_EQ(PanelImage::Deserialize(form), std::nullopt) << form.size();
}

}  // namespace
}  // namespace quorin::config
