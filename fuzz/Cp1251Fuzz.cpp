// Windows-1251 codec: every byte string survives decode -> encode, and text that encodes
// decodes back to itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Cp1251.h"

namespace {
volatile std::size_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = quorin::Cp1251ToUtf8(bytes);
    const auto back = quorin::Utf8ToCp1251(utf8);
    if (!back || *back != bytes)
        __builtin_trap();
    if (quorin::Utf8ToCp1251Lossy(utf8) != bytes)
        __builtin_trap();

    // The same bytes read as UTF-8: when they encode, the result decodes to them again;
    // when not, the bad index lies within the text and the lossy form has one byte per character.
    std::size_t bad = SIZE_MAX;
    const auto encoded = quorin::Utf8ToCp1251(bytes, &bad);
    const std::string lossy = quorin::Utf8ToCp1251Lossy(bytes);
    if (encoded) {
        if (quorin::Cp1251ToUtf8(*encoded) != bytes || lossy != *encoded)
            __builtin_trap();
    } else if (bad >= lossy.size() || lossy[bad] != '?') {
        __builtin_trap();
    }

    g_sink = utf8.size() + lossy.size() + bad;
    return 0;
}
