// HEX loader: any bytes give an image or a fault, never a crash or a write outside the image.
// Beyond that: the image stays inside the address space, a fault names a line of the text and
// its message is valid UTF-8, letter case makes no difference, and a failed load into an image
// leaves that image as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "firmware/HexImage.h"

namespace {

using quorin::firmware::FirmwareImage;
using quorin::firmware::HexLoadResult;
using quorin::firmware::LoadHexText;
using quorin::firmware::LoadHexTextInto;

// Stored at the end so that the values gathered from each load are used.
volatile std::size_t g_sink;

// Takes the sequence length from each lead byte (C0–DF two, E0–EF three, F0–F7 four; F8–FF give
// length 0 and a stray continuation byte as lead is refused), gathers the code point, then refuses
// overlong forms, values above 0x10FFFF and surrogates; for example C0 80 decodes to 0, below
// 0x80, and fails.
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t length = 1;
        std::uint32_t code = c;
        if (c >= 0x80) {
            if (c >= 0xF0 && c <= 0xF7) {
                length = 4;
                code = c & 0x07u;
            } else if (c >= 0xE0) {
                length = c <= 0xEF ? 3 : 0;
                code = c & 0x0Fu;
            } else if (c >= 0xC0) {
                length = 2;
                code = c & 0x1Fu;
            } else {
                return false;
            }
            // Checked before the loop so that a sequence cut off at the end is never read past the
            // text.
            if (length == 0 || s.size() - i < length)
                return false;
            for (std::size_t k = 1; k < length; ++k) {
                const auto t = static_cast<unsigned char>(s[i + k]);
                if ((t & 0xC0) != 0x80)
                    return false;
                code = (code << 6) | (t & 0x3Fu);
            }
            const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
        }
        i += length;
    }
    return true;
}

// A CR LF pair counts once, through its LF, and a lone CR counts as a break; a last line without a
// break adds one, so "a\r\nb" gives 2.
std::size_t LineCount(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    }
    const bool openLast = !text.empty() && text.back() != '\n' && text.back() != '\r';
    return lines + (openLast ? 1 : 0);
}

// Images are compared only when both loads succeeded, failures only when both failed.
bool SameOutcome(const HexLoadResult& a, const HexLoadResult& b) {
    if (a.Ok() != b.Ok())
        return false;
    if (a.Ok())
        return a.Image() == b.Image();
    return a.Failure() == b.Failure();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HexLoadResult result = LoadHexText(text);
    std::size_t observed = 0;
    if (result.Ok()) {
        const FirmwareImage& image = result.Image();
        if (image.Size() > quorin::firmware::kImageCapacity)
            __builtin_trap();
        // On an empty image last stays 0 instead of wrapping below zero.
        const std::size_t last = image.Empty() ? 0 : image.Size() - 1;
        if (image.ImageBlock(last, 2).size() != 4 || image.ByteAt(image.Size()) != 0xFF)
            __builtin_trap();
        observed += image.Size();
    } else {
        const auto& failure = result.Failure();
        // The line number must fall within 1 and the LineCount of the same text.
        if (failure.lineNumber < 1 || failure.lineNumber > LineCount(text))
            __builtin_trap();
        if (!IsUtf8(failure.message) || failure.message.find(failure.line) == std::string::npos)
            __builtin_trap();
        observed += failure.message.size();
    }

    // Only ASCII letters are raised, so any difference in outcome comes from letter case alone.
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (!SameOutcome(result, LoadHexText(upper)))
        __builtin_trap();

    // The image holds two bytes at 0x10 beforehand, so a failed load that touched it would show.
    FirmwareImage kept;
    const std::uint8_t earlier[] = {0x12, 0x34};
    kept.Place(0x10, earlier);
    const FirmwareImage before = kept;
    const auto failure = LoadHexTextInto(kept, text);
    // Loading into an image must fail exactly when the plain load fails.
    if (failure.has_value() != !result.Ok())
        __builtin_trap();
    // On failure the image must equal its earlier copy; on success, the image the plain load gave.
    if (failure ? !(kept == before) : !(kept == result.Image()))
        __builtin_trap();

    g_sink = observed;
    return 0;
}
