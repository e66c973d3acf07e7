#pragma once
// The device's side of the bootloader protocol, without any transport: command text in, replies
// out. It keeps a flash memory of `PageCount` pages of `BlocksPerPage` blocks of `BlockSize`
// bytes that erase, load and program change as a controller's would (programming can only clear
// bits, so a block written over an unerased page comes out wrong), so a test can compare what
// was flashed with the HEX it came from.
//
// Replies: identify P + "82" + "02" + "0000" + BlocksPerPage + BlockSize + PageCount + SS + ";";
// describe P + "83" + the firmware version + SS + ";"; erase, load, program and leave P + "84",
// "85", "86", "81" + SS + ";"; a command refused (wrong sum, wrong address or block, program
// before load) P + "E" + the command's digit + ";". SS is `HexByteSum` of the text between P and
// SS (the description's characters taken as bytes).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::sim {

// Faults of a bootloader on a bad line. Page commands (erase, load, program) are numbered from
// 1 in the order they arrive; an "every N" fault hits commands N, 2N, 3N...
struct BootloaderFaults {
    int silentEvery = 0;        // the command is carried out but its reply is lost
    std::vector<int> silentAt;  // the same for the commands with these numbers
    int lateEvery = 0;          // the reply comes lateBy late
    std::chrono::milliseconds lateBy{300};
    int badSumEvery = 0;  // the command arrives garbled: its sum is wrong, so it is refused
};

struct BootloaderOptions {
    char prefix = 'a';                   // `Prefix`
    std::string status = "82";           // identify positions 2-3
    std::string version = "02";          // identify positions 4-5
    std::string description = "250605";  // what describe answers
    int blocksPerPage = 16;
    int blockSize = 64;
    int pageCount = 64;
    BootloaderFaults faults;
};

class BootloaderEngine {
public:
    // The longest command taken in: a load of 255 bytes is 518 characters.
    static constexpr std::size_t kMaxCommandLength = 1024;

    struct Reply {
        std::string command;              // as received, for the transcript
        std::optional<std::string> text;  // nullopt: the device stays silent
        std::chrono::milliseconds delay{0};
    };

    explicit BootloaderEngine(BootloaderOptions options = {});

    // Takes bytes until the end of a leave-bootloader command (the device then starts its
    // firmware, which reads whatever follows) or the end of bytes; returns how many it took and
    // appends the replies of the commands they completed.
    std::size_t receive(std::string_view bytes, std::vector<Reply>& replies);

    // Forgets a partly received command.
    void resetInput() { pending_.clear(); }

    // The memory as flashed so far; bytes never erased hold the old firmware's pattern.
    const std::vector<std::uint8_t>& flash() const { return flash_; }
    std::uint64_t leaveCount() const { return leaves_; }
    int pageCommands() const { return pageCommands_; }
    int erases() const { return erases_; }
    int programs() const { return programs_; }
    const BootloaderOptions& options() const { return options_; }

    // The reply to one whole command (prefix to ";"), faults aside.
    std::optional<std::string> answer(std::string_view command);

private:
    std::optional<std::string> identify() const;
    std::optional<std::string> describe() const;
    std::optional<std::string> erase(std::string_view operands);
    std::optional<std::string> load(std::string_view operands);
    std::optional<std::string> program();
    std::string reply(std::string_view code) const;
    std::string refusal(char digit) const;
    std::uint32_t pageBytes() const;

    BootloaderOptions options_;
    std::vector<std::uint8_t> flash_;
    std::string pending_;                // empty, or a command started by the prefix
    std::optional<std::uint32_t> page_;  // start of the page erased last
    std::vector<std::uint8_t> block_;    // the block loaded last
    int blockNumber_ = 0;                // its number within the page, 0 = none
    std::uint64_t leaves_ = 0;
    int pageCommands_ = 0;
    int erases_ = 0;
    int programs_ = 0;
};

}  // namespace quorin::sim
