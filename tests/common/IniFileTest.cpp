/*
 * Tests IniFile as an in-memory copy of a file's bytes. Names match regardless of Latin and
 * Cyrillic case. An untouched document gives back its exact bytes, and GetInt accepts only decimal
 * or 0x-prefixed hex. Set and the Remove calls change as few lines as possible, and Load and Save
 * handle missing files, permissions, non-ASCII paths and failures. A small UTF-8 decoder over the
 * codec, plus a hand-written lower-case table, give an expected case folding that does not depend
 * on IniFile.
 */
#include "common/IniFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "common/Cp1251.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR and LF as stored. A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode writes the bytes exactly, which the mixed LF and CRLF fixtures rely on.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Code point of one Windows-1251 byte, by way of the codec (tested against iconv's table).
char32_t CodePoint(unsigned char byte) {
    // Decodes the codec's one-, two- or three-byte UTF-8 by hand; e.g. bytes 0xD0 0x96 give
    // ((0xD0&0x1F)<<6)|(0x96&0x3F) = (0x10<<6)|0x16 = 0x416.
    const std::string u = Cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
    const auto b = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(u[i]));
    };
    if (u.size() == 1)
        return b(0);
    if (u.size() == 2)
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
}

// Unicode's simple lower case for the letters the code page has: Latin A-Z and Cyrillic.
char32_t UnicodeLower(char32_t cp) {
    // Maps 0x410..0x42F up by 0x20, 0x400..0x40F up by 0x50 (so 0x401 becomes 0x451), and 0x490 to
    // 0x491; every other code point is returned unchanged.
    if (cp >= U'A' && cp <= U'Z')
        return cp + 0x20;
    if (cp >= 0x0410 && cp <= 0x042F)
        return cp + 0x20;
    if (cp >= 0x0400 && cp <= 0x040F)
        return cp + 0x50;
    if (cp == 0x0490)
        return 0x0491;
    return cp;
}

TEST(IniFile, NamesMatchIgnoringCaseOfLatinAndCyrillicLetters) {
    // Leaves out ']' (it ends a header name), '=' (it ends a key name), CR and LF (they end a
    // line), so each remaining byte can stand in both a header and a key.
    const auto usable = [](int c) { return c != ']' && c != '=' && c != '\r' && c != '\n'; };
    int pairs = 0;
    for (int a = 0; a < 256; ++a) {
        if (!usable(a))
            continue;
        // Framed by letters so that blanks are inside the name, not trimmed around it.
        const std::string nameA = "x" + std::string(1, static_cast<char>(a)) + "y";
        // One document per byte a, holding a section and a key with the same three-byte name;
        // every byte b is then looked up in it.
        const IniFile ini = IniFile::FromBytes("[" + nameA + "]\r\n" + nameA + "=1\r\n");
        for (int b = 0; b < 256; ++b) {
            if (!usable(b))
                continue;
            const std::string nameB = "x" + std::string(1, static_cast<char>(b)) + "y";
            // The expected answer is true when both bytes fold to the same code point, which
            // includes a == b.
            const bool same = UnicodeLower(CodePoint(static_cast<unsigned char>(a))) ==
                              UnicodeLower(CodePoint(static_cast<unsigned char>(b)));
            // ASSERT ends the test at the first mismatch instead of reporting every one of up to
            // 65,536 pairs.
            ASSERT_EQ(ini.HasSection(nameB), same) << a << " vs " << b;
            ASSERT_EQ(ini.Find(nameA, nameB).has_value(), same) << a << " vs " << b;
            // Counts only ordered pairs of different bytes that match; a byte matching itself is
            // not counted.
            pairs += same && a != b;
        }
    }
    // 26 Latin pairs, 32 of А..Я, and 15 others (Ё Є Ї І Ґ Ў Ђ Ѓ Љ Њ Ќ Ћ Џ Ј Ѕ), both ways.
    EXPECT_EQ(pairs, 2 * (26 + 32 + 15));
}

TEST(IniFile, UnmodifiedDocumentKeepsItsBytes) {
    // The embedded-NUL input is built with an explicit length of 11, since a plain literal would
    // end at the NUL.
    const std::string inputs[] = {
        "",
        "\r\n\n\r\n",
        "[A]\r\nx=1",      // no final line break
        "[A]\r\nx=1\r",    // a CR that ends the file
        "[A]\nx=1\r\r\n",  // a CR inside the line
        std::string("[A]\r\nx=\0\xFF\r\n", 11),
        "no header = at all\n[ spaced ]  \n\tk\t=\t\"v\"\t\n",
    };
    for (const std::string& in : inputs) {
        // With no edits, ToBytes must give back every input byte, including odd line endings and a
        // missing final line break.
        EXPECT_EQ(IniFile::FromBytes(in).ToBytes(), in);
    }
}

TEST(IniFile, ReadsWhatTheFileSays) {
    struct Case {
        const char* name;
        std::string file;
        std::string section;
        std::string key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"CR at the end of the file is a line end", "[A]\r\nx=1\r", "A", "x", "1"},
        {"keys above the first header belong to no section", "x=1\r\n[A]\r\n", "", "x",
         std::nullopt},
        {"[] is the section with an empty name", "[]\r\nx=1\r\n", "", "x", "1"},
        {"the name ends at the first ]", "[Main] ; note\r\nx=1\r\n", "Main", "x", "1"},
        {"text after ] is ignored", "[a]b]\r\nx=1\r\n", "a", "x", "1"},
        {"[ without ] starts a key", "[A]\r\n[x=1\r\n", "A", "[x", "1"},
        {"a ; line is a comment", "[A]\r\n  ;x=1\r\n", "A", ";x", std::nullopt},
        {"a # line is a key", "[A]\r\n#x=1\r\n", "A", "#x", "1"},
        {"an empty key name", "[A]\r\n=1\r\n", "A", "", "1"},
        {"a second block of the section is searched", "[A]\r\nx=1\r\n[B]\r\n[a]\r\ny=2\r\n", "A",
         "y", "2"},
        {"the first block wins", "[A]\r\nx=1\r\n[a]\r\nx=2\r\n", "a", "x", "1"},
        {"section argument is trimmed", "[A]\r\nx=1\r\n", " \tA ", "x", "1"},
        {"Cyrillic Ё/ё and І/і fold", "[\xA8\xEB\xEA\xE0]\r\n\xB2\xEC'\xFF=1\r\n",
         "\xB8\xCB\xCA\xC0", "\xB3\xCC'\xDF", "1"},
        {"NBSP is not a blank", "[A]\r\nx=\xA0v\xA0\r\n", "A", "x", "\xA0v\xA0"},
        {"quotes after a tab", "[A]\r\nx=\t'v '\t\r\n", "A", "x", "v "},
    };
    for (const Case& c : cases) {
        // Find returns nullopt when the section or key is absent, as in the comment and no-section
        // cases.
        EXPECT_EQ(IniFile::FromBytes(c.file).Find(c.section, c.key), c.value) << c.name;
    }
}

TEST(IniFile, GetIntTakesDecimalOrHexElseTheDefault) {
    // A negative default that no valid case produces, so a fallback cannot be mistaken for a
    // parsed value.
    constexpr std::int64_t kDef = -77;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const std::string max = std::to_string(kMax);
    const std::string min = std::to_string(kMin);
    std::ostringstream maxHex;
    // Gives 0x7fffffffffffffff, the largest hex value that is accepted; appending a 0 to it
    // overflows.
    maxHex << "0x" << std::hex << kMax;
    struct Case {
        std::string value;
        std::int64_t expected;
    };
    // From these cases: a leading 0 is still decimal (010 is 10), hex needs 0x or 0X with no sign,
    // one pair of quotes is removed, and the whole value must be a number. Anything else, and any
    // value out of range, gives the default.
    const Case cases[] = {
        {"0", 0},
        {"-5", -5},
        {"+5", 5},
        {"010", 10},
        {"0x1F", 31},
        {"0X1f", 31},
        {"0xAbC", 0xABC},
        {"\"7\"", 7},
        // Beyond 32 bits, where long ends on Windows: the same value on every system.
        {"2147483648", 2147483648},
        {"-2147483649", -2147483649},
        {"0x100000001", 0x100000001},
        {max, kMax},
        {min, kMin},
        {maxHex.str(), kMax},
        {max + "0", kDef},
        {min + "0", kDef},
        {maxHex.str() + "0", kDef},
        {"", kDef},
        {"-", kDef},
        {"+", kDef},
        {"0x", kDef},
        {"-0x10", kDef},
        {"+0x10", kDef},
        {"0x-1", kDef},
        {"0b101", kDef},
        {"12 34", kDef},
        {"42abc", kDef},
        {"3.9", kDef},
        {"abc", kDef},
        {"0xZZ", kDef},
        {"+ 5", kDef},
        {"--5", kDef},
        {"\xB9"
         "5",
         kDef},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::FromBytes("[I]\r\nv=" + c.value + "\r\n");
        EXPECT_EQ(ini.GetInt("I", "v", kDef), c.expected) << '"' << c.value << '"';
    }
    // A default-constructed document has no sections, so the default comes back.
    EXPECT_EQ(IniFile().GetInt("I", "v", kDef), kDef);
}

TEST(IniFile, SetEditsOnlyWhatItMust) {
    struct Case {
        const char* name;
        std::string before;
        std::string section;
        std::string key;
        std::string value;
        std::string after;
    };
    // From these cases: a replaced line keeps its own line end and the text up to '='. A new key
    // goes after the last non-blank line of the section's first block, and new lines end in CRLF.
    // A last line with no line end first gets one before anything is appended.
    const Case cases[] = {
        {"new key after a last line without line end", "[A]\r\nx=1", "A", "y", "2",
         "[A]\r\nx=1\r\ny=2\r\n"},
        {"new section after a last line without line end", "[A]\r\nx=1", "B", "y", "2",
         "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"new key after a header without line end", "[A]", "A", "x", "1", "[A]\r\nx=1\r\n"},
        {"new key after a CR that ends the file", "[A]\r\nx=1\r", "A", "y", "2",
         "[A]\r\nx=1\r\ny=2\r\n"},
        {"new section in an empty document", "", " S ", " K ", "v", "[S]\r\nK=v\r\n"},
        {"new section after trailing blank lines", "[A]\r\n\r\n", "B", "k", "v",
         "[A]\r\n\r\n[B]\r\nk=v\r\n"},
        {"LF line replaced in place keeps LF", "[A]\nx=1\ny=2\n", "A", "x", "9", "[A]\nx=9\ny=2\n"},
        {"last line replaced keeps having no line end", "[A]\r\nx=1", "A", "x", "2", "[A]\r\nx=2"},
        {"replacement keeps the text up to '='", "[A]\r\n\t Key = old  \r\n", "a", "KEY", "new",
         "[A]\r\n\t Key =new\r\n"},
        {"new key before the blank lines that end a section", "[A]\r\nx=1\r\n\r\n\n[B]\r\n", "A",
         "y", "2", "[A]\r\nx=1\r\ny=2\r\n\r\n\n[B]\r\n"},
        {"new key after a comment that ends a section", "[A]\r\nx=1\r\n; end\r\n[B]\r\n", "A", "y",
         "2", "[A]\r\nx=1\r\n; end\r\ny=2\r\n[B]\r\n"},
        {"new key in a section with no lines", "[A]\r\n[B]\r\n", "A", "x", "1",
         "[A]\r\nx=1\r\n[B]\r\n"},
        {"key in the second block is replaced there", "[A]\r\nx=1\r\n[a]\r\ny=2\r\n", "A", "y", "3",
         "[A]\r\nx=1\r\n[a]\r\ny=3\r\n"},
        {"new key goes to the first block", "[A]\r\nx=1\r\n[a]\r\ny=2\r\n", "A", "z", "3",
         "[A]\r\nx=1\r\nz=3\r\n[a]\r\ny=2\r\n"},
        {"a key above the first header is not the section's", "x=1\r\n[A]\r\n", "A", "x", "2",
         "x=1\r\n[A]\r\nx=2\r\n"},
        {"a commented-out key is not replaced", "[A]\r\n;x=1\r\n", "A", "x", "2",
         "[A]\r\n;x=1\r\nx=2\r\n"},
        {"same value with its quotes changes nothing", "[A]\r\nx = \"q\" \n", "A", "x", "\"q\"",
         "[A]\r\nx = \"q\" \n"},
        {"value written verbatim", "[A]\r\nx=1\r\n", "A", "x", " 'a' ", "[A]\r\nx= 'a' \r\n"},
        {"Cyrillic names in other case", "[\xCE\xF1\xED]\r\n\xCA\xEB\xFE\xF7=1\r\n", "\xEE\xD1\xCD",
         "\xEA\xCB\xDE\xD7", "2", "[\xCE\xF1\xED]\r\n\xCA\xEB\xFE\xF7=2\r\n"},
    };
    for (const Case& c : cases) {
        IniFile ini = IniFile::FromBytes(c.before);
        ini.Set(c.section, c.key, c.value);
        // Compares the whole byte output, so any change outside the target line shows up.
        EXPECT_EQ(ini.ToBytes(), c.after) << c.name;
        // The document in memory is what a reader of the saved bytes sees.
        EXPECT_EQ(ini.Find(c.section, c.key),
                  IniFile::FromBytes(ini.ToBytes()).Find(c.section, c.key))
            << c.name;
    }
}

TEST(IniFile, LineBreakInAValueReadsBackAsTheFileSays) {
    IniFile ini = IniFile::FromBytes("[A]\r\nx=1\r\n");
    // The value is written byte for byte, so its CRLF starts real lines: a new [B] section with
    // y=3.
    ini.Set("A", "x", "2\r\n[B]\r\ny=3");
    EXPECT_EQ(ini.ToBytes(), "[A]\r\nx=2\r\n[B]\r\ny=3\r\n");
    // After Set the document in memory already holds the split lines, so x reads as 2 and B/y
    // exists.
    EXPECT_EQ(ini.Get("A", "x"), "2");
    EXPECT_EQ(ini.Get("B", "y"), "3");
}

TEST(IniFile, RemovesKeysAndSections) {
    // Section A appears as [A] and again as [a], and A holds both k and K, so names that differ
    // only in case occur both as sections and as keys.
    const std::string file =
        "; top\r\n[A]\r\nk=1\r\nK=2\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\nk=5\r\n\r\n[C]\r\nk=6";

    IniFile ini = IniFile::FromBytes(file);
    // Each section is listed once, in the spelling where it first appears, and Keys merges the [A]
    // and [a] blocks, keeping only the first spelling of k.
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ini.Keys("a"), (std::vector<std::string>{"k", "j"}));

    // The key name is trimmed and matched without regard to case, and every match goes: k and K in
    // [A] and k in [a]. The [a] header and its blank line remain.
    ini.RemoveKey("a", " K ");
    EXPECT_FALSE(ini.Find("A", "k"));
    EXPECT_EQ(ini.ToBytes(), "; top\r\n[A]\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\n\r\n[C]\r\nk=6");

    // A missing key or a missing section leaves the bytes unchanged.
    ini.RemoveKey("A", "missing");
    ini.RemoveKey("Missing", "k");
    EXPECT_EQ(ini.ToBytes(), "; top\r\n[A]\r\nj=3\r\n[B]\r\nk=4\r\n[a]\r\n\r\n[C]\r\nk=6");

    // Removes every block of the section with all its lines, so both [A] and [a] go, along with
    // the blank line.
    ini.RemoveSection("A");
    EXPECT_FALSE(ini.HasSection("a"));
    EXPECT_EQ(ini.ToBytes(), "; top\r\n[B]\r\nk=4\r\n[C]\r\nk=6");

    // Removing the last section leaves B's last line with the line break it already had.
    ini.RemoveSection("C");
    EXPECT_EQ(ini.ToBytes(), "; top\r\n[B]\r\nk=4\r\n");
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"B"}));
}

TEST(IniFile, LoadTreatsAMissingFileAsEmpty) {
    const test::TempDir dir;
    std::string error;
    // Loading a missing file succeeds with an empty document and does not create the file.
    const auto missing = IniFile::Load(dir.path() / "none.ini", &error);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->ToBytes(), "");
    EXPECT_FALSE(fs::exists(dir.path() / "none.ini"));

    // A directory cannot be loaded; the call returns nothing and fills in the error text.
    EXPECT_FALSE(IniFile::Load(dir.path(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(IniFile, SaveKeepsWhatItDidNotTouch) {
    const test::TempDir dir;
    const fs::path file = dir.path() / "panel.zor";
    WriteBytes(file, "[Foreign]\nOwn = thing \n\n[Ours]\r\nA=1\r\n");
    // Owner-only permissions let the test check that Save keeps the target's mode.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // As the system keeps them: Windows knows no owner-only bits and reports read-write for all.
    const fs::perms permissions = fs::status(file).permissions();

    auto ini = IniFile::Load(file);
    ASSERT_TRUE(ini);
    ini->Set("Ours", "A", "2");
    ini->Set("Ours", "B", "3");
    std::string error;
    // Save writes a temporary file and renames it over the target, as the failed-save test shows.
    ASSERT_TRUE(ini->Save(file, &error)) << error;

    // The LF lines of the foreign section stay as they are; only A changes, and the new key B is
    // added with CRLF.
    EXPECT_EQ(ReadBytes(file), "[Foreign]\nOwn = thing \n\n[Ours]\r\nA=2\r\nB=3\r\n");
    EXPECT_EQ(fs::status(file).permissions(), permissions);
    // Nothing but the target is left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Installers keep their files in folders named in Ukrainian: on Windows the name goes to the
// system as UTF-16, from the UTF-8 the rest of the program speaks.
TEST(IniFile, SavesAndLoadsUnderANonAsciiName) {
    const test::TempDir dir;
    // u8 literals give UTF-8 names whatever the compiler's ordinary character set.
    const fs::path folder = dir.path() / fs::path(u8"Об'єкти");
    fs::create_directory(folder);
    const fs::path file = folder / fs::path(u8"пульт №1.zor");

    IniFile ini;
    ini.Set("S", "K", "v");
    std::string error;
    ASSERT_TRUE(ini.Save(file, &error)) << error;
    ASSERT_TRUE(fs::exists(file));
    // Only the saved file is in the new folder; no temporary file is left next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    const auto loaded = IniFile::Load(file, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Find("S", "K"), "v");
}

TEST(IniFile, FailedSaveLeavesNothingBehind) {
    const test::TempDir dir;
    const IniFile ini = IniFile::FromBytes("[S]\r\nK=v\r\n");

    std::string error;
    // The parent directory does not exist, so nothing can be written and nothing may be left
    // behind.
    EXPECT_FALSE(ini.Save(dir.path() / "no-such-dir" / "x.ini", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));

    // The rename fails when the target is a directory that is not empty: it must survive, and
    // the temporary file must go.
    const fs::path target = dir.path() / "busy";
    fs::create_directory(target);
    WriteBytes(target / "inside", "keep");
    error.clear();
    // Renaming over a non-empty directory fails, so Save must report an error and remove its
    // temporary file.
    EXPECT_FALSE(ini.Save(target, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(target / "inside"), "keep");
    // The single entry is the busy directory itself, so no temporary file remains beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace quorin
