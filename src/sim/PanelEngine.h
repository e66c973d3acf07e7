#pragma once
// The panel's side of the frame protocol, without any transport: request frames in, answer
// frames out. The executable, the loopback transport and the tests all drive this one engine.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/BootloaderEngine.h"
#include "sim/FrameAssembler.h"
#include "sim/ModuleRegisters.h"
#include "sim/PanelMemory.h"
#include "sim/PanelServices.h"
#include "sim/PanelStatus.h"

namespace quorin::sim {

// Day, month and two-digit year, each sent as a byte whose hex digits are the decimal digits.
struct BootloaderDate {
    int day = 5;
    int month = 6;
    int year = 25;
};

struct PanelOptions {
    std::string password = "580417";          // installer password
    std::uint8_t deviceCode = 0x00;           // model code in the login answer
    std::optional<std::uint8_t> loginResult;  // forces the login result byte
    bool module = false;                      // an expander module: logs in as class 03
    BootloaderDate bootloaderDate;            // reported by the login answer
    // Kept for the journal, the bootloader and the module registers.
    int journalEvents = 0;
    std::string firmwareVersion;         // YYMMDD; empty = the built-in one
    std::optional<char> bootloaderOnly;  // letter of a stand-alone bootloader
    BootloaderOptions bootloader;        // geometry and faults; letter and version come from above
    // A failing memory: writes to this address are acknowledged and not stored.
    std::optional<std::uint16_t> forgetWritesTo;
};

class PanelEngine {
public:
    // Login result bytes.
    static constexpr std::uint8_t kLoginPanel = 0x04;
    static constexpr std::uint8_t kLoginModule = 0x03;
    static constexpr std::uint8_t kLoginWrongPassword = 0xAA;

    struct Reply {
        std::string request;                // the whole frame received
        std::optional<std::string> answer;  // nullopt: the panel stays silent
    };

    explicit PanelEngine(PanelOptions options = {},
                         PanelMemory memory = PanelMemory::DefaultImage());

    // Reassembles frames from the byte stream and answers each one.
    std::vector<Reply> receive(std::string_view bytes);

    // The two halves of receive(), for callers that act between frames.
    std::vector<std::string> takeFrames(std::string_view bytes) { return assembler_.push(bytes); }
    std::optional<std::string> answer(std::string_view frame);

    // Forgets a partly received frame and the pending restart: a new connection.
    void resetLink();

    // Set once a 0x08 has been answered: the panel takes the configuration over and restarts
    // (over TCP it then drops the connection). Cleared by resetLink().
    bool restartRequested() const { return restartRequested_; }

    // Set once a 0x3B has been answered: the panel starts its bootloader.
    bool bootloaderRequested() const { return bootloaderRequested_; }
    void clearBootloaderRequest() { bootloaderRequested_ = false; }

    // Number of memory writes carried out; callers that persist the memory compare it.
    std::uint64_t writeCount() const { return writeCount_; }

    // The login result when the password matches: 04 for a panel, 03 for a module.
    std::uint8_t loginMode() const { return options_.module ? kLoginModule : kLoginPanel; }

    PanelMemory& memory() { return memory_; }
    const PanelMemory& memory() const { return memory_; }
    const PanelOptions& options() const { return options_; }

    // The live state the monitor reads (0x0E) and the keypad changes.
    PanelStatus& status() { return status_; }
    const PanelStatus& status() const { return status_; }
    // Clock, zone references and the radio receiver's detectors (0x4F, 0x3E, 0x4E).
    const PanelServices& services() const { return services_; }
    // The expander board's registers (--module: 0x01, 0x02, 0x08).
    const ModuleRegisters& moduleRegisters() const { return module_; }

private:
    // A handler gets the operands (the payload after address and opcode) and returns the data
    // bytes of its answer as hex text, or nullopt to stay silent.
    using Handler = std::optional<std::string> (PanelEngine::*)(std::string_view operands);
    struct Command {
        std::uint8_t opcode;
        Handler handler;
    };
    static std::span<const Command> Commands();

    std::optional<std::string> memoryRead(std::string_view operands);
    std::optional<std::string> memoryWrite(std::string_view operands);
    std::optional<std::string> login(std::string_view operands);
    std::optional<std::string> writeOpen(std::string_view operands);
    std::optional<std::string> endRemote(std::string_view operands);
    std::optional<std::string> apply(std::string_view operands);
    std::optional<std::string> enterBootloader(std::string_view operands);
    std::optional<std::string> bootloaderVersion(std::string_view operands);
    std::optional<std::string> monitorKey(std::string_view operands);
    std::optional<std::string> zoneResistance(std::string_view operands);
    std::optional<std::string> wireless(std::string_view operands);
    std::optional<std::string> setClock(std::string_view operands);
    std::optional<std::string> moduleRead(std::string_view operands);
    std::optional<std::string> moduleWrite(std::string_view operands);

    PanelOptions options_;
    PanelMemory memory_;
    FrameAssembler assembler_;
    bool restartRequested_ = false;
    bool bootloaderRequested_ = false;
    std::uint64_t writeCount_ = 0;
    PanelStatus status_;
    PanelServices services_;
    ModuleRegisters module_;
};

}  // namespace quorin::sim
