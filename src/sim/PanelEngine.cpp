#include "PanelEngine.h"

#include "sim/PanelJournal.h"

#include "common/HexText.h"
#include "link/FrameCodec.h"
#include "link/Opcodes.h"

namespace quorin::sim {

namespace {

// Request payload: address "00", opcode, operands.
constexpr std::string_view kDeviceAddress = "00";
constexpr std::size_t kOperandsAt = 4;  // 0-based offset of the operands in the payload

// Answer payloads start with four digits the panel always sends as "0000".
constexpr std::string_view kAnswerPrefix = "0000";

// 0x0E operands: "04" asks for the status block, "02" + key code presses a key.
constexpr std::string_view kStatusSnapshot = "04";
constexpr std::string_view kKeyPress = "02";

// A byte whose two hex digits are the two decimal digits of value (25 -> 0x25).
std::string DecimalDigitsByte(int value) {
    const int v = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

std::optional<std::size_t> ParseAddress(std::string_view hex4) {
    if (hex4.size() != 4)
        return std::nullopt;
    const auto value = ParseHexNumber(hex4);
    if (!value)
        return std::nullopt;
    return static_cast<std::size_t>(*value);
}

}  // namespace

std::span<const PanelEngine::Command> PanelEngine::Commands() {
    // One entry per opcode the panel answers; everything else gets no answer.
    static constexpr Command kCommands[] = {
        {opcode::kApply, &PanelEngine::apply},
        {opcode::kMemoryRead, &PanelEngine::memoryRead},
        {opcode::kMemoryWrite, &PanelEngine::memoryWrite},
        {opcode::kWriteOpen, &PanelEngine::writeOpen},
        {opcode::kLogin, &PanelEngine::login},
        {opcode::kEnterBootloader, &PanelEngine::enterBootloader},
        {opcode::kEndRemote, &PanelEngine::endRemote},
        {opcode::kBootloaderVersion, &PanelEngine::bootloaderVersion},
        {opcode::kMonitor, &PanelEngine::monitorKey},
        {opcode::kZoneResistance, &PanelEngine::zoneResistance},
        {opcode::kWireless, &PanelEngine::wireless},
        {opcode::kSetClock, &PanelEngine::setClock},
        {opcode::kModuleReadRegister, &PanelEngine::moduleRead},
        {opcode::kModuleWriteRegister, &PanelEngine::moduleWrite},
    };
    return kCommands;
}

PanelEngine::PanelEngine(PanelOptions options, PanelMemory memory)
    : options_(std::move(options)), memory_(std::move(memory)), status_(options_.password) {
    PanelJournal::Fill(memory_, options_.journalEvents);
}

std::vector<PanelEngine::Reply> PanelEngine::receive(std::string_view bytes) {
    std::vector<Reply> replies;
    for (auto& frame : takeFrames(bytes)) {
        auto reply = answer(frame);
        replies.push_back({std::move(frame), std::move(reply)});
    }
    return replies;
}

std::optional<std::string> PanelEngine::answer(std::string_view frame) {
    // "p" + at least address and opcode + checksum + ";"
    if (frame.size() < 8 || frame.front() != 'p' || frame.back() != ';')
        return std::nullopt;
    if (!AnswerChecksumOk(frame))
        return std::nullopt;
    const std::string_view payload = frame.substr(1, frame.size() - 4);
    if (payload.substr(0, 2) != kDeviceAddress)
        return std::nullopt;
    const auto op = ParseHexByte(payload, 3);
    if (!op)
        return std::nullopt;
    // The status block travels as raw bytes, not as a frame.
    if (*op == opcode::kMonitor && payload.substr(kOperandsAt) == kStatusSnapshot)
        return status_.Answer();

    for (const auto& command : Commands()) {
        if (command.opcode != *op)
            continue;
        const auto data = (this->*command.handler)(payload.substr(kOperandsAt));
        if (!data)
            return std::nullopt;
        return BuildFrame(std::string(kAnswerPrefix) + HexByte(*op) + *data);
    }
    return std::nullopt;
}

void PanelEngine::resetLink() {
    assembler_.reset();
    restartRequested_ = false;
}

// "LL AAAA": LL bytes (1..0x40) from address AAAA.
std::optional<std::string> PanelEngine::memoryRead(std::string_view operands) {
    if (operands.size() != 6)
        return std::nullopt;
    const auto count = ParseHexByte(operands, 1);
    const auto address = ParseAddress(operands.substr(2));
    if (!count || !address)
        return std::nullopt;
    if (*count == 0 || *count > opcode::kMaxMemoryRead)
        return std::nullopt;
    if (!PanelMemory::InRange(*address, *count))
        return std::nullopt;
    return BytesToHex(memory_.read(*address, *count));
}

// "AAAA" + data bytes.
std::optional<std::string> PanelEngine::memoryWrite(std::string_view operands) {
    if (operands.size() < 6)
        return std::nullopt;  // an address and at least one byte
    const auto address = ParseAddress(operands.substr(0, 4));
    const auto data = HexToBytes(operands.substr(4));
    if (!address || !data)
        return std::nullopt;
    if (*address == options_.forgetWritesTo) {
        ++writeCount_;
        return std::string();
    }
    if (!memory_.write(*address, *data))
        return std::nullopt;
    ++writeCount_;
    return std::string();
}

// "MM LL" + LL password bytes, each "0" followed by the password character.
std::optional<std::string> PanelEngine::login(std::string_view operands) {
    if (operands.size() < 4)
        return std::nullopt;
    const auto length = ParseHexByte(operands, 3);
    if (!length || operands.size() != 4 + 2u * *length)
        return std::nullopt;
    std::string password;
    for (std::size_t i = 4; i < operands.size(); i += 2) {
        password.push_back(operands[i + 1]);
    }

    std::uint8_t result = password == options_.password ? loginMode() : kLoginWrongPassword;
    if (options_.loginResult)
        result = *options_.loginResult;

    const auto& date = options_.bootloaderDate;
    return HexByte(options_.deviceCode) + "0000" + DecimalDigitsByte(date.day) +
           DecimalDigitsByte(date.month) + DecimalDigitsByte(date.year) + "000000" +
           HexByte(result);
}

std::optional<std::string> PanelEngine::writeOpen(std::string_view) {
    return std::string();
}

std::optional<std::string> PanelEngine::endRemote(std::string_view) {
    return std::string();
}

std::optional<std::string> PanelEngine::apply(std::string_view) {
    if (options_.module)
        module_.store();
    restartRequested_ = true;
    return std::string();
}

std::optional<std::string> PanelEngine::enterBootloader(std::string_view) {
    bootloaderRequested_ = true;
    return std::string();
}

// The bootloader's date: year, month, day, each byte's digits the decimal ones.
std::optional<std::string> PanelEngine::bootloaderVersion(std::string_view) {
    const auto& date = options_.bootloaderDate;
    return DecimalDigitsByte(date.year) + DecimalDigitsByte(date.month) +
           DecimalDigitsByte(date.day);
}

// "02" + key code: the key acts as on the panel's own keypad.
std::optional<std::string> PanelEngine::monitorKey(std::string_view operands) {
    if (operands.size() != 4 || operands.substr(0, 2) != kKeyPress)
        return std::nullopt;
    const auto key = ParseHexByte(operands, 3);
    if (!key)
        return std::nullopt;
    status_.PressKey(*key);
    return std::string();
}

// Both keep what they change in the memory (zone records, wireless records), so a memory file
// is saved after them as after a write.
std::optional<std::string> PanelEngine::zoneResistance(std::string_view operands) {
    auto answer = services_.zoneResistance(operands, memory_, status_);
    if (answer)
        ++writeCount_;
    return answer;
}

std::optional<std::string> PanelEngine::wireless(std::string_view operands) {
    auto answer = services_.wireless(operands, memory_);
    if (answer)
        ++writeCount_;
    return answer;
}

std::optional<std::string> PanelEngine::setClock(std::string_view operands) {
    return services_.setClock(operands);
}

// Only an expander board has registers; a panel leaves these unanswered.
std::optional<std::string> PanelEngine::moduleRead(std::string_view operands) {
    if (!options_.module)
        return std::nullopt;
    return module_.read(operands);
}

std::optional<std::string> PanelEngine::moduleWrite(std::string_view operands) {
    if (!options_.module)
        return std::nullopt;
    return module_.write(operands);
}

}  // namespace quorin::sim
