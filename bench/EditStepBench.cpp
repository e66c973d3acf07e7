// What one step of the editor's undo history costs. A step holds one snapshot of the whole
// document (the state after a step is shared with the step after it), each record compares the
// document with the last snapshot, and a step the window does not name is named from the
// difference of the two documents. Prints the bytes of one snapshot, then times the three.
//
//   build/release/bench/edit_step_bench

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "config/ConfigDescription.h"
#include "config/ConfigDocument.h"
#include "config/EventCodes.h"

namespace {

// Bytes taken from the heap since the count was last cleared.
std::atomic<std::size_t> g_heapBytes{0};

}  // namespace

void* operator new(std::size_t size) {
    g_heapBytes += size;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using quorin::config::ArrayId;
using quorin::config::ConfigDocument;

// Every name slot in use and the Contact ID codes: a document as an installer leaves it.
ConfigDocument FullDocument() {
    ConfigDocument doc;
    for (const ArrayId names : {ArrayId::RAM_ZONES_TEXT, ArrayId::RAM_USERS_TEXT,
                                ArrayId::RAM_GROUPES_TEXT, ArrayId::RAM_SENSORS_TEXT}) {
        for (int i = 0; i < static_cast<int>(doc.Entries(names).size()); ++i)
            doc.SetEntry(names, i, "Sixteen chars ok");
    }
    quorin::config::ApplyContactIdPreset(doc);
    return doc;
}

void BM_Snapshot(benchmark::State& state) {
    const ConfigDocument doc = FullDocument();
    for (auto _ : state) {
        ConfigDocument copy = doc;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);

// A record of a keystroke compares the whole document when nothing changed (the worst case).
void BM_CompareUnchanged(benchmark::State& state) {
    const ConfigDocument a = FullDocument();
    const ConfigDocument b = a;
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_CompareUnchanged)->Unit(benchmark::kMicrosecond);

void BM_NameFromDifference(benchmark::State& state) {
    const ConfigDocument before = FullDocument();
    ConfigDocument after = before;
    after.SetEntry(ArrayId::RAM_ZONES_TEXT, 2, "Kitchen");
    for (auto _ : state) {
        auto differences =
            quorin::config::DiffDocuments(before, after, quorin::Language::Ukrainian);
        benchmark::DoNotOptimize(differences);
    }
}
BENCHMARK(BM_NameFromDifference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const ConfigDocument doc = FullDocument();
    g_heapBytes = 0;
    {
        const ConfigDocument copy = doc;
        benchmark::DoNotOptimize(copy);
    }
    const std::size_t bytes = g_heapBytes + sizeof(ConfigDocument);
    std::printf("one snapshot of a full document: %zu bytes (%.1f KiB); 100 steps: %.2f MiB\n",
                bytes, static_cast<double>(bytes) / 1024.0,
                static_cast<double>(bytes) * 100.0 / (1024.0 * 1024.0));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
