// Configuration file: any bytes loaded as a .zor never crash; the load's warnings name what was
// damaged, save then load gives the same document, and the write built from whatever loaded
// gives every frame or its faults (see ConfigFileCheck.h).
//
// A save, two loads and a write plan cost milliseconds each under the sanitizers, and most
// generated inputs load as a document met before (all defaults, or one value changed the same
// way): the checks that depend on the document alone run once for each of the last few distinct
// documents.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include "ConfigFileCheck.h"
#include "config/ConfigFile.h"

namespace {

constexpr std::size_t kRememberedDocuments = 32;

void Fail(const std::string& broken) {
    std::fprintf(stderr, "%s\n", broken.c_str());
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The loader refuses larger files before reading them.
    if (size > quorin::config::kMaxConfigurationFileBytes)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quorin::config::LoadedConfiguration loaded =
        quorin::config::LoadConfigurationBytes(bytes);
    if (const std::string broken = quorin::fuzzcheck::CheckLoadWarnings(bytes, loaded);
        !broken.empty())
        Fail(broken);

    static std::deque<quorin::config::ConfigDocument> checked;
    for (const quorin::config::ConfigDocument& doc : checked) {
        if (doc == loaded.document)
            return 0;
    }
    if (const std::string broken = quorin::fuzzcheck::CheckLoadedDocument(loaded); !broken.empty())
        Fail(broken);
    checked.push_front(loaded.document);
    if (checked.size() > kRememberedDocuments)
        checked.pop_back();
    return 0;
}
