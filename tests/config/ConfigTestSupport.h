#pragma once
// Helpers shared by the configuration core tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Cp1251.h"
#include "common/HexText.h"
#include "config/ConfigDocument.h"
#include "config/MemoryBlocks.h"

namespace quorin::config::test {

// The block whose field name is label (the first, for a picture's chunks).
inline const MemoryBlock* BlockNamed(std::string_view label) {
    for (const MemoryBlock& b : AllBlocks()) {
        if (b.label == label)
            return &b;
    }
    return nullptr;
}

// The block that starts at address.
inline const MemoryBlock* BlockAt(std::uint16_t address) {
    for (const MemoryBlock& b : AllBlocks()) {
        if (b.address == address)
            return &b;
    }
    return nullptr;
}

inline SettingId Id(std::string_view name) {
    return FindSetting(name).value_or(SettingId{});
}

// Windows-1251 form of a UTF-8 literal, as the document holds texts.
inline std::string Cp(std::string_view utf8) {
    return Utf8ToCp1251Lossy(utf8);
}

// Hex text of the character codes of a Windows-1251 text.
inline std::string Hex(std::string_view bytes) {
    return BytesToHex(bytes);
}

inline std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

}  // namespace quorin::config::test
