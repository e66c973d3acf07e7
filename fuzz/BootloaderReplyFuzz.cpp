// Bootloader replies: any bytes a device sends give a verdict, never a crash or a read outside
// the reply. Beyond that: an identified reply carries "82", "02" and hex fields that fit their
// widths; an accepted page reply starts with its prefix and ends with ";"; the description is
// the reply without its first three and last three characters; the description box never holds
// a bare line feed; the version check of a text that is not six long always refuses.
// Build: quorin_add_fuzzer(fuzz_bootloader_reply BootloaderReplyFuzz.cpp quorin_firmware)

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "firmware/BootloaderCommands.h"

namespace {

using namespace quorin::firmware;

volatile std::size_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    std::size_t observed = 0;

    const IdentifyReply identity = ParseIdentifyReply(reply);
    if (identity.status == IdentifyStatus::Identified) {
        if (reply.substr(1, 4) != "8202")
            __builtin_trap();
        const FlashGeometry& g = identity.geometry;
        if (g.blocksPerPage < 0 || g.blocksPerPage > 0xFF || g.blockSize < 0 ||
            g.blockSize > 0xFF || g.pageCount < 0 || g.pageCount > 0xFFFF)
            __builtin_trap();
        observed += static_cast<std::size_t>(g.TotalBytes() & 0xFFFF);
    }
    if (identity.version.size() > 2)
        __builtin_trap();

    for (const char prefix : {'a', 'w'}) {
        for (const PageCommand command :
             {PageCommand::Erase, PageCommand::Load, PageCommand::Program}) {
            if (ReplyAccepted(reply, prefix, command)) {
                if (reply.substr(0, 3) != ReplyPrefix(prefix, command) || reply.back() != ';')
                    __builtin_trap();
                ++observed;
            }
        }
    }

    const std::string description = DescriptionFromReply(reply);
    if (!description.empty() && reply.substr(3, description.size()) != description)
        __builtin_trap();
    if (description.size() + 6 > size && !description.empty())
        __builtin_trap();
    const std::string box = DescriptionBoxText(description, "-");
    for (std::size_t i = 0; i < box.size(); ++i) {
        if (box[i] == '\n' && (i == 0 || box[i - 1] != '\r'))
            __builtin_trap();
    }
    const VersionVerdict verdict = CheckVersion(box, "250608");
    if (box.size() != 6 && verdict != VersionVerdict::NotSixLong)
        __builtin_trap();
    observed += static_cast<std::size_t>(verdict);

    observed += BootloaderVersionText(reply).size();
    g_sink = observed;
    return 0;
}
