/*
 * Simulates the device end of the bootloader. receive scans text for commands that run from the
 * prefix to ';', and answer checks each command's sum and dispatches on its two-digit code. The
 * fault options then garble, silence or delay the replies to page commands. Erase, load and
 * program share state: the page erased last and the block loaded last, which program ANDs into the
 * flash. Leave clears that state.
 */
#include "BootloaderEngine.h"

#include <algorithm>

#include "common/HexText.h"

namespace quorin::sim {

namespace {

// Zero or a negative interval disables the fault; with every = 3, commands 3, 6 and 9 are hit.
bool Hits(int every, int number) {
    return every > 0 && number % every == 0;
}

// The byte the old firmware left at an address: anything but erased, so that a block the client
// forgets to write shows.
std::uint8_t OldFirmwareByte(std::size_t address) {
    // Bit 7 is always cleared, so no byte reads 0xFF, the erased value. For example, address 10
    // gives (317 & 0xFF) & 0x7F = 61.
    return static_cast<std::uint8_t>((address * 31 + 7) & 0xFF) & 0x7F;
}

// The operands of "P" + operands + SS + ";" when SS is their sum.
std::optional<std::string_view> CheckedOperands(std::string_view command) {
    // Six characters is the shortest command: the prefix, two code digits, two sum digits and ';'.
    if (command.size() < 1 + 2 + 2 + 1)
        return std::nullopt;
    // The operands begin with the two code digits, which the sum also covers.
    const std::string_view operands = command.substr(1, command.size() - 4);
    const std::string_view sum = command.substr(command.size() - 3, 2);
    if (!IsHexText(operands) || operands.size() % 2 != 0 || HexByteSum(operands) != sum)
        return std::nullopt;
    return operands;
}

}  // namespace

BootloaderEngine::BootloaderEngine(BootloaderOptions options) : options_(std::move(options)) {
    // Each value is clamped to fit the one- or two-byte hex field that identify reports. The
    // defaults give 16 × 64 = 1024 bytes a page and 65536 bytes in all.
    options_.blocksPerPage = std::clamp(options_.blocksPerPage, 0, 255);
    options_.blockSize = std::clamp(options_.blockSize, 0, 255);
    options_.pageCount = std::clamp(options_.pageCount, 0, 0xFFFF);
    flash_.resize(std::size_t{pageBytes()} * static_cast<std::size_t>(options_.pageCount));
    for (std::size_t a = 0; a < flash_.size(); ++a)
        flash_[a] = OldFirmwareByte(a);
}

std::uint32_t BootloaderEngine::pageBytes() const {
    return static_cast<std::uint32_t>(options_.blocksPerPage * options_.blockSize);
}

std::size_t BootloaderEngine::receive(std::string_view bytes, std::vector<Reply>& replies) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == options_.prefix) {
            pending_.assign(1, c);  // every letter starts afresh: the wake-up text is letters
            continue;
        }
        if (pending_.empty())
            continue;
        pending_.push_back(c);
        // An overlong command is dropped, and scanning resumes at the next prefix.
        if (pending_.size() > kMaxCommandLength) {
            pending_.clear();
            continue;
        }
        if (c != ';')
            continue;
        Reply r;
        r.command = std::move(pending_);
        pending_.clear();
        const std::string_view code = std::string_view(r.command).substr(1, 2);
        const bool pageCommand = code == "04" || code == "05" || code == "06";
        int number = 0;
        // Every page command is counted, whether refused or not, so faults land on fixed
        // positions.
        if (pageCommand)
            number = ++pageCommands_;
        const BootloaderFaults& f = options_.faults;
        // A garbled command is refused without being carried out. A silenced command, by contrast,
        // still changes the flash.
        if (pageCommand && Hits(f.badSumEvery, number)) {
            r.text = refusal(code[1]);
        } else {
            r.text = answer(r.command);
        }
        if (pageCommand &&
            (Hits(f.silentEvery, number) ||
             std::find(f.silentAt.begin(), f.silentAt.end(), number) != f.silentAt.end())) {
            r.text.reset();
        }
        if (pageCommand && Hits(f.lateEvery, number))
            r.delay = f.lateBy;
        // Only an accepted leave ends the scan. The returned count stops right after its ';', so
        // the caller can hand the rest to the firmware.
        const bool leaving = code == "01" && r.text.has_value();
        replies.push_back(std::move(r));
        if (leaving)
            return i + 1;
    }
    return bytes.size();
}

std::optional<std::string> BootloaderEngine::answer(std::string_view command) {
    if (command.size() < 4 || command.front() != options_.prefix || command.back() != ';')
        return std::nullopt;
    const auto operands = CheckedOperands(command);
    const std::string_view code = command.substr(1, 2);
    // A command whose sum or operands are bad is refused only when its code starts with '0'; for
    // example, a bad "04" command gives prefix + "E4;".
    if (!operands) {
        // A command that names itself but does not add up is refused; anything else is noise.
        return code.size() == 2 && code[0] == '0' ? std::optional(refusal(code[1])) : std::nullopt;
    }
    const std::string_view rest = operands->substr(2);
    // Leave also forgets the erased page and the loaded block, so a program command after it is
    // refused.
    if (code == "01" && rest.empty()) {
        ++leaves_;
        page_.reset();
        blockNumber_ = 0;
        return reply("81");
    }
    if (code == "02" && rest.empty())
        return identify();
    if (code == "03" && rest.empty())
        return describe();
    if (code == "04")
        return erase(rest);
    if (code == "05")
        return load(rest);
    if (code == "06" && rest.empty())
        return program();
    return std::nullopt;
}

std::string BootloaderEngine::reply(std::string_view code) const {
    std::string text(1, options_.prefix);
    text.append(code);
    text.append(HexByteSum(code));
    text.push_back(';');
    return text;
}

std::string BootloaderEngine::refusal(char digit) const {
    return std::string{options_.prefix, 'E', digit, ';'};
}

std::optional<std::string> BootloaderEngine::identify() const {
    const std::string fields = options_.status + options_.version + "0000" +
                               HexByte(static_cast<std::uint8_t>(options_.blocksPerPage)) +
                               HexByte(static_cast<std::uint8_t>(options_.blockSize)) +
                               HexWord(static_cast<std::uint16_t>(options_.pageCount));
    return std::string(1, options_.prefix) + fields + HexByteSum(fields) + ";";
}

std::optional<std::string> BootloaderEngine::describe() const {
    // The description goes out as raw characters, but its sum is taken over their hex bytes behind
    // "83".
    return std::string(1, options_.prefix) + "83" + options_.description +
           HexByteSum("83" + BytesToHex(options_.description)) + ";";
}

// "AAAAAA": the start of a page.
std::optional<std::string> BootloaderEngine::erase(std::string_view operands) {
    const auto address = operands.size() == 6 ? ParseHexNumber(operands) : std::nullopt;
    // With 1024-byte pages, "000400" erases page 1, while "000200" is refused because it is not
    // aligned.
    if (!address || pageBytes() == 0 || *address % pageBytes() != 0 || *address >= flash_.size())
        return refusal('4');
    std::fill_n(flash_.begin() + *address, pageBytes(), 0xFF);
    page_ = *address;
    // A block loaded before this erase must be loaded again before it can be programmed.
    blockNumber_ = 0;
    ++erases_;
    return reply("84");
}

// "NN" + `BlockSize` bytes: block NN (from 1) of the page erased last.
std::optional<std::string> BootloaderEngine::load(std::string_view operands) {
    const auto number = ParseHexByte(operands, 1);
    const auto data = HexToBytes(operands.substr(std::min<std::size_t>(2, operands.size())));
    // The block number must run from 1 to BlocksPerPage, and the data must be exactly BlockSize
    // bytes. Loading does not need an erased page.
    if (!number || *number < 1 || *number > options_.blocksPerPage || !data ||
        data->size() != static_cast<std::size_t>(options_.blockSize)) {
        return refusal('5');
    }
    block_.assign(data->begin(), data->end());
    blockNumber_ = *number;
    return reply("85");
}

// Writes the block loaded last into its place in the page erased last. Repeating it writes the
// same bytes again, which a flash takes without harm.
std::optional<std::string> BootloaderEngine::program() {
    if (!page_ || blockNumber_ == 0)
        return refusal('6');
    // Block 3 of 64 bytes in the page at 1024 lands at 1024 + 2 × 64 = 1152.
    const std::size_t at = *page_ + static_cast<std::size_t>(blockNumber_ - 1) * block_.size();
    for (std::size_t k = 0; k < block_.size(); ++k)
        flash_[at + k] &= block_[k];
    ++programs_;
    return reply("86");
}

}  // namespace quorin::sim
