// Loading a firmware HEX file: 1 MiB of data in 16-byte records with an extended linear address
// record at every 64 KiB, the layout objcopy and srec_cat write. Reports the loader's rate and,
// when GNU objcopy is on PATH, how the whole file-to-flat-image job compares with
// "objcopy -I ihex -O binary" on the same file (both read the file and write the image).

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/HexText.h"
#include "firmware/HexImage.h"

// The bench's own environment, handed on to the spawned objcopy.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using quorin::firmware::LoadHexText;

// 1 MiB at 16 bytes a record is 65,536 data records, plus 16 extended linear address records.
constexpr std::size_t kDataBytes = 1 << 20;
constexpr std::size_t kRecordBytes = 16;
constexpr int kComparisonRuns = 15;

// Builds one Intel HEX record: count, 16-bit offset, type, data and a checksum. The checksum is
// the two's complement of the byte sum; when the sum is 0, 0x100 narrowed to uint8_t also gives 0.
// For example, the end record 00 0000 01 sums to 1, giving FF, so the record is :00000001FF.
std::string HexRecord(std::uint8_t type, std::uint16_t offset, std::string_view bytes) {
    std::string body = quorin::HexByte(static_cast<std::uint8_t>(bytes.size())) +
                       quorin::HexWord(offset) + quorin::HexByte(type) + quorin::BytesToHex(bytes);
    const unsigned sum = std::stoul(quorin::HexByteSum(body), nullptr, 16);
    return ":" + body + quorin::HexByte(static_cast<std::uint8_t>(0x100 - sum)) + "\r\n";
}

// Seeded, so every run measures the same text.
std::string MakeHexText() {
    std::mt19937 random(20240601);
    std::string data(kDataBytes, '\0');
    for (char& c : data)
        c = static_cast<char>(random() & 0xFF);
    std::string text;
    for (std::size_t address = 0; address < data.size(); address += kRecordBytes) {
        // At each 64 KiB boundary a type 4 record carries the upper 16 address bits, big-endian.
        // For example, address 0x30000 gives bytes 00 03.
        if (address % 0x10000 == 0) {
            const auto upper = static_cast<std::uint16_t>(address >> 16);
            text += HexRecord(
                4, 0, std::string{static_cast<char>(upper >> 8), static_cast<char>(upper & 0xFF)});
        }
        // The data record's offset is the low 16 bits of the address, so it restarts at 0 after
        // each type 4 record.
        text += HexRecord(0, static_cast<std::uint16_t>(address & 0xFFFF),
                          std::string_view(data).substr(address, kRecordBytes));
    }
    return text + ":00000001FF\r\n";
}

const std::string& HexText() {
    // Generated once, on first call, and shared by both benchmarks and the objcopy comparison.
    static const std::string text = MakeHexText();
    return text;
}

struct TempFiles {
    fs::path dir;
    fs::path hex;
    TempFiles() {
        // The directory is named by process id, so two benches running at once use separate
        // directories.
        dir = fs::temp_directory_path() / ("quorin-hex-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        hex = dir / "firmware.hex";
        std::ofstream(hex, std::ios::binary) << HexText();
    }
    ~TempFiles() {
        std::error_code ignored;
        // The error_code overload is used, so a failed removal cannot throw from the destructor.
        fs::remove_all(dir, ignored);
    }
};

TempFiles& Files() {
    // Created on first use, so the file is written only when a benchmark or the comparison needs
    // it, and removed at program exit.
    static TempFiles files;
    return files;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The objcopy job done in-process: read the HEX file, lay it out, write the flat image.
bool HexFileToBinary(const fs::path& hex, const fs::path& bin) {
    const auto result = LoadHexText(ReadFile(hex));
    if (!result.Ok())
        return false;
    const auto bytes = result.Image().Bytes();
    std::ofstream out(bin, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // False if the output file could not be opened or the write failed.
    return static_cast<bool>(out);
}

void BM_LoadHexText(benchmark::State& state) {
    const std::string& text = HexText();
    for (auto _ : state) {
        auto result = LoadHexText(text);
        benchmark::DoNotOptimize(result);
    }
    // Bytes processed counts HEX characters, while the data counter counts decoded bytes as a
    // binary (1024-based) rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["data"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kDataBytes),
                           benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_LoadHexText)->Unit(benchmark::kMillisecond);

void BM_HexFileToBinary(benchmark::State& state) {
    const fs::path bin = Files().dir / "quorin.bin";
    for (auto _ : state) {
        if (!HexFileToBinary(Files().hex, bin))
            state.SkipWithError("the generated text did not load");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * HexText().size()));
}
BENCHMARK(BM_HexFileToBinary)->Unit(benchmark::kMillisecond);

// Returns the first PATH entry holding an executable of that name. An empty entry yields the bare
// name, which is checked relative to the working directory.
std::optional<fs::path> FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const fs::path candidate = fs::path(rest.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // The last entry has no colon, so what remains is dropped and the loop ends.
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
    }
    return std::nullopt;
}

// Spawned directly, without a shell, so objcopy's time is not padded by one.
bool RunObjcopy(const fs::path& objcopy, const fs::path& hex, const fs::path& bin) {
    // Named strings keep the arguments alive and give posix_spawn the non-const char pointers it
    // takes.
    std::string program = objcopy.string(), in = hex.string(), out = bin.string();
    std::string i = "-I", ihex = "ihex", o = "-O", binary = "binary";
    char* argv[] = {program.data(), i.data(),  ihex.data(), o.data(),
                    binary.data(),  in.data(), out.data(),  nullptr};
    pid_t pid = 0;
    // posix_spawn takes the path as given and does not search PATH; that is why FindOnPath
    // resolves it first.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    // Counts as success only if the child exited normally with status 0; a signal or a nonzero
    // exit is a failure.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the job kComparisonRuns times and returns the median; any failed run gives nullopt. With 15
// runs, nth_element puts the middle value at index 7.
template <typename Job>
std::optional<double> MedianSeconds(Job job) {
    std::vector<double> seconds;
    for (int run = 0; run < kComparisonRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!job())
            return std::nullopt;
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(seconds.begin(), seconds.begin() + kComparisonRuns / 2, seconds.end());
    return seconds[kComparisonRuns / 2];
}

void CompareWithObjcopy() {
    const auto objcopy = FindOnPath("objcopy");
    if (!objcopy) {
        std::printf("objcopy is not on PATH: no comparison\n");
        return;
    }
    const fs::path ours = Files().dir / "quorin.bin";
    const fs::path theirs = Files().dir / "objcopy.bin";
    const auto ourSeconds = MedianSeconds([&] { return HexFileToBinary(Files().hex, ours); });
    const auto theirSeconds =
        MedianSeconds([&] { return RunObjcopy(*objcopy, Files().hex, theirs); });
    if (!ourSeconds || !theirSeconds) {
        // If the loader succeeded, the failure came from objcopy; otherwise the loader is named.
        std::printf("comparison failed: %s did not run\n", ourSeconds ? "objcopy" : "the loader");
        return;
    }
    // Compares the two flat images byte for byte.
    const bool same = ReadFile(ours) == ReadFile(theirs);
    std::printf(
        "\nHEX file (%zu characters, %zu data bytes) to flat image, median of %d runs:\n"
        "  quorin  %8.2f ms\n  objcopy %8.2f ms (process included)\n"
        "  objcopy / quorin = %.2f (above 1: the loader is faster)\n  images identical: %s\n",
        HexText().size(), kDataBytes, kComparisonRuns, *ourSeconds * 1e3, *theirSeconds * 1e3,
        *theirSeconds / *ourSeconds, same ? "yes" : "NO");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The comparison runs after the benchmark library has finished, so its lines follow the
    // benchmark table.
    benchmark::Shutdown();
    CompareWithObjcopy();
    return 0;
}
