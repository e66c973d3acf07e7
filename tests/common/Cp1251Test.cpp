/*
 * Tests the Windows-1251 codec against three references. The first is a fixture table that gives
 * the code point of every byte, checked in both directions. The second is a round trip of all 256
 * bytes through the strict and lossy encoders. The third is a list of UTF-8 inputs, each with its
 * strict result, the byte offset of the first bad character and its lossy output. Expected UTF-8
 * comes from a small local encoder, so the codec is never its own reference.
 */
#include "common/Cp1251.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace quorin {
namespace {

// UTF-8 of one code point, written independently of the codec under test.
std::string Utf8(char32_t cp) {
    std::string s;
    // Encodes in one, two or three bytes only, so only code points below U+10000 come out right;
    // e.g. U+0416 is at least 0x80 and below 0x800, giving 0xC0|0x10 = 0xD0 then 0x80|0x16 = 0x96.
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// table.txt (made with iconv): byte -> code point, nothing for "undefined".
std::map<int, std::optional<char32_t>> ReadTable() {
    // If the fixture cannot be opened, the read loop ends at once and the map stays empty, which
    // the size assertion in the test then reports.
    std::ifstream in(QUORIN_FIXTURES_DIR "/cp1251/table.txt");
    std::map<int, std::optional<char32_t>> table;
    std::string byteText, target;
    while (in >> byteText >> target) {
        // The first field is the byte in hex; the second is either the word undefined or a code
        // point whose two-character prefix substr(2) drops before parsing the hex digits.
        const int byte = std::stoi(byteText, nullptr, 16);
        if (target == "undefined") {
            table[byte] = std::nullopt;
        } else {
            table[byte] = static_cast<char32_t>(std::stoul(target.substr(2), nullptr, 16));
        }
    }
    return table;
}

TEST(Cp1251, EveryByteMapsAsTheTableSays) {
    const auto table = ReadTable();
    // One entry per byte value, so a short or damaged table fails here instead of silently leaving
    // bytes untested.
    ASSERT_EQ(table.size(), 256u);
    for (const auto& [byte, cp] : table) {
        // The code page leaves 0x98 undefined; we map it to U+0098 as the Windows converter does.
        const char32_t expected = cp.value_or(byte == 0x98 ? 0x98 : 0xFFFF);
        // 0xFFFF is only a marker for an undefined entry other than 0x98; any such entry stops the
        // test.
        ASSERT_NE(expected, 0xFFFFu) << "only 0x98 may be undefined, not " << byte;
        const std::string raw(1, static_cast<char>(byte));
        // Each byte is checked both ways: decoding to the table's code point and encoding that
        // code point back to the same single byte.
        EXPECT_EQ(Cp1251ToUtf8(raw), Utf8(expected)) << "byte " << byte;
        EXPECT_EQ(Utf8ToCp1251(Utf8(expected)), raw) << "byte " << byte;
    }
}

TEST(Cp1251, AllBytesRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // The string holds all 256 values in order, NUL included, since std::string keeps embedded
    // zeros.
    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1251(utf8), all);
    // On input with no bad characters, the lossy encoder must give exactly what the strict one
    // gives.
    EXPECT_EQ(Utf8ToCp1251Lossy(utf8), all);
}

TEST(Cp1251, EncodesTextOrReportsTheFirstBadCharacter) {
    struct Case {
        const char* name;
        std::string utf8;
        std::optional<std::string> cp1251;
        std::size_t badIndex;  // when cp1251 is nullopt
        std::string lossy;
    };
    const Case cases[] = {
        {"empty", "", "", 0, ""},
        {"ukrainian", "Ґанок їжі: Є, І", "\xA5\xE0\xED\xEE\xEA \xBF\xE6\xB3: \xAA, \xB2", 0,
         "\xA5\xE0\xED\xEE\xEA \xBF\xE6\xB3: \xAA, \xB2"},
        {"euro and numero", "€ №", "\x88 \xB9", 0, "\x88 \xB9"},
        {"han", "中", std::nullopt, 0, "?"},
        {"han later", "ab中c", std::nullopt, 2, "ab?c"},
        {"after cyrillic", "Ящ中", std::nullopt, 2, "\xDF\xF9?"},
        {"four-byte character", "x😀y", std::nullopt, 1, "x?y"},
        {"latin-1 not in the page", "é", std::nullopt, 0, "?"},
        {"stray continuation", "a\x80", std::nullopt, 1, "a?"},
        {"overlong NUL", "\xC0\x80z", std::nullopt, 0, "??z"},
        {"overlong three bytes", "\xE0\x80\xAF", std::nullopt, 0, "???"},
        {"surrogate", "a\xED\xA0\x80", std::nullopt, 1, "a???"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 0, "????"},
        {"truncated at the end", "ab\xE2\x82", std::nullopt, 2, "ab?"},
        {"truncated before a character", "\xE2\x82\xE2\x82\xAC", std::nullopt, 0, "?\x88"},
        {"invalid lead byte", "x\xFF", std::nullopt, 1, "x?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to a value that no case expects, so a failure that leaves the index unwritten is
        // caught.
        std::size_t bad = 12345;
        // On failure the strict encoder returns nullopt and reports the byte offset of the first
        // bad character; e.g. in ab中c the two ASCII bytes come first, so the offset is 2.
        EXPECT_EQ(Utf8ToCp1251(c.utf8, &bad), c.cp1251);
        if (!c.cp1251) {
            EXPECT_EQ(bad, c.badIndex);
        }
        // As the cases require: a well-formed character outside the page gives one '?'. A sequence
        // cut short gives one '?'. Overlong, surrogate or out-of-range sequences and stray bytes
        // give one '?' per byte.
        EXPECT_EQ(Utf8ToCp1251Lossy(c.utf8), c.lossy);
    }
}

}  // namespace
}  // namespace quorin
