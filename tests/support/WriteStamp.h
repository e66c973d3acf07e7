#pragma once
// The bytes every configuration write stamps with its own date and author: two panels written
// with the same document differ there and nowhere else, so comparisons of their memories leave
// them out.

#include <cstdint>

#include "config/MemoryBlocks.h"

namespace quorin::test {

// Calls blank(address, bytes) for the date stamp's and the author's room in the panel's memory.
template <class Blank>
void ForEachWriteStamp(Blank&& blank) {
    for (const config::MemoryBlock& block : config::AllBlocks()) {
        if (block.encoding == config::BlockEncoding::DateStamp ||
            block.encoding == config::BlockEncoding::Author)
            blank(block.address, block.writeBytes);
    }
}

}  // namespace quorin::test
