#pragma once
// A serial port of Windows (COM3, COM12, ...) driven through the Win32 API: what the link needs of
// a port and no more, so that the Windows programs carry no QtSerialPort. Plain C++, no Qt.
//
// Every call blocks for a bounded time; one thread uses a port at a time (the link thread).
// Failures are told in the system's own words (UTF-8), the Windows error behind them apart, for
// the log.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorin {

class ComPort {
public:
    static constexpr std::size_t kDriverBufferSize = 2048;           ///< input and output, each
    static constexpr std::chrono::milliseconds kWriteTimeout{1000};  ///< plus kWriteTimeoutPerByte
    static constexpr std::chrono::milliseconds kWriteTimeoutPerByte{1};

    ComPort() = default;
    ~ComPort();
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    // Opens the port ("COM5"; "\\.\COM5" is taken as it is) for this program alone, at baudRate
    // with 8 data bits, no parity, one stop bit, no flow control, DTR and RTS raised, and drops
    // whatever the driver held. On failure the port stays closed and errorText() says why.
    bool open(std::string_view name, std::uint32_t baudRate);
    // Lowers DTR and RTS, discards pending input and output, releases the port.
    void close();
    bool isOpen() const;

    // Writes all of bytes, within kWriteTimeout plus kWriteTimeoutPerByte a byte.
    bool write(std::string_view bytes);

    enum class ReadOutcome { Bytes, Silence, Failed };
    // Appends what has arrived: at once when something is there, otherwise as soon as the first
    // bytes come, or Silence once timeout has passed. Failed (with errorText()) when the port
    // broke, as a removed USB adapter does.
    ReadOutcome readSome(std::string& out, std::chrono::milliseconds timeout);

    // Drops what has arrived and not been read.
    bool discardInput();
    // How many bytes have arrived and not been read (0 when the port cannot tell).
    std::size_t queuedInput();

    // The last failure in the system's words (UTF-8); empty after a call that succeeded.
    const std::string& errorText() const { return error_; }
    // The Windows call and error behind errorText(), for the log.
    const std::string& systemError() const { return systemError_; }

private:
    // Sets the failure's texts (call: the Windows function that failed, or null) and returns false.
    bool fail(std::string text, const char* call);
    bool fail(std::string text, const char* call, unsigned long code);
    bool setReadWait(std::chrono::milliseconds timeout);

    void* handle_ = nullptr;  // the port's HANDLE; null while closed
    std::string name_;
    std::chrono::milliseconds readWait_{-1};  // the read time-out the port has now (-1: unset)
    std::string error_;
    std::string systemError_;
};

// The Windows error code's own text (in the user's language, UTF-8), with the code: "Access is
// denied. (5)".
std::string WindowsErrorText(unsigned long code);

}  // namespace quorin
