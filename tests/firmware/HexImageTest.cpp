/*
 * Tests LoadHexText and LoadHexTextInto by feeding HEX text and checking the resulting
 * FirmwareImage through Size and ImageBlock, or the HexFailure's fault, line number and shown
 * line. Record builds records whose checksum is right, while broken records are spelled out by
 * hand. The cases show a two-stage order: every line is first checked for hex digits, length and
 * checksum, even lines after the end record, and only then are records laid out under the current
 * base, where start linear addresses and out-of-range addresses are refused. In each stage the
 * first fault wins, and a checking fault beats any layout fault. LoadHexTextInto changes the
 * target image only when the whole text loads.
 */
#include "firmware/HexImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorin::firmware {
namespace {

// ":" + LL AAAA TT + data + CC, CC being the two's complement of the low byte of the byte sum.
// For records that must sum right; deliberately broken records are written out in full.
std::string Record(unsigned type, unsigned offset, std::string_view data) {
    // Sums LL, both offset bytes, the type and each data byte; for example Record(0, 0x0100, "A5")
    // gives 1 + 0x01 + 0x00 + 0 + 0xA5 = 0xA7, so CC is 0x100 - 0xA7 = 0x59 and the record reads
    // ":01010000A559".
    unsigned sum = static_cast<unsigned>(data.size() / 2) + (offset >> 8) + (offset & 0xFF) + type;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        sum += static_cast<unsigned>(std::stoul(std::string(data.substr(i, 2)), nullptr, 16));
    // Nine characters plus the terminator; every caller keeps offset within 0xFFFF and type within
    // one byte, so the fields fit their 2, 4 and 2 digits.
    char head[10];
    std::snprintf(head, sizeof head, ":%02X%04X%02X", static_cast<unsigned>(data.size() / 2),
                  offset, type);
    char tail[3];
    // The final mask turns a low byte of 0 into "00" instead of 0x100.
    std::snprintf(tail, sizeof tail, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return std::string(head) + std::string(data) + tail + "\n";
}

// An expected image block: hex.size() / 2 bytes read from address must print as hex.
struct Block {
    std::uint64_t address;
    std::string_view hex;
};

// A text that must load; size is the expected Size() and blocks the ranges to compare.
struct Accepted {
    const char* name;
    std::string text;
    std::size_t size;  // one past the highest defined byte
    std::vector<Block> blocks;
};

// An ASSERT failure here returns from this helper only, so the caller's loop goes on with the next
// case.
void ExpectLoads(const Accepted& c) {
    SCOPED_TRACE(c.name);
    const HexLoadResult result = LoadHexText(c.text);
    ASSERT_TRUE(result.Ok()) << result.Failure().message;
    EXPECT_EQ(result.Image().Size(), c.size);
    for (const Block& b : c.blocks) {
        EXPECT_EQ(result.Image().ImageBlock(b.address, b.hex.size() / 2), b.hex) << b.address;
    }
}

// A type 04 value is shifted left 16 bits and a type 02 value multiplied by 16; each replaces the
// other and is added to the offset, e.g. 0x0001 << 16 plus 0x0010 places "0102" at 0x10010 and
// makes Size() 0x10012.
TEST(LoadHexText, PlacesDataUnderTheCurrentBase) {
    const Accepted cases[] = {
        {"linear base 0, then four bytes at 0",
         ":020000040000FA\n:0400000043EF01F0D9\n",
         4,
         {{0, "43EF01F0FF"}}},
        {"linear base 0x10000",
         ":020000040001F9\n" + Record(0, 0x0010, "0102"),
         0x10012,
         {{0x10010, "0102"}, {0, "FFFF"}, {0x0010, "FFFF"}}},
        {"segment base 0x1000 * 16",
         ":020000021000EC\n" + Record(0, 0x0004, "55"),
         0x10005,
         {{0x10004, "55"}}},
        {"a linear base replaces a segment base",
         ":020000021000EC\n:020000040002F8\n" + Record(0, 0, "77"),
         0x20001,
         {{0x20000, "77"}, {0x10000, "FF"}}},
        {"a segment base replaces a linear base",
         ":020000040002F8\n:020000021000EC\n" + Record(0, 0, "77"),
         0x10001,
         {{0x10000, "77"}}},
        {"no base record: base 0", Record(0, 0x0100, "A5"), 0x101, {{0x100, "A5"}}},
        {"a record crossing 64 KB runs on without wrapping",
         ":020000040000FA\n" + Record(0, 0xFFFE, "A0A1A2A3"),
         0x10002,
         {{0xFFFE, "A0A1A2A3"}, {0, "FF"}}},
        {"bytes between records stay FF",
         Record(0, 0, "1122") + Record(0, 8, "33"),
         9,
         {{0, "1122FFFFFFFFFFFF33"}}},
        {"a later record overwrites an earlier one",
         Record(0, 0, "111111") + Record(0, 1, "22"),
         3,
         {{0, "112211"}}},
        {"the very last byte of the image",
         ":020000040131C8\n" + Record(0, 0x2CFF, "AB"),  // 0x01312CFF = 19,999,999
         20'000'000,
         {{19'999'999, "ABFF"}}},
    };
    // Each case starts from a fresh load, so no base carries over between cases.
    for (const Accepted& c : cases)
        ExpectLoads(c);
}

// Only the type's second digit decides what a record is: type 0x10 is data and 0x13 is passed over
// like 03, and a data record without bytes leaves Size() at 0 even at base 0xFFFF0000 plus 0xFFFF.
TEST(LoadHexText, RecordTypesBesidesData) {
    const Accepted cases[] = {
        {"end of file ends the text: a data record and a type 05 after it do not count",
         ":0400000043EF01F0D9\n:00000001FF\n" + Record(0, 0x10, "AA") + ":0400000500401000A7\n",
         4,
         {{0, "43EF01F0FF"}}},
        {"type 03 is passed over",
         ":0400000300001234B3\n:0400000043EF01F0D9\n",
         4,
         {{0, "43EF01F0"}}},
        {"unknown types are passed over", Record(0x06, 0, "12") + Record(0x0B, 0, "34"), 0, {}},
        {"the type is its second digit alone: 10 is data, 13 passed over",
         Record(0x10, 2, "AB") + Record(0x13, 0, "CD"),
         3,
         {{0, "FFFFAB"}}},
        {"a data record without bytes defines nothing", ":0000000000\n", 0, {}},
        {"nor does it far beyond the image", ":02000004FFFFFC\n" + Record(0, 0xFFFF, ""), 0, {}},
    };
    for (const Accepted& c : cases)
        ExpectLoads(c);
}

// Text that loads the same despite case, line ends or lines not starting with a colon; a line with
// leading blanks counts as not starting with one, so its wrong checksum is never seen.
TEST(LoadHexText, TextForms) {
    const Accepted cases[] = {
        {"empty text: nothing but FF", "", 0, {{0, "FFFF"}}},
        {"lower case loads like upper case",
         ":020000040000fa\n:0400000043ef01f0d9\n",
         4,
         {{0, "43EF01F0"}}},
        {"CR LF line ends", ":020000040000FA\r\n:0400000043EF01F0D9\r\n", 4, {{0, "43EF01F0"}}},
        {"lone CR line ends", ":020000040000FA\r:0400000043EF01F0D9\r", 4, {{0, "43EF01F0"}}},
        {"no line end after the last line", ":0400000043EF01F0D9", 4, {{0, "43EF01F0"}}},
        {"lines without a leading colon are skipped, whatever they hold",
         "; firmware 1.2\n\n  :0400000043EF01F0D8\nnot hex at all\n:0400000043EF01F0D9\n",
         4,
         {{0, "43EF01F0"}}},
    };
    for (const Accepted& c : cases)
        ExpectLoads(c);
}

// A text that must fail, with the fault kind and the 1-based line number expected.
struct Rejected {
    const char* name;
    std::string text;
    HexFault fault;
    std::size_t lineNumber;
    std::string line;  // as the message shows it
};

// Compares the shown line rather than the message, so these cases do not depend on message
// wording.
void ExpectFails(const Rejected& c) {
    SCOPED_TRACE(c.name);
    const HexLoadResult result = LoadHexText(c.text);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Failure().fault, c.fault);
    EXPECT_EQ(result.Failure().lineNumber, c.lineNumber);
    EXPECT_EQ(result.Failure().line, c.line);
}

// A blank line still counts towards the line number, and the shown line is upper-cased and has its
// line end stripped.
TEST(LoadHexText, RefusesFaultyRecords) {
    const Rejected cases[] = {
        {"one data digit removed", ":020000040000FA\n:040000043EF01F0D9\n", HexFault::OddLength, 2,
         ":040000043EF01F0D9"},
        {"a trailing blank is a character too", ":0400000043EF01F0D9 \n", HexFault::OddLength, 1,
         ":0400000043EF01F0D9 "},
        {"wrong checksum", ":0400000043EF01F0D8\n", HexFault::Checksum, 1, ":0400000043EF01F0D8"},
        {"a colon alone has no checksum", "\n:\n", HexFault::Checksum, 2, ":"},
        {"start linear address", ":020000040000FA\n:0400000500401000A7\n",
         HexFault::StartLinearAddress, 2, ":0400000500401000A7"},
        {"the type is its second digit alone: 15 is a start linear address",
         Record(0x15, 0, "00401000"), HexFault::StartLinearAddress, 1, ":040000150040100097"},
        {"the message shows the line upper-cased", ":0400000043ef01f0d8\n", HexFault::Checksum, 1,
         ":0400000043EF01F0D8"},
        {"line numbers count every line", "comment\n\r\n:0400000043EF01F0D8\n", HexFault::Checksum,
         3, ":0400000043EF01F0D8"},
        {"a lone CR ends a line", "comment\r:0400000043EF01F0D8", HexFault::Checksum, 2,
         ":0400000043EF01F0D8"},
    };
    for (const Rejected& c : cases)
        ExpectFails(c);
}

// Checking covers every line, including lines after the end record, before any layout starts, so a
// later checking fault hides an earlier start linear address.
TEST(LoadHexText, EveryLineIsCheckedBeforeAnyRecordIsLaidOut) {
    const Rejected cases[] = {
        {"a checksum fault after a start linear address wins",
         ":0400000500401000A7\n:0400000043EF01F0D9\n:0400000043EF01F0D8\n", HexFault::Checksum, 3,
         ":0400000043EF01F0D8"},
        {"a record after the end of file is still checked", ":00000001FF\n:0400000043EF01F0D8\n",
         HexFault::Checksum, 2, ":0400000043EF01F0D8"},
        {"the first checking fault wins", ":0400000043EF01F0D8\n:0400000043EF01F0D\n",
         HexFault::Checksum, 1, ":0400000043EF01F0D8"},
        {"the first layout fault wins", ":0400000500401000A7\n:0400000500401000A7\n",
         HexFault::StartLinearAddress, 1, ":0400000500401000A7"},
    };
    for (const Rejected& c : cases)
        ExpectFails(c);
}

// A non-hex pair adds nothing to the sum: when the sum still matches, NotHex is reported,
// otherwise Checksum. Base records need exactly two data bytes, and data is refused once its last
// byte passes 19,999,999; base 0xFFFF << 16 plus offset 0xFFFF is 0xFFFFFFFF, so one more byte
// would overflow 32 bits.
TEST(LoadHexText, RefusesRecordsThatCannotBeLaidOutSafely) {
    const Rejected cases[] = {
        {"checksum field not hex", ":0400000043EF01F0ZZ\n", HexFault::NotHex, 1,
         ":0400000043EF01F0ZZ"},
        {"data not hex, though the sum (which counts the pair as 0) is right",
         ":0400000043EF01GGC9\n", HexFault::NotHex, 1, ":0400000043EF01GGC9"},
        {"data not hex and a wrong sum: the checksum fault as before", ":0400000043EF01GGD9\n",
         HexFault::Checksum, 1, ":0400000043EF01GGD9"},
        {"offset not hex", ":04000X0043EF01F0D9\n", HexFault::NotHex, 1, ":04000X0043EF01F0D9"},
        {"LL says 4, three bytes follow", ":0400000043EF01C9\n", HexFault::LengthMismatch, 1,
         ":0400000043EF01C9"},
        {"LL says 2, three bytes follow", ":0200000043EF01CB\n", HexFault::LengthMismatch, 1,
         ":0200000043EF01CB"},
        {"too short to hold its fields", ":00\n", HexFault::LengthMismatch, 1, ":00"},
        {"a length fault after the end of file counts too", ":00000001FF\n:0200000043EF01CB\n",
         HexFault::LengthMismatch, 2, ":0200000043EF01CB"},
        {"linear base record with one byte", ":0100000401FA\n", HexFault::LengthMismatch, 1,
         ":0100000401FA"},
        {"segment base record with three bytes", ":03000002000000FB\n", HexFault::LengthMismatch, 1,
         ":03000002000000FB"},
        {"data reaching past the last byte of the image",
         ":020000040131C8\n" + Record(0, 0x2CFF, "ABCD"), HexFault::BeyondImage, 2,
         ":022CFF00ABCD5B"},
        {"data far beyond, with a base that no 32-bit sum would hold",
         ":02000004FFFFFC\n" + Record(0, 0xFFFF, "01"), HexFault::BeyondImage, 2, ":01FFFF000100"},
        {"a checking fault after an address fault still wins",
         ":02000004FFFFFC\n" + Record(0, 0, "01") + ":0400000043EF01C9\n", HexFault::LengthMismatch,
         3, ":0400000043EF01C9"},
    };
    for (const Rejected& c : cases)
        ExpectFails(c);
}

// 255 data bytes is the most an LL field can announce; anything longer cannot be a record.
TEST(LoadHexText, RecordSizeLimits) {
    // 255 "AB" pairs fill the largest length an LL field can hold.
    std::string data;
    for (int i = 0; i < 255; ++i)
        data += "AB";
    // Bytes go to 0x100 through 0x1FE, so Size() is 0x100 + 255 = 0x1FF and the block at 0x1FE
    // reads one erased byte.
    const std::string longest = Record(0, 0x0100, data);
    ExpectLoads({"the longest record", longest, 0x1FF, {{0x100, "ABAB"}, {0x1FE, "ABFF"}}});

    // A pair inserted before CC: "00" and the non-hex "0G" both leave the sum as it was.
    const auto withExtraPair = [&](std::string_view pair) {
        std::string text = longest;
        // size() - 3 skips the two CC digits and the newline, so the extra pair lands between the
        // data and the checksum.
        text.insert(text.size() - 3, pair);
        return text;
    };
    // Drops the trailing newline, since the failure's line is shown without its line end.
    const auto shown = [](std::string text) {
        text.pop_back();
        return text;
    };
    const Rejected cases[] = {
        {"one byte more than any record", withExtraPair("00"), HexFault::LengthMismatch, 1,
         shown(withExtraPair("00"))},
        {"and that byte not hex", withExtraPair("0G"), HexFault::NotHex, 1,
         shown(withExtraPair("0G"))},
    };
    for (const Rejected& c : cases)
        ExpectFails(c);
}

TEST(LoadHexText, MessagesNameTheLineAndShowIt) {
    struct Case {
        std::string_view record;
        std::string_view message;
    };
    const Case cases[] = {
        {":0400000043ef01f0d",
         "Порушення парності у строці мікропрограми: 3! (:0400000043EF01F0D)"},
        {":0400000043EF01F0D8",
         "Помилка контрольної суми у строці мікропрограми: 3! (:0400000043EF01F0D8)"},
        {":0400000500401000A7",
         "Знайдено: Start Linear Address Records (MDK-ARM only): 3! (:0400000500401000A7)"},
        {":0400000043EF01F0ZZ",
         "Недопустимий символ у строці мікропрограми: 3! (:0400000043EF01F0ZZ)"},
        {":0400000043EF01C9",
         "Невідповідність довжини запису у строці мікропрограми: 3! (:0400000043EF01C9)"},
        {":02FFFF00ABCD88",  // after the base 0x01310000 set on line 2
         "Адреса за межами пам`яті у строці мікропрограми: 3! (:02FFFF00ABCD88)"},
    };
    for (const Case& c : cases) {
        // Base 0x01310000 makes the last case start at 0x0131FFFF, past the image's last byte
        // 0x01312CFF.
        const std::string text = "; comment\n:020000040131C8\n" + std::string(c.record) + "\n";
        const HexLoadResult result = LoadHexText(text);
        ASSERT_FALSE(result.Ok()) << c.record;
        EXPECT_EQ(result.Failure().message, c.message);
    }
}

TEST(LoadHexText, ShownLineIsValidUtf8) {
    struct Case {
        std::string_view record;
        std::string_view shown;
    };
    // The literals are split because a hex escape takes every hex digit after it, so "\xFF000"
    // would be one escape. Each invalid byte becomes U+FFFD (EF BF BD): two for the overlong pair
    // and three for the surrogate.
    const Case cases[] = {
        {":04\xFF"
         "000",
         ":04\xEF\xBF\xBD"
         "000"},                         // a stray byte becomes U+FFFD
        {":zz\xD0\xB0", ":ZZ\xD0\xB0"},  // Cyrillic kept; only ASCII is upper-cased
        {":0\xC0\xAF"
         "0",
         ":0\xEF\xBF\xBD\xEF\xBF\xBD"
         "0"},  // an overlong form is not UTF-8
        {":0\xED\xA0\x80", ":0\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // nor is a surrogate
    };
    for (const Case& c : cases) {
        const HexLoadResult result = LoadHexText(c.record);
        ASSERT_FALSE(result.Ok()) << c.record;
        EXPECT_EQ(result.Failure().line, c.shown);
        EXPECT_NE(result.Failure().message.find(c.shown), std::string::npos);
    }
}

// LoadHexTextInto returns no value on success and the failure otherwise, and the image it is given
// must come out unchanged whenever it fails.
TEST(LoadHexTextInto, KeepsTheImageInForceWhenTheLoadFails) {
    const std::string first = ":0400000043EF01F0D9\n";
    FirmwareImage image;
    ASSERT_EQ(LoadHexTextInto(image, first), std::nullopt);
    // A copy taken after the first load, so each failed load can be compared against it.
    const FirmwareImage loaded = image;
    ASSERT_EQ(loaded.ImageBlock(0, 4), "43EF01F0");

    const std::pair<const char*, std::string> failing[] = {
        {"checking fault", Record(0, 0, "1122") + ":0400000043EF01F0D8\n"},
        // Data was laid out before the fault: none of it may leak into the image in force.
        {"layout fault", Record(0, 0, "11223344556677") + ":0400000500401000A7\n"},
        {"address fault", Record(0, 0, "99") + ":02000004FFFFFC\n" + Record(0, 0, "01")},
    };
    for (const auto& [name, text] : failing) {
        const auto failure = LoadHexTextInto(image, text);
        ASSERT_TRUE(failure.has_value()) << name;
        EXPECT_EQ(image, loaded) << name;
    }

    // A successful load replaces the whole image: the bytes from the first load at 0 to 3 are
    // gone, and Size() shrinks to 3.
    ASSERT_EQ(LoadHexTextInto(image, Record(0, 2, "AA")), std::nullopt);
    EXPECT_EQ(image.ImageBlock(0, 3), "FFFFAA");  // replaced, not laid over the old one
    EXPECT_EQ(image.Size(), 3u);
}

}  // namespace
}  // namespace quorin::firmware
