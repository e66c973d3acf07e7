/*
 * Checks PanelMemory, the panel's fixed-size byte image. write() and read() refuse any range that
 * InRange() rejects, and a refused write changes nothing. save() writes the whole image through a
 * temporary .tmp sibling and leaves the old file as it was when that fails. Load() accepts only a
 * file of exactly kSize bytes and names the file in its error text. A fixture gives each test a
 * fresh temporary directory, named after the process id and removed afterwards.
 */
#include "sim/PanelMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "SimTestSupport.h"

namespace quorin::sim {
namespace {

namespace fs = std::filesystem;

class PanelMemoryFile : public ::testing::Test {
protected:
    // Removes leftovers from an earlier run that had the same process id before creating the
    // directory.
    void SetUp() override {
        // CTest runs every test in a process of its own.
        dir_ = fs::temp_directory_path() / ("quorin-sim-memory-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const char* name) const { return dir_ / name; }

    static void WriteBytes(const fs::path& path, std::size_t count, char value) {
        // Writes count copies of value in binary mode, to plant an image of a chosen size.
        std::ofstream(path, std::ios::binary) << std::string(count, value);
    }

    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file in binary mode, so zero bytes are kept.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// The two bytes at 0x7FFE fill the last two addresses. After the save, the directory holds exactly
// one entry, so no temporary file is left behind. Load must return an image equal to the saved
// one.
TEST_F(PanelMemoryFile, SavedImageLoadsBackAndLeavesNoTemporaryFile) {
    PanelMemory memory = PanelMemory::DefaultImage();
    ASSERT_TRUE(memory.write(0x7FFE, "\x12\x34"));
    std::string error;
    ASSERT_TRUE(memory.save(file("mem.bin"), error)) << error;
    EXPECT_EQ(fs::file_size(file("mem.bin")), PanelMemory::kSize);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    const auto loaded = PanelMemory::Load(file("mem.bin"), error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_TRUE(*loaded == memory);
}

// A default-constructed PanelMemory saves as all zero bytes, replacing the file of 0x55 bytes.
TEST_F(PanelMemoryFile, SaveReplacesAnExistingImage) {
    WriteBytes(file("mem.bin"), PanelMemory::kSize, '\x55');
    std::string error;
    ASSERT_TRUE(PanelMemory().save(file("mem.bin"), error)) << error;
    EXPECT_EQ(ReadAll(file("mem.bin")), std::string(PanelMemory::kSize, '\0'));
}

// The save must fail with a message and leave every byte of the old image in place.
TEST_F(PanelMemoryFile, FailedSaveLeavesTheOldImageIntact) {
    WriteBytes(file("mem.bin"), PanelMemory::kSize, '\x55');
    fs::create_directory(file("mem.bin.tmp"));  // the temporary file cannot be created
    std::string error;
    EXPECT_FALSE(PanelMemory().save(file("mem.bin"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadAll(file("mem.bin")), std::string(PanelMemory::kSize, '\x55'));
}

struct BadFileCase {
    const char* name;
    std::size_t size;  // 0: no file at all
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelMemoryBadFile : public PanelMemoryFile,
                           public ::testing::WithParamInterface<BadFileCase> {};

// Files one byte short, one byte long, tiny or double-sized must all be refused like a missing
// file, with the file name in the error.
TEST_P(PanelMemoryBadFile, IsRefusedWithAMessage) {
    if (GetParam().size > 0)
        WriteBytes(file("mem.bin"), GetParam().size, '\x01');
    std::string error;
    EXPECT_FALSE(PanelMemory::Load(file("mem.bin"), error).has_value());
    EXPECT_NE(error.find("mem.bin"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Files, PanelMemoryBadFile,
                         ::testing::Values(BadFileCase{"Missing", 0}, BadFileCase{"OneByte", 1},
                                           BadFileCase{"OneByteShort", PanelMemory::kSize - 1},
                                           BadFileCase{"OneByteLong", PanelMemory::kSize + 1},
                                           BadFileCase{"Double", 2 * PanelMemory::kSize}),
                         test::ParamName());

struct RangeCase {
    std::size_t address;
    std::size_t count;
    bool inside;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << "address " << c.address << " count " << c.count;
}

class PanelMemoryRange : public ::testing::TestWithParam<RangeCase> {};

// The three calls must agree: write succeeds exactly when InRange does, and read returns count
// bytes in that case and an empty string otherwise.
TEST_P(PanelMemoryRange, WriteAndReadAgreeOnTheBounds) {
    const auto& c = GetParam();
    PanelMemory memory;
    EXPECT_EQ(PanelMemory::InRange(c.address, c.count), c.inside);
    EXPECT_EQ(memory.write(c.address, std::string(c.count, '\x7E')), c.inside);
    EXPECT_EQ(memory.read(c.address, c.count).size(), c.inside ? c.count : 0u);
    if (!c.inside) {
        EXPECT_TRUE(memory == PanelMemory()) << "a refused write changes nothing";
    }
}

// The space is 0x8000 bytes. 0x40 bytes at 0x7FC0 end exactly at 0x8000 and fit, one address later
// does not, and the whole space from 0 fits. SIZE_MAX + 2 wraps to 1 in size_t arithmetic, yet
// that range must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Bounds, PanelMemoryRange,
    ::testing::Values(RangeCase{0x0000, 0x40, true}, RangeCase{0x7FC0, 0x40, true},
                      RangeCase{0x7FC1, 0x40, false}, RangeCase{0x8000, 1, false},
                      RangeCase{0x0000, 0x8000, true}, RangeCase{0x0001, 0x8000, false},
                      RangeCase{SIZE_MAX, 2, false}));

}  // namespace
}  // namespace quorin::sim
